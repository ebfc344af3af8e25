/*
 * Turns a mouse drag into a rubber band and into repeated wheel steps for the parent widget. A
 * press stores the start point, a move stores the current point, repaints and decides from the
 * pointer's height whether autoScrollTimer runs, and the release stops the timer and clears both
 * points. While the timer runs, autoScrollStep() uses the flags and the point left by the last
 * move, so scrolling goes on while the mouse is still. childUnder() finds the target for both
 * hover and press events.
 */
#include "app/ui/materialsMgmt/viewWidget/MouseDragCoverWidget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

namespace Ovrana {

namespace {
const int edgeBand = 10;
const int scrollIntervalMs = 50;
const int wheelStep = 10;
} // namespace

MouseDragCoverWidget::MouseDragCoverWidget(QWidget *parent)
    : QWidget(parent)
    , autoScrollTimer(new QTimer(this))
{
    setAttribute(Qt::WA_Hover);
    connectAutoScrollTimer();
}

void MouseDragCoverWidget::connectAutoScrollTimer()
{
    // UniqueConnection keeps a repeated call from adding a second connection, which would run two
    // steps per timeout.
    connect(autoScrollTimer, &QTimer::timeout, this, &MouseDragCoverWidget::autoScrollStep, Qt::UniqueConnection);
}

QWidget *MouseDragCoverWidget::childUnder(const QPoint &pos)
{
    QWidget *parent = parentWidget();
    if (!parent)
        return nullptr;
    // On just for the search; left on, the cover itself would get no more mouse events.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget *child = parent->childAt(mapToParent(pos));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // childAt does not skip transparent widgets itself.
    return child == this ? nullptr : child;
}

bool MouseDragCoverWidget::event(QEvent *event)
{
    if (event->type() != QEvent::HoverEnter && event->type() != QEvent::HoverMove)
        return QWidget::event(event);
    if (!parentWidget())
        return true;
    // The cursor's place is read afresh rather than taken from the event, then mapped from cover
    // to parent to child, as the target may sit several levels deep.
    const QPoint pos = mapFromGlobal(QCursor::pos());
    if (QWidget *child = childUnder(pos)) {
        const QPoint local = child->mapFrom(parentWidget(), mapToParent(pos));
        QCoreApplication::postEvent(child, new QHoverEvent(event->type(), local, local, Qt::NoModifier));
    }
    return true;
}

void MouseDragCoverWidget::mousePressEvent(QMouseEvent *event)
{
    pressPos = event->pos();
    if (QWidget *child = childUnder(pressPos)) {
        const QPoint local = child->mapFrom(parentWidget(), mapToParent(pressPos));
        QCoreApplication::postEvent(child, new QMouseEvent(event->type(), local, event->button(), event->buttons(),
                                                           event->modifiers()));
    }
    QWidget::mousePressEvent(event);
}

void MouseDragCoverWidget::mouseMoveEvent(QMouseEvent *event)
{
    dragging = true;
    currentPos = event->pos();
    update();

    const QRect bottomBand(rect().bottomLeft() - QPoint(0, edgeBand), QSize(width(), edgeBand));
    const QRect topBand(rect().topLeft(), QSize(width(), edgeBand));
    const QRect middle(QPoint(0, edgeBand), QSize(width(), height() - 2 * edgeBand));
    if (bottomBand.contains(currentPos)) {
        if (!autoScrollTimer->isActive())
            autoScrollTimer->start(scrollIntervalMs);
        scrollDown = true;
    }
    if (topBand.contains(currentPos)) {
        if (!autoScrollTimer->isActive())
            autoScrollTimer->start(scrollIntervalMs);
        scrollUp = true;
    }
    // Only the middle ends the scrolling. A pointer dragged past the cover's edge lies in no band,
    // so flags and timer stay and the parent keeps scrolling.
    if (middle.contains(currentPos)) {
        if (autoScrollTimer->isActive())
            autoScrollTimer->stop();
        scrollUp = false;
        scrollDown = false;
    }
    QWidget::mouseMoveEvent(event);
}

void MouseDragCoverWidget::mouseReleaseEvent(QMouseEvent *event)
{
    pressPos = QPoint();
    currentPos = QPoint();
    dragging = false;
    autoScrollTimer->stop();
    update();
    QWidget::mouseReleaseEvent(event);
}

void MouseDragCoverWidget::autoScrollStep()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QPointF pos(currentPos);
    const QPointF global(mapToGlobal(currentPos));
    if (scrollUp) {
        // A positive vertical angle scrolls up. A usual wheel notch is 120 units, so 10 every 50
        // ms comes to 200 units a second, under two notches. postEvent() takes ownership of the
        // event, hence new without delete.
        QCoreApplication::postEvent(parent, new QWheelEvent(pos, global, QPoint(), QPoint(0, wheelStep),
                                                            Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase,
                                                            false));
    }
    if (scrollDown) {
        QCoreApplication::postEvent(parent, new QWheelEvent(pos, global, QPoint(), QPoint(0, -wheelStep),
                                                            Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase,
                                                            false));
    }
}

void MouseDragCoverWidget::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setPen(Qt::red);
        if (dragging) {
            bandRect = QRect(pressPos, currentPos);
            painter.drawRect(bandRect);
        }
    }
    QWidget::paintEvent(event);
}

} // namespace Ovrana
