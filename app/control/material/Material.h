#ifndef APP_CONTROL_MATERIAL_MATERIAL_H
#define APP_CONTROL_MATERIAL_MATERIAL_H

#include "app/control/material/MaterialEnums.h"
#include "app/control/material/MaterialInfo.h"
#include "app/control/material/MaterialInfoWithImage.h"
#include "senv/svc/cache/LifeGuard.h"
#include "senv/svc/cache/PictureCacheKey.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <ctime>
#include <string>

namespace Ovrana {

class PixmapKeyCache;

// One picture of the library: its database record and its 180 x 136
// thumbnail, which is loaded on the thread pool the first time it is asked
// for and kept in the application's thumbnail cache. Lives on the GUI thread.
class Material : public QObject
{
    Q_OBJECT

public:
    static constexpr int ThumbnailWidth = 180;
    static constexpr int ThumbnailHeight = 136;

    explicit Material(int id, QObject *parent = nullptr);
    ~Material() override;

    int getId() const { return m_id; }
    int id() const { return m_id; }

    int getType() const { return m_info.type; }
    AnnotationFlag getAnnotationFlag() const { return AnnotationFlag(m_info.annotation_flag); }
    ColorTag getColorTag() const { return ColorTag(m_info.color); }
    int getMaterialFlag() const { return m_info.material_flag; }
    bool isReference() const { return m_info.is_reference; }
    std::int64_t getShootTime() const { return m_info.shoot_time; }
    int getPixelWidth() const { return m_info.pixel_width; }
    int getPixelHeight() const { return m_info.pixel_height; }
    std::string getDeviceSerial() const { return m_info.device_serial; }
    std::string fileName() const { return m_info.file_name; }
    std::string getFileDir() const { return m_info.file_dir; }
    MaterialInfo getMaterialInfo() const { return m_info; }
    // The text remark: character set, text, stored length.
    TextRemarkRecord getExtraInfo() const { return m_info.textRemark; }
    const VoiceRemarkBlock &getVoiceRemark() const { return m_info.voiceRemark; }
    // False while the row's creation and modification times are equal.
    bool isModifiedSinceCreation() const { return m_info.create_time != m_info.modify_time; }

    // The cached thumbnail, else a placeholder of the picture type while one
    // background load runs (none for type 0).
    QPixmap thumbnail();
    void releaseThumbnail();
    // The cached thumbnail was made from another state of the file (written
    // since, or gone).
    bool isThumbnailOutdated() const;
    // 2 no picture type, 1 the file is not marked lost or is back, 0 lost.
    int checkFileState() const;

    void setColorTag(ColorTag tag);
    void setAnnotationFlag(AnnotationFlag flag);
    void setMaterialFlag(int flag);
    // Empty texts leave the old ones.
    void setFileDir(const std::string &path);
    void setFileName(const std::string &name);
    void setReference(bool isReference);
    void setTextRemark(const TextRemarkRecord &remark);
    void setVoiceRemark(const VoiceRemarkBlock &remark);
    void setDeviceSerial(const std::string &serial);
    void setType(int type);
    void setPixelSize(int width, int height);
    void setShootTime(std::int64_t shootTime);
    // Scales a non-null image into the thumbnail cache; signals in any case.
    void setImage(const QImage &image);
    // Takes over a whole record (never its id, row id or times).
    void setMaterialInfo(const MaterialInfoWithImage &source);

    static QPixmap placeholderForType(int type);
    static QPixmap emptyPlaceholder();
    static QPixmap realTimePlaceholder();
    static QPixmap blankPixmap();

    // How many user collections hold the picture; counted by the library window.
    int customCollectionRefCount = 0;

signals:
    void signalImageScaled();
    void signalColorTagChanged(ColorTag newColorTag, ColorTag oldColorTag);
    void signalAnnotationChanged(AnnotationFlag newAnnotationFlag, AnnotationFlag oldAnnotationFlag);
    void signalShootTimeChanged(time_t newShootTime, time_t oldShootTime);
    void signalRemanentInfoRefreshed();

private:
    // Pool worker: reads and scales the file, then hands the result to the
    // GUI thread while the picture still exists. Touches no member.
    static void loadThumbnail(Material *owner, LifeGuardObserver alive, const std::string &path, int materialFlag,
                              bool newInsert);
    // GUI thread: the end of a load, with a null image when it failed, and
    // the state of the file it was read from.
    void takeLoadedThumbnail(const QImage &image, bool newInsert, const QString &fileStamp);
    void storeThumbnail(const QPixmap &pixmap, bool newInsert);

    const int m_id;
    MaterialInfo m_info;
    // A thumbnail load is queued or running; GUI thread only.
    bool m_loading = false;
    // Modification time and size of the file the cached thumbnail shows.
    QString m_thumbnailStamp;
    LifeGuard m_lifeGuard;
    PictureCacheKey m_cacheKey;
};

// The thumbnail cache of the application object, or null without one.
PixmapKeyCache *materialThumbnailCache();

} // namespace Ovrana

#endif // APP_CONTROL_MATERIAL_MATERIAL_H
