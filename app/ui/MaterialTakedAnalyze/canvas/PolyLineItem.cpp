#include "app/ui/MaterialTakedAnalyze/canvas/PolyLineItem.h"

#include <QPainter>

namespace Ovrana {

PolyLineItem::PolyLineItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
}

PolyLineItem::~PolyLineItem() = default;

QRectF PolyLineItem::boundingRect() const
{
    const int w = m_pen.width();
    return m_points.boundingRect().adjusted(-w, -w, w, w);
}

QPainterPath PolyLineItem::shape() const
{
    return QPainterPath();
}

void PolyLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(m_pen);
    painter->drawPolyline(m_points);
}

void PolyLineItem::setPen(const QPen &pen)
{
    prepareGeometryChange();
    m_pen = pen;
}

QPolygonF PolyLineItem::scenePoints() const
{
    return m_points.translated(pos());
}

void PolyLineItem::setScenePoints(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    prepareGeometryChange();
    m_points = points.translated(-pos());
}

} // namespace Ovrana
