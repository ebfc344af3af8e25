#include "app/control/material/Material.h"

#include "app/TServer.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/MainThreadRunner.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

// Resources of a static library are registered by name, outside namespaces.
static void registerMaterialImages()
{
    Q_INIT_RESOURCE(MaterialImages);
}

namespace Ovrana {

namespace {

QPixmap placeholder(const char *name)
{
    static const bool registered = [] {
        registerMaterialImages();
        return true;
    }();
    Q_UNUSED(registered)
    return QPixmap(QStringLiteral(":/Editor/Default/Images/Default/") + QLatin1String(name));
}

QImage scaledThumbnail(const QImage &image)
{
    return image.scaled(Material::ThumbnailWidth, Material::ThumbnailHeight, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

// Empty for a file that is not there.
QString fileStampOf(const std::string &path)
{
    const QFileInfo file(QString::fromStdString(path));
    if (!file.exists())
        return QString();
    return QString::number(file.lastModified().toMSecsSinceEpoch()) + QLatin1Char(':')
           + QString::number(file.size());
}

} // namespace

PixmapKeyCache *materialThumbnailCache()
{
    TServer *server = TServer::instance();
    return server ? &server->thumbnailCache() : nullptr;
}

Material::Material(int id, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_cacheKey(id)
{
    registerMaterialMetaTypes();
}

Material::~Material()
{
    // A load still queued finds the picture gone and drops its image.
    m_lifeGuard.release();
    releaseThumbnail();
}

QPixmap Material::placeholderForType(int type)
{
    switch (type) {
    case MaterialNotPicture: return placeholder("default_picture_error.svg");
    case MaterialCameraFormat: return placeholder("default_electhermal_image.svg");
    case MaterialOfflineContainer: return placeholder("default_offline_image.svg");
    default: return placeholder("default_picture.svg");
    }
}

QPixmap Material::emptyPlaceholder()
{
    return placeholder("default_picture_empty.svg");
}

QPixmap Material::realTimePlaceholder()
{
    return placeholder("default_real_time_image.svg");
}

QPixmap Material::blankPixmap()
{
    return QPixmap(QStringLiteral("          "));
}

QPixmap Material::thumbnail()
{
    bool newInsert = true;
    if (PixmapKeyCache *cache = materialThumbnailCache()) {
        if (cache->contains(m_cacheKey)) {
            QPixmap cached;
            if (cache->get(m_cacheKey, cached))
                return cached;
            newInsert = false;
        }
    }
    // A damaged picture shows the mark of a file that does not read, whatever
    // its kind: its image would only show what is left of it.
    if (m_info.type == MaterialNotPicture || m_info.material_flag == MaterialFlagUnreadable)
        return placeholderForType(MaterialNotPicture);

    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    if (pool && pool->workerCount() > 0 && !m_loading) {
        m_loading = true;
        // The worker gets its own copies: the GUI thread may move the file
        // or change the flag while the load waits.
        pool->enqueue(std::shared_ptr<cplusplusx::TaskHandle>(),
                      [owner = this, alive = m_lifeGuard.observer(), path = m_info.file_dir,
                       flag = m_info.material_flag,
                       newInsert] { loadThumbnail(owner, alive, path, flag, newInsert); });
    }
    return placeholderForType(m_info.type);
}

void Material::loadThumbnail(Material *owner, LifeGuardObserver alive, const std::string &path, int materialFlag,
                             bool newInsert)
{
    QImage image;
    QString stamp;
    if (alive.isAlive() && materialFlag != MaterialFlagUnreadable) {
        // Taken before the read: a write during it makes the thumbnail old.
        stamp = fileStampOf(path);
        QImageReader reader(QString::fromStdString(path));
        image = reader.read();
        if (!image.isNull())
            image = scaledThumbnail(image);
    }
    runOnMainThread([owner, alive, image, newInsert, stamp] {
        if (alive.isAlive())
            owner->takeLoadedThumbnail(image, newInsert, stamp);
    });
}

void Material::takeLoadedThumbnail(const QImage &image, bool newInsert, const QString &fileStamp)
{
    m_loading = false;
    if (image.isNull())
        return;
    m_thumbnailStamp = fileStamp;
    storeThumbnail(QPixmap::fromImage(image), newInsert);
    emit signalImageScaled();
}

bool Material::isThumbnailOutdated() const
{
    PixmapKeyCache *cache = materialThumbnailCache();
    if (!cache || !cache->contains(m_cacheKey))
        return false;
    return m_thumbnailStamp != fileStampOf(m_info.file_dir);
}

void Material::storeThumbnail(const QPixmap &pixmap, bool newInsert)
{
    PixmapKeyCache *cache = materialThumbnailCache();
    if (!cache)
        return;
    if (newInsert)
        cache->insert(m_cacheKey, pixmap);
    else
        cache->update(m_cacheKey, pixmap);
}

void Material::releaseThumbnail()
{
    PixmapKeyCache *cache = materialThumbnailCache();
    if (cache && cache->contains(m_cacheKey))
        cache->remove(m_cacheKey);
}

int Material::checkFileState() const
{
    if (m_info.type == MaterialNotPicture)
        return 2;
    if (m_info.material_flag != MaterialFlagLost)
        return 1;
    return QFile::exists(QString::fromStdString(m_info.file_dir)) ? 1 : 0;
}

void Material::setColorTag(ColorTag tag)
{
    const ColorTag old = ColorTag(m_info.color);
    m_info.color = tag;
    if (tag != old)
        emit signalColorTagChanged(tag, old);
}

void Material::setAnnotationFlag(AnnotationFlag flag)
{
    const AnnotationFlag old = AnnotationFlag(m_info.annotation_flag);
    m_info.annotation_flag = flag;
    if (flag != old)
        emit signalAnnotationChanged(flag, old);
}

void Material::setMaterialFlag(int flag)
{
    if (flag == MaterialFlagLost)
        releaseThumbnail();
    m_info.material_flag = flag;
}

void Material::setFileDir(const std::string &path)
{
    if (!path.empty())
        m_info.file_dir = path;
}

void Material::setFileName(const std::string &name)
{
    if (!name.empty())
        m_info.file_name = name;
}

void Material::setReference(bool isReference)
{
    m_info.is_reference = isReference;
}

void Material::setTextRemark(const TextRemarkRecord &remark)
{
    m_info.textRemark = remark;
}

void Material::setVoiceRemark(const VoiceRemarkBlock &remark)
{
    m_info.voiceRemark = remark;
}

void Material::setDeviceSerial(const std::string &serial)
{
    m_info.device_serial = serial;
}

void Material::setType(int type)
{
    m_info.type = type;
}

void Material::setPixelSize(int width, int height)
{
    m_info.pixel_width = width;
    m_info.pixel_height = height;
}

void Material::setShootTime(std::int64_t shootTime)
{
    m_info.shoot_time = shootTime;
}

void Material::setImage(const QImage &image)
{
    if (!image.isNull()) {
        PixmapKeyCache *cache = materialThumbnailCache();
        m_thumbnailStamp = fileStampOf(m_info.file_dir);
        storeThumbnail(QPixmap::fromImage(scaledThumbnail(image)), !(cache && cache->contains(m_cacheKey)));
    }
    emit signalImageScaled();
}

void Material::setMaterialInfo(const MaterialInfoWithImage &source)
{
    const MaterialInfo &src = source.info;
    setMaterialFlag(src.material_flag);
    setFileName(src.file_name);
    setFileDir(src.file_dir);
    if (src.pixel_width != 0 && src.pixel_height != 0)
        setPixelSize(src.pixel_width, src.pixel_height);
    if (src.shoot_time != m_info.shoot_time) {
        const std::int64_t old = m_info.shoot_time;
        m_info.shoot_time = src.shoot_time;
        emit signalShootTimeChanged(time_t(src.shoot_time), time_t(old));
    }
    if (!src.device_serial.empty())
        m_info.device_serial = src.device_serial;
    setColorTag(ColorTag(src.color));
    m_info.type = src.type;
    m_info.is_reference = src.is_reference;
    setAnnotationFlag(AnnotationFlag(src.annotation_flag));
    m_info.textRemark = src.textRemark;
    m_info.voiceRemark = src.voiceRemark;
    setImage(source.image);
    // The image step may have cached a thumbnail of a file that is lost.
    setMaterialFlag(src.material_flag);
    emit signalRemanentInfoRefreshed();
}

} // namespace Ovrana
