#include "app/control/takedMaterial/TakedMaterial.h"

#include "app/TServer.h"
#include "app/control/picfile/ParsedPictureHandOver.h"
#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/PictureType.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/TakedLibraryLink.h"
#include "app/control/takedMaterial/ThreadARelease.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/task/MainThreadRunner.h"
#include "senv/svc/task/SynableTaskHandle.h"
#include "senv/svc/task/TaskCancellation.h"
#include "senv/svc/task/ThreadException.h"
#include "senv/svc/util/FileHelpers.h"

#include <QtGlobal>

#include <atomic>
#include <exception>
#include <utility>

namespace Ovrana {

namespace {

constexpr int renderedImageKind = 3;

// Clears the shared "refresh in flight" flag when the refresh task's body
// ends or when the task is dropped without running.
struct RefreshFlagReset
{
    explicit RefreshFlagReset(std::shared_ptr<std::atomic<bool>> flag)
        : flag(std::move(flag))
    {
    }
    ~RefreshFlagReset() { flag->store(false); }
    std::shared_ptr<std::atomic<bool>> flag;
};

} // namespace

TakedMaterial::TakedMaterial(const std::string &path, int takedId)
    : m_takedId(takedId)
{
    m_info.materialId = 0;
    m_info.fileName = fileNameOfPath(path);
    m_info.fullPath = path;
    m_info.pictureType = 1;
    m_info.extraValue = 0;
    m_info.origin = PathOrigin;
}

TakedMaterial::TakedMaterial(TakedMaterialRecord &&record)
    : m_takedId(-1)
    , m_info(std::move(record.info))
    , m_pictureBytes(std::move(record.pictureBytes))
    , m_secondBlock(std::move(record.secondBlock))
    , m_position(record.position)
    , m_captureInfo(record.captureInfo)
    , m_textRemark(std::move(record.textRemark))
{
    for (int i = 0; i < 3; ++i)
        m_deviceTexts[i] = std::move(record.deviceTexts[i]);
    for (int i = 0; i < 2; ++i)
        m_descriptionTexts[i] = std::move(record.descriptionTexts[i]);
    // The record no longer owns the blocks' cache entries.
    record.pictureBytes.cacheId = 0;
    record.secondBlock.cacheId = 0;
    // A record is read from its file just now.
    confirmFileStamp();
}

TakedMaterial::TakedMaterial(const TakedMaterialRecord &record)
    : m_takedId(-1)
{
    assignFromRecord(record);
    confirmFileStamp();
}

TakedMaterial::~TakedMaterial()
{
    if (CommonFreeCache *cache = commonCache()) {
        cache->remove(m_pictureBytes.cacheId);
        cache->remove(m_secondBlock.cacheId);
    }
    if (m_imageKey.isSet()) {
        if (QCache<QString, std::vector<char>> *images = imageCache())
            images->remove(m_imageKey.toString());
    }
    finishRunningTask();
    m_lifeGuard.release();
    m_jobQueue.clear();
}

// ---- identity and texts ----

void TakedMaterial::setInfo(const TakedMaterialInfo &info)
{
    m_info = info;
    m_modified = true;
}

void TakedMaterial::setMaterialId(int id)
{
    m_info.materialId = id;
    m_info.origin = id > 0 ? LibraryOrigin : PathOrigin;
}

void TakedMaterial::getDeviceTexts(std::string texts[3]) const
{
    for (int i = 0; i < 3; ++i)
        texts[i] = m_deviceTexts[i];
}

void TakedMaterial::setDeviceTexts(const std::string texts[3])
{
    for (int i = 0; i < 3; ++i)
        m_deviceTexts[i] = texts[i];
    m_modified = true;
}

void TakedMaterial::getFileRemarkTexts(std::string texts[2]) const
{
    for (int i = 0; i < 2; ++i)
        texts[i] = m_descriptionTexts[i];
}

bool TakedMaterial::setFileRemarkTexts(const std::string texts[2])
{
    for (int i = 0; i < 2; ++i)
        m_descriptionTexts[i] = texts[i];
    return true;
}

void TakedMaterial::setTextRemark(const TextRemarkRecord &remark)
{
    m_textRemark = remark;
    m_modified = true;
}

void TakedMaterial::setPosition(const TakedPosition &position)
{
    m_position = position;
    m_modified = true;
}

void TakedMaterial::setCaptureInfo(const TakedCaptureInfo &info)
{
    m_captureInfo = info;
    m_modified = true;
}

void TakedMaterial::setModified(bool modified, bool bump)
{
    m_modified = modified;
    if (bump)
        ++m_changeCount;
}

void TakedMaterial::assignFrom(TakedMaterial &other)
{
    if (&other == this || m_modified || isValid())
        return;
    const TakedMaterialInfo kept = m_info;
    m_info = other.m_info;
    m_info.fileName = kept.fileName;
    m_info.materialId = kept.materialId;
    m_info.origin = kept.origin;
    m_position = other.m_position;
    m_captureInfo = other.m_captureInfo;
    for (int i = 0; i < 2; ++i)
        m_descriptionTexts[i] = other.m_descriptionTexts[i];
    for (int i = 0; i < 3; ++i)
        m_deviceTexts[i] = other.m_deviceTexts[i];
    m_textRemark = other.m_textRemark;
    moveBlock(m_pictureBytes, other.m_pictureBytes);
    moveBlock(m_secondBlock, other.m_secondBlock);
}

void TakedMaterial::assignFromRecord(const TakedMaterialRecord &record)
{
    m_info = record.info;
    for (int i = 0; i < 3; ++i)
        m_deviceTexts[i] = record.deviceTexts[i];
    m_pictureBytes = record.pictureBytes;
    m_secondBlock = record.secondBlock;
    m_position = record.position;
    m_captureInfo = record.captureInfo;
    for (int i = 0; i < 2; ++i)
        m_descriptionTexts[i] = record.descriptionTexts[i];
    m_textRemark = record.textRemark;
}

// ---- memory ----

void TakedMaterial::releaseMemory(int level)
{
    if (level != 3)
        return;
    dropBlock(m_pictureBytes);
    dropBlock(m_secondBlock);
}

void TakedMaterial::cacheMemory()
{
    cacheBlock(m_pictureBytes);
    cacheBlock(m_secondBlock);
}

bool TakedMaterial::isValid() const
{
    if (m_info.pictureType == 1)
        return false;
    if (m_imageKey.isSet())
        return true;
    return hasPictureData();
}

bool TakedMaterial::hasPictureData() const
{
    return isResident(m_pictureBytes);
}

void TakedMaterial::reloadData(int)
{
}

std::vector<Rule *> TakedMaterial::rulesInIdOrder() const
{
    return {};
}

TakedMaterial::FreshLoader TakedMaterial::freshLoader() const
{
    return {};
}

bool TakedMaterial::writeOwnFormat(const std::string &)
{
    return false;
}

VoiceRemarkBlock TakedMaterial::voiceRemarkForLibrary() const
{
    return {};
}

// ---- block residency ----

CommonFreeCache *TakedMaterial::commonCache()
{
    TServer *server = TServer::instance();
    return server ? &server->commonFreeCache() : nullptr;
}

QCache<QString, std::vector<char>> *TakedMaterial::imageCache()
{
    TServer *server = TServer::instance();
    return server ? &server->pictureBytesCache() : nullptr;
}

TakedDataBlock TakedMaterial::fetchBlock(TakedDataBlock &block, const std::function<void()> &reload)
{
    CommonFreeCache *cache = commonCache();
    if (block.cacheId == 0 || !cache)
        return block;
    if (!cache->getResource(block.cacheId, block.bytes) || block.bytes.empty()) {
        if (reload)
            reload();
        if (block.cacheId != 0)
            cache->getResource(block.cacheId, block.bytes);
    }
    TakedDataBlock copy = block;
    if (!block.bytes.empty() && !cache->replace(block.cacheId, block.bytes)) {
        // The id is gone from under us: keep the bytes cached under a new one,
        // or resident when the cache refuses them.
        block.cacheId = cache->insert(block.bytes);
    }
    return copy;
}

void TakedMaterial::cacheBlock(TakedDataBlock &block)
{
    CommonFreeCache *cache = commonCache();
    if (!cache || block.cacheId != 0 || block.bytes.empty())
        return;
    block.cacheId = cache->insert(block.bytes);
}

void TakedMaterial::dropBlock(TakedDataBlock &block)
{
    std::vector<char>().swap(block.bytes);
    if (block.cacheId != 0) {
        if (CommonFreeCache *cache = commonCache())
            cache->remove(block.cacheId);
        block.cacheId = 0;
    }
}

void TakedMaterial::releaseBlock(TakedDataBlock &block)
{
    releaseVector(block.bytes);
    if (block.cacheId != 0) {
        if (CommonFreeCache *cache = commonCache())
            cache->remove(block.cacheId);
        block.cacheId = 0;
    }
}

bool TakedMaterial::isResident(const TakedDataBlock &block)
{
    if (block.cacheId == 0)
        return !block.bytes.empty();
    const CommonFreeCache *cache = commonCache();
    return cache && cache->hasData(block.cacheId);
}

void TakedMaterial::moveBlock(TakedDataBlock &to, TakedDataBlock &from)
{
    if (&to == &from)
        return;
    if (to.cacheId != 0) {
        if (CommonFreeCache *cache = commonCache())
            cache->remove(to.cacheId);
    }
    to = std::move(from);
    from.bytes.clear();
    from.cacheId = 0;
}

TakedDataBlock TakedMaterial::getPictureBytes()
{
    if (m_imageKey.isSet()) {
        TakedDataBlock copy = m_pictureBytes;
        QCache<QString, std::vector<char>> *images = imageCache();
        const std::vector<char> *cached = images ? images->object(m_imageKey.toString()) : nullptr;
        if (cached) {
            copy.bytes = *cached;
        } else {
            copy.bytes = m_renderedBytes;
            if (images)
                images->insert(m_imageKey.toString(), new std::vector<char>(m_renderedBytes), 1);
        }
        return copy;
    }
    return fetchBlock(m_pictureBytes, [this] { reloadData(1); });
}

TakedDataBlock TakedMaterial::getSecondBlock()
{
    return fetchBlock(m_secondBlock, [this] { reloadData(0); });
}

void TakedMaterial::setPictureBytes(const TakedDataBlock &block)
{
    if (block.bytes.empty())
        return;
    QCache<QString, std::vector<char>> *images = imageCache();
    if (m_imageKey.isSet()) {
        m_renderedBytes = block.bytes;
        if (images) {
            const QString key = m_imageKey.toString();
            if (std::vector<char> *cached = images->object(key))
                *cached = block.bytes;
            else
                images->insert(key, new std::vector<char>(block.bytes), 1);
        }
        return;
    }
    if (m_pictureBytes.cacheId == 0) {
        m_pictureBytes = block;
        return;
    }
    if (CommonFreeCache *cache = commonCache())
        cache->remove(m_pictureBytes.cacheId);
    m_imageKey = PictureCacheKey(m_info.materialId, m_info.fullPath, registeredTakedId(), renderedImageKind);
    m_renderedBytes = block.bytes;
    if (images)
        images->insert(m_imageKey.toString(), new std::vector<char>(block.bytes), 1);
    m_pictureBytes.kind = block.kind;
    m_pictureBytes.cacheId = block.cacheId;
    m_pictureBytes.width = block.width;
    m_pictureBytes.height = block.height;
    for (int i = 0; i < 4; ++i)
        m_pictureBytes.formatBytes[i] = block.formatBytes[i];
    std::vector<char>().swap(m_pictureBytes.bytes);
    m_modified = true;
}

void TakedMaterial::setSecondBlock(const TakedDataBlock &block)
{
    m_secondBlock = block;
    CommonFreeCache *cache = commonCache();
    if (m_secondBlock.cacheId != 0 && cache && !cache->replace(m_secondBlock.cacheId, m_secondBlock.bytes))
        m_secondBlock.cacheId = cache->insert(m_secondBlock.bytes);
    m_modified = true;
}

int TakedMaterial::registeredTakedId() const
{
    if (MaterialTakedManager *registry = findMaterialTakedManager())
        return registry->takedIdOf(this);
    return m_takedId > 0 ? m_takedId : 0;
}

// ---- background reload and job queue ----

std::shared_ptr<TakedMaterial> TakedMaterial::loadFresh(const FreshLoader &loader, const std::string &path)
{
    std::shared_ptr<TakedMaterial> fresh;
    if (loader) {
        try {
            fresh = loader(path);
        } catch (const cplusplusx::ThreadException &) {
            throw;
        } catch (const std::exception &error) {
            qWarning("%s %s %s", "[FAIL]", "loadFromFile threw:", error.what());
            fresh.reset();
        }
    }
    cplusplusx::checkTaskCancelled();
    if (fresh)
        fresh->releaseMemory(1);
    return fresh;
}

void TakedMaterial::postTask(std::function<void(bool)> done)
{
    // An empty callback would throw on the GUI thread when called.
    if (!done)
        return;
    const LifeGuardObserver alive = m_lifeGuard.observer();
    TakedMaterial *self = this;
    auto finish = [alive, self, done](std::shared_ptr<TakedMaterial> fresh) {
        runOnMainThread([alive, self, done, fresh] {
            if (!alive.isAlive())
                return;
            done(self->takeFresh(fresh));
        });
    };
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    if (!pool || pool->workerCount() == 0) {
        finish(nullptr);
        return;
    }
    pool->enqueue([loader = freshLoader(), path = m_info.fullPath, type = pictureType(), finish] {
        // The check before an open may have parsed the file already.
        std::shared_ptr<TakedMaterial> checked(ParsedPictureHandOver::instance().take(path, type));
        if (checked) {
            checked->releaseMemory(1);
            finish(checked);
            return;
        }
        finish(loadFresh(loader, path));
    });
}

bool TakedMaterial::isRefreshRunning() const
{
    return m_refreshInFlight && m_refreshInFlight->load();
}

void TakedMaterial::queueTask(std::function<void()> job)
{
    if (!job)
        return;
    m_jobQueue.push_back(std::move(job));
    if (isRefreshRunning())
        return;
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    if (!pool)
        return;
    auto inFlight = std::make_shared<std::atomic<bool>>(true);
    auto resetOnDrop = std::make_shared<RefreshFlagReset>(inFlight);
    TakedMaterial *self = this;
    try {
        m_runningJob = pool->enqueueSynable([self, path = m_info.fullPath, resetOnDrop] {
            RefreshFlagReset resetAtEnd(resetOnDrop->flag);
            std::shared_ptr<TakedMaterial> fresh = self->loadFromFile(path);
            cplusplusx::checkTaskCancelled();
            if (!fresh)
                return;
            fresh->releaseMemory(1);
            self->refreshFrom(fresh);
        });
        m_refreshInFlight = inFlight;
    } catch (const std::exception &error) {
        // Pool stopped, or called on a pool worker: the jobs wait for a later refresh.
        qWarning("%s %s %s", "[FAIL]", "queueTask:", error.what());
    }
}

void TakedMaterial::cancelRunningTask()
{
    if (std::shared_ptr<cplusplusx::SynableTaskHandle<void>> handle = m_runningJob.lock()) {
        int previous = 0;
        handle->transitState(&previous, cplusplusx::TaskHandle::TaskCancelRequested);
    }
}

void TakedMaterial::runQueuedJobs()
{
    while (!m_jobQueue.empty()) {
        const std::function<void()> job = m_jobQueue.front();
        job();
        if (!m_jobQueue.empty())
            m_jobQueue.pop_front();
    }
}

void TakedMaterial::postSwap(std::shared_ptr<TakedMaterial> fresh)
{
    const LifeGuardObserver alive = m_lifeGuard.observer();
    TakedMaterial *self = this;
    auto swap = [alive, self, fresh] {
        if (!alive.isAlive())
            return;
        self->takeFresh(fresh);
        self->runQueuedJobs();
    };
    // A swap stores the picture's blocks in the cache, which may write
    // others out first: as free-time tasks, pictures refreshed together
    // take their turns one by one instead of holding the GUI thread at once.
    if (IdleProcesser::instance())
        postIdleTask(std::move(swap));
    else
        runOnMainThread(std::move(swap));
}

void TakedMaterial::finishRunningTask()
{
    const std::shared_ptr<cplusplusx::SynableTaskHandle<void>> handle = m_runningJob.lock();
    if (!handle)
        return;
    try {
        handle->wait();
    } catch (...) {
        // The task's failure was logged by the pool; the wait itself never fails.
    }
}

bool TakedMaterial::reloadNow()
{
    return takeFresh(loadFromFile(m_info.fullPath));
}

bool TakedMaterial::takeFresh(const std::shared_ptr<TakedMaterial> &fresh)
{
    // The file gave no picture of this kind: gone, damaged or another kind.
    if (!fresh) {
        noteRefusedFile();
        return false;
    }
    // A file unchanged since it was found to hold this picture needs no look.
    if (!isFileUnchanged() && !isSamePictureAs(*fresh)) {
        qWarning("%s %s %s", "[FAIL]", "The file holds another picture now; nothing of it is taken:",
                 m_info.fullPath.c_str());
        noteRefusedFile();
        return false;
    }
    // Unmodified, the picture takes the file's rules and settings: it then
    // holds what the file holds. Modified, it keeps its own.
    bool takesTheFile = !m_modified;
    {
        std::lock_guard<std::mutex> lock(m_stampMutex);
        takesTheFile = takesTheFile || m_readDigest.isEmpty();
    }
    replaceWith(fresh);
    confirmFileStamp();
    if (takesTheFile)
        rememberFileAsRead();
    return true;
}

// ---- the file's picture ----

bool TakedMaterial::isSamePictureAs(const TakedMaterial &fresh) const
{
    // A picture that has read nothing of a file yet takes its first parse.
    if (neverRead())
        return true;
    if (fresh.m_info.pictureType != m_info.pictureType || fresh.m_captureInfo.shootTime != m_captureInfo.shootTime)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (fresh.m_deviceTexts[i] != m_deviceTexts[i])
            return false;
    }
    return true;
}

