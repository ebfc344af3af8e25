/*
 * Holds a table cell's size, borders and selection state, and offers subclasses a frame painter
 * that puts the selection on top of the borders.
 */
#include "app/report/model/AbstractTableItem.h"

#include <QPainter>

#include <cmath>

namespace Ovrana {

AbstractTableItem::AbstractTableItem(int row, int column, double width, double height, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_width(width)
    , m_height(height)
    , m_row(row)
    , m_column(column)
{
}

AbstractTableItem::~AbstractTableItem() = default;

QRectF AbstractTableItem::boundingRect() const
{
    // A subclass must call prepareGeometryChange() before changing m_width or m_height, as the
    // scene relies on this rectangle.
    return QRectF(0, 0, m_width, m_height);
}

void AbstractTableItem::setBordersHighlighted(bool highlighted)
{
    for (TableBorder &border : m_borders) {
        border.bold = highlighted;
        border.color = highlighted ? QColor(120, 141, 245) : QColor(Qt::black);
    }
    update();
}

void AbstractTableItem::setCellSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void AbstractTableItem::paintFrame(QPainter *painter) const
{
    const QRectF rect = boundingRect();
    TableAreaEntity::paintBorders(painter, rect, m_borders);
    if (!m_selected)
        return;
    // Dividing the pen width by the zoom keeps the frame 2 pixels wide: at scale 4 the pen is 0.5
    // units.
    qreal scale = std::abs(painter->worldTransform().m11());
    // m11 is 0 under a quarter turn, for example, and must not become the divisor.
    if (scale < 1e-12)
        scale = 1;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(QColor(QStringLiteral("#078DF5"))), 2 / scale));
    painter->drawRect(rect);
    painter->restore();
}

} // namespace Ovrana
