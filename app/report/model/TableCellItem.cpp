/*
 * Gives a table cell its size and its mouse behaviour. Both press and hover ask the grid for its
 * table and act only if that table or one of its children is selected; a press also tells the
 * table which cell was chosen.
 */
#include "app/report/model/TableCellItem.h"

#include "app/report/model/TableGrid.h"
#include "app/report/model/TableUnitItem.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>

namespace Ovrana {

TableCellItem::TableCellItem(int row, int column, TableGrid *grid, QGraphicsItem *parent)
    : AbstractTableItem(row, column, 0, 0, parent)
    , m_grid(grid)
{
    setAcceptHoverEvents(true);
}

TableCellItem::~TableCellItem() = default;

void TableCellItem::setWidth(double width)
{
    if (std::abs(width - m_width) <= 1e-8)
        return;
    // Qt needs this call before the size changes, or the scene would keep the old bounds and leave
    // stale pixels behind.
    prepareGeometryChange();
    m_width = width;
}

void TableCellItem::setHeight(double height)
{
    if (std::abs(height - m_height) <= 1e-8)
        return;
    prepareGeometryChange();
    m_height = height;
}

void TableCellItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    TableUnitItem *table = m_grid ? m_grid->owner() : nullptr;
    if (!table || !table->isSelfOrChildSelected()) {
        // Lets the press reach the items below.
        event->ignore();
        return;
    }
    // A cell that is not selectable still passes the press to the base class, but is not reported
    // as chosen.
    if (m_selectable) {
        table->onCellPressed(this);
        table->update(nullptr);
    }
    AbstractTableItem::mousePressEvent(event);
}

void TableCellItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    TableUnitItem *table = m_grid ? m_grid->owner() : nullptr;
    if (m_selectable && table && table->isSelfOrChildSelected())
        setBordersHighlighted(true);
    AbstractTableItem::hoverEnterEvent(event);
}

void TableCellItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    // Switched off without asking for the selection: the table may have been deselected while the
    // pointer was over the cell.
    setBordersHighlighted(false);
    AbstractTableItem::hoverLeaveEvent(event);
}

} // namespace Ovrana
