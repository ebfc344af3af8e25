/*
 * Outlines the rectangle between two stored corners, and draws and picks nothing until both exist.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/RectEntity.h"

#include <QPainter>

namespace Ovrana {

RectEntity::RectEntity() = default;

RectEntity::~RectEntity() = default;

QPainterPath RectEntity::shape() const
{
    QPainterPath path;
    if (m_points.size() < 2)
        return path;
    // The corners may come in any order: (10, 10) and (4, 2) become a rectangle from (4, 2) to
    // (10, 10), and the pick area then runs from (2, 0) to (12, 12).
    const QRectF r = QRectF(m_points.at(0), m_points.at(1)).normalized();
    path.addRect(QRectF(r.topLeft() - QPointF(2, 2), r.bottomRight() + QPointF(2, 2)).normalized());
    return path;
}

void RectEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_points.size() < 2)
        return;
    painter->setPen(rulePen(levelOfDetail(painter)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(m_points.at(0), m_points.at(1)).normalized());
}

} // namespace Ovrana