bool TakedMaterial::isFileUnchanged() const
{
    const FileStamp stamp = fileStampOf(QString::fromStdString(m_info.fullPath));
    std::lock_guard<std::mutex> lock(m_stampMutex);
    return m_info.fullPath == m_confirmedPath && stamp == m_confirmedStamp;
}

bool TakedMaterial::neverRead() const
{
    std::lock_guard<std::mutex> lock(m_stampMutex);
    return m_confirmedPath.empty();
}

bool TakedMaterial::fileHoldsThisPicture()
{
    if (neverRead() || isFileUnchanged())
        return true;
    const std::string path = m_info.fullPath;
    const FileStamp stamp = fileStampOf(QString::fromStdString(path));
    // No file there: nothing to mix in, and a write says why it fails.
    if (!stamp.isKnown())
        return true;
    // Written since, by this program (a colour tag from the library) or by
    // another: only a parse tells whether it is still this picture.
    std::shared_ptr<TakedMaterial> fresh;
    try {
        fresh = loadFromFile(path);
    } catch (const std::exception &error) {
        qWarning("%s %s %s", "[FAIL]", "loadFromFile threw:", error.what());
    }
    if (!fresh || !isSamePictureAs(*fresh))
        return false;
    std::lock_guard<std::mutex> lock(m_stampMutex);
    m_confirmedPath = path;
    m_confirmedStamp = stamp;
    return true;
}

