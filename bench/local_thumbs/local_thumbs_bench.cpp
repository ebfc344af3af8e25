// Thumbnails of the local folder browser: 300 generated 640 x 480 JPEGs in
// one folder, every row's thumbnail asked for at once; the time until all are
// in the cache (made on the pool, handed back by queued signal), beside one
// thread loading and scaling the same files with QImageReader.
// Runs offscreen; takes no arguments.

#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "senv/svc/cache/PictureCacheKey.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Measures how long the folder model takes to fill a thumbnail cache, against a plain loop that
// reads and scales the same files on one thread. The pictures are written to a temporary folder
// and listed through the proxy model before any timing starts. Asking for the decoration of the
// rows starts the work, and the main thread then alternates between handling events and looking
// into the cache. A listing or thumbnail wait that runs out ends the program with exit code 1.
constexpr int PictureCount = 300;

bool writePictures(const QString &folder)
{
    for (int i = 0; i < PictureCount; ++i) {
        QImage image(640, 480, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 640, 480);
        // The two hues move at different speeds, so pictures differ: number 100 runs from hue 100
        // to hue 700 % 360 = 340.
        gradient.setColorAt(0, QColor::fromHsv(i % 360, 200, 220));
        gradient.setColorAt(1, QColor::fromHsv((i * 7) % 360, 255, 60));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        if (!image.save(folder + QStringLiteral("/IR_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), "JPG", 90))
            return false;
    }
    return true;
}

Ovrana::PictureCacheKey keyOf(const QString &path)
{
    // This must equal the key the model stores a thumbnail under; otherwise the wait below finds
    // nothing and runs into its time limit.
    return Ovrana::PictureCacheKey(1, path.toUtf8().toStdString(), 0, 0);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is built, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !writePictures(dir.path())) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }

    cplusplusx::BackgroundWorkGroup pool(0);
    // The wait ends only when all 300 thumbnails are present at the same moment, so the cache must
    // hold them together.
    Ovrana::PixmapKeyCache cache(4 * PictureCount, true);
    QFileSystemModel files;
    files.setFilter(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoSymLinks | QDir::AllDirs | QDir::NoDotAndDotDot);
    files.setReadOnly(true);
    Ovrana::ListDataFilterModel proxy;
    proxy.setThumbnailCache(&cache);
    proxy.setSourceModel(&files);
    // A persistent index, because rows are still being added while it is in use.
    const QPersistentModelIndex root = proxy.mapFromSource(files.setRootPath(dir.path()));
    QElapsedTimer listing;
    listing.start();
    // QFileSystemModel lists folders on its own thread and adds rows through events, so the loop
    // must keep handling them, for up to 30 seconds.
    while (proxy.rowCount(root) < PictureCount && listing.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (proxy.rowCount(root) != PictureCount) {
        std::fprintf(stderr, "the folder did not load\n");
        return 1;
    }
    QStringList paths;
    // Taking the paths from the model gives the keys the same spelling as the model's own.
    for (int row = 0; row < PictureCount; ++row)
        paths << proxy.index(row, 0, root).data(QFileSystemModel::FilePathRole).toString();

    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < PictureCount; ++row)
        proxy.index(row, 0, root).data(Qt::DecorationRole);
    const double requestMs = timer.nsecsElapsed() / 1e6;
    int cached = 0;
    while (timer.elapsed() < 120000) {
        // Counted anew on each pass, so a thumbnail that has left the cache is not counted.
        cached = 0;
        for (const QString &path : qAsConst(paths))
            cached += cache.contains(keyOf(path)) ? 1 : 0;
        if (cached == PictureCount)
            break;
        // Results handed back by queued signal arrive only while events are handled here.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double poolMs = timer.nsecsElapsed() / 1e6;
    if (cached != PictureCount) {
        std::fprintf(stderr, "only %d of %d thumbnails arrived\n", cached, PictureCount);
        return 1;
    }

    timer.restart();
    int loaded = 0;
    for (const QString &path : qAsConst(paths)) {
        QImageReader reader(path);
        const QImage image = reader.read();
        // A failed read gives a null image, which stays null when scaled, so it is left out of the
        // count and of the rate printed below.
        if (!image.scaled(180, 136, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).isNull())
            ++loaded;
    }
    const double peerMs = timer.nsecsElapsed() / 1e6;

    std::printf("local_thumbs_bench: %d JPEGs of 640 x 480, thumbnails 180 x 136\n", PictureCount);
    std::printf("  pool (%d workers) into the thumbnail cache: %8.1f ms  %7.1f thumbnails/s\n", pool.workerCount(),
                poolMs, PictureCount * 1000.0 / poolMs);
    std::printf("    of which asking for every row on the GUI thread: %.1f ms\n", requestMs);
    std::printf("  one thread, QImageReader load and scale:   %8.1f ms  %7.1f thumbnails/s (%d read)\n", peerMs,
                loaded * 1000.0 / peerMs, loaded);
    return 0;
}
