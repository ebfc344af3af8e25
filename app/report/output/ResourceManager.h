#ifndef OVRANA_RESOURCEMANAGER_H
#define OVRANA_RESOURCEMANAGER_H

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QUrl>

#include <map>

namespace Ovrana {

// The pictures of one report document: hands out numbered PNG locations in
// the cache folder ("ReportPNG_<n>.png", numbered through the program run),
// remembers each picture's display size in centimetres, writes and reads the
// files, and has them deleted on the pool when the document goes away.
class ResourceManager
{
public:
    ResourceManager();
    virtual ~ResourceManager();

    ResourceManager(const ResourceManager &) = delete;
    ResourceManager &operator=(const ResourceManager &) = delete;

    // Writes the image at once; an empty URL when it could not be written.
    virtual QUrl addResource(const QSizeF &sizeCm, const QImage &image);

    static QUrl newResourceUrl();
    // Centimetres to whole pixels at 96 dpi (truncated).
    static QSize pixelSizeOfCm(const QSizeF &sizeCm);

    // PNG file at the URL's path, scaled to sizeCm when scaleToCellSize is
    // set; false when nothing could be encoded or written (no file is left).
    bool writeImageFile(const QSizeF &sizeCm, const QImage &image, const QUrl &url) const;
    bool isRecorded(const QUrl &url) const;
    QImage readImage(const QUrl &url) const;
    QSize pixelSize(const QUrl &url) const;
    QImage imageForUrl(const QUrl &url) const;
    void removeResourceFiles();

    bool scaleToCellSize() const;
    void setScaleToCellSize(bool scale);

protected:
    void recordSize(const QUrl &url, const QSizeF &sizeCm);

private:
    int m_scaleToCellSize = 0;
    std::map<QUrl, QSizeF> m_recordedSizes;
};

} // namespace Ovrana

#endif // OVRANA_RESOURCEMANAGER_H
