/*
 * Hands a fixed triangle to the shared marker painter; neither the stored points nor the pen
 * affect its size.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/PositiveTriangleEntity.h"

#include "senv/svc/util/ProgramConstants.h"
#include "senv/svc/model/graphicsItem/shapeEntity/TriangleMarker.h"

namespace Ovrana {

PositiveTriangleEntity::PositiveTriangleEntity() = default;

PositiveTriangleEntity::~PositiveTriangleEntity() = default;

QPainterPath PositiveTriangleEntity::shape() const
{
    return QPainterPath();
}

QRectF PositiveTriangleEntity::hitRect() const
{
    // Spans the triangle painted below, 13 wide and 13 high, plus one unit above the tip; y grows
    // downwards.
    return QRectF(QPointF(-6.5, -1), QPointF(6.5, 13));
}

void PositiveTriangleEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintTriangleMarker(painter, QPolygonF() << QPointF(0, 0) << QPointF(-6.5, 13) << QPointF(6.5, 13),
                        maximumMarkerColor);
}

} // namespace Ovrana
