/*
 * Lets a timer push a scroll bar: each timeout reads the current direction and adds or subtracts
 * one step. Starting and stopping touch only the timer, so the direction can change during a run,
 * and with the initial 0 the ticks do nothing. The bar is held by a guarded pointer; once it is
 * deleted, ticks have no effect.
 */
#include "app/report/editor/AutoScroller.h"

#include <QAbstractSlider>
#include <QTimer>

namespace Ovrana {

AutoScroller::AutoScroller(QAbstractSlider *scrollBar, QObject *parent)
    : QObject(parent)
    , m_scrollBar(scrollBar)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(m_interval);
    connect(m_timer.data(), &QTimer::timeout, this, &AutoScroller::onScrollTimeOut);
}

AutoScroller::~AutoScroller() = default;

bool AutoScroller::startScrolling()
{
    if (!m_timer || m_timer->isActive())
        return false;
    m_timer->start(m_interval);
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

void AutoScroller::setInterval(int milliseconds)
{
    if (milliseconds < 0)
        return;
    // Remembered for the next start as well; a running timer takes the new interval at once.
    m_interval = milliseconds;
    if (m_timer)
        m_timer->setInterval(milliseconds);
}

void AutoScroller::onScrollTimeOut()
{
    if (!m_scrollBar)
        return;
    int delta = 0;
    if (m_direction == Down)
        delta = m_step;
    else if (m_direction == Up)
        delta = -m_step;
    else
        return;
    const int minimum = m_scrollBar->minimum();
    const int maximum = m_scrollBar->maximum();
    const int value = m_scrollBar->value();
    if (value < minimum || value > maximum)
        return;
    // With maximum 120, value 100 and step 50, next is 150 and the bar stays at 100.
    const int next = value + delta;
    if (next < minimum || next > maximum)
        return;
    m_scrollBar->setValue(next);
}

} // namespace Ovrana
