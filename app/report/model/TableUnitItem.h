#ifndef APP_REPORT_MODEL_TABLEUNITITEM_H
#define APP_REPORT_MODEL_TABLEUNITITEM_H

#include "app/report/model/ReportCellItemWithLinkedPic.h"

#include <QString>
#include <QVariant>

namespace Ovrana {

class AbstractTableItem;
class TableGrid;

// Base of the table cells: a grid of text cells under an optional title.
// Columns share the table's width; rows take the height of their texts and
// the table's height follows its rows.
class TableUnitItem : public ReportCellItemWithLinkedPic
{
public:
    enum { Type = ReportItemType::Table };
    static constexpr int Code = ReportItemCode::Table;
    enum DataRole { DisplayTextRole = 0, AlignmentRole = 3, SelectableRole = 4, WrapRole = 5, FullTextRole = 6 };

    // width in grid units; the cell is rows + 1 grid units high.
    TableUnitItem(int width, int rows, int columns, int nodeFlags, QGraphicsItem *parent = nullptr);
    // 32 wide, stretched in width only.
    TableUnitItem(int rows, int columns, QGraphicsItem *parent = nullptr);
    ~TableUnitItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ReportCellItemWithLinkedPic::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }

    int rowCount() const;
    int columnCount() const;
    QVariant cellData(int row, int column, int role) const;
    void setCellData(int row, int column, const QVariant &value, int role);

    int textAlignment() const { return m_textAlignment; }
    void setTextAlignment(int flags);

    void appendRow();
    void appendRows(int count);
    void removeLastRow();
    void removeLastRows(int count);

    void setTitleText(const QString &text);
    QString titleText() const;
    int titleAlignment() const;
    void setTitleVisible(bool visible);
    bool isTitleVisible() const;

    // A selectable grid cell was pressed while the table is selected.
    void onCellPressed(AbstractTableItem *cell);
    AbstractTableItem *selectedCell() const;

    // Makes the table as high as its rows and title, then places them.
    void fitHeightToRows();
    TableGrid *grid() const { return m_grid; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QRectF tableRect() const;
    void setTableHeight(double height);
    // After every placement: follow the table's width, else place the cells.
    void fitToRect();

    TableGrid *m_grid = nullptr;
    int m_textAlignment = 1;
};

} // namespace Ovrana

#endif
