#include "app/control/material/MaterialManager.h"

#include "app/TServer.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/Material.h"
#include "app/control/picfile/MaterialParse.h"
#include "app/control/picfile/PictureDataIO.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/task/MainThreadRunner.h"
#include "senv/svc/util/ChunkSplit.h"
#include "senv/svc/util/CodeTables.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QPointer>

#include <algorithm>

namespace Ovrana {

std::shared_mutex MaterialManager::libraryFolderLock;

namespace {

std::string callSite(int line)
{
    return std::string(__FILE__) + std::to_string(line);
}

// Runs a pool task and warns when it reports failure.
void enqueueWarnedTask(std::function<bool()> task)
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    if (!pool) {
        qWarning("MaterialManager: no thread pool; background reading skipped.");
        return;
    }
    pool->enqueue(std::shared_ptr<cplusplusx::TaskHandle>(), [task] {
        if (!task())
            qWarning("analysisMaterialBroken failed. alarm.");
    });
}

// The import stores a copied picture's row with the path of its copy; an
// unread copied picture without a file in the library folder is an import
// whose copy failed or was cut short.
bool isUnfinishedImport(const MaterialInfo &row)
{
    return row.material_flag == MaterialFlagNew && !row.is_reference
           && !MaterialManager::isInLibraryFolder(row.file_dir);
}

bool readWholeFile(const std::string &path, QByteArray &bytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return !bytes.isEmpty();
}

// Reads the remarks that `kind` asks for into the record; kind 0 reads both
// and sets the annotation flag from what it found.
bool readRemarksFromFile(MaterialInfo &record, int kind)
{
    QByteArray bytes;
    if (!readWholeFile(record.file_dir, bytes))
        return false;
    MaterialParse parse;
    const char *data = bytes.constData();
    const int length = bytes.size();
    switch (kind) {
    case AnnotationUnknown: {
        const bool text = parse.readTextRemark(record.textRemark, data, length, record.type);
        const bool voice = parse.readAudioInfo(record.voiceRemark, data, length, record.type);
        record.annotation_flag = text && voice ? AnnotationTextAndVoice
                                 : text        ? AnnotationText
                                 : voice       ? AnnotationVoice
                                               : AnnotationNone;
        return true;
    }
    case AnnotationText: return parse.readTextRemark(record.textRemark, data, length, record.type);
    case AnnotationVoice: return parse.readAudioInfo(record.voiceRemark, data, length, record.type);
    case AnnotationTextAndVoice:
        return parse.readAudioInfo(record.voiceRemark, data, length, record.type)
               && parse.readTextRemark(record.textRemark, data, length, record.type);
    default: return false;
    }
}

AnnotationFlag annotationOfRequest(const MaterialRefreshParam &request)
{
    const bool text = !request.textRemark.text.empty();
    const bool voice = !request.voiceRemark.data.empty();
    return text && voice ? AnnotationTextAndVoice : text ? AnnotationText : voice ? AnnotationVoice : AnnotationNone;
}

QImage decodeFileBytes(const std::vector<char> &bytes)
{
    return QImage::fromData(reinterpret_cast<const uchar *>(bytes.data()), int(bytes.size()));
}

} // namespace

QString materialManagerObjectName()
{
    return QStringLiteral("MaterialManager");
}

namespace {

// The last manager found: models ask for it on every cell they read, and a
// search walks all the application's children. It counts only while it is
// still the application's child under the manager's name.
QMutex s_foundMutex;
QPointer<MaterialManager> s_foundManager;

} // namespace

MaterialManager *findMaterialManager()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    QMutexLocker lock(&s_foundMutex);
    MaterialManager *found = s_foundManager.data();
    if (found && found->parent() == application && found->objectName() == materialManagerObjectName())
        return found;
    found = application->findChild<MaterialManager *>(materialManagerObjectName(), Qt::FindDirectChildrenOnly);
    s_foundManager = found;
    return found;
}

void postTaskWithLocation(const std::string &location, std::function<void()> task)
{
    if (TServer *server = TServer::instance())
        server->execOnMain(location, std::move(task));
    else
        runOnMainThread(std::move(task));
}

