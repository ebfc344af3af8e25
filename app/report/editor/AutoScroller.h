#ifndef APP_REPORT_EDITOR_AUTOSCROLLER_H
#define APP_REPORT_EDITOR_AUTOSCROLLER_H

#include <QObject>
#include <QPointer>

class QAbstractSlider;
class QTimer;

namespace Ovrana {

// Moves a scroll bar in steps while a drag hovers near a view's edge.
class AutoScroller : public QObject
{
    Q_OBJECT

public:
    enum Direction { None = 0, Down = 1, Up = 2 };

    static constexpr int Step = 50;
    static constexpr int IntervalMs = 100;

    explicit AutoScroller(QAbstractSlider *scrollBar, QObject *parent = nullptr);

    void setDirection(int direction);
    int direction() const { return m_direction; }

    // True when this call started the timer; a running scroller keeps its
    // phase and only takes the new direction.
    bool startScrolling();
    bool stopScrolling();
    bool isScrolling() const;

    bool start() { return startScrolling(); }
    bool stop() { return stopScrolling(); }
    bool isActive() const { return isScrolling(); }

public slots:
    void onScrollTimeOut();

private:
    QPointer<QAbstractSlider> m_scrollBar;
    QTimer *m_timer = nullptr;
    int m_direction = None;
};

} // namespace Ovrana

#endif
