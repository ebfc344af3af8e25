/*
 * Sends the cell under the pointer as a signal and leaves focus handling to QTableView.
 */
#include "app/ui/MaterialTakedAnalyze/dock/CustomTableView.h"

#include <QMouseEvent>

namespace Ovrana {

CustomTableView::CustomTableView(QWidget *parent)
    : QTableView(parent)
{
}

void CustomTableView::mouseMoveEvent(QMouseEvent *event)
{
    // Over an area without cells the index is invalid, so receivers must check it.
    emit hoverIndexChanged(indexAt(event->pos()));
    update();
}

void CustomTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
}

void CustomTableView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
}

} // namespace Ovrana
