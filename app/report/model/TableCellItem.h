#ifndef APP_REPORT_MODEL_TABLECELLITEM_H
#define APP_REPORT_MODEL_TABLECELLITEM_H

#include "app/report/model/AbstractTableItem.h"

namespace Ovrana {

class TableGrid;

// A grid cell that knows its grid: chooses itself for editing on a press
// and lights its borders on hover, both only while its table is selected.
class TableCellItem : public AbstractTableItem
{
public:
    TableCellItem(int row, int column, TableGrid *grid, QGraphicsItem *parent = nullptr);
    ~TableCellItem() override;

    void setWidth(double width) override;
    double width() const override { return m_width; }
    void setHeight(double height) override;
    double height() const override { return m_height; }
    int alignment() const override { return m_alignment; }

    TableGrid *grid() const { return m_grid; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

    int m_alignment = 1;
    TableGrid *m_grid;
};

} // namespace Ovrana

#endif
