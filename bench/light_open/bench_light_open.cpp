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
constexpr int rounds = 5;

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

// The median of `rounds` runs.
double medianSeconds(const std::function<std::vector<Ovrana::TakedMaterial *>()> &open)
{
    std::vector<double> runs;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const std::vector<Ovrana::TakedMaterial *> pictures = open();
        runs.push_back(timer.nsecsElapsed() / 1e9);
        for (Ovrana::TakedMaterial *picture : pictures)
            delete picture;
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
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

    // Warm the file cache so both runs read from memory.
    registry.createLightMaterials(paths);
    const double parallel = medianSeconds([&] { return registry.createLightMaterialsParallel(paths); });
    const double single = medianSeconds([&] { return registry.createLightMaterials(paths); });
    std::printf("%-28s %10.0f files/s  (%.1f ms)\n", "parallel light open", fileCount / parallel, parallel * 1e3);
    std::printf("%-28s %10.0f files/s  (%.1f ms)\n", "one chunk on the caller", fileCount / single, single * 1e3);
    std::printf("speed-up %.2fx\n", single / parallel);

    const double readsParallel = medianSeconds([&] { return readParallel(pool, chunks); });
    const double readsSingle = medianSeconds([&] { return readChunk(paths); });
    std::printf("%-28s %10.0f files/s  (%.1f ms)\n", "peer: plain reads, parallel", fileCount / readsParallel,
                readsParallel * 1e3);
    std::printf("%-28s %10.0f files/s  (%.1f ms)\n", "peer: plain reads, caller", fileCount / readsSingle,
                readsSingle * 1e3);
    std::printf("peer speed-up %.2fx; ours / peer %.2f\n", readsSingle / readsParallel,
                (single / parallel) / (readsSingle / readsParallel));
    return 0;
}
