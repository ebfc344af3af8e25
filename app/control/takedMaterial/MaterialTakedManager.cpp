#include "app/control/takedMaterial/MaterialTakedManager.h"

#include "app/control/picfile/ParsedPictureHandOver.h"
#include "app/control/takedMaterial/TakedLibraryLink.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/ErrorCode.h"
#include "senv/svc/util/ChunkSplit.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <future>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Ovrana {

namespace {

const char *const failMark = "[FAIL]";
const char *const batchItemFailed = "addMaterialTaked failed.";
// The id form ends its text with a full-width colon, as the log has always read.
const char *const batchIdFailed = "addMaterialTaked failed\xEF\xBC\x9Avar = ";

void fail(int minor, const char *message)
{
    cplusplusx::setLastErrorCode(MaterialTakedManager::ErrorMajor, minor);
    if (message)
        qCritical("%s %s", failMark, message);
}

} // namespace

MaterialTakedManager::MaterialTakedManager(QObject *)
    : QObject(QCoreApplication::instance())
    , m_makers(defaultTakedPictureMakers())
{
    setObjectName(objectNameText());
}

MaterialTakedManager::~MaterialTakedManager()
{
    clear();
    // Checked pictures no open took go with the pictures that were opened.
    ParsedPictureHandOver::instance().clear();
}

QString MaterialTakedManager::objectNameText()
{
    return QStringLiteral("MaterialTakedManager");
}

bool MaterialTakedManager::init()
{
    return true;
}

void MaterialTakedManager::setPictureMakers(TakedPictureMakers makers)
{
    m_makers = std::move(makers);
}

// ---- ids and registration ----

int MaterialTakedManager::nextTakedId() const
{
    return m_pictures.empty() ? 1 : m_pictures.rbegin()->first + 1;
}

void MaterialTakedManager::insertPicture(int &outTakedId, TakedMaterial *picture)
{
    const int id = nextTakedId();
    picture->setTakedId(id);
    m_pictures[id] = PictureEntry{picture->pictureType(), picture};
    outTakedId = id;
}

bool MaterialTakedManager::registerMaterialTaked(int &outTakedId, TakedMaterial *picture)
{
    outTakedId = -1;
    if (!picture || picture->takedId() != -1)
        return false;
    insertPicture(outTakedId, picture);
    return true;
}

// ---- full opens ----

TakedMaterial *MaterialTakedManager::parsePicture(const std::string &path) const
{
    if (!m_makers.parse) {
        fail(NothingCreated, "p_MaterialParseFactory is nullptr!\n");
        return nullptr;
    }
    // The check before the open parsed the file already.
    if (std::unique_ptr<TakedMaterial> checked = ParsedPictureHandOver::instance().take(path)) {
        checked->confirmFileStamp();
        checked->rememberFileAsRead();
        return checked.release();
    }
    TakedMaterial *picture = m_makers.parse(path);
    if (!picture) {
        fail(NothingCreated, "p_TakedMaterial is nullptr!\n");
    } else {
        picture->confirmFileStamp();
        picture->rememberFileAsRead();
    }
    return picture;
}

bool MaterialTakedManager::addMaterialTaked(int &outTakedId, const std::string &path)
{
    if (path.empty()) {
        fail(EmptyInput, "pathName is empty!\n");
        return false;
    }
    TakedMaterial *picture = parsePicture(path);
    if (!picture)
        return false;
    // A file of the library is that library picture, whichever road opened
    // it: its saves keep the library's record and rule rows.
    const int materialId = libraryIdOfFile(path);
    LibraryPictureFacts facts;
    if (materialId > 0 && findLibraryPicture(materialId, facts)) {
        becomeLibraryPicture(picture, materialId, facts);
    } else {
        TakedMaterialInfo info = picture->getInfo();
        info.materialId = 0;
        info.origin = TakedMaterial::PathOrigin;
        picture->setInfo(info);
    }
    picture->setModified(false, false);
    insertPicture(outTakedId, picture);
    return true;
}

bool MaterialTakedManager::addMaterialTakedById(int &outTakedId, int materialId)
{
    LibraryPictureFacts facts;
    if (!findLibraryPicture(materialId, facts)) {
        fail(NoLibraryPicture, nullptr);
        return false;
    }
    TakedMaterial *picture = parsePicture(facts.fullPath);
    if (!picture)
        return false;
    becomeLibraryPicture(picture, materialId, facts);
    // Stored rule settings are the picture's own, not edits.
    picture->setModified(false, false);
    insertPicture(outTakedId, picture);
    return true;
}

