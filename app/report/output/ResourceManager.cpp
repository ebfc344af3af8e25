/*
 * Keeps report pictures as PNG files on disk, with a map from each file's URL to its size in
 * centimetres. addResource() takes a fresh URL, writes the file and then records it; the reading
 * methods consult the map first, and removal walks it. The scaling flag decides where resampling
 * happens, at writing when set and at reading when clear, so it has to keep one value between the
 * two.
 */
#include "app/report/output/ResourceManager.h"

#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace Ovrana {

namespace {

// Numbers the picture files through the whole program run; only the GUI
// thread hands out locations.
int resourceCounter = 0;

constexpr double kInchesPerCm = 0.3937;
constexpr double kPixelsPerInch = 96.0;

void removeFileIfPresent(const QString &path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

} // namespace

ResourceManager::ResourceManager() = default;

ResourceManager::~ResourceManager()
{
    removeResourceFiles();
}

QUrl ResourceManager::addResource(const QSizeF &sizeCm, const QImage &image)
{
    const QUrl url = newResourceUrl();
    if (!writeImageFile(sizeCm, image, url))
        return QUrl();
    // Recorded only after the file was written, so a failed picture leaves no entry here, though
    // its number stays used.
    recordSize(url, sizeCm);
    return url;
}

QUrl ResourceManager::newResourceUrl()
{
    ++resourceCounter;
    const QString name = QStringLiteral("ReportPNG_%1%2").arg(resourceCounter).arg(QStringLiteral(".png"));
    return QUrl::fromLocalFile(LocationsSetting::cacheFolder() + name);
}

QSize ResourceManager::pixelSizeOfCm(const QSizeF &sizeCm)
{
    // At 10 cm this is 10 * 0.3937 * 96 = 377.95, cut to 377 pixels.
    return QSize(int(sizeCm.width() * kInchesPerCm * kPixelsPerInch),
                 int(sizeCm.height() * kInchesPerCm * kPixelsPerInch));
}

bool ResourceManager::writeImageFile(const QSizeF &sizeCm, const QImage &image, const QUrl &url) const
{
    // Written beside the target and renamed at the end, so a failed encoding
    // leaves neither an empty nor a half-written picture behind.
    QSaveFile file(url.toLocalFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QImage picture = m_scaleToCellSize
                               ? image.scaled(pixelSizeOfCm(sizeCm), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               : image;
    QImageWriter writer(&file, "png");
    // A null picture, such as one scaled to an empty size, counts as a failure too; cancelling
    // keeps QSaveFile from putting the file in place.
    if (picture.isNull() || !writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ResourceManager::isRecorded(const QUrl &url) const
{
    return m_recordedSizes.find(url) != m_recordedSizes.end();
}

QImage ResourceManager::readImage(const QUrl &url) const
{
    if (!isRecorded(url))
        return QImage();
    QImageReader reader(url.toLocalFile(), "png");
    return reader.read();
}

QSize ResourceManager::pixelSize(const QUrl &url) const
{
    const auto found = m_recordedSizes.find(url);
    return pixelSizeOfCm(found == m_recordedSizes.end() ? QSizeF() : found->second);
}

QImage ResourceManager::imageForUrl(const QUrl &url) const
{
    if (!isRecorded(url))
        return QImage();
    if (m_scaleToCellSize)
        return readImage(url);
    // The file has the picture's own resolution here, so it is stretched to the recorded size on
    // each call, without keeping its proportions.
    return readImage(url).scaled(pixelSize(url), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ResourceManager::removeResourceFiles()
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    for (const auto &entry : m_recordedSizes) {
        // The path is copied into the task, which may run after the map is cleared and this object
        // is gone.
        const QString path = entry.first.toLocalFile();
        if (pool)
            pool->enqueue([path] { removeFileIfPresent(path); });
        else
            removeFileIfPresent(path);
    }
    m_recordedSizes.clear();
}

bool ResourceManager::scaleToCellSize() const
{
    return m_scaleToCellSize != 0;
}

void ResourceManager::setScaleToCellSize(bool scale)
{
    m_scaleToCellSize = scale ? 1 : 0;
}

void ResourceManager::recordSize(const QUrl &url, const QSizeF &sizeCm)
{
    m_recordedSizes[url] = sizeCm;
}

} // namespace Ovrana
