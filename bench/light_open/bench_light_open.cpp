// Light opens of 2000 generated pictures of mixed kinds: the registry's batch
// spread over the pool beside the same opens made in one chunk on the caller.

#include "app/control/picfile/PictureType.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "platform/vexojpeg/VexoJpeg.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

constexpr int fileCount = 2000;
constexpr int rounds = 9;

// The smallest picture kind: light opens only create it.
class LightPicture : public Ovrana::TakedMaterial
{
public:
    LightPicture(const std::string &path, int type)
        : TakedMaterial(path, -1)
    {
        setPictureType(type);
    }
    std::shared_ptr<TakedMaterial> loadFromFile(const std::string &) override { return nullptr; }
    void replaceWith(std::shared_ptr<TakedMaterial>) override {}
    void refreshFrom(std::shared_ptr<TakedMaterial> fresh) override { postSwap(fresh); }
};

Ovrana::TakedPictureMakers lightMakers()
{
    Ovrana::TakedPictureMakers makers;
    makers.createForPath = [](const std::string &path) -> Ovrana::TakedMaterial * {
        const int type = Ovrana::detectPictureType(path);
        return type >= 2 && type <= 4 ? new LightPicture(path, type) : nullptr;
    };
    return makers;
}

QByteArray jpeg(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 3 % 256, (x + y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A quarter each: camera trailer, radiometric trailer, plain JPEG (read whole
// for identification) and text files that are no picture.
std::vector<std::string> makeFiles(const QTemporaryDir &dir)
{
    const QByteArray picture = jpeg(160);
    const QByteArray camera = picture + QByteArray(reinterpret_cast<const char *>(vexoTrailer), VEXO_TRAILER_SIZE);
    const QByteArray offline = picture + "RADIOMETRICIMAGE";
    const QByteArray text("measurement notes\n");
    const QByteArray *kinds[] = {&camera, &offline, &picture, &text};
    std::vector<std::string> paths;
    for (int i = 0; i < fileCount; ++i) {
        const QString path = dir.filePath(QStringLiteral("pic_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*kinds[i % 4]) < 0)
            return {};
        paths.push_back(path.toStdString());
    }
    return paths;
}

// Reads every file whole: the same chunks spread over the pool the same way
// are the peer, showing how far plain file work scales on this machine now.
std::vector<Ovrana::TakedMaterial *> readChunk(const std::vector<std::string> &paths)
{
    for (const std::string &path : paths) {
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
    return {};
}

std::vector<Ovrana::TakedMaterial *> readParallel(cplusplusx::BackgroundWorkGroup &pool,
                                                  const std::deque<std::vector<std::string>> &chunks)
{
    std::vector<std::future<std::vector<Ovrana::TakedMaterial *>>> pending;
    for (std::size_t i = 0; i + 1 < chunks.size(); ++i)
        pending.push_back(pool.enqueueWithFuture(3, [&chunks, i] { return readChunk(chunks[i]); }));
    readChunk(chunks.back());
    for (auto &result : pending)
        result.get();
    return {};
}

using Open = std::function<std::vector<Ovrana::TakedMaterial *>()>;

// The median time of each way over `rounds` rounds. The ways take turns in
// every round, so a change in the machine's load meets all of them alike, and
// an untimed round first warms the file cache, the pool's threads and the
// allocators. Each run is timed until its last file is done.
std::vector<double> medianSeconds(const std::vector<Open> &ways)
{
    std::vector<std::vector<double>> runs(ways.size());
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t way = 0; way < ways.size(); ++way) {
            QElapsedTimer timer;
            timer.start();
            const std::vector<Ovrana::TakedMaterial *> pictures = ways[way]();
            const double seconds = timer.nsecsElapsed() / 1e9;
            for (Ovrana::TakedMaterial *picture : pictures)
                delete picture;
            if (round >= 0)
                runs[way].push_back(seconds);
        }
    }
    std::vector<double> medians;
    for (std::vector<double> &times : runs) {
        std::sort(times.begin(), times.end());
        medians.push_back(times[times.size() / 2]);
    }
    return medians;
}

} // namespace

// The non-pictures log a line each; the console would time the logging.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

int main(int argc, char *argv[])
{
    // Nothing is shown: run without a display too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(&dropMessage);
    QTemporaryDir dir;
    const std::vector<std::string> paths = makeFiles(dir);
    if (!dir.isValid() || paths.size() != std::size_t(fileCount)) {
        std::fprintf(stderr, "cannot write the bench files\n");
        return 1;
    }

    // Workers: the first argument, else 4.
    const int wanted = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    cplusplusx::BackgroundWorkGroup pool(wanted);
    Ovrana::MaterialTakedManager registry;
    registry.setPictureMakers(lightMakers());

    const int workers = pool.workerCount();
    const std::deque<std::vector<std::string>> chunks =
        Ovrana::MaterialTakedManager::splitPathList(paths, unsigned(workers) + 1);
    std::printf("files %d, workers %d, chunks %zu (", fileCount, workers, chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i)
        std::printf("%s%zu", i ? ", " : "", chunks[i].size());
    std::printf("; the last on the caller)\n");

    const std::vector<double> times = medianSeconds({
        [&] { return registry.createLightMaterialsParallel(paths); },
        [&] { return registry.createLightMaterials(paths); },
        [&] { return readParallel(pool, chunks); },
        [&] { return readChunk(paths); },
    });
    const double parallel = times[0], single = times[1], readsParallel = times[2], readsSingle = times[3];
    std::printf("%-28s %10.0f files/s  (%.1f ms)\n", "parallel light open", fileCount / parallel, parallel * 1e3);
    std::printf("%-28s %10.0f files/s  (%.1f ms)\n", "one chunk on the caller", fileCount / single, single * 1e3);
    std::printf("speed-up %.2fx (goal 3.50x on 4 workers: %s)\n", single / parallel,
                single / parallel >= 3.5 ? "met" : "MISSED");

    std::printf("%-28s %10.0f files/s  (%.1f ms)\n", "peer: plain reads, parallel", fileCount / readsParallel,
                readsParallel * 1e3);
    std::printf("%-28s %10.0f files/s  (%.1f ms)\n", "peer: plain reads, caller", fileCount / readsSingle,
                readsSingle * 1e3);
    std::printf("peer speed-up %.2fx; ours / peer %.2f\n", readsSingle / readsParallel,
                (single / parallel) / (readsSingle / readsParallel));
    return 0;
}
