#ifndef APP_REPORT_MODEL_TABLEGRID_H
#define APP_REPORT_MODEL_TABLEGRID_H

#include <QList>
#include <QRectF>

namespace Ovrana {

class AbstractTableItem;
class TableTextCellItem;
class TableUnitItem;

// The title and the rows of text cells of one table. The cells are child
// items of the table; the grid deletes only the cells of a row it removes.
class TableGrid
{
public:
    static constexpr double RowHeight = 58;

    TableGrid(TableUnitItem *owner, int rows, int columns);
    ~TableGrid();
    TableGrid(const TableGrid &) = delete;
    TableGrid &operator=(const TableGrid &) = delete;

    // Creates the title and the cells inside the table's rectangle.
    void build(const QRectF &rect, int alignment);
    // Places the title and the rows from the rectangle's top-left corner.
    void layoutCells(const QRectF &rect);
    // Gives the cells the rectangle's width (columns keep their differences)
    // and each row the height of its tallest text; the summed height.
    double fitWidth(const QRectF &rect);
    // Height of the rows, plus the title when it is shown.
    double totalHeight() const;

    void appendRow(const QRectF &rect, int alignment);
    // Deletes the bottom row's cells; the height it had, 0 without rows.
    double removeLastRow();

    // A text cell changed its height: the rest of its row follows.
    void synchroniseRow(AbstractTableItem *cell);
    double tallestText(int row) const;

    AbstractTableItem *cellAt(int row, int column) const;
    bool isInside(const AbstractTableItem *cell) const;
    QList<AbstractTableItem *> cells() const;

    TableUnitItem *owner() const { return m_owner; }
    TableTextCellItem *titleCell() const { return m_title; }
    bool isTitleShown() const;
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    bool isBusy() const { return m_busy; }
    // The text cells' font size, read from the settings once per table.
    int fontPixelSize() const { return m_fontPixelSize; }

private:
    QList<AbstractTableItem *> makeRow(int row, const QList<double> &widths, double height, int alignment);

    TableTextCellItem *m_title = nullptr;
    QList<QList<AbstractTableItem *>> m_rows;
    TableUnitItem *m_owner;
    int m_rowCount;
    int m_columnCount;
    bool m_busy = true;
    int m_fontPixelSize;
};

} // namespace Ovrana

#endif