bool searchIdPosition(const std::vector<int> &list, int id, int start, int &position)
{
    MaterialManager *manager = findMaterialManager();
    if (!manager) {
        position = -1;
        return false;
    }
    return manager->findInIdList(list, id, start, position);
}

MaterialManager::MaterialManager(QObject *)
    : QObject(QCoreApplication::instance())
{
    setObjectName(materialManagerObjectName());
    registerMaterialMetaTypes();
    // Once the event loop is left nothing serves a move's calls to the GUI
    // thread, and the application joins the move's worker.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &MaterialManager::stopLibraryMove);
}

MaterialManager::~MaterialManager()
{
    stopLibraryMove();
    m_guard.release();
    // Pictures removed earlier are already on their way out as deferred
    // deletes; the rest have no parent and go with the manager.
    for (auto &entry : m_materials) {
        disconnect(entry.second, nullptr, this, nullptr);
        delete entry.second;
    }
    m_materials.clear();
}

// ---------------------------------------------------------------------------
// Start-up load

bool MaterialManager::loadMaterials()
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database)
        return false;
    std::vector<MaterialInfo> rows;
    if (!database->getMaterials(rows))
        return false;
    // Before anything reads the library folder.
    settleInterruptedLibraryMove(rows);
    if (rows.empty())
        return true;

    std::vector<FactSource> factSources;
    std::vector<MaterialInfo> remarkRecords;
    m_loadingRows = true;
    struct LoadingRows
    {
        bool &flag;
        ~LoadingRows() { flag = false; }
    } loadingRows{m_loadingRows};
    // Into empty lists the rows are placed by one sort at the end: the same
    // order as placing them one by one, without shifting a list per row.
    LoadedOrder loaded;
    LoadedOrder *order = m_allIds.empty() && m_trashIds.empty() ? &loaded : nullptr;
    IdList unfinished;
    for (const MaterialInfo &row : rows) {
        if (isUnfinishedImport(row)) {
            unfinished.push_back(row.rowid);
            continue;
        }
        Material *material = createMaterial(row.rowid, row.file_dir, row.is_reference);
        const bool fileExists = QFile::exists(QString::fromStdString(row.file_dir));
        if (row.material_flag == MaterialFlagNew || (row.material_flag == MaterialFlagLost && fileExists)) {
            factSources.push_back({row.rowid, row.file_dir, row.is_reference, row.file_name});
            registerLoadedMaterial(material, order);
            continue;
        }

        MaterialInfo record;
        record.rowid = row.rowid;
        record.file_name = row.file_name;
        record.is_reference = row.is_reference;
        record.file_dir = row.file_dir;
        if (!fileExists && row.material_flag != MaterialFlagLost && row.material_flag != MaterialFlagTrash) {
            record.material_flag = MaterialFlagLost;
            // The picture is lost either way; a failed row update only
            // means the next start finds it lost again.
            if (!database->updateMaterialFlag(row.rowid, MaterialFlagLost))
                qWarning() << "updateMaterialFlag failed. id:" << row.rowid;
        } else {
            record.type = row.type;
            record.material_flag = row.material_flag;
        }
        record.pixel_width = row.pixel_width;
        record.pixel_height = row.pixel_height;
        record.device_serial = row.device_serial;
        record.color = row.color;
        record.shoot_time = row.shoot_time;
        record.annotation_flag = row.annotation_flag;
        if (record.material_flag != MaterialFlagLost && record.annotation_flag != AnnotationNone)
            remarkRecords.push_back(record);
        material->setMaterialInfo({record, QImage()});
        registerLoadedMaterial(material, order);
    }
    if (order) {
        m_allIds = order->sorted(order->all);
        m_trashIds = order->sorted(order->trash);
    }
    nameUnreadPictures(factSources);
    // Those pictures were never imported: nothing of them is shown or
    // copied, and a row that cannot go now is passed over again next time.
    if (!unfinished.empty() && !deleteRows(unfinished))
        qWarning() << "Rows of" << unfinished.size() << "pictures whose import did not finish are left.";

    if (!factSources.empty())
        enqueueWarnedTask([this, guard = m_guard.observer(), factSources] {
            return analysisMaterialBroken(this, guard, factSources);
        });
    if (!remarkRecords.empty())
        enqueueWarnedTask([this, guard = m_guard.observer(), remarkRecords] {
            return refreshRemarksTask(this, guard, remarkRecords);
        });
    sortAllLists();
    return true;
}

