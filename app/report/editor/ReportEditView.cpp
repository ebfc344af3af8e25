/*
 * Shows a report scene at a fixed scale, swallows presses that hit no item and scrolls while a
 * drag is near the top or bottom edge. Setting a scene or a page ends in adjustSceneRect(), which
 * gives the view its scrollable area. Drag events start and stop one shared AutoScroller, which
 * drives the vertical scroll bar.
 */
#include "app/report/editor/ReportEditView.h"

#include "app/report/editor/AutoScroller.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/ReportScene.h"

#include <QDragMoveEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTransform>

namespace Ovrana {

ReportEditView::ReportEditView(QWidget *parent)
    : QGraphicsView(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    viewport()->installEventFilter(this);
    setTransform(QTransform::fromScale(ViewScale, ViewScale));
    m_autoScroller = new AutoScroller(verticalScrollBar(), this);
}

ReportEditView::~ReportEditView() = default;

void ReportEditView::setReportScene(ReportScene *scene)
{
    // A null scene is ignored, and setting the same scene again must stop here, since the code
    // below would delete it.
    if (!scene || scene == m_scene)
        return;
    ReportScene *previous = m_scene;
    m_scene = scene;
    setScene(scene);
    // The view has switched to the new scene by now, so it does not point at a deleted one.
    // Deleting the old scene also drops its connection.
    delete previous;
    adjustSceneRect(scene->page());
    scene->setBackgroundBrush(QColor(BackgroundColor));
    connect(scene, &ReportScene::currentCellChanged, this, &ReportEditView::currentCellChanged);
}

void ReportEditView::setPage(ReportPageItemObj *page)
{
    if (m_scene)
        m_scene->setPage(page);
    adjustSceneRect(page);
}

void ReportEditView::scrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

QRectF ReportEditView::adjustSceneRect(ReportPageItemObj *page)
{
    QSizeF size(0, 0);
    if (page)
        size = page->effectiveSizeHint(Qt::PreferredSize, QSizeF(PageWidthConstraint, -1));
    // Maps 8 view pixels back to scene units: 8 / (928 / 2100) is about 18.1, so the rectangle
    // starts near y = -18.1.
    const qreal margin = QTransform::fromScale(ViewScale, ViewScale).inverted().map(QPointF(MarginPixels, MarginPixels)).y();
    setSceneRect(QRectF(QPointF(0, -margin), QPointF(size.width(), size.height() + margin)));
    return QRectF(QPointF(0, 0), size);
}

bool ReportEditView::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the dark background must not clear the current cell.
    if (watched == viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (!itemAt(press->pos()))
            return true;
    }
    return QGraphicsView::eventFilter(watched, event);
}

void ReportEditView::dragMoveEvent(QDragMoveEvent *event)
{
    const int y = event->pos().y();
    // With a view 600 high, y up to 30 scrolls up and y from 570 scrolls down.
    if (y <= EdgeBand) {
        m_autoScroller->setDirection(AutoScroller::Up);
        m_autoScroller->startScrolling();
    } else if (y >= height() - EdgeBand) {
        m_autoScroller->setDirection(AutoScroller::Down);
        m_autoScroller->startScrolling();
    } else {
        stopAutoScroll();
    }
    QGraphicsView::dragMoveEvent(event);
}

void ReportEditView::dragLeaveEvent(QDragLeaveEvent *event)
{
    stopAutoScroll();
    QGraphicsView::dragLeaveEvent(event);
}

void ReportEditView::dropEvent(QDropEvent *event)
{
    stopAutoScroll();
    QGraphicsView::dropEvent(event);
}

void ReportEditView::stopAutoScroll()
{
    if (m_autoScroller->isScrolling())
        m_autoScroller->stopScrolling();
}

} // namespace Ovrana