void TakedMaterial::followFile(const std::string &path)
{
    // The library copied the file this picture read: the copy is what it
    // read, unless the file had been changed before. With the old file gone,
    // the copy's bytes tell.
    bool hadRead = false;
    {
        std::lock_guard<std::mutex> lock(m_stampMutex);
        hadRead = !m_readDigest.isEmpty();
    }
    const bool oldKept = fileStampOf(QString::fromStdString(m_info.fullPath)).isKnown();
    const bool followsItsRead = hadRead && oldKept && !fileChangedSinceRead();
    m_info.fullPath = path;
    if (followsItsRead)
        rememberFileAsRead();
}

bool TakedMaterial::fileChangedSinceRead()
{
    const QString path = QString::fromStdString(m_info.fullPath);
    const FileStamp stamp = fileStampOf(path);
    QByteArray readDigest;
    {
        std::lock_guard<std::mutex> lock(m_stampMutex);
        if (m_readDigest.isEmpty() || !stamp.isKnown())
            return false;
        if (m_readPath == m_info.fullPath && stamp == m_readStamp)
            return false;
        readDigest = m_readDigest;
    }
    // Written since, perhaps with the same bytes (a tag written again).
    if (fileDigestOf(path) != readDigest)
        return true;
    std::lock_guard<std::mutex> lock(m_stampMutex);
    m_readPath = m_info.fullPath;
    m_readStamp = stamp;
    return false;
}

