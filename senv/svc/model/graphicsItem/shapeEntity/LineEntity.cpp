/*
 * Draws a line between two points and builds a wider band around it for picking; both do nothing
 * with fewer than two points.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/LineEntity.h"

#include <QPainter>

#include <cmath>

namespace Ovrana {

LineEntity::LineEntity() = default;

LineEntity::~LineEntity() = default;

QPainterPath LineEntity::shape() const
{
    QPainterPath path;
    if (m_points.size() < 2)
        return path;
    const QPointF p0 = m_points.at(0);
    const QPointF p1 = m_points.at(1);
    // A band of fixed item units; steep lines get it left and right.
    const bool steep = std::fabs(p1.y() - p0.y()) > std::fabs(p1.x() - p0.x());
    const QPointF d = steep ? QPointF(2, 0) : QPointF(0, 2);
    // Runs along one side and back along the other. For (0, 0) to (10, 3), d is (0, 2), so the
    // band reaches 2 units above and below the line.
    path.addPolygon(QPolygonF() << p0 << p0 - d << p1 - d << p1 << p1 + d << p0 + d);
    path.closeSubpath();
    return path;
}

void LineEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_points.size() < 2)
        return;
    painter->setPen(rulePen(levelOfDetail(painter)));
    painter->drawLine(m_points.at(0), m_points.at(1));
}

} // namespace Ovrana
