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

namespace Ovrana {

namespace {

// The logo is on every page and may be large (the built-in one is larger
// than QPixmapCache keeps): the logo cells share one decoded copy while any
// of them lives, decoded again when the file changes. A shared copy also
// lets the PDF print encode it once, not once per page.
struct SharedLogo
{
    QString path;
    QDateTime modified;
    qint64 size = -1;
    QPixmap pixmap;
};

SharedLogo &sharedLogo()
{
    static SharedLogo logo;
    return logo;
}

int liveLogoItems = 0;

QPixmap decodedLogo(const QString &path)
{
    SharedLogo &logo = sharedLogo();
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    if (logo.pixmap.isNull() || logo.path != path || logo.modified != modified || logo.size != size) {
        logo.pixmap = QPixmap(path);
        logo.path = path;
        logo.modified = modified;
        logo.size = size;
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
