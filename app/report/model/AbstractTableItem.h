#ifndef APP_REPORT_MODEL_ABSTRACTTABLEITEM_H
#define APP_REPORT_MODEL_ABSTRACTTABLEITEM_H

#include "senv/svc/model/graphicsItem/shapeEntity/TableAreaEntity.h"

#include <QGraphicsItem>

namespace Ovrana {

// One cell of a table grid, in page units; row and column -1 for the title.
class AbstractTableItem : public QGraphicsItem
{
public:
    AbstractTableItem(int row, int column, double width, double height, QGraphicsItem *parent = nullptr);
    ~AbstractTableItem() override;

    virtual void setWidth(double width) = 0;
    virtual double width() const = 0;
    virtual void setHeight(double height) = 0;
    virtual double height() const = 0;
    virtual void setAlignment(int flags) = 0;
    virtual int alignment() const = 0;
    // The room the text needs at the current width, margins included.
    virtual QRectF textBoundingRect() const = 0;

    QRectF boundingRect() const override;

    int row() const { return m_row; }
    int column() const { return m_column; }
    TableBorders &borders() { return m_borders; }
    const TableBorders &borders() const { return m_borders; }
    void setBordersHighlighted(bool highlighted);

    // The cell being edited in the table's panel.
    bool isCellSelected() const { return m_selected; }
    void setCellSelected(bool selected);
    // Only selectable cells react to hover and presses.
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }

protected:
    // Borders, then the selection frame of the cell being edited.
    void paintFrame(QPainter *painter) const;

    double m_width;
    double m_height;
    int m_row;
    int m_column;
    TableBorders m_borders;
    bool m_selected = false;
    bool m_selectable = false;
};

} // namespace Ovrana

#endif
