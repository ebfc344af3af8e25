#ifndef APP_CONTROL_TAKEDMATERIAL_TAKEDMATERIAL_H
#define APP_CONTROL_TAKEDMATERIAL_TAKEDMATERIAL_H

#include "app/control/takedMaterial/TakedCaptureInfo.h"
#include "app/control/takedMaterial/TakedDataBlock.h"
#include "app/control/takedMaterial/TakedMaterialInfo.h"
#include "app/control/takedMaterial/TakedMaterialRecord.h"
#include "app/control/takedMaterial/TakedPosition.h"
#include "app/control/takedMaterial/TextRemarkRecord.h"
#include "app/control/takedMaterial/VoiceRemarkBlock.h"
#include "senv/svc/cache/LifeGuard.h"
#include "senv/svc/cache/PictureCacheKey.h"
#include "senv/svc/util/FileHelpers.h"

#include <QByteArray>
#include <QCache>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cplusplusx {
template<class T>
class SynableTaskHandle;
}

namespace Ovrana {

class CommonFreeCache;
class Rule;

// One opened picture: identity, texts from the file, capture facts, the file's
// two JPEG blocks, the collections' reference count, the modified flag with a
// change counter, and the serial job queue that waits for a refresh from the
// file. Lives on the GUI thread; only the refresh task started by queueTask()
// works on it from a pool thread, and the destructor waits for that task.
class TakedMaterial
{
public:
    using FreshLoader = std::function<std::shared_ptr<TakedMaterial>(const std::string &path)>;

    // An empty picture that is not parsed yet (type 1, origin 2).
    TakedMaterial(const std::string &path, int takedId);
    explicit TakedMaterial(TakedMaterialRecord &&record);
    explicit TakedMaterial(const TakedMaterialRecord &record);
    virtual ~TakedMaterial();

    TakedMaterial(const TakedMaterial &) = delete;
    TakedMaterial &operator=(const TakedMaterial &) = delete;

    // Level 3 drops both file blocks; kinds free more per level.
    virtual void releaseMemory(int level);
    // Moves every resident, non-empty block into the common cache.
    virtual void cacheMemory();
    virtual bool isValid() const;
    // Whether the picture's bytes from the file are at hand (in memory or in
    // the cache); the base test of isValid().
    bool hasPictureData() const;
    // A new, complete picture of the same kind parsed from `path`, or null.
    virtual std::shared_ptr<TakedMaterial> loadFromFile(const std::string &path) = 0;
    // Takes over the data of a fresh copy of the same file (GUI thread).
    virtual void replaceWith(std::shared_ptr<TakedMaterial> fresh) = 0;
    // Worker part of a refresh; must end with postSwap(fresh).
    virtual void refreshFrom(std::shared_ptr<TakedMaterial> fresh) = 0;
    // Reads the file again and puts an evicted block back into the common
    // cache: 1 the picture bytes, 0 the second block.
    virtual void reloadData(int what);

    int takedId() const { return m_takedId; }
    void setTakedId(int id) { m_takedId = id; }

    TakedMaterialInfo getInfo() const { return m_info; }
    void setInfo(const TakedMaterialInfo &info);
    int materialId() const { return m_info.materialId; }
    int pictureType() const { return m_info.pictureType; }
    void setPictureType(int type) { m_info.pictureType = type; }
    void setMaterialId(int id);
    void setFileName(const std::string &name) { m_info.fileName = name; }
    std::string fullPath() const { return m_info.fullPath; }
    std::string fileName() const { return m_info.fileName; }
    bool isLibraryPicture() const { return m_info.origin == LibraryOrigin; }

    void getDeviceTexts(std::string texts[3]) const;
    void setDeviceTexts(const std::string texts[3]);
    void getFileRemarkTexts(std::string texts[2]) const;
    bool setFileRemarkTexts(const std::string texts[2]);
    TextRemarkRecord getTextRemark() const { return m_textRemark; }
    void setTextRemark(const TextRemarkRecord &remark);
    TakedPosition getPosition() const { return m_position; }
    void setPosition(const TakedPosition &position);
    TakedCaptureInfo getCaptureInfo() const { return m_captureInfo; }
    void setCaptureInfo(const TakedCaptureInfo &info);

