// Log lines written through the log thread (an idle-priority thread, as the
// program runs it, and for comparison a normal-priority one) beside the same
// lines written directly on the caller.
// Both write the same log file lines; the threaded run counts until the log
// thread has written its last line.

#include "senv/api/delegate/LogObject.h"
#include "senv/api/delegate/logwrapper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int rounds = 5;

void writeLines(int count)
{
    const QMessageLogContext context("bench/log/bench_log.cpp", 42, "void writeLines(int)", "default");
    const QString text = QStringLiteral("\"/home/user/Public/Korvessa/pictures/IR_%1.jpg\" not a pictrue.");
    for (int i = 0; i < count; ++i)
        Ovrana::qtMessageHandler(QtDebugMsg, context, text.arg(i));
}

double medianSeconds(const std::function<double()> &run)
{
    std::vector<double> runs;
    for (int round = 0; round < rounds; ++round)
        runs.push_back(run());
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

int lineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count('\n'));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    QTemporaryDir dir;
    int file = 0;
    auto logTo = [&] {
        const QString path = dir.filePath(QStringLiteral("run%1/Korvessa.log").arg(++file));
        Ovrana::configureLogging(path.toStdString());
        return path;
    };

    // Direct: the log object lives on the caller, so every line is written
    // before the handler returns.
    bool complete = true;
    const double direct = medianSeconds([&] {
        const QString path = logTo();
        auto *object = new Ovrana::LogObject;
        QElapsedTimer timer;
        timer.start();
        writeLines(lines);
        const double seconds = timer.nsecsElapsed() / 1e9;
        delete object;
        complete = complete && lineCount(path) == lines;
        return seconds;
    });

    // Through the log thread, timed until a task queued after the last line
    // has run there.
    auto throughThread = [&](QThread::Priority priority) {
        const QString path = logTo();
        QThread thread;
        auto *probe = new QObject;
        probe->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, probe, &QObject::deleteLater);
        thread.start(priority);
        Ovrana::createLogObject(&thread);
        QElapsedTimer timer;
        timer.start();
        writeLines(lines);
        QMetaObject::invokeMethod(probe, [] {}, Qt::BlockingQueuedConnection);
        const double seconds = timer.nsecsElapsed() / 1e9;
        thread.quit();
        thread.wait();
        complete = complete && lineCount(path) == lines;
        return seconds;
    };
    const double threaded = medianSeconds([&] { return throughThread(QThread::IdlePriority); });
    const double normal = medianSeconds([&] { return throughThread(QThread::NormalPriority); });

    std::printf("log %d lines, median of %d runs%s\n", lines, rounds, complete ? "" : " (LINES MISSING)");
    std::printf("  %-40s %10.0f lines/s  (%.1f ms)\n", "through the log thread (idle priority)", lines / threaded,
                threaded * 1e3);
    std::printf("  %-40s %10.0f lines/s  (%.1f ms)\n", "through a normal-priority thread", lines / normal,
                normal * 1e3);
    std::printf("  %-40s %10.0f lines/s  (%.1f ms)\n", "direct on the caller", lines / direct, direct * 1e3);
    std::printf("  ratio log thread / direct %.2f (normal-priority thread / direct %.2f)\n", direct / threaded,
                direct / normal);
    return complete ? 0 : 1;
}
