/*
 * Handles a report cell being dragged over a page and dropped on it. Entering checks the payload's
 * format and takes the press position from it; each move turns the pointer into a row, a cell
 * index and a side, and shows the insertion marker there. The drop computes no position of its
 * own: it reads row and index back from the scene's marker, so the last move decides where the
 * cell lands. Leaving the page removes the marker.
 */
#include "app/report/model/ReportPageItemObj.h"

#include "app/report/model/PromptItem.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "senv/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "senv/svc/model/graphicsItem/GraphicsItem.h"

#include <QDataStream>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QtMath>

namespace Ovrana {

ReportCellItem *ReportPageItemObj::draggedCell(QGraphicsSceneDragDropEvent *event) const
{
    // The payload names an address: only a drag of this process whose
    // address is an item of this scene is looked at, and never the marker.
    QGraphicsItem *item = GrahphicsItemMimeStruct::droppedItem(event->mimeData(), event->source(), scene());
    ReportCellItem *cell = graphicsItemCast<ReportCellItem>(item);
    if (!cell || cell->type() == PromptItem::Type)
        return nullptr;
    return cell;
}

void ReportPageItemObj::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const QString format = QString::fromLatin1(GrahphicsItemMimeStruct::mimeType());
    if (!mime || !mime->hasFormat(format)) {
        event->ignore();
        return;
    }
    // The format alone decides acceptance. A payload that fails to read still lets the drag in,
    // and m_dragPosition then keeps its earlier value.
    QDataStream stream(mime->data(format));
    GrahphicsItemMimeStruct payload;
    stream >> payload;
    if (stream.status() == QDataStream::Ok)
        m_dragPosition = payload.pressScenePos;
    event->accept();
}

void ReportPageItemObj::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    ReportCellItem *cell = draggedCell(event);
    if (!cell) {
        event->ignore();
        return;
    }
    m_dragPosition = event->scenePos();
    const qreal y = m_dragPosition.y();

    const QList<ReportLineItemObj *> rows = lines();
    ReportLineItemObj *target = nullptr;
    // Rounding to thousandths lets a pointer on a shared row edge still hit: 0.0004 above the top
    // rounds to 0 and counts as inside. Where two rows meet, the upper one in list order wins.
    for (ReportLineItemObj *line : rows) {
        const QRectF rect = line->sceneBoundingRect();
        if (qRound((y - rect.top()) * 1000) >= 0 && qRound((y - rect.bottom()) * 1000) < 1) {
            target = line;
            break;
        }
    }
    // Between or beside the rows the dragged cell's own row is the target; a cell whose row
    // belongs to another page, or that has no row, is refused here.
    if (!target)
        target = cell->lineObj();
    if (!target || target->pageObj() != this) {
        event->ignore();
        return;
    }

    int position = -1;
    int side = 0;
    const QList<ReportCellItem *> cells = target->cells();
    // Side 0 goes with the cell under the pointer. With cells 0 to 2 and the pointer in a gap
    // between two of them, no cell matches, so the marker goes to index 2 with side 1; an empty
    // row gives index 0, side 0.
    if (target->sceneBoundingRect().contains(m_dragPosition)) {
        const int x = qRound(m_dragPosition.x());
        for (ReportCellItem *other : cells) {
            const QRectF rect = target->mapRectToScene(other->entityGeometry());
            if (x >= rect.left() && x <= rect.right()) {
                position = target->indexOfCell(other);
                break;
            }
        }
    }
    if (position < 0) {
        if (cells.isEmpty()) {
            position = 0;
        } else {
            position = target->indexOfCell(cells.last());
            side = 1;
        }
    }
    showInsertionMarker(rows.indexOf(target), position, side);
    event->accept();
}

void ReportPageItemObj::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (auto *reportScene = qobject_cast<ReportScene *>(scene()))
        reportScene->hideInsertionMarker();
    QGraphicsWidget::dragLeaveEvent(event);
}

void ReportPageItemObj::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    auto *reportScene = qobject_cast<ReportScene *>(scene());
    ReportCellItem *cell = reportScene ? draggedCell(event) : nullptr;
    if (!cell) {
        event->ignore();
        return;
    }
    PromptItem *marker = reportScene->insertionMarker();
    // Both indexes must be read before hideInsertionMarker(), which deletes the marker. Removing
    // it first also means that canInsertCell() judges the row without the marker in it.
    const int line = marker->lineIndex();
    const int position = marker->indexInLine();
    reportScene->hideInsertionMarker();
    if (canInsertCell(cell, position, line)) {
        insertCell(cell, position, line);
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    QGraphicsWidget::dropEvent(event);
}

} // namespace Ovrana
