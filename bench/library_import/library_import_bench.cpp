// Import of 1,000 640 x 480 JPEGs through the library tab with the program's
// resources, from the call until the batch's completion signal and the GUI
// thread settled, with the longest the GUI thread went without handling its
// events, beside its peer: copying the same files plus reading their library
// facts, one file after the other on one thread (timed warm, after a first
// run). Run with HOME and XDG_CONFIG_HOME pointing at a scratch folder; the
// template database is taken from the program's folder.

#include "../library_load/BenchDatabase.h"
#include "../BenchSettle.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int PictureCount = 1000;

QStringList writePictures(const QString &folder)
{
    QStringList paths;
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int i = 0; i < PictureCount; ++i) {
        // A gradient, so the files have the size of real pictures.
        for (int y = 0; y < picture.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb((x + i) & 255, (y * 2 + i) & 255, (x ^ y) & 255);
        }
        const QString path = folder + QStringLiteral("/IR_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!picture.save(path, "JPG", 90))
            return {};
        paths.append(path);
    }
    return paths;
}

} // namespace

int main(int argc, char *argv[])
{
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    if (!app.init(options))
        return 1;
    QTemporaryDir scratch;
    const QString sources = scratch.filePath(QStringLiteral("sources"));
    const QString library = scratch.filePath(QStringLiteral("library"));
    const QString copies = scratch.filePath(QStringLiteral("copies"));
    QDir().mkpath(sources);
    QDir().mkpath(library);
    QDir().mkpath(copies);
    if (!openBenchDatabase([](const QString &) { return true; })) {
        std::printf("no database\n");
        return 1;
    }
    const QStringList paths = writePictures(sources);
    if (paths.size() != PictureCount) {
        std::printf("cannot write the pictures\n");
        return 1;
    }
    Ovrana::LocationsSetting().setManagePath(library);
    auto *materials = new Ovrana::MaterialManager();
    auto *collections = new Ovrana::CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections()) {
        std::printf("load failed\n");
        return 1;
    }

    int result = 0;
    {
        Ovrana::MaterialsMgmt tab;
        tab.initUi();
        tab.initPanels();
        QElapsedTimer setUp;
        setUp.start();
        while (!tab.isInitFinished() && setUp.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bool finished = false;
        QObject::connect(&tab, &Ovrana::MaterialsMgmt::signalMaterialUpdated, [&finished] { finished = true; });

        bool started = false;
        const BenchSettle::Timing import = BenchSettle::timedUntilSettled(
            [&] { started = tab.importFiles(paths, nullptr, false); }, 100, 300000,
            [&] { return finished || !started; });
        if (!finished) {
            std::printf("import did not finish\n");
            result = 1;
        }

        // The peer: copy and read the facts, one file after the other.
        const auto copyAndRead = [&] {
            QDir(copies).removeRecursively();
            QDir().mkpath(copies);
            QElapsedTimer timer;
            timer.start();
            for (const QString &path : paths) {
                QFile::copy(path, copies + QLatin1Char('/') + QFileInfo(path).fileName());
                Ovrana::MaterialInfo info;
                materials->readFileInfo(info, path.toStdString());
            }
            return timer.nsecsElapsed() / 1e6;
        };
        copyAndRead();
        const double peerMs = copyAndRead();
        std::printf("import of %d 640 x 480 JPEGs until the completion signal (load %s)\n", PictureCount,
                    qPrintable(BenchSettle::loadAverage()));
        std::printf("  import          %9.1f ms (%.1f pictures/s, GUI thread CPU %.1f ms), longest GUI stall %.1f ms%s\n",
                    import.ms, PictureCount / (import.ms / 1000), import.cpuMs, import.longestMs,
                    import.settled ? "" : " (did not settle)");
        std::printf("  peer: copy + readFileInfo on one thread %9.1f ms; ratio %.2f, limit 2\n", peerMs,
                    import.ms / peerMs);
    }
    app.release();
    return result;
}