void MaterialManager::nameUnreadPictures(std::vector<FactSource> &sources)
{
    // Pictures whose facts are still unread (a file back again) are known
    // by name from the start; the named rows went in first and keep their
    // names.
    for (FactSource &source : sources) {
        Material *material = findMaterial(source.id);
        if (!material)
            continue;
        if (source.name.empty()) {
            QString path = QString::fromStdString(source.path);
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const std::string fileName = path.section(QLatin1Char('/'), -1).toStdString();
            if (fileName.empty())
                continue;
            source.name = makeUniqueName(fileName);
        }
        material->setFileName(source.name);
        m_names.emplace(source.name, source.id);
    }
}

MaterialManager::IdList MaterialManager::LoadedOrder::sorted(std::vector<std::pair<std::int64_t, int>> &entries)
{
    // Newest first, equal times by the larger id first: the list order.
    std::sort(entries.begin(), entries.end(), std::greater<std::pair<std::int64_t, int>>());
    IdList ids;
    ids.reserve(entries.size());
    for (const auto &entry : entries)
        ids.push_back(entry.second);
    return ids;
}

void MaterialManager::registerLoadedMaterial(Material *material, LoadedOrder *order)
{
    int position = 0;
    if (material->getMaterialFlag() == MaterialFlagTrash) {
        if (order)
            order->trash.emplace_back(material->getShootTime(), material->getId());
        else
            insertIntoIdList(m_trashIds, material->getId(), 0, position);
        return;
    }
    // A picture whose facts are still unread has no name yet; it enters the
    // name map when they arrive.
    if (!material->fileName().empty())
        m_names.emplace(material->fileName(), material->getId());
    if (order)
        order->all.emplace_back(material->getShootTime(), material->getId());
    else
        insertIntoIdList(m_allIds, material->getId(), 0, position);
}

Material *MaterialManager::createMaterial(int id, const std::string &path, bool isReference)
{
    auto found = m_materials.find(id);
    if (found != m_materials.end())
        return found->second;
    auto *material = new Material(id);
    material->setFileDir(path);
    material->setReference(isReference);
    m_materials.emplace(id, material);
    connect(material, &Material::signalShootTimeChanged, this, &MaterialManager::onMaterialShootTimeChanged);
    return material;
}

// Pool worker: works on its own records only. A picture is read where its
// file is: one outside the library folder was left there by a move that told
// the user it keeps working there, and a file of its name in the library
// folder may be another picture's.
bool MaterialManager::analysisMaterialBroken(MaterialManager *owner, LifeGuardObserver guard,
                                             const std::vector<FactSource> &sources)
{
    auto batch = std::make_shared<std::vector<MaterialInfo>>();
    for (const FactSource &source : sources) {
        // The program is ending: what is left is read at the next start.
        if (!guard.isAlive())
            return true;
        if (source.path.empty())
            continue;
        MaterialInfo record;
        MaterialParse().readLibraryInfo(record, source.path);
        record.rowid = source.id;
        record.is_reference = source.isReference;
        if (!source.name.empty())
            record.file_name = source.name;

        runOnMainThread([owner, guard, record] {
            if (guard.isAlive())
                owner->applyMaterialInfo(record);
        });
        batch->push_back(record);
    }

    if (!batch->empty()) {
        postIdleTask([batch] {
            FileMgmtDatabase *database = findFileMgmtDatabase();
            if (!database || !database->updateBatchRemanentInfoToDB(*batch))
                qWarning() << "updateBatchRemanentInfoToDB failed." << batch->size();
        });
    }
    return true;
}

void MaterialManager::applyMaterialInfo(const MaterialInfo &record)
{
    Material *material = findMaterial(record.rowid);
    if (!material)
        return;
    material->setMaterialInfo({record, QImage()});
    const int flag = material->getMaterialFlag();
    if (flag != MaterialFlagTrash && flag != MaterialFlagRemoved && !material->fileName().empty())
        m_names.emplace(material->fileName(), material->getId());
}