void TakedMaterial::rememberFileAsRead()
{
    const QString path = QString::fromStdString(m_info.fullPath);
    // The stamp first: a write in between leaves a stamp that asks for the
    // digest, which then matches.
    const FileStamp stamp = fileStampOf(path);
    const QByteArray digest = fileDigestOf(path);
    std::lock_guard<std::mutex> lock(m_stampMutex);
    m_readPath = m_info.fullPath;
    m_readStamp = stamp;
    m_readDigest = digest;
}

void TakedMaterial::confirmFileStamp()
{
    const FileStamp stamp = fileStampOf(QString::fromStdString(m_info.fullPath));
    std::lock_guard<std::mutex> lock(m_stampMutex);
    m_confirmedPath = m_info.fullPath;
    m_confirmedStamp = stamp;
    m_refusedPath.clear();
}

void TakedMaterial::noteRefusedFile()
{
    const FileStamp stamp = fileStampOf(QString::fromStdString(m_info.fullPath));
    std::lock_guard<std::mutex> lock(m_stampMutex);
    m_refusedPath = m_info.fullPath;
    m_refusedStamp = stamp;
}

bool TakedMaterial::freshCopyRefused() const
{
    const FileStamp stamp = fileStampOf(QString::fromStdString(m_info.fullPath));
    std::lock_guard<std::mutex> lock(m_stampMutex);
    if (m_refusedPath.empty() || m_refusedPath != m_info.fullPath)
        return false;
    // A file still missing is still refused; one that came back is read.
    return stamp.isKnown() ? stamp == m_refusedStamp : !m_refusedStamp.isKnown();
}

