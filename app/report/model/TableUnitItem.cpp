/*
 * Keeps a grid of text cells, the optional title above them and the frame of the report cell at
 * one common size. Height runs outward: row changes, a title that wraps differently or a title
 * shown or hidden lead to setTableHeight, which resizes the item. Width runs inward: a position
 * change reaches itemChange, and fitToRect spreads the columns over the frame's width and takes
 * back the height the rows then need. The shared payload head goes through readHead, the caller's
 * check of the stream status, applyStoredHead and, where a rectangle was stored, applyStoredRect,
 * in that order.
 */
#include "app/report/model/TableUnitItem.h"

#include "app/report/editor/ConfigUIForTable.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/output/TableContentGenerator.h"
#include "senv/svc/model/graphicsItem/shapeEntity/TableAreaEntity.h"

#include <QDataStream>

#include <cmath>

namespace Ovrana {

TableUnitItem::TableUnitItem(int width, int rows, int columns, int nodeFlags, QGraphicsItem *parent)
    : ReportCellItemWithLinkedPic(width, rows + 1, nodeFlags, new TableContentGenerator, new TableAreaEntity, parent)
{
    // m_grid stays null until the TableGrid constructor has returned, which is why itemChange
    // tests it before use.
    m_grid = new TableGrid(this, rows, columns);
    m_grid->build(tableRect(), m_textAlignment);
}

TableUnitItem::TableUnitItem(int rows, int columns, QGraphicsItem *parent)
    : TableUnitItem(32, rows, columns, 1, parent)
{
}

TableUnitItem::~TableUnitItem()
{
    // The cells are child items and go with the table.
    delete m_grid;
    m_grid = nullptr;
}

QRectF TableUnitItem::tableRect() const
{
    return shapeEntity() ? shapeEntity()->boundingRect() : QRectF();
}

void TableUnitItem::setTableHeight(double height)
{
    // fitToRect calls this in answer to a position change, so a height that already fits must not
    // start another resize.
    if (std::abs(height - tableRect().height()) <= 1e-8)
        return;
    QRectF rect = entityGeometry();
    rect.setHeight(height);
    setItemRect(rect, true);
}

int TableUnitItem::rowCount() const
{
    return m_grid->rowCount();
}

int TableUnitItem::columnCount() const
{
    return m_grid->columnCount();
}

QVariant TableUnitItem::cellData(int row, int column, int role) const
{
    // The cast is unchecked: cells reached through here must be TableTextCellItem objects. A
    // position without a cell gives an invalid QVariant.
    auto *cell = static_cast<TableTextCellItem *>(m_grid->cellAt(row, column));
    if (!cell)
        return QVariant();
    switch (role) {
    case DisplayTextRole:
        return cell->displayText();
    case AlignmentRole:
        return cell->alignment();
    case FullTextRole:
        return cell->text();
    default:
        return QVariant();
    }
}

void TableUnitItem::setCellData(int row, int column, const QVariant &value, int role)
{
    auto *cell = static_cast<TableTextCellItem *>(m_grid->cellAt(row, column));
    if (!cell)
        return;
    switch (role) {
    // Writing this role replaces the full text, while cellData reads the display text back under
    // the same role. FullTextRole can only be read; SelectableRole and WrapRole can only be
    // written.
    case DisplayTextRole:
        cell->setText(value.toString());
        break;
    case AlignmentRole:
        cell->setAlignment(value.toInt());
        break;
    case SelectableRole:
        cell->setSelectable(value.toBool());
        break;
    case WrapRole:
        cell->setWrap(value.toBool());
        break;
    default:
        break;
    }
}

void TableUnitItem::setTextAlignment(int flags)
{
    // Kept as well as applied, because appendRow hands it to the cells of later rows.
    m_textAlignment = flags;
    if (TableTextCellItem *title = m_grid->titleCell())
        title->setAlignment(flags);
    for (AbstractTableItem *cell : m_grid->cells())
        cell->setAlignment(flags);
}

void TableUnitItem::appendRow()
{
    // The grid gets the rectangle as it was before the new row; the frame grows by one RowHeight
    // afterwards.
    m_grid->appendRow(tableRect(), m_textAlignment);
    setTableHeight(tableRect().height() + TableGrid::RowHeight);
}

void TableUnitItem::appendRows(int count)
{
    for (int i = 0; i < count; ++i)
        appendRow();
}

void TableUnitItem::removeLastRow()
{
    if (m_grid->rowCount() == 0)
        return;
    // Shrinks by the height the row had, so the frame keeps to the rows.
    const double height = m_grid->removeLastRow();
    setTableHeight(tableRect().height() - height);
    // Reads tableRect() again, since the line above has changed it.
    m_grid->layoutCells(tableRect());
}

void TableUnitItem::removeLastRows(int count)
{
    for (int i = 0; i < count; ++i)
        removeLastRow();
}

void TableUnitItem::setRowCount(int rows)
{
    rows = qBound(0, rows, int(MaxGrid));
    // Rows change at the end only, so the remaining ones keep their texts: going from 5 rows to 3
    // removes the last two.
    if (rows > rowCount())
        appendRows(rows - rowCount());
    else if (rows < rowCount())
        removeLastRows(rowCount() - rows);
}

void TableUnitItem::applyStoredRect(QRectF rect)
{
    // NaN would slip through the <= 0 tests, as comparisons with it are false, so finiteness is
    // tested separately. A rejected rectangle leaves the present one in force.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()) || rect.width() <= 0 || rect.height() <= 0)
        return;
    const double lower = toPageSize(minimumGridSize()).width();
    const double upper = toPageSize(maximumGridSize()).width();
    // qBound needs a lower bound that is not above the upper one. With limits of 100 and 80 the
    // qMax makes both bounds 100, so the minimum wins. Position and height are taken as stored.
    rect.setWidth(qBound(lower, rect.width(), qMax(lower, upper)));
    setItemRect(rect, true);
}

void TableUnitItem::writeHead(QDataStream &stream, bool withRect) const
{
    // The stream carries no field names: order and integer sizes must match readHead exactly.
    stream << qint32(textAlignment()) << qint32(rowCount()) << qint32(columnCount()) << maximumGridSize()
           << minimumGridSize();
    if (withRect)
        stream << entityGeometry();
    writeLink(stream);
}

TableUnitItem::StoredHead TableUnitItem::readHead(QDataStream &stream, bool withRect)
{
    // Nothing is checked here. A failed read sets an integer to 0, not to its default of -1, so
    // the link fields of a broken head look like a real link; callers must test the stream status
    // before using the head.
    StoredHead head;
    stream >> head.alignment >> head.rows >> head.columns >> head.maximum >> head.minimum;
    if (withRect)
        stream >> head.rect;
    stream >> head.linkRow >> head.linkIndex;
    return head;
}

bool TableUnitItem::applyStoredHead(const StoredHead &head)
{
    // Done before anything else is changed, so that a failed link leaves alignment, rows and
    // limits untouched. A -1 in either field means that no link was stored.
    if (head.linkRow != -1 && head.linkIndex != -1) {
        restoreLink(head.linkRow, head.linkIndex);
        if (!linkedPic())
            return false;
    }
    setTextAlignment(head.alignment);
    setRowCount(head.rows);
    // applyStoredRect bounds the width by these limits, so the rectangle has to be applied after
    // this method.
    setMaximumGridSize(head.maximum.width(), head.maximum.height());
    setMinimumGridSize(head.minimum.width(), head.minimum.height());
    return true;
}

bool TableUnitItem::checkPage() const
{
    if (pageObj())
        return true;
    qWarning("pageObj is nullptr");
    return false;
}

void TableUnitItem::setTitleText(const QString &text)
{
    TableTextCellItem *title = m_grid->titleCell();
    if (!title)
        return;
    // A text that wraps to the same height needs no new layout; one that goes from one line to two
    // pushes the rows down.
    const double before = title->height();
    title->setText(text);
    if (std::abs(title->height() - before) > 1e-8)
        fitHeightToRows();
}

QString TableUnitItem::titleText() const
{
    TableTextCellItem *title = m_grid->titleCell();
    return title ? title->displayText() : QString();
}

int TableUnitItem::titleAlignment() const
{
    TableTextCellItem *title = m_grid->titleCell();
    // Without a title cell the answer is 1, the value m_textAlignment starts with.
    return title ? title->alignment() : 1;
}

void TableUnitItem::setTitleVisible(bool visible)
{
    TableTextCellItem *title = m_grid->titleCell();
    if (!title || visible == isTitleVisible())
        return;
    title->setVisible(visible);
    fitHeightToRows();
}

bool TableUnitItem::isTitleVisible() const
{
    return m_grid->isTitleShown();
}

void TableUnitItem::onCellPressed(AbstractTableItem *cell)
{
    if (!cell || !configUI())
        return;
    // Clearing first leaves one selected cell among the selectable ones, which lets selectedCell
    // stop at the first it finds.
    for (AbstractTableItem *other : m_grid->cells())
        if (other->isSelectable())
            other->setCellSelected(false);
    cell->setCellSelected(true);
    // With a panel of another type the cell is still selected, but nobody is told.
    if (auto *panel = dynamic_cast<ConfigUIForTable *>(configUI()))
        panel->onTableCellSelected(cell->row(), cell->column());
}

AbstractTableItem *TableUnitItem::selectedCell() const
{
    for (AbstractTableItem *cell : m_grid->cells())
        if (cell->isCellSelected())
            return cell;
    return nullptr;
}

// Adds up heights from the table's top. A title of 40 above a one-column row of 60 with line ends
// at 30 and 60 gives 40, 70 and 100. The first column's cell stands for the height of its whole
// row.
QList<qreal> TableUnitItem::sheetEnds() const
{
    QList<qreal> ends;
    double y = 0;
    if (isTitleVisible()) {
        y += m_grid->titleCell()->height();
        ends << y;
    }
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        AbstractTableItem *first = m_grid->cellAt(r, 0);
        if (!first)
            continue;
        const double height = first->height();
        // A row of one text may go on on the next sheet between its lines.
        auto *text = m_grid->columnCount() == 1 ? dynamic_cast<TableTextCellItem *>(first) : nullptr;
        for (qreal end : text ? text->lineEnds() : QList<qreal>()) {
            // The last line may end at the row's own foot, which is added below; the half-unit
            // margin keeps that foot from appearing twice.
            if (end > 0.5 && end < height - 0.5)
                ends << y + end;
        }
        y += height;
        ends << y;
    }
    return ends;
}