void MaterialTakedManager::becomeLibraryPicture(TakedMaterial *picture, int materialId,
                                                const LibraryPictureFacts &facts)
{
    TakedMaterialInfo info = picture->getInfo();
    info.fileName = facts.fileName;
    info.materialId = materialId;
    info.origin = TakedMaterial::LibraryOrigin;
    picture->setInfo(info);
    if (facts.pictureType == 2 || facts.pictureType == 3)
        applyLibraryRuleRows(materialId, picture->rulesInIdOrder());
}

bool MaterialTakedManager::addBatchMaterialTaked(std::vector<int> &outTakedIds, const std::vector<std::string> &paths)
{
    if (paths.empty()) {
        fail(EmptyInput, "pathNameList is empty!\n");
        return false;
    }
    bool result = true;
    for (const std::string &path : paths) {
        int id = -1;
        if (addMaterialTaked(id, path)) {
            outTakedIds.push_back(id);
        } else {
            qCritical("%s %s", failMark, batchItemFailed);
            result = false;
        }
    }
    return result;
}

bool MaterialTakedManager::addBatchMaterialTakedById(std::vector<int> &outTakedIds,
                                                     const std::vector<int> &materialIds)
{
    return addEachById(outTakedIds, materialIds, &MaterialTakedManager::addMaterialTakedById);
}

bool MaterialTakedManager::addEachById(std::vector<int> &outTakedIds, const std::vector<int> &materialIds,
                                       bool (MaterialTakedManager::*add)(int &, int))
{
    if (materialIds.empty()) {
        fail(EmptyInput, "idList is empty!\n");
        return false;
    }
    bool result = true;
    for (const int materialId : materialIds) {
        int id = -1;
        if ((this->*add)(id, materialId)) {
            outTakedIds.push_back(id);
        } else {
            qCritical("%s %s%d%s", failMark, batchIdFailed, materialId, ".\n");
            result = false;
        }
    }
    return result;
}

// ---- light opens ----

TakedMaterial *MaterialTakedManager::createLightMaterial(const std::string &path) const
{
    if (path.empty()) {
        fail(EmptyInput, "pathName is empty!\n");
        return nullptr;
    }
    TakedMaterial *picture = m_makers.createForPath ? m_makers.createForPath(path) : nullptr;
    if (!picture)
        fail(NothingCreated, "p_TakedMaterial is nullptr!\n");
    return picture;
}

TakedMaterial *MaterialTakedManager::createLightMaterialById(int materialId) const
{
    LibraryPictureFacts facts;
    if (!findLibraryPicture(materialId, facts)) {
        fail(NoLibraryPicture, nullptr);
        return nullptr;
    }
    TakedMaterial *picture = m_makers.createOfType ? m_makers.createOfType(facts.pictureType, facts.fullPath) : nullptr;
    if (!picture)
        return nullptr;
    picture->setMaterialId(materialId);
    picture->setFileName(facts.fileName);
    return picture;
}

std::vector<TakedMaterial *> MaterialTakedManager::createLightMaterials(const std::vector<std::string> &paths) const
{
    std::vector<TakedMaterial *> pictures;
    pictures.reserve(paths.size());
    for (const std::string &path : paths)
        pictures.push_back(createLightMaterial(path));
    return pictures;
}

std::vector<TakedMaterial *> MaterialTakedManager::createLightMaterialsById(const std::vector<int> &materialIds) const
{
    std::vector<TakedMaterial *> pictures;
    pictures.reserve(materialIds.size());
    for (const int materialId : materialIds)
        pictures.push_back(createLightMaterialById(materialId));
    return pictures;
}

std::deque<std::vector<std::string>> MaterialTakedManager::splitPathList(const std::vector<std::string> &paths,
                                                                        unsigned n)
{
    std::vector<std::vector<std::string>> runs = chunkEvenly(paths, n);
    return std::deque<std::vector<std::string>>(std::make_move_iterator(runs.begin()),
                                                std::make_move_iterator(runs.end()));
}

