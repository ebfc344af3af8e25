/*
 * Draws and outlines an ellipse spanned by two opposite corner points, and does nothing until both
 * exist.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/EggEntity.h"

#include <QPainter>

namespace Ovrana {

EggEntity::EggEntity() = default;

EggEntity::~EggEntity() = default;

QPainterPath EggEntity::shape() const
{
    QPainterPath path;
    if (m_points.size() < 2)
        return path;
    // The points may come in any order: (10, 10) and (4, 2) normalise to a 6 by 8 rectangle at (4,
    // 2).
    path.addEllipse(QRectF(m_points.at(0), m_points.at(1)).normalized());
    return path;
}

void EggEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_points.size() < 2)
        return;
    painter->setPen(rulePen(levelOfDetail(painter)));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRectF(m_points.at(0), m_points.at(1)));
}

} // namespace Ovrana
