// Costs of the spilling byte cache and the log wrapper, each printed beside
// the peer it has to be measured against:
// - storing, taking and putting back a block swaps vectors, so its cost must
//   not grow with the block (memcpy of the same block beside it);
// - spill files are written and read at about the speed of a plain file:
//   the headline peer rewrites one file from one buffer, as a plain file
//   write does. Each spill writes a block into a new file and lets its
//   memory go, so the peer that does exactly that with the same blocks and
//   no cache is printed too, in a pass of its own that runs before the cache
//   in one run and after it in the next (whichever runs second finds the
//   pages the first one freed), and plain writes of new files after the
//   cache run;
// - log lines per second from four threads through the log thread, beside
//   four threads writing the same lines straight to the library.
#include "senv/api/delegate/LogObject.h"
#include "senv/api/delegate/logwrapper.h"
#include "senv/svc/cache/CommonFreeCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

using Ovrana::CommonFreeCache;

namespace {

const size_t MiB = 1024 * 1024;

double nsPerOp(qint64 ns, long ops)
{
    return double(ns) / double(ops);
}

double mbPerSecond(size_t bytes, qint64 ns)
{
    return (double(bytes) / double(MiB)) / (double(ns) / 1e9);
}

void benchSwaps(size_t blockSize, long rounds)
{
    CommonFreeCache cache(256 * MiB, 0);
    std::vector<char> block(blockSize, 'x');
    std::vector<char> target(blockSize);

    QElapsedTimer timer;
    timer.start();
    long stores = 0;
    for (long i = 0; i < rounds; ++i) {
        std::vector<char> data(std::move(block));
        const int id = cache.insert(data);
        std::vector<char> out;
        cache.getResource(id, out);
        cache.remove(id);
        block = std::move(out);
        ++stores;
    }
    const qint64 storeNs = timer.nsecsElapsed();

    std::vector<char> data(block);
    const int id = cache.insert(data);
    timer.restart();
    for (long i = 0; i < rounds; ++i) {
        std::vector<char> out;
        cache.getResource(id, out);
        cache.replace(id, out);
    }
    const qint64 cycleNs = timer.nsecsElapsed();

    timer.restart();
    for (long i = 0; i < rounds; ++i) {
        std::memcpy(target.data(), block.data(), blockSize);
        block[0] = target[blockSize - 1]; // keep the copy from being optimised away
    }
    const qint64 copyNs = timer.nsecsElapsed();

    std::printf("%4zu MiB block: store+take+remove %10.0f ns, take+put back %10.0f ns, memcpy %12.0f ns\n",
                blockSize / MiB, nsPerOp(storeNs, stores), nsPerOp(cycleNs, rounds), nsPerOp(copyNs, rounds));
}

struct SpillRates
{
    double spill = 0, sameBytes = 0, plain = 0, fresh = 0, readBack = 0, plainRead = 0;
};

double median3(double a, double b, double c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The spill's own work without the cache: blocks allocated as the cache run
// allocates them, and whenever the cache run would spill one (the oldest in
// memory, once two are held) it is written plainly into a new file and freed.
// Returns the nanoseconds of the writes and frees; the files are deleted
// afterwards as the cache deletes its own.
qint64 mirroredPlainWrites(const QString &folder, int rounds, size_t blockSize, int *written)
{
    QDir(folder).mkpath(QStringLiteral("."));
    std::vector<std::vector<char>> blocks(size_t(rounds), std::vector<char>(blockSize, 's'));
    QElapsedTimer timer;
    timer.start();
    for (int round = 2; round < rounds; ++round) {
        std::vector<char> &leaving = blocks[size_t(round - 2)];
        QFile file(folder + QStringLiteral("/%1.bin").arg(round - 1));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(leaving.data(), qint64(blockSize));
        file.close();
        std::vector<char>().swap(leaving);
        ++*written;
    }
    const qint64 ns = timer.nsecsElapsed();
    QDir(folder).removeRecursively();
    return ns;
}

SpillRates spillRun(const QString &folder, int rounds, bool mirrorFirst)
{
    const size_t blockSize = 16 * MiB;
    SpillRates rates;
    int mirrored = 0;
    qint64 mirrorNs = 0;
    if (mirrorFirst)
        mirrorNs = mirroredPlainWrites(folder + QStringLiteral("/mirror"), rounds, blockSize, &mirrored);
    QDir(folder).mkpath(QStringLiteral("."));
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    int spilled = 0;
    int reads = 0;
    qint64 writeNs = 0, readNs = 0;
    {
        CommonFreeCache cache(unsigned(blockSize), 1024u * unsigned(MiB));
        cache.setStoragePath(folder);
        std::vector<std::vector<char>> blocks(size_t(rounds), std::vector<char>(blockSize, 's'));

        // Each insert into the full cache spills the oldest block.
        QElapsedTimer timer;
        timer.start();
        for (std::vector<char> &block : blocks)
            cache.insert(block);
        writeNs = timer.nsecsElapsed();
        spilled = QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files).size();

        // Reading a spilled block back spills the one in memory to make room.
        timer.restart();
        for (int id : cache.ids()) {
            std::vector<char> out;
            if (cache.getResource(id, out) && out.size() == blockSize && cache.replace(id, out))
                ++reads;
        }
        readNs = timer.nsecsElapsed();
    }
    if (!mirrorFirst)
        mirrorNs = mirroredPlainWrites(folder + QStringLiteral("/mirror"), rounds, blockSize, &mirrored);
    qInstallMessageHandler(previous);

    const std::vector<char> block(blockSize, 's');
    QFile raw(folder + QStringLiteral("/raw.bin"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        raw.open(QIODevice::WriteOnly | QIODevice::Truncate);
        raw.write(block.data(), qint64(blockSize));
        raw.close();
    }
    const qint64 rawWriteNs = timer.nsecsElapsed();
    // The same work as the spill: each block into a file of its own. New
    // files take new page-cache pages, which rewriting one file does not.
    timer.restart();
    for (int i = 0; i < spilled; ++i) {
        QFile fresh(folder + QStringLiteral("/fresh%1.bin").arg(i));
        fresh.open(QIODevice::WriteOnly | QIODevice::Truncate);
        fresh.write(block.data(), qint64(blockSize));
        fresh.close();
    }
    const qint64 freshWriteNs = timer.nsecsElapsed();
    std::vector<char> back(blockSize);
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        raw.open(QIODevice::ReadOnly);
        raw.read(back.data(), qint64(blockSize));
        raw.close();
    }
    const qint64 rawReadNs = timer.nsecsElapsed();
    QDir(folder).removeRecursively();

    rates.spill = mbPerSecond(blockSize * size_t(spilled), writeNs);
    rates.sameBytes = mbPerSecond(blockSize * size_t(mirrored), mirrorNs);
    rates.plain = mbPerSecond(blockSize * size_t(rounds), rawWriteNs);
    rates.fresh = mbPerSecond(blockSize * size_t(spilled), freshWriteNs);
    rates.readBack = mbPerSecond(blockSize * size_t(reads), readNs);
    rates.plainRead = mbPerSecond(blockSize * size_t(rounds), rawReadNs);
    return rates;
}

// Medians of three runs, each in a fresh folder.
void benchSpills(const QString &folder, int rounds)
{
    std::vector<SpillRates> runs;
    for (int run = 0; run < 3; ++run)
        runs.push_back(spillRun(folder + QStringLiteral("/spill%1").arg(run), rounds, run % 2 == 1));
    const auto median = [&runs](double SpillRates::*field) {
        return median3(runs[0].*field, runs[1].*field, runs[2].*field);
    };
    const double spill = median(&SpillRates::spill), plain = median(&SpillRates::plain);
    const double sameBytes = median(&SpillRates::sameBytes);
    const double fresh = median(&SpillRates::fresh), readBack = median(&SpillRates::readBack);
    const double plainRead = median(&SpillRates::plainRead);
    std::printf("16 MiB spill write            %8.0f MB/s   plain file write (one file rewritten) %8.0f MB/s "
                "(ratio %.2f); medians of 3 runs\n",
                spill, plain, spill / plain);
    std::printf("    other peers: the same blocks written plainly to new files and freed %8.0f MB/s (ratio %.2f), "
                "new files from one buffer after the cache run %8.0f MB/s (ratio %.2f)\n",
                sameBytes, spill / sameBytes, fresh, spill / fresh);
    std::printf("16 MiB read back (+1 spill)   %8.0f MB/s   plain file read  %8.0f MB/s (ratio %.2f)\n", readBack,
                plainRead, readBack / plainRead);
}

double linesPerSecond(int threads, int perThread, bool throughLogThread, QObject *probe)
{
    const QString line = QStringLiteral("value %1 of a typical length for a log line in this program");
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            const QMessageLogContext context("bench.cpp", t, "write", "default");
            for (int i = 0; i < perThread; ++i) {
                if (throughLogThread)
                    Ovrana::qtMessageHandler(QtInfoMsg, context, line.arg(i));
                else
                    Ovrana::EasyLog::logOnLogThreadExit(QtInfoMsg, line.arg(i));
            }
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    if (throughLogThread)
        QMetaObject::invokeMethod(probe, [] {}, Qt::BlockingQueuedConnection);
    return double(threads) * perThread / (double(timer.nsecsElapsed()) / 1e9);
}

void benchLogging(const QString &folder)
{
    Ovrana::configureLogging((folder + QStringLiteral("/log/Korvessa.log")).toStdString());
    QThread threadB;
    QObject probe;
    probe.moveToThread(&threadB);
    threadB.start(QThread::IdlePriority);
    Ovrana::createLogObject(&threadB);

    const int threads = 4;
    const int perThread = 25000;
    const double viaLogThread = linesPerSecond(threads, perThread, true, &probe);
    const double direct = linesPerSecond(threads, perThread, false, &probe);
    std::printf("log lines from %d threads: %9.0f lines/s through the log thread, %9.0f lines/s written directly\n",
                threads, viaLogThread, direct);

    QMetaObject::invokeMethod(&probe, [&probe] { probe.moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    threadB.quit();
    threadB.wait();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // An argument ("swaps", "spills" or "logging") runs that section alone,
    // e.g. under a profiler.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto wanted = [&only](const char *section) { return only.isEmpty() || only == QLatin1String(section); };
    if (wanted("swaps")) {
        benchSwaps(1 * MiB, 20000);
        benchSwaps(64 * MiB, 200);
    }
    if (wanted("spills"))
        benchSpills(dir.path(), 8);
    if (wanted("logging"))
        benchLogging(dir.path());
    return 0;
}
