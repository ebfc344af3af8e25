// Reordering the page list by dragging its entries.
#include "app/report/model/EntryContainer.h"

#include "senv/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QWidget>
#include <QtDebug>

#include <climits>

namespace Ovrana {

EntryItem *EntryContainer::draggedEntry(QGraphicsSceneDragDropEvent *event, QPointF *hotSpot) const
{
    QGraphicsScene *scene = this->scene();
    if (!event || !scene)
        return nullptr;
    GrahphicsItemMimeStruct payload;
    const QGraphicsItem *item = GrahphicsItemMimeStruct::droppedItem(event->mimeData(), event->source(), scene, &payload);
    if (!item)
        return nullptr;
    // An item of the scene may belong elsewhere, so it is accepted only as one of this container's
    // entries.
    const QList<EntryItem *> entries = entryItems();
    for (EntryItem *entry : entries) {
        if (static_cast<const QGraphicsItem *>(entry) == item) {
            if (hotSpot)
                *hotSpot = QPointF(payload.hotSpot);
            return entry;
        }
    }
    return nullptr;
}

EntryItem *EntryContainer::firstEntryIn(const QRectF &strip) const
{
    // The topmost item comes first, and the parent test skips the container itself and parts
    // inside entries. scene() is set here, since reorder() runs only after draggedEntry() has
    // found an entry in it.
    const QList<QGraphicsItem *> items =
        scene()->items(mapToScene(strip), Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->parentItem() != this)
            continue;
        if (EntryItem *entry = EntryItem::entryOf(item))
            return entry;
    }
    return nullptr;
}

void EntryContainer::reorder(EntryItem *dragged, qreal y)
{
    const qreal width = size().width();
    // The strips are as tall as the spacing, so they reach across the gap between two entries. A
    // strip finds nothing only near an end of the list, which the next two cases handle.
    EntryItem *below = firstEntryIn(QRectF(0, y, width, DropStripHeight));
    EntryItem *above = firstEntryIn(QRectF(0, y - DropStripHeight, width, DropStripHeight));
    if (!above) {
        placeEntry(dragged, 0);
        return;
    }
    if (!below) {
        placeEntry(dragged, INT_MAX);
        return;
    }
    if (below == dragged)
        return;
    // Below's index once the dragged entry is out of the list.
    int index = indexOfEntry(below);
    if (indexOfEntry(dragged) < index)
        --index;
    // The entry still sits just above, so it moves down past the one below. With A dragged in A B
    // C and B below, index is 0 and the place is 1, giving B A C.
    if (above == dragged) {
        placeEntry(dragged, index + 1);
        return;
    }
    // The top has reached into the entry below, so the dragged one goes after it: D held over B in
    // A B C D lands at 2, giving A B D C.
    if (y >= below->layoutPosition().top()) {
        if (above != below)
            qDebug("HOLD");
        placeEntry(dragged, index + 1);
        return;
    }
    placeEntry(dragged, index);
}

void EntryContainer::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Only the format is tested here; dragMoveEvent() finds out whether the entry is from this
    // list.
    event->setAccepted(mime && mime->hasFormat(QString::fromLatin1(GrahphicsItemMimeStruct::mimeType())));
}

void EntryContainer::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    QPointF hotSpot;
    EntryItem *dragged = draggedEntry(event, &hotSpot);
    if (!dragged) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The pointer minus the grab point is the entry's top: 140 less 30 gives 110. The list is
    // reordered during the move, which leaves dropEvent() only the selection.
    reorder(dragged, mapFromScene(event->scenePos() - hotSpot).y());
}

void EntryContainer::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    EntryItem *dropped = draggedEntry(event);
    if (!dropped) {
        event->ignore();
        return;
    }
    scene()->clearSelection();
    dropped->setSelected(true);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

} // namespace Ovrana