// Pool worker.
bool MaterialManager::refreshRemarksTask(MaterialManager *owner, LifeGuardObserver guard,
                                         const std::vector<MaterialInfo> &records)
{
    for (const MaterialInfo &source : records) {
        if (!guard.isAlive())
            return true;
        MaterialInfo record = source;
        const int kind = record.annotation_flag;
        if (!readRemarksFromFile(record, kind))
            continue;
        const bool changed = record.annotation_flag != kind;
        runOnMainThread([owner, guard, record, changed] {
            if (guard.isAlive())
                owner->applyRemarks(record, changed);
        });
    }
    return !records.empty();
}

void MaterialManager::applyRemarks(const MaterialInfo &record, bool flagChanged)
{
    Material *material = findMaterial(record.rowid);
    if (!material)
        return;
    if (flagChanged) {
        material->setAnnotationFlag(AnnotationFlag(record.annotation_flag));
        m_annotationQueue.push_back(record.rowid);
        const LifeGuardObserver guard = m_guard.observer();
        postTaskWithLocation(callSite(__LINE__), [this, guard] {
            if (guard.isAlive())
                flushAnnotationFlags();
        });
    }
    switch (record.annotation_flag) {
    case AnnotationText: material->setTextRemark(record.textRemark); break;
    case AnnotationVoice: material->setVoiceRemark(record.voiceRemark); break;
    case AnnotationTextAndVoice:
        material->setVoiceRemark(record.voiceRemark);
        material->setTextRemark(record.textRemark);
        break;
    default: break;
    }
}

void MaterialManager::flushAnnotationFlags()
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (m_annotationQueue.empty() || !database)
        return;
    IdList ids;
    std::vector<int> flags;
    for (int id : m_annotationQueue) {
        if (Material *material = findMaterial(id)) {
            ids.push_back(id);
            flags.push_back(material->getAnnotationFlag());
        }
    }
    if (ids.empty() || database->updateBatchAnnotationFlag(ids, flags))
        m_annotationQueue.clear();
}

// ---------------------------------------------------------------------------
// Lookups

Material *MaterialManager::findMaterial(int id) const
{
    auto found = m_materials.find(id);
    return found == m_materials.end() ? nullptr : found->second;
}

bool MaterialManager::hasMaterial(int id) const
{
    return findMaterial(id) != nullptr;
}

int MaterialManager::findIdByName(const std::string &fileName) const
{
    auto found = m_names.find(fileName);
    return found == m_names.end() ? -1 : found->second;
}

Material *MaterialManager::findMaterialByName(const std::string &fileName) const
{
    auto found = m_names.find(fileName);
    return found == m_names.end() ? nullptr : findMaterial(found->second);
}

bool MaterialManager::isNameUsed(const std::string &fileName) const
{
    return m_names.count(fileName) != 0;
}

MaterialManager::IdList MaterialManager::getOriginalMaterialIds() const
{
    IdList ids;
    for (const auto &entry : m_materials) {
        if (!entry.second->isReference())
            ids.push_back(entry.first);
    }
    return ids;
}

MaterialManager::IdList MaterialManager::idsWithColorTag(ColorTag tag) const
{
    IdList ids;
    for (const auto &entry : m_materials) {
        if (entry.second->getColorTag() == tag)
            ids.push_back(entry.first);
    }
    return ids;
}

bool MaterialManager::readFileInfo(MaterialInfo &info, const std::string &path) const
{
    if (path.empty())
        return false;
    MaterialParse().readLibraryInfo(info, path);
    return true;
}

bool MaterialManager::readMaterialFileInfo(MaterialInfo &info, int id) const
{
    Material *material = findMaterial(id);
    if (!material || !readFileInfo(info, material->getFileDir()))
        return false;
    info.rowid = id;
    info.file_name = makeUniqueName(info.file_name);
    return true;
}

// ---------------------------------------------------------------------------
// Lists in picture order

bool MaterialManager::isBefore(int a, int b) const
{
    const Material *second = findMaterial(b);
    if (!second)
        return true;
    const Material *first = findMaterial(a);
    if (!first)
        return false;
    if (first->getShootTime() != second->getShootTime())
        return first->getShootTime() > second->getShootTime();
    return a > b;
}

