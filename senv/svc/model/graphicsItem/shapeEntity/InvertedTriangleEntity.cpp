/*
 * Supplies the geometry and colour of a downward triangle and leaves the drawing to
 * paintTriangleMarker; the empty shape keeps it from being picked.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/InvertedTriangleEntity.h"

#include "senv/svc/util/ProgramConstants.h"
#include "senv/svc/model/graphicsItem/shapeEntity/TriangleMarker.h"

namespace Ovrana {

InvertedTriangleEntity::InvertedTriangleEntity() = default;

InvertedTriangleEntity::~InvertedTriangleEntity() = default;

QPainterPath InvertedTriangleEntity::shape() const
{
    return QPainterPath();
}

QRectF InvertedTriangleEntity::hitRect() const
{
    // Reaches one unit below the tip at (0, 0), so the area is 13 by 14 around a 13 by 13
    // triangle.
    return QRectF(QPointF(-6.5, -13), QPointF(6.5, 1));
}

void InvertedTriangleEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintTriangleMarker(painter, QPolygonF() << QPointF(-6.5, -13) << QPointF(6.5, -13) << QPointF(0, 0),
                        minimumMarkerColor);
}

} // namespace Ovrana
