/*
 * Shows the entries of one EntryContainer in a scene and turns input into selection changes,
 * removals and scrolling. Page Up and Page Down move the selection by one entry, and Delete takes
 * the selected entries out and hands them to the receivers of entriesRemoved. Drags near an edge
 * run the auto scroller, which has to be stopped whichever way the drag ends. A filter on the
 * viewport sees mouse presses before the view does.
 */
#include "app/report/editor/EntryView.h"

#include "app/report/editor/AutoScroller.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/EntryItem.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>

namespace Ovrana {

EntryView::EntryView(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
    , m_container(new EntryContainer)
{
    // Registered under its qualified name so that the list can also travel through queued
    // connections.
    qRegisterMetaType<QList<Ovrana::EntryItem *>>("QList<Ovrana::EntryItem*>");
    m_scene->setBackgroundBrush(QColor(QStringLiteral("#282D36")));
    // The scene takes ownership of the container and is itself a child of the view, so both go
    // with the view.
    m_scene->addItem(m_container);
    setScene(m_scene);
    setCacheMode(QGraphicsView::CacheBackground);
    // The list sets the scene rectangle to its own size.
    setSceneRect(0, 0, 0, 0);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    viewport()->installEventFilter(this);
    m_autoScroller = new AutoScroller(verticalScrollBar(), this);
    m_scrollBarDelegate = new TesselControl::CScrollBarDelegate(this);
}

EntryView::~EntryView()
{
    viewport()->removeEventFilter(this);
}

EntryItem *EntryView::entryAtViewPos(const QPoint &pos) const
{
    const QList<QGraphicsItem *> found = items(pos);
    // items() lists the topmost item first, so where items overlap the upper entry is found.
    for (QGraphicsItem *item : found) {
        if (EntryItem *entry = EntryItem::entryOf(item))
            return entry;
    }
    return nullptr;
}

void EntryView::contextMenuEvent(QContextMenuEvent *event)
{
    // The view's menu opens only over empty space; the event is passed on in either case, so an
    // entry can still answer it.
    if (m_viewMenu && !entryAtViewPos(event->pos()))
        TesselControl::runMenu(m_viewMenu, event->globalPos());
    QGraphicsView::contextMenuEvent(event);
}

void EntryView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        selectNext();
        return;
    case Qt::Key_PageUp:
        selectPrevious();
        return;
    case Qt::Key_Delete:
        removeSelected();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

void EntryView::selectNext()
{
    const QList<EntryItem *> selected = m_container->selectedEntries();
    // With nothing selected the first entry is tried; otherwise the one after the last selected,
    // so 4 leads to 5. If no entry is there, the selection stays.
    const int index = selected.isEmpty() ? 0 : m_container->indexOfEntry(selected.last()) + 1;
    if (EntryItem *next = m_container->entryAt(index)) {
        m_container->selectEntry(next, true);
        ensureVisible(next);
    }
}

void EntryView::selectPrevious()
{
    const QList<EntryItem *> selected = m_container->selectedEntries();
    if (selected.isEmpty())
        return;
    if (EntryItem *previous = m_container->entryAt(m_container->indexOfEntry(selected.first()) - 1)) {
        m_container->selectEntry(previous, true);
        ensureVisible(previous);
    }
}

void EntryView::removeSelected()
{
    const QList<EntryItem *> selected = m_container->selectedEntries();
    if (selected.isEmpty())
        return;
    // Both positions are read before the removal, which shifts the entries behind.
    const int last = m_container->indexOfEntry(selected.last());
    const int first = m_container->indexOfEntry(selected.first());
    QList<EntryItem *> taken;
    for (EntryItem *entry : selected) {
        // The index is looked up anew for each entry, since every removal moves the later ones
        // forward.
        if (EntryItem *item = m_container->takeEntryAt(m_container->indexOfEntry(entry)))
            taken.append(item);
    }
    // Selects the entry that followed the removed ones: with 2 and 3 taken, 3 - 2 + 1 = 2 is where
    // the former entry 4 now stands. If none followed, the entry before the first removed one is
    // selected.
    if (EntryItem *next = m_container->entryAt(last - taken.size() + 1))
        m_container->selectEntry(next, true);
    else if (EntryItem *previous = m_container->entryAt(first - 1))
        m_container->selectEntry(previous, true);
    if (taken.isEmpty())
        return;
    // Whoever listens takes the entries over; nobody listening, they go.
    const bool handedOver = isSignalConnected(QMetaMethod::fromSignal(&EntryView::entriesRemoved));
    // The connection was tested before this, so a receiver that disconnects while handling the
    // signal does not get its entries deleted.
    emit entriesRemoved(taken);
    if (!handedOver)
        qDeleteAll(taken);
}

void EntryView::dragMoveEvent(QDragMoveEvent *event)
{
    const int y = event->pos().y();
    // In a view 400 high, y up to 30 scrolls up and y from 370 scrolls down; between them
    // scrolling stops.
    if (y <= EdgeBand) {
        m_autoScroller->setDirection(AutoScroller::Up);
        m_autoScroller->startScrolling();
    } else if (y >= height() - EdgeBand) {
        m_autoScroller->setDirection(AutoScroller::Down);
        m_autoScroller->startScrolling();
    } else if (m_autoScroller->isScrolling()) {
        m_autoScroller->stopScrolling();
    }
    QGraphicsView::dragMoveEvent(event);
}

void EntryView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_autoScroller->isScrolling())
        m_autoScroller->stopScrolling();
    QGraphicsView::dragLeaveEvent(event);
}

void EntryView::dropEvent(QDropEvent *event)
{
    // A drop ends the drag without a leave event, so scrolling is stopped here too.
    if (m_autoScroller->isScrolling())
        m_autoScroller->stopScrolling();
    QGraphicsView::dropEvent(event);
}

bool EntryView::eventFilter(QObject *watched, QEvent *event)
{
    // A press beside the entries keeps the selection.
    if (watched == viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        // Consuming the press keeps it from QGraphicsView, which would clear the scene's
        // selection.
        if (!entryAtViewPos(press->pos()))
            return true;
    }
    return QGraphicsView::eventFilter(watched, event);
}

} // namespace Ovrana