bool MaterialManager::findInIdList(const IdList &list, int id, int start, int &position) const
{
    const Material *sought = findMaterial(id);
    if (!sought) {
        position = -1;
        return false;
    }
    int low = std::max(0, start);
    int high = int(list.size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int other = list[std::size_t(middle)];
        if (other == id) {
            position = middle;
            return true;
        }
        const Material *middleMaterial = findMaterial(other);
        if (!middleMaterial) {
            qWarning("id not found.");
            return false;
        }
        const bool soughtFirst = sought->getShootTime() != middleMaterial->getShootTime()
                                     ? sought->getShootTime() > middleMaterial->getShootTime()
                                     : id > other;
        if (soughtFirst)
            high = middle;
        else
            low = middle + 1;
    }
    position = low;
    return false;
}

bool MaterialManager::insertIntoIdList(IdList &list, int id, int start, int &position) const
{
    position = 0;
    if (findInIdList(list, id, start, position) || position < 0)
        return false;
    list.insert(list.begin() + std::min<std::ptrdiff_t>(position, std::ptrdiff_t(list.size())), id);
    return true;
}

bool MaterialManager::insertIntoIdList(IdList &list, int id) const
{
    int position = 0;
    return insertIntoIdList(list, id, 0, position);
}

void MaterialManager::insertIdsIntoList(IdList &list, const IdList &ids) const
{
    for (int id : ids)
        insertIntoIdList(list, id);
}

bool MaterialManager::removeFromIdList(IdList &list, int id) const
{
    int position = 0;
    if (!findInIdList(list, id, 0, position))
        return false;
    list.erase(list.begin() + position);
    return true;
}

int MaterialManager::sortIdList(IdList &list) const
{
    int moves = 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
        const int id = list[i];
        std::size_t j = i;
        while (j > 0 && !isBefore(list[j - 1], id)) {
            list[j] = list[j - 1];
            --j;
            ++moves;
        }
        list[j] = id;
    }
    return moves;
}

void MaterialManager::sortAllLists()
{
    sortIdList(m_allIds);
    sortIdList(m_trashIds);
}

bool MaterialManager::repositionInIdList(IdList &list, int id) const
{
    auto found = std::find(list.begin(), list.end(), id);
    if (found == list.end())
        return false;
    list.erase(found);
    int position = 0;
    insertIntoIdList(list, id, 0, position);
    return true;
}

void MaterialManager::onMaterialShootTimeChanged(time_t, time_t)
{
    if (m_loadingRows)
        return;
    // Only the sender moved: taking it out and putting it back at its place
    // orders the lists as a full sort would, without walking them.
    auto *material = qobject_cast<Material *>(sender());
    if (!material) {
        sortAllLists();
        return;
    }
    if (!repositionInIdList(m_allIds, material->getId()))
        repositionInIdList(m_trashIds, material->getId());
}

// ---------------------------------------------------------------------------
// Import

bool MaterialManager::addBatchNewMaterial(IdList &ids, const std::vector<std::string> &paths, bool isReference)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database)
        return false;
    // A copied picture's row names no file until the import stores the
    // path of its copy: a row left by a failed or cut short copy never
    // points at the user's file.
    const std::vector<std::string> rowPaths = isReference ? paths : std::vector<std::string>(paths.size());
    IdList newIds;
    if (!database->insertNewMaterials(newIds, rowPaths, isReference))
        return false;
    for (std::size_t i = 0; i < newIds.size() && i < paths.size(); ++i) {
        createMaterial(newIds[i], paths[i], isReference);
        if (!isReference)
            m_awaitingCopy.insert(newIds[i]);
    }
    ids.insert(ids.end(), newIds.begin(), newIds.end());
    return true;
}

bool MaterialManager::replaceMaterialInfo(int id, const MaterialInfoWithImage &source)
{
    Material *material = findMaterial(id);
    if (!material)
        return false;
    MaterialInfoWithImage copy = source;
    if (!material->fileName().empty()) {
        copy.info.file_name = material->fileName();
    } else {
        copy.info.file_name = makeUniqueName(source.info.file_name);
        m_names.emplace(copy.info.file_name, id);
    }
    material->setMaterialInfo(copy);
    return true;
}