bool TakedMaterial::answersWithoutFile() const
{
    return isValid();
}

// ---- saving ----

bool TakedMaterial::saveToFile(const std::string &path)
{
    const std::string target = path.empty() ? m_info.fullPath : path;
    const int type = m_info.pictureType;
    if (type != 2 && type != 3)
        return false;
    bool result = writeOwnFormat(target);
    // The library describes what its file holds: a failed write leaves its
    // facts, thumbnail and rule rows as they were.
    if (result && isLibraryPicture() && path.empty()) {
        const VoiceRemarkBlock voice = type == 3 ? voiceRemarkForLibrary() : VoiceRemarkBlock();
        refreshLibraryPicture(m_info.materialId, LibraryRefreshKind::AllData, m_descriptionTexts, m_textRemark, voice,
                              getPictureBytes());
        if (replaceLibraryRuleRows(m_info.materialId, rulesInIdOrder()) == LibraryStep::Failed)
            result = false;
    }
    // Its own file now holds every change.
    if (result && target == m_info.fullPath) {
        m_modified = false;
        confirmFileStamp();
        rememberFileAsRead();
    }
    return result;
}

bool TakedMaterial::saveAsOwnFile(const std::string &path)
{
    if (path.empty() || isSameFile(QString::fromStdString(path), QString::fromStdString(m_info.fullPath)))
        return saveToFile(std::string());
    if (!saveToFile(path))
        return false;
    // The picture the user goes on with is the copy: the file and the
    // library record it was opened as keep what they held.
    m_info.fullPath = path;
    m_info.fileName = fileNameOfPath(path);
    m_info.materialId = 0;
    m_info.origin = PathOrigin;
    m_modified = false;
    confirmFileStamp();
    rememberFileAsRead();
    return true;
}

bool TakedMaterial::setColorTag(const std::string texts[2])
{
    // Only the tag goes into the file: what another window saved there
    // stays, and a later save still asks before it replaces that.
    const bool changedElsewhere = fileChangedSinceRead();
    if (!writeImageDescription(m_info.fullPath, texts[0])) {
        qDebug("materialParse.setColorTag error!\n");
        return false;
    }
    for (int i = 0; i < 2; ++i)
        m_descriptionTexts[i] = texts[i];
    confirmFileStamp();
    if (!changedElsewhere)
        rememberFileAsRead();
    if (isLibraryPicture())
        refreshLibraryPicture(m_info.materialId, LibraryRefreshKind::ColorTag, texts, TextRemarkRecord(),
                              VoiceRemarkBlock(), TakedDataBlock());
    return true;
}

} // namespace Ovrana
