#ifndef APP_REPORT_MODEL_TABLEUNITITEM_H
#define APP_REPORT_MODEL_TABLEUNITITEM_H

#include "app/report/model/ReportCellItemWithLinkedPic.h"

#include <QRectF>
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
    // Appends rows or removes them from the end until there are `rows`
    // (bounded to 0..MaxGrid, so a damaged count cannot make thousands).
    void setRowCount(int rows);
    // A rectangle read from a stream: applied when finite, its width kept
    // within the grid size limits.
    void applyStoredRect(QRectF rect);

    // The head the table payloads share: alignment, rows, columns, the
    // grid size limits, the rectangle (in some payloads) and the link.
    struct StoredHead
    {
        qint32 alignment = 0;
        qint32 rows = 0;
        qint32 columns = 0;
        QSize maximum;
        QSize minimum;
        QRectF rect;
        qint32 linkRow = -1;
        qint32 linkIndex = -1;
    };
    void writeHead(QDataStream &stream, bool withRect) const;
    static StoredHead readHead(QDataStream &stream, bool withRect);
    // For a head read with an Ok stream: restores the link (when one was
    // stored), then alignment, rows and size limits; the rectangle is left
    // to the caller. False, applying nothing more, when the stored link
    // cannot be restored.
    bool applyStoredHead(const StoredHead &head);
    // False, with the warning "pageObj is nullptr", off a page: a payload is
    // then neither written nor read.
    bool checkPage() const;

    void setTitleText(const QString &text);
    QString titleText() const;
    int titleAlignment() const;
    void setTitleVisible(bool visible);
    bool isTitleVisible() const;

    // A selectable grid cell was pressed while the table is selected.
    void onCellPressed(AbstractTableItem *cell);
    AbstractTableItem *selectedCell() const;

    // The foot of the title and of every row; inside a row of a one-column
    // table also the foot of each of its text's lines.
    QList<qreal> sheetEnds() const override;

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
