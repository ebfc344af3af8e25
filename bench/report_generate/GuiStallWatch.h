// The longest time the GUI thread did not come back to its event loop, as a
// 10 ms timer on it sees it: the longest gap between two ticks, less the
// interval.
#ifndef KORVESSA_BENCH_GUISTALLWATCH_H
#define KORVESSA_BENCH_GUISTALLWATCH_H

#include <QElapsedTimer>
#include <QTimer>

class GuiStallWatch
{
public:
    GuiStallWatch()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, m_clock.restart() - 10);
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return qMax<qint64>(m_longest, m_clock.elapsed() - 10);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

#endif // KORVESSA_BENCH_GUISTALLWATCH_H
