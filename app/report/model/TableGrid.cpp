/*
 * Creates, places and sizes the cells of one table. A cell that changes its height reports to
 * synchroniseRow(), which levels its row and lets the table fit its own height. Because levelling
 * calls the same setters again, m_busy marks the stretches in which such reports are ignored; it
 * is set from construction until build() ends. Sizing and placing are separate steps, so after a
 * change of size the cells stand right only once layoutCells() has run.
 */
#include "app/report/model/TableGrid.h"

#include "app/report/model/TableTextCellItem.h"
#include "app/report/model/TableUnitItem.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <cmath>

namespace Ovrana {

TableGrid::TableGrid(TableUnitItem *owner, int rows, int columns)
    : m_owner(owner)
    , m_rowCount(std::max(0, rows))
    , m_columnCount(std::max(0, columns))
    , m_fontPixelSize(TableTextCellItem::fontPixelSize(InternationalSetting().language()))
{
}

TableGrid::~TableGrid() = default;

// The new cells are not in m_rows yet, so their setters neither raise the height to a row's
// tallest text nor level a row.
QList<AbstractTableItem *> TableGrid::makeRow(int row, const QList<double> &widths, double height, int alignment)
{
    QList<AbstractTableItem *> cells;
    for (int c = 0; c < m_columnCount; ++c) {
        auto *cell = new TableTextCellItem(row, c, this, m_owner);
        cell->setAlignment(alignment);
        cell->setWidth(widths.value(c));
        // Set last, because setting the alignment or the width fits the height to the text and
        // would overwrite this one.
        cell->setHeight(height);
        // The table's frame draws the outer edges.
        if (c == 0)
            cell->borders()[TableAreaEntity::Left].visible = false;
        if (c == m_columnCount - 1)
            cell->borders()[TableAreaEntity::Right].visible = false;
        cells.append(cell);
    }
    return cells;
}

void TableGrid::build(const QRectF &rect, int alignment)
{
    m_busy = true;
    const double columnWidth = m_columnCount > 0 ? rect.width() / m_columnCount : 0;
    // Row and column -1 match no place in m_rows, so isInside() is false for the title and its
    // height is not tied to a row.
    m_title = new TableTextCellItem(-1, -1, this, m_owner);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setAlignment(alignment);
    m_title->setWidth(rect.width());
    m_title->setHeight(RowHeight);
    // The title's share comes off first: a rectangle 290 high with 4 rows gives (290 - 58) / 4 =
    // 58 for each.
    const double rowHeight = m_rowCount > 0 ? (rect.height() - RowHeight) / m_rowCount : 0;
    const QList<double> widths(QVector<double>(m_columnCount, columnWidth).toList());
    for (int r = 0; r < m_rowCount; ++r)
        m_rows.append(makeRow(r, widths, rowHeight, alignment));
    layoutCells(rect);
    m_busy = false;
}

void TableGrid::layoutCells(const QRectF &rect)
{
    QPointF origin = rect.topLeft();
    // A hidden title takes no room, and the rows start at the rectangle's top.
    if (isTitleShown()) {
        m_title->setPos(origin);
        origin.ry() += m_title->height();
    }
    double y = origin.y();
    for (const QList<AbstractTableItem *> &row : qAsConst(m_rows)) {
        double x = origin.x();
        for (AbstractTableItem *cell : row) {
            cell->setPos(x, y);
            x += cell->width();
        }
        if (!row.isEmpty())
            y += row.first()->height();
    }
}

// Shares the missing or surplus width equally: columns of 100 and 200 in a rectangle of 400 gain
// 50 each and become 150 and 250. When the width already fits, the row heights stay as they are
// too. Nothing is moved here.
double TableGrid::fitWidth(const QRectF &rect)
{
    if (m_title)
        m_title->setWidth(rect.width());
    double sum = 0;
    // The first row speaks for all, as the rows share their column widths.
    if (!m_rows.isEmpty())
        for (AbstractTableItem *cell : qAsConst(m_rows.first()))
            sum += cell->width();
    const double difference = rect.width() - sum;
    if (std::abs(difference) > 1e-8 && m_columnCount > 0) {
        const bool wasBusy = m_busy;
        // A new width rewraps the text and changes the cell's height, which would level the row
        // and refit the table after every cell. The former value is put back afterwards, so a call
        // made during another busy stretch does not end it early.
        m_busy = true;
        const double share = difference / m_columnCount;
        for (const QList<AbstractTableItem *> &row : qAsConst(m_rows))
            for (AbstractTableItem *cell : row)
                cell->setWidth(cell->width() + share);
        // A second pass, since the heights are known only when every cell of the row has its final
        // width.
        for (const QList<AbstractTableItem *> &row : qAsConst(m_rows)) {
            double height = 0;
            for (AbstractTableItem *cell : row)
                height = std::max(height, cell->textBoundingRect().height());
            for (AbstractTableItem *cell : row)
                cell->setHeight(height);
        }
        m_busy = wasBusy;
    }
    return totalHeight();
}

double TableGrid::totalHeight() const
{
    double height = isTitleShown() ? m_title->height() : 0;
    for (const QList<AbstractTableItem *> &row : m_rows)
        if (!row.isEmpty())
            height += row.first()->height();
    return height;
}

// Puts the row directly below the rectangle, with the first row's column widths or equal shares if
// there is none. The rectangle is the caller's to enlarge.
void TableGrid::appendRow(const QRectF &rect, int alignment)
{
    QList<double> widths;
    for (int c = 0; c < m_columnCount; ++c)
        widths.append(m_rows.isEmpty() ? rect.width() / m_columnCount : m_rows.first().at(c)->width());
    QList<AbstractTableItem *> row = makeRow(m_rowCount, widths, RowHeight, alignment);
    double x = rect.left();
    for (AbstractTableItem *cell : row) {
        cell->setPos(x, rect.bottom());
        x += cell->width();
    }
    m_rows.append(row);
    ++m_rowCount;
}

double TableGrid::removeLastRow()
{
    if (m_rows.isEmpty())
        return 0;
    // Taken off the list before its cells are deleted, so the grid holds no pointer to a deleted
    // cell.
    const QList<AbstractTableItem *> row = m_rows.takeLast();
    --m_rowCount;
    const double height = row.isEmpty() ? 0 : row.first()->height();
    qDeleteAll(row);
    return height;
}

void TableGrid::synchroniseRow(AbstractTableItem *cell)
{
    if (m_busy || !isInside(cell))
        return;
    // Setting the neighbours' heights leads back into this method; the flag ends those calls at
    // once. It stays set while the table fits itself, so heights changed there start no second
    // round.
    m_busy = true;
    const double height = cell->height();
    for (AbstractTableItem *other : qAsConst(m_rows[cell->row()]))
        if (other != cell && std::abs(other->height() - height) > 1e-6)
            other->setHeight(height);
    m_owner->fitHeightToRows();
    m_busy = false;
}

double TableGrid::tallestText(int row) const
{
    double height = 0;
    if (row < 0 || row >= m_rows.size())
        return height;
    for (AbstractTableItem *cell : m_rows.at(row))
        height = std::max(height, cell->textBoundingRect().height());
    return height;
}

AbstractTableItem *TableGrid::cellAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row).size())
        return nullptr;
    return m_rows.at(row).at(column);
}

// Compares the pointer, not just the position: a cell still being made can carry a row and column
// that are not yet filled.
bool TableGrid::isInside(const AbstractTableItem *cell) const
{
    return cell && cellAt(cell->row(), cell->column()) == cell;
}

QList<AbstractTableItem *> TableGrid::cells() const
{
    QList<AbstractTableItem *> all;
    for (const QList<AbstractTableItem *> &row : m_rows)
        all.append(row);
    return all;
}

bool TableGrid::isTitleShown() const
{
    // Asks for visibility relative to the parent, so the title of a table that is itself hidden
    // still counts in the height.
    return m_title && m_title->parentItem() && m_title->isVisibleTo(m_title->parentItem());
}

} // namespace Ovrana
