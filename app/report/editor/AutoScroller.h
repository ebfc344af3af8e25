#ifndef APP_REPORT_EDITOR_AUTOSCROLLER_H
#define APP_REPORT_EDITOR_AUTOSCROLLER_H

#include <QObject>
#include <QPointer>

class QAbstractSlider;
class QTimer;

namespace Ovrana {

// Moves a scroll bar step by step while a drag hovers near a view's edge.
// A step that would pass either end of the bar is skipped, not clamped.
class AutoScroller : public QObject
{
    Q_OBJECT

public:
    enum Direction { Down = 1, Up = 2 };
    static constexpr int DefaultStep = 50;
    static constexpr int DefaultInterval = 100;

    // The scroll bar is not owned and may be null.
    explicit AutoScroller(QAbstractSlider *scrollBar, QObject *parent = nullptr);
    ~AutoScroller() override;

    void setDirection(int direction) { m_direction = direction; }
    int direction() const { return m_direction; }
    int step() const { return m_step; }
    QAbstractSlider *scrollBar() const { return m_scrollBar; }

    // False when the timer ran already; a running timer keeps its phase.
    bool startScrolling();
    // False only without a timer.
    bool stopScrolling();
    bool isScrolling() const;

    // The names the report page view uses.
    bool start() { return startScrolling(); }
    bool stop() { return stopScrolling(); }
    bool isActive() const { return isScrolling(); }

    // Negative intervals are ignored.
    void setInterval(int milliseconds);
    int interval() const { return m_interval; }

public slots:
    void onScrollTimeOut();

private:
    int m_step = DefaultStep;
    int m_interval = DefaultInterval;
    int m_direction = 0;
    QPointer<QAbstractSlider> m_scrollBar;
    QPointer<QTimer> m_timer;
};

} // namespace Ovrana

#endif
