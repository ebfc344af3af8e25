#include "app/report/editor/AutoScroller.h"

#include <QAbstractSlider>
#include <QTimer>

namespace Ovrana {

AutoScroller::AutoScroller(QAbstractSlider *scrollBar, QObject *parent)
    : QObject(parent)
    , m_scrollBar(scrollBar)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(IntervalMs);
    connect(m_timer, &QTimer::timeout, this, &AutoScroller::onScrollTimeOut);
}

void AutoScroller::setDirection(int direction)
{
    m_direction = direction;
}

bool AutoScroller::startScrolling()
{
    if (!m_timer || m_timer->isActive())
        return false;
    m_timer->start(IntervalMs);
    return true;
}

bool AutoScroller::stopScrolling()
{
    if (!m_timer)
        return false;
    m_timer->stop();
    return true;
}

bool AutoScroller::isScrolling() const
{
    return m_timer && m_timer->isActive();
}

void AutoScroller::onScrollTimeOut()
{
    if (!m_scrollBar)
        return;
    int delta = 0;
    if (m_direction == Down)
        delta = Step;
    else if (m_direction == Up)
        delta = -Step;
    else
        return;
    const int value = m_scrollBar->value();
    const int next = value + delta;
    // A step that would pass either end is skipped, not clamped.
    if (value < m_scrollBar->minimum() || value > m_scrollBar->maximum()
        || next < m_scrollBar->minimum() || next > m_scrollBar->maximum())
        return;
    m_scrollBar->setValue(next);
}

} // namespace Ovrana
