/*
 * Strokes the points in order at a constant screen width and offers the same run of segments as
 * the pick path.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/PolyLineEntity.h"

#include <QPainter>

namespace Ovrana {

PolyLineEntity::PolyLineEntity() = default;

PolyLineEntity::~PolyLineEntity() = default;

QPainterPath PolyLineEntity::shape() const
{
    QPainterPath path;
    if (m_points.isEmpty())
        return path;
    // Without this move the path would start at (0, 0) and gain a segment from there.
    path.moveTo(m_points.at(0));
    for (int i = 1; i < m_points.size(); ++i)
        path.lineTo(m_points.at(i));
    return path;
}

void PolyLineEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(rulePen(levelOfDetail(painter)));
    painter->drawPolyline(m_points);
}

} // namespace Ovrana
