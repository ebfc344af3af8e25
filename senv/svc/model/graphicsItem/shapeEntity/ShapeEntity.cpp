/*
 * Supplies what the painters share: bounds from the points, a pick area widened by the pen, and an
 * outline pen that ignores zoom. Subclasses override shape, hitRect or paint where that does not
 * suit them. A paint method passes levelOfDetail's result to rulePen.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include "senv/svc/model/graphicsItem/GraphicsItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace Ovrana {

ShapeEntity::ShapeEntity() = default;

ShapeEntity::~ShapeEntity() = default;

QRectF ShapeEntity::boundingRect() const
{
    return m_points.boundingRect();
}

QPainterPath ShapeEntity::shape() const
{
    QPainterPath path;
    path.addRect(hitRect());
    return path;
}

QRectF ShapeEntity::hitRect() const
{
    // A pen width of 0.5 widens the bounds by 4 units on each side.
    const qreal margin = 8 * m_pen.widthF();
    return boundingRect().adjusted(-margin, -margin, margin, margin);
}

void ShapeEntity::setPen(const QPen &pen)
{
    const bool widthChanged = std::fabs(pen.widthF() - m_pen.widthF()) > 1e-6;
    // Announced before m_pen changes, because hitRect depends on the width; a change of colour
    // alone moves nothing.
    if (widthChanged && m_owner)
        m_owner->announceGeometryChange();
    m_pen = pen;
}

void ShapeEntity::setPenWidth(qreal width)
{
    QPen pen = m_pen;
    pen.setWidthF(width);
    setPen(pen);
}

void ShapeEntity::setRect(const QRectF &rect)
{
    m_points = QPolygonF() << rect.topLeft() << rect.bottomRight();
}

qreal ShapeEntity::levelOfDetail(const QPainter *painter)
{
    return QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
}

QPen ShapeEntity::rulePen(qreal lod) const
{
    // Only the colour comes from m_pen. At lod 4 the width is 0.5 item units, which is 2 pixels on
    // the screen.
    return QPen(QBrush(m_pen.color(), Qt::SolidPattern), 2 / lod, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace Ovrana