void MaterialManager::setMaterialImage(int id, const QImage &image)
{
    if (Material *material = findMaterial(id))
        material->setImage(image);
}

// ---------------------------------------------------------------------------
// Batch edits

bool MaterialManager::modBatchMaterialColorTag(const IdList &ids, int colorTag)
{
    if (ids.empty())
        return false;
    storeColorTag(ids, colorTag);
    std::vector<std::string> paths;
    for (int id : ids) {
        // Until its copy lands the picture names the user's source file;
        // the copy takes the tag when it does.
        const Material *material = findMaterial(id);
        if (material && !isAwaitingCopy(id))
            paths.push_back(material->getFileDir());
    }

    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    const std::size_t chunks = std::size_t(pool ? pool->workerCount() : 0) + 1;
    const std::vector<std::vector<std::string>> parts = chunkEvenly(paths, chunks);
    for (std::size_t i = 0; pool && i + 1 < parts.size(); ++i) {
        const std::vector<std::string> part = parts[i];
        pool->enqueue(std::shared_ptr<cplusplusx::TaskHandle>(),
                      [part, colorTag] { writeColorTagToFiles(part, colorTag); });
    }
    QCoreApplication::processEvents();
    if (!parts.empty())
        writeColorTagToFiles(parts.back(), colorTag);
    return true;
}

void MaterialManager::storeColorTag(const IdList &ids, int colorTag)
{
    for (int id : ids) {
        if (Material *material = findMaterial(id))
            material->setColorTag(ColorTag(colorTag));
    }
    const LifeGuardObserver guard = m_guard.observer();
    postIdleTask([this, guard, ids, colorTag] {
        if (guard.isAlive() && !upDateBatchMterialColorTagToDB(ids, colorTag))
            qWarning("upDateBatchMterialColorTagToDB failed.");
    });
}

void MaterialManager::writeColorTagToFiles(const std::vector<std::string> &paths, int colorTag)
{
    const std::string name = colorTagName(colorTag);
    for (const std::string &path : paths)
        writeImageDescription(path, name);
}

bool MaterialManager::upDateBatchMterialColorTagToDB(const IdList &ids, int colorTag)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    return database && database->updateBatchColorTag(ids, colorTag);
}

bool MaterialManager::setBatchMaterialFlag(const IdList &ids, const int &flag)
{
    if (ids.empty())
        return false;
    for (int id : ids) {
        Material *material = findMaterial(id);
        if (!material)
            continue;
        material->setMaterialFlag(flag);
        switch (flag) {
        case MaterialFlagNormal:
            m_names.emplace(material->fileName(), id);
            removeFromIdList(m_trashIds, id);
            insertIntoIdList(m_allIds, id);
            break;
        case MaterialFlagTrash:
            removeFromIdList(m_allIds, id);
            eraseName(material->fileName(), id);
            insertIntoIdList(m_trashIds, id);
            break;
        case MaterialFlagRemoved:
            removeFromIdList(m_allIds, id);
            eraseName(material->fileName(), id);
            removeFromIdList(m_trashIds, id);
            break;
        default: break;
        }
    }
    return true;
}

void MaterialManager::eraseName(const std::string &name, int id)
{
    // Another picture may carry the same shown name; its entry stays.
    auto found = m_names.find(name);
    if (found != m_names.end() && found->second == id)
        m_names.erase(found);
}

bool MaterialManager::modBatchMaterialFlag(const IdList &ids, const int &flag)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    return database && database->updateBatchMaterialFlag(ids, flag);
}

bool MaterialManager::setAnnotationFlag(int id, AnnotationFlag flag)
{
    Material *material = findMaterial(id);
    if (!material)
        return false;
    material->setAnnotationFlag(flag);
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database || !database->updateAnnotationFlag(id, flag))
        qWarning() << "id:" << id << "anotationFlag:" << int(flag);
    return true;
}

bool MaterialManager::modBatchReference(const IdList &ids, bool isReference)
{
    if (ids.empty())
        return false;
    for (int id : ids) {
        if (Material *material = findMaterial(id))
            material->setReference(isReference);
    }
    return updateBatchReference(ids, isReference);
}

