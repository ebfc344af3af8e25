#include "app/report/model/LogoItem.h"

#include "app/frame/FrameResources.h"
#include "app/report/editor/LogoConfigUI.h"
#include "app/report/output/PictureContentGenerator.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "senv/svc/model/graphicsItem/shapeEntity/LogoItemEntity.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UserDataRecord.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QtConcurrent>

namespace Ovrana {

namespace {

// The logo is on every page and may be large (the built-in one is larger
// than QPixmapCache keeps): the logo cells share one decoded copy while any
// of them lives, decoded again when the file changes. A shared copy also
// lets the PDF print encode it once, not once per page. The first cell
// starts the built-in logo's decode on the pool, so that the first paint
// seldom waits for it.
struct SharedLogo
{
    QString path;
    QDateTime modified;
    qint64 size = -1;
    // A default future counts as started: the flag says whether one runs.
    bool decodingOnPool = false;
    QFuture<QImage> decoding;
    QPixmap pixmap;
};

SharedLogo &sharedLogo()
{
    static SharedLogo logo;
    return logo;
}

int liveLogoItems = 0;

// The shared logo for `path`, its decode started when it is not the one
// held or being decoded.
SharedLogo &logoFor(const QString &path)
{
    SharedLogo &logo = sharedLogo();
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    const bool same = logo.path == path && logo.modified == modified && logo.size == size;
    if (!same || (logo.pixmap.isNull() && !logo.decodingOnPool)) {
        logo = SharedLogo();
        logo.path = path;
        logo.modified = modified;
        logo.size = size;
        // Only the built-in logo is decoded on the pool: a user's file may be
        // written again while a reader is half through it.
        if (path.startsWith(QLatin1String(":/"))) {
            logo.decoding = QtConcurrent::run([path] { return QImage(path); });
            logo.decodingOnPool = true;
        }
    }
    return logo;
}

QPixmap decodedLogo(const QString &path)
{
    SharedLogo &logo = logoFor(path);
    if (logo.pixmap.isNull() && logo.decodingOnPool) {
        // A decode not yet begun on the pool runs here.
        QImage image = logo.decoding.result();
        logo.decoding = QFuture<QImage>();
        logo.decodingOnPool = false;
        logo.pixmap = QPixmap::fromImage(std::move(image));
    } else if (logo.pixmap.isNull()) {
        logo.pixmap = QPixmap(path);
    }
    return logo.pixmap;
}

} // namespace

LogoItem::LogoItem(int width, int height, QGraphicsItem *parent)
    : ReportCellItem(width, height, 4, new PictureContentGenerator, new LogoItemEntity(this), parent)
{
    ++liveLogoItems;
    initFrameResources();
    logoEntity()->setFileExistsQuery([this] { return logoFileExists(); });
    setConfigUI(new LogoConfigUI(this));
    QDir().mkpath(logoFolder());
    const QString file = logoFile();
    m_logoPath = QFileInfo::exists(file) ? file : QString::fromLatin1(BuiltInLogo);
    logoFor(m_logoPath);
}

LogoItem::~LogoItem()
{
    if (--liveLogoItems == 0)
        sharedLogo() = SharedLogo();
}

LogoItemEntity *LogoItem::logoEntity() const
{
    return static_cast<LogoItemEntity *>(shapeEntity());
}

QString LogoItem::logoFolder()
{
    return LocationsSetting::publicRoot(QCoreApplication::applicationName()) + QStringLiteral("Logo");
}

QString LogoItem::logoFile()
{
    return logoFolder() + QStringLiteral("/Logo.png");
}

QPixmap LogoItem::outputPixmap()
{
    return m_logoPath.isEmpty() ? QPixmap() : decodedLogo(m_logoPath);
}

std::function<QImage()> LogoItem::logoImageJob() const
{
    // Off the GUI thread, so no pixmap: the image takes the format a pixmap
    // of it would have, and the export draws the same bytes.
    return [path = m_logoPath] {
        const QImage image = path.isEmpty() ? QImage() : QImage(path);
        if (image.isNull())
            return image;
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    };
}

bool LogoItem::logoFileExists() const
{
    return !m_logoPath.isEmpty() && QFileInfo::exists(m_logoPath);
}

void LogoItem::setLogoFile(const QString &path)
{
    if (path == m_logoPath)
        return;
    // Read before the old logo goes: the chosen file may be that very file.
    const QPixmap picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    resetLogo();
    QDir().mkpath(logoFolder());
    const QString file = logoFile();
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        if (buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG", 100))
            atomicfile::AtomicFileWriter::writeFile(file, png);
    }
    m_logoPath = file;
    UserDataRecord().setLogoPath(path);
    QGraphicsItem::update();
}

void LogoItem::resetLogo()
{
    m_logoPath.clear();
    const QString file = logoFile();
    if (QFileInfo::exists(file))
        QFile::remove(file);
    UserDataRecord().setLogoPath(QString());
    sharedLogo() = SharedLogo();
    logoEntity()->releaseCachedPixmap();
    QGraphicsItem::update();
}

void LogoItem::save(QDataStream &stream)
{
    stream << maximumGridSize() << minimumGridSize() << entityGeometry();
}

void LogoItem::load(QDataStream &stream)
{
    QSize maximum, minimum;
    QRectF rect;
    stream >> maximum >> minimum >> rect;
    if (stream.status() != QDataStream::Ok)
        return;
    applyStoredGeometry(maximum, minimum, rect);
}

} // namespace Ovrana