std::vector<TakedMaterial *>
MaterialTakedManager::createLightMaterialsParallel(const std::vector<std::string> &paths) const
{
    if (paths.empty())
        return {};
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    const int workers = pool ? pool->workerCount() : 0;
    // The chunks of splitPathList, as index ranges: each task fills its own
    // stretch of the result, so no path or picture list is copied while the
    // workers wait for their first file.
    const std::vector<std::size_t> bounds = chunkBounds(paths.size(), std::size_t(workers) + 1);
    const std::size_t chunkCount = bounds.size() - 1;
    std::vector<TakedMaterial *> pictures(paths.size(), nullptr);
    const auto makeChunk = [this, &paths, &pictures, &bounds](std::size_t chunk) {
        for (std::size_t i = bounds[chunk]; i < bounds[chunk + 1]; ++i)
            pictures[i] = createLightMaterial(paths[i]);
    };

    // Every chunk but the last goes to the pool; the caller makes the last.
    // The tasks write into this frame, so it is not left, not even by an
    // exception, before each has ended.
    std::vector<std::future<void>> pending(chunkCount - 1);
    const struct WaitForTasks
    {
        std::vector<std::future<void>> &tasks;
        ~WaitForTasks()
        {
            for (std::future<void> &task : tasks)
                if (task.valid())
                    task.wait();
        }
    } waitForTasks{pending};
    for (std::size_t chunk = 0; chunk + 1 < chunkCount; ++chunk) {
        try {
            pending[chunk] = pool->enqueueWithFuture(3, [makeChunk, chunk] { makeChunk(chunk); });
        } catch (const std::runtime_error &error) {
            // Refused (pool stopped meanwhile, or called on a worker): the
            // caller makes that chunk itself below.
            qWarning("%s %s", "createLightMaterialsParallel:", error.what());
        }
    }
    makeChunk(chunkCount - 1);

    for (std::size_t chunk = 0; chunk + 1 < chunkCount; ++chunk) {
        bool made = false;
        if (pending[chunk].valid()) {
            try {
                pending[chunk].get();
                made = true;
            } catch (const std::future_error &) {
                // The pool stopped and dropped the task unrun.
            }
        }
        if (!made)
            makeChunk(chunk);
    }
    return pictures;
}

bool MaterialTakedManager::addLightMaterialTaked(int &outTakedId, const std::string &path)
{
    outTakedId = -1;
    TakedMaterial *picture = createLightMaterial(path);
    if (!picture)
        return false;
    insertPicture(outTakedId, picture);
    return true;
}

bool MaterialTakedManager::addLightMaterialTakedById(int &outTakedId, int materialId)
{
    TakedMaterial *picture = createLightMaterialById(materialId);
    if (registerMaterialTaked(outTakedId, picture))
        return true;
    delete picture;
    return false;
}

bool MaterialTakedManager::addBatchLightMaterialTaked(std::vector<int> &outTakedIds,
                                                      const std::vector<std::string> &paths)
{
    outTakedIds.clear();
    if (paths.empty()) {
        fail(EmptyInput, "pathNameList is empty!\n");
        return false;
    }
    bool result = true;
    for (TakedMaterial *picture : createLightMaterialsParallel(paths)) {
        if (!picture) {
            qCritical("%s %s", failMark, batchItemFailed);
            result = false;
            continue;
        }
        int id = -1;
        insertPicture(id, picture);
        outTakedIds.push_back(id);
    }
    return result;
}

bool MaterialTakedManager::addBatchLightMaterialTakedById(std::vector<int> &outTakedIds,
                                                          const std::vector<int> &materialIds)
{
    return addEachById(outTakedIds, materialIds, &MaterialTakedManager::addLightMaterialTakedById);
}

// ---- lookups ----

TakedMaterial *MaterialTakedManager::materialTaked(int takedId) const
{
    const auto found = m_pictures.find(takedId);
    return found == m_pictures.end() ? nullptr : found->second.picture;
}

PictureEntry MaterialTakedManager::materialTakedWithType(int takedId) const
{
    const auto found = m_pictures.find(takedId);
    return found == m_pictures.end() ? PictureEntry{} : found->second;
}

int MaterialTakedManager::pictureTypeOf(int takedId) const
{
    return materialTakedWithType(takedId).pictureType;
}

int MaterialTakedManager::takedIdOf(const TakedMaterial *picture) const
{
    if (!picture)
        return 0;
    for (const auto &entry : m_pictures) {
        if (entry.second.picture == picture)
            return entry.first;
    }
    return 0;
}

bool MaterialTakedManager::isMaterialTakedModified(int takedId) const
{
    const TakedMaterial *picture = materialTaked(takedId);
    return picture && picture->isModified();
}

bool MaterialTakedManager::containsTakedId(int takedId) const
{
    return m_pictures.count(takedId) != 0;
}

// ---- removal ----

bool MaterialTakedManager::removeMaterialTaked(int takedId)
{
    const auto found = m_pictures.find(takedId);
    if (found == m_pictures.end())
        return false;
    TakedMaterial *picture = found->second.picture;
    m_pictures.erase(found);
    delete picture;
    return true;
}

bool MaterialTakedManager::clear()
{
    std::map<int, PictureEntry> pictures;
    pictures.swap(m_pictures);
    for (const auto &entry : pictures)
        delete entry.second.picture;
    return true;
}

MaterialTakedManager *findMaterialTakedManager()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    return application->findChild<MaterialTakedManager *>(MaterialTakedManager::objectNameText(),
                                                          Qt::FindDirectChildrenOnly);
}

} // namespace Ovrana
