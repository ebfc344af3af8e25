#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_TABLEAREAENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_TABLEAREAENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QColor>

#include <array>

namespace Ovrana {

// One edge of a table frame or grid cell.
struct TableBorder
{
    bool visible = true;
    bool bold = false;
    QColor color = Qt::black;
};

// Top, bottom, left, right.
using TableBorders = std::array<TableBorder, 4>;

// Painter of a table's outer frame. It is never hit, so presses inside a
// table land on its grid cells.
class TableAreaEntity : public RectAreaEntity
{
public:
    enum Side { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    QPainterPath shape() const override { return QPainterPath(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    TableBorders &borders() { return m_borders; }
    const TableBorders &borders() const { return m_borders; }

    // The visible edges around rect, 1 screen pixel wide (2 when bold).
    static void paintBorders(QPainter *painter, const QRectF &rect, const TableBorders &borders);

private:
    TableBorders m_borders;
};

} // namespace Ovrana

#endif