bool MaterialManager::updateBatchReference(const IdList &ids, bool isReference)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    return database && database->updateBatchReference(ids, isReference ? 1 : 0);
}

bool MaterialManager::updateBatchMaterialInfo(const IdList &ids)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database)
        return false;
    IdList present;
    std::vector<MaterialInfo> records;
    for (int id : ids) {
        if (Material *material = findMaterial(id)) {
            present.push_back(id);
            records.push_back(material->getMaterialInfo());
            records.back().rowid = id;
        }
    }
    return database->updateBatchMaterialInfo(present, records);
}

// ---------------------------------------------------------------------------
// Refresh after a save

void MaterialManager::refreshMaterial(int id, const MaterialRefreshParam &request)
{
    Material *material = findMaterial(id);
    if (!material)
        return;
    switch (request.kind) {
    case MaterialRefreshParam::AllData:
        if (!refereshAllData(material, request))
            qWarning("refereshAllData failed.");
        break;
    case MaterialRefreshParam::ColorTag:
        if (!refreshColorTag(material, ColorTag(colorTagFromName(request.descriptionTexts[0]))))
            qWarning("refreshColorTag failed.");
        break;
    case MaterialRefreshParam::TextRemark:
        if (!refreshTextRemarkInfo(material, request.textRemark))
            qWarning("refreshTextRemarkInfo failed.");
        else if (!refreshAnnotationFlag(material, request))
            qWarning("refreshAnnotationFlag failed.");
        break;
    case MaterialRefreshParam::VoiceRemark:
        if (!refreshAudioRemarkInfo(material, request.voiceRemark))
            qWarning("refreshAudioRemarkInfo failed.");
        else if (!refreshAnnotationFlag(material, request))
            qWarning("refreshAnnotationFlag failed.");
        break;
    case MaterialRefreshParam::Image: material->setImage(decodeFileBytes(request.pictureBytes.bytes)); break;
    default: break;
    }
}

bool MaterialManager::refereshAllData(Material *material, const MaterialRefreshParam &request)
{
    if (!material)
        return false;
    MaterialInfoWithImage record{material->getMaterialInfo(), decodeFileBytes(request.pictureBytes.bytes)};
    MaterialInfo &info = record.info;
    info.rowid = material->getId();
    info.color = colorTagFromName(request.descriptionTexts[0]);
    info.annotation_flag = annotationOfRequest(request);
    if (info.annotation_flag == AnnotationText || info.annotation_flag == AnnotationTextAndVoice)
        info.textRemark = request.textRemark;
    if (info.annotation_flag == AnnotationVoice || info.annotation_flag == AnnotationTextAndVoice)
        info.voiceRemark = request.voiceRemark;
    if (!record.image.isNull()) {
        info.pixel_width = record.image.width();
        info.pixel_height = record.image.height();
    }
    material->setMaterialInfo(record);
    // Each save writes its own record: a coalescing post would drop all but
    // the last of several saves in a row.
    const std::vector<MaterialInfo> batch{info};
    runOnMainThread([batch] {
        if (FileMgmtDatabase *database = findFileMgmtDatabase())
            database->updateBatchRemanentInfoToDB(batch);
    });
    return true;
}

bool MaterialManager::refreshColorTag(Material *material, ColorTag tag)
{
    if (!material)
        return false;
    if (material->getColorTag() == tag)
        return true;
    // The opened picture wrote the tag into its file; writing it again
    // would change the file behind that picture's back.
    storeColorTag({material->getId()}, int(tag));
    return true;
}

bool MaterialManager::refreshTextRemarkInfo(Material *material, const TextRemarkRecord &remark)
{
    if (!material)
        return false;
    material->setTextRemark(remark);
    return true;
}

bool MaterialManager::refreshAudioRemarkInfo(Material *material, const VoiceRemarkBlock &remark)
{
    if (!material)
        return false;
    material->setVoiceRemark(remark);
    return true;
}

bool MaterialManager::refreshAnnotationFlag(Material *material, const MaterialRefreshParam &request)
{
    if (!material)
        return false;
    const AnnotationFlag flag = annotationOfRequest(request);
    if (flag == material->getAnnotationFlag())
        return true;
    return setAnnotationFlag(material->getId(), flag);
}

} // namespace Ovrana
