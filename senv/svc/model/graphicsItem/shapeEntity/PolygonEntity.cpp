/*
 * Strokes the ring of points at a constant screen width and gives the same ring as the pick path.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/PolygonEntity.h"

#include <QPainter>

namespace Ovrana {

PolygonEntity::PolygonEntity() = default;

PolygonEntity::~PolygonEntity() = default;

QPainterPath PolygonEntity::shape() const
{
    QPainterPath path;
    path.addPolygon(m_points);
    // addPolygon leaves the ring open unless the last point repeats the first.
    path.closeSubpath();
    return path;
}

void PolygonEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(rulePen(levelOfDetail(painter)));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(m_points, Qt::OddEvenFill);
}

} // namespace Ovrana
