// Timing GUI work until the GUI thread has nothing left to do: posted
// layouts, batched item layouts, deferred tasks and paints all count. After
// the work the thread's events are dispatched until none came for `quietMs`;
// the time counted ends with the last event handled, so the quiet wait
// itself is not counted.
#ifndef KORVESSA_BENCH_SETTLE_H
#define KORVESSA_BENCH_SETTLE_H

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QThread>

#include <algorithm>
#include <functional>
#include <time.h>

namespace BenchSettle {

struct Timing
{
    double ms = 0.0;        // start of the work until its last event was handled
    double longestMs = 0.0; // longest the thread ran without coming back to its event loop
    bool settled = false;   // false when `timeoutMs` passed first
    double cpuMs = 0.0;     // CPU time of this thread over `ms`, less disturbed by a loaded machine
};

inline double threadCpuMs()
{
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// `done`, when given, must hold as well before the thread counts as settled.
inline Timing timedUntilSettled(const std::function<void()> &work, int quietMs = 100, int timeoutMs = 30000,
                                const std::function<bool()> &done = {})
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    QElapsedTimer clock;
    const double cpuStart = threadCpuMs();
    clock.start();
    work();
    qint64 lastWork = clock.nsecsElapsed();
    double cpuAtLastWork = threadCpuMs();
    qint64 longest = lastWork;
    Timing timing;
    for (;;) {
        const qint64 start = clock.nsecsElapsed();
        const bool handled = dispatcher->processEvents(QEventLoop::AllEvents);
        const qint64 end = clock.nsecsElapsed();
        if (handled) {
            lastWork = end;
            cpuAtLastWork = threadCpuMs();
            longest = std::max(longest, end - start);
        } else if (end - lastWork >= qint64(quietMs) * 1000000 && (!done || done())) {
            timing.settled = true;
            break;
        } else {
            QThread::usleep(200);
        }
        if (end >= qint64(timeoutMs) * 1000000)
            break;
    }
    timing.ms = lastWork / 1e6;
    timing.cpuMs = cpuAtLastWork - cpuStart;
    timing.longestMs = longest / 1e6;
    return timing;
}

// The first three figures of /proc/loadavg, printed beside timings taken
// on a shared machine.
inline QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

} // namespace BenchSettle

#endif