    int refCount() const { return m_refCount; }
    void setRefCount(int count) { m_refCount = count; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified, bool bump);
    int changeCount() const { return m_changeCount; }
    void setChangeCount(const int &count) { m_changeCount = count; }

    // Base part of replaceWith(): nothing is taken by a modified or valid
    // picture; file name, library id and origin always stay.
    void assignFrom(TakedMaterial &other);
    // Copies every member of a reader's record into the picture.
    void assignFromRecord(const TakedMaterialRecord &record);

    // Resident copies of the file blocks, brought back from the common cache
    // or re-read from the file; without bytes when neither works.
    TakedDataBlock getPictureBytes();
    TakedDataBlock getSecondBlock();
    // New picture bytes (the rendered image written on save).
    void setPictureBytes(const TakedDataBlock &block);
    void setPictureBytesCacheId(int id) { m_pictureBytes.cacheId = id; }
    int pictureBytesCacheId() const { return m_pictureBytes.cacheId; }
    void setSecondBlock(const TakedDataBlock &block);
    void setSecondBlockCacheId(int id) { m_secondBlock.cacheId = id; }
    int secondBlockCacheId() const { return m_secondBlock.cacheId; }
    // The picture-bytes cache key; unset until rendered bytes were stored.
    PictureCacheKey imageKey() const { return m_imageKey; }

    // Parses the file again on the pool and takes the result on the GUI
    // thread; `done` gets whether a fresh copy was taken. Never called when
    // the picture is deleted meanwhile.
    void postTask(std::function<void(bool)> done);
    // Runs `job` on the GUI thread after the next refresh from the file.
    void queueTask(std::function<void()> job);
    // Asks the running refresh to stop; queued jobs stay queued.
    void cancelRunningTask();
    void runQueuedJobs();
    int queuedJobCount() const { return static_cast<int>(m_jobQueue.size()); }
    bool isRefreshRunning() const;
    // Loads the file and takes it over on the calling thread.
    bool reloadNow();

    // Whether `fresh`, read from this picture's file, is this same picture
    // (kind, shoot time, camera texts). A picture that read no file yet
    // takes any.
    bool isSamePictureAs(const TakedMaterial &fresh) const;
    // False when the picture's file now holds another picture, which gives
    // this one no data; the file is read again only when it was written
    // since it was last found to hold this one. No file there is no other.
    bool fileHoldsThisPicture();
    // The file as it stands now holds this picture: just parsed or written.
    void confirmFileStamp();
    // A fresh copy of the file, as it stands now, was refused: it holds
    // another picture. Reading it again gives the same answer.
    bool freshCopyRefused() const;
    // Whether the picture can be measured and drawn from what it holds,
    // without reading its file (an open picture whose file went).
    virtual bool answersWithoutFile() const;
    // Nothing of a file was read into the picture yet (a light picture).
    bool neverRead() const;
    // Whether the file was written since this picture last read it whole or
    // saved it, by another window or program: a save would replace what was
    // written there. A rewrite of the same bytes is no change; nor is a file
    // that is not there, or one the picture never read.
    bool fileChangedSinceRead();
    // The file as it stands now is what the picture holds: just read whole,
    // or written by it.
    void rememberFileAsRead();
    // The picture's file is now at `path` (its library copy, or the library
    // moved it): reads and saves go there.
    void followFile(const std::string &path);

    // Writes the picture in its own format; an empty path means its own file,
    // and only then is the library brought up to date.
    bool saveToFile(const std::string &path);
    // Writes the picture in its own format to `path` and goes on as the
    // picture of that file, opened from a path: later saves write there,
    // never the file or the library picture it was opened as. Its own file
    // chosen is saved as saveToFile() saves it.
    bool saveAsOwnFile(const std::string &path);
    // Writes texts[0] as the file's image description.
    bool setColorTag(const std::string texts[2]);

