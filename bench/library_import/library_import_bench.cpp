// Import of 500 camera-size JPEGs through the library tab, from the call
// until the batch's completion signal, beside a plain `cp` of the same files
// and a one-thread loop that reads their library facts.
// Run with HOME and XDG_CONFIG_HOME pointing at a scratch folder; the
// template database is taken from the program's folder.

#include "../library_load/BenchDatabase.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int PictureCount = 500;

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

        QElapsedTimer timer;
        timer.start();
        const bool started = tab.importFiles(paths, nullptr, false);
        while (started && !finished && timer.elapsed() < 300000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double importMs = timer.nsecsElapsed() / 1e6;
        if (!finished) {
            std::printf("import did not finish\n");
            result = 1;
        }
        std::printf("import of %d 640 x 480 JPEGs until the completion signal: %.1f ms (%.1f pictures/s)\n",
                    PictureCount, importMs, PictureCount / (importMs / 1000));

        QStringList arguments = paths;
        arguments.append(copies);
        timer.restart();
        QProcess copy;
        copy.start(QStringLiteral("cp"), arguments);
        copy.waitForFinished(300000);
        const double copyMs = timer.nsecsElapsed() / 1e6;
        std::printf("peer: cp of the same files: %.1f ms (%.1f files/s)\n", copyMs, PictureCount / (copyMs / 1000));

        timer.restart();
        for (const QString &path : paths) {
            Ovrana::MaterialInfo info;
            materials->readFileInfo(info, path.toStdString());
        }
        const double readMs = timer.nsecsElapsed() / 1e6;
        std::printf("peer: one-thread readFileInfo loop: %.1f ms (%.1f pictures/s)\n", readMs,
                    PictureCount / (readMs / 1000));
    }
    app.release();
    return result;
}
