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
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int fileCount = 2000;
constexpr int rounds = 9;

// When each thread made its first and last picture of the latest batch: how
// late a worker began, and how fast each one went.
class BatchSpans
{
public:
    struct Span
    {
        qint64 first = -1;
        qint64 last = -1;
    };

    void start()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_spans.clear();
        m_clock.start();
        ++m_batch;
    }

    // Once per picture, on whichever thread makes it; takes the lock only at
    // a thread's first picture of a batch.
    void note()
    {
        thread_local int batch = 0;
        thread_local Span *span = nullptr;
        const qint64 now = m_clock.nsecsElapsed();
        if (batch != m_batch.load()) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_spans.push_back(std::make_unique<Span>());
            span = m_spans.back().get();
            batch = m_batch.load();
        }
        if (span->first < 0)
            span->first = now;
        span->last = now;
    }

    // Read after the batch has ended.
    std::vector<Span> spans() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Span> copies;
        for (const std::unique_ptr<Span> &span : m_spans)
            copies.push_back(*span);
        return copies;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Span>> m_spans;
    QElapsedTimer m_clock;
    std::atomic<int> m_batch{0};
};

BatchSpans batchSpans;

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
        batchSpans.note();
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds of one run of a way, timed until its last file is done.
double runSeconds(const Open &way)
{
    batchSpans.start();
    QElapsedTimer timer;
    timer.start();
    const std::vector<Ovrana::TakedMaterial *> pictures = way();
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (Ovrana::TakedMaterial *picture : pictures)
        delete picture;
    return seconds;
}

// How the threads of the first way's runs went: when the last of them made
// its first picture, and the shortest and longest time a thread took from its
// first picture to its last, each the median over the runs.
struct ThreadTimes
{
    std::vector<double> lastStart, shortest, longest;

    void addBatch()
    {
        const std::vector<BatchSpans::Span> spans = batchSpans.spans();
        if (spans.empty())
            return;
        double start = 0, low = 1e9, high = 0;
        for (const BatchSpans::Span &span : spans) {
            start = std::max(start, span.first / 1e6);
            low = std::min(low, (span.last - span.first) / 1e6);
            high = std::max(high, (span.last - span.first) / 1e6);
        }
        lastStart.push_back(start);
        shortest.push_back(low);
        longest.push_back(high);
    }
};

// The median time of each way over `rounds` rounds. The ways take turns in
// every round, so a change in the machine's load meets all of them alike, and
// an untimed round first warms the file cache, the pool's threads and the
// allocators.
std::vector<double> medianSeconds(const std::vector<Open> &ways, ThreadTimes &firstWay)
{
    std::vector<std::vector<double>> runs(ways.size());
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t way = 0; way < ways.size(); ++way) {
            const double seconds = runSeconds(ways[way]);
            if (round < 0)
                continue;
            runs[way].push_back(seconds);
            if (way == 0)
                firstWay.addBatch();
        }
    }
    std::vector<double> medians;
    for (std::vector<double> &times : runs)
        medians.push_back(median(times));
    return medians;
}

// The same way run `rounds` times in a row after an untimed run: the pool's
// threads are still awake when each batch comes.
double backToBackSeconds(const Open &way, ThreadTimes &times)
{
    runSeconds(way);
    std::vector<double> runs;
    for (int round = 0; round < rounds; ++round) {
        runs.push_back(runSeconds(way));
        times.addBatch();
    }
    return median(runs);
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

    const Open parallelOpen = [&] { return registry.createLightMaterialsParallel(paths); };
    ThreadTimes threads;
    const std::vector<double> times = medianSeconds({
                                                        parallelOpen,
                                                        [&] { return registry.createLightMaterials(paths); },
                                                        [&] { return readParallel(pool, chunks); },
                                                        [&] { return readChunk(paths); },
                                                    },
                                                    threads);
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

    // Where the parallel time goes: a worker that wakes late, or threads
    // that go slower than one thread alone.
    const auto printThreads = [&](const char *label, const ThreadTimes &t) {
        std::printf("%-28s last thread began after %.2f ms; a thread's %zu files took %.2f-%.2f ms"
                    " (one thread alone: %.2f ms)\n",
                    label, median(t.lastStart), paths.size() / chunks.size(), median(t.shortest),
                    median(t.longest), single * 1e3 / double(chunks.size()));
    };
    printThreads("  the timed runs:", threads);
    ThreadTimes awakeThreads;
    const double awake = backToBackSeconds(parallelOpen, awakeThreads);
    std::printf("%-28s %10.0f files/s  (%.1f ms), speed-up %.2fx\n", "batches back to back", fileCount / awake,
                awake * 1e3, single / awake);
    printThreads("  back to back:", awakeThreads);
    return 0;
}