void TableUnitItem::fitHeightToRows()
{
    const double total = m_grid->totalHeight();
    if (std::abs(total - tableRect().height()) > 1e-8)
        setTableHeight(total);
    // Needed even when the total is unchanged, since single rows may have changed height against
    // each other.
    m_grid->layoutCells(tableRect());
}

void TableUnitItem::fitToRect()
{
    const QRectF rect = tableRect();
    double sum = 0;
    // The first row's widths stand for the columns. Without rows the sum is 0, so a real width
    // takes the refitting path below.
    if (m_grid->rowCount() > 0)
        for (int c = 0; c < m_grid->columnCount(); ++c)
            sum += m_grid->cellAt(0, c)->width();
    // Columns that already fill the width are only placed again: three of 100 in a frame of 300
    // stop here, while a frame of 360 needs a new fit.
    if (std::abs(sum - rect.width()) <= 1e-8) {
        m_grid->layoutCells(rect);
        return;
    }
    // New widths can wrap texts differently, so the height comes from the fit and the frame must
    // follow before the cells are placed.
    const double total = m_grid->fitWidth(rect);
    if (std::abs(total - rect.height()) > 1e-8)
        setTableHeight(total);
    m_grid->layoutCells(tableRect());
}

QVariant TableUnitItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (m_grid) {
        if (change == ItemPositionHasChanged)
            fitToRect();
        else if (change == ItemSelectedHasChanged && !value.toBool())
            for (AbstractTableItem *cell : m_grid->cells())
                if (cell->isSelectable())
                    cell->setCellSelected(false);
    }
    return ReportCellItemWithLinkedPic::itemChange(change, value);
}

} // namespace Ovrana
