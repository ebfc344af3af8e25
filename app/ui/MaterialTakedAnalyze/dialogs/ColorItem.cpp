/*
 * Draws a plain filled square that can be selected, with a blue frame while it is hovered or
 * selected. The geometry comes from m_size, and paint reads the colour from the item's data on
 * each call.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/ColorItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Ovrana {

ColorItem::ColorItem()
    : m_size(16, 16)
{
    setFlag(QGraphicsItem::ItemIsSelectable);
    setAcceptHoverEvents(true);
}

QRectF ColorItem::boundingRect() const
{
    return QRectF(0, 0, m_size.width(), m_size.height());
}

QPainterPath ColorItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void ColorItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRectF box = boundingRect();
    const QRect frame(int(box.x() - 1), int(box.y() - 1), int(box.width() + 1), int(box.height() + 1));
    // Hover and selection share one frame, drawn once.
    if ((option && (option->state & QStyle::State_MouseOver)) || isSelected()) {
        painter->setPen(QColor(QStringLiteral("#078DF5")));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(frame);
    }
    painter->setPen(Qt::NoPen);
    // fromRgba keeps the alpha byte, which the plain QRgb constructor would drop. Unset data reads
    // as 0, fully transparent, so nothing is filled.
    painter->setBrush(QColor::fromRgba(data(ColorDataKey).toUInt()));
    painter->drawRect(box);
}

QSize ColorItem::size() const
{
    return m_size;
}

} // namespace Ovrana