    // The measurement rules in id order, owned by the picture (none here).
    virtual std::vector<Rule *> rulesInIdOrder() const;

    enum Origin : std::uint8_t { LibraryOrigin = 1, PathOrigin = 2 };

protected:
    // How a fresh copy is loaded without touching this picture: postTask()
    // runs it on a pool thread, possibly after the picture is gone. Kinds
    // return a function of their own parser; the base loader loads nothing.
    virtual FreshLoader freshLoader() const;
    // Writes the picture in its own format to `target`; false in the base.
    virtual bool writeOwnFormat(const std::string &target);
    // The voice remark handed to the library with a save.
    virtual VoiceRemarkBlock voiceRemarkForLibrary() const;

    // Posts replaceWith(fresh) and runQueuedJobs() to the GUI thread; the
    // end of every kind's refreshFrom().
    void postSwap(std::shared_ptr<TakedMaterial> fresh);
    // Waits until a running refresh task has ended. Kinds call it first in
    // their destructors, before their own members go.
    void finishRunningTask();

    // Block residency shared with the kinds' own blocks.
    static CommonFreeCache *commonCache();
    static QCache<QString, std::vector<char>> *imageCache();
    // A resident copy; `reload` is asked once when the cache lost the bytes.
    static TakedDataBlock fetchBlock(TakedDataBlock &block, const std::function<void()> &reload);
    static void cacheBlock(TakedDataBlock &block);
    static void dropBlock(TakedDataBlock &block);
    // Like dropBlock, but a GUI-thread caller leaves freeing the bytes to thread A.
    static void releaseBlock(TakedDataBlock &block);
    // Whether the block's bytes are at hand: in the common cache under its
    // id, or resident while it has none.
    static bool isResident(const TakedDataBlock &block);
    // Moves `from` into `to`, removing what `to` held from the cache first.
    static void moveBlock(TakedDataBlock &to, TakedDataBlock &from);

private:
    static std::shared_ptr<TakedMaterial> loadFresh(const FreshLoader &loader, const std::string &path);
    // replaceWith(fresh) when the copy is this picture; false otherwise.
    bool takeFresh(const std::shared_ptr<TakedMaterial> &fresh);
    // The file as it stands now gives this picture nothing.
    void noteRefusedFile();
    // The file's stamp is the one it had when last found to hold this picture.
    bool isFileUnchanged() const;
    int registeredTakedId() const;

    int m_takedId;
    TakedMaterialInfo m_info;
    std::string m_deviceTexts[3];
    PictureCacheKey m_imageKey;
    TakedDataBlock m_pictureBytes;
    TakedDataBlock m_secondBlock;
    TakedPosition m_position;
    TakedCaptureInfo m_captureInfo;
    std::string m_descriptionTexts[2];
    TextRemarkRecord m_textRemark;
    int m_refCount = 1;
    bool m_modified = false;
    int m_changeCount = 0;
    std::weak_ptr<cplusplusx::SynableTaskHandle<void>> m_runningJob;
    // True from the refresh task's posting until its body has ended; the
    // handle alone outlives the body by a moment on the worker.
    std::shared_ptr<std::atomic<bool>> m_refreshInFlight;
    std::deque<std::function<void()>> m_jobQueue;
    LifeGuard m_lifeGuard;
    // Rendered bytes are kept here as well as in the image cache, whose
    // least-recently-used eviction must not lose an unsaved image.
    std::vector<char> m_renderedBytes;
    // The file's stamp when it was last found to hold this picture; blocks
    // may be reloaded on a pool thread, hence the lock.
    mutable std::mutex m_stampMutex;
    std::string m_confirmedPath;
    FileStamp m_confirmedStamp;
    // The file's stamp when a fresh copy of it was last refused.
    std::string m_refusedPath;
    FileStamp m_refusedStamp;
    // The file as the picture last read it whole or wrote it; only a
    // changed stamp has the digest compared.
    std::string m_readPath;
    FileStamp m_readStamp;
    QByteArray m_readDigest;
};

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_TAKEDMATERIAL_H
