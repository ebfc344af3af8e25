/*
 * Draws a square edit handle and derives its dimensions from the pen width, so a wider pen
 * enlarges handle, brackets and pick area together. Style selects which of two concentric squares
 * is filled and picked, and the highlight adds brackets at the corners of the larger one.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/NodeEntity.h"

#include <QPainter>
#include <QVector>

namespace Ovrana {

namespace {

QRectF centredSquare(qreal side)
{
    return QRectF(-side / 2, -side / 2, side, side);
}

} // namespace

NodeEntity::NodeEntity() = default;

NodeEntity::~NodeEntity() = default;

qreal NodeEntity::hitSide() const
{
    const qreal w = m_pen.widthF();
    // With w = 1 this gives 7.85 + 3 = 10.85, and controlSide() gives 4.85. The squares differ by
    // 6w, which leaves a margin of 3w on each side.
    return 3 * w / 0.382 + 3 * w;
}

qreal NodeEntity::controlSide() const
{
    const qreal w = m_pen.widthF();
    return 3 * w / 0.382 - 3 * w;
}

QRectF NodeEntity::hitRect() const
{
    return centredSquare(hitSide());
}

QPainterPath NodeEntity::shape() const
{
    QPainterPath path;
    // In style 1 the pick area is the small square, although hitRect() still covers the brackets.
    path.addRect(m_style != 0 ? centredSquare(controlSide()) : hitRect());
    return path;
}

void NodeEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const qreal w = m_pen.widthF();
    const QBrush fill(m_pen.color(), Qt::SolidPattern);
    // Square caps extend the strokes by half the pen width, which fills the outer corner where two
    // bracket arms meet.
    painter->setPen(QPen(fill, w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRectF hit = hitRect();
    if (m_style == 1 && m_highlighted) {
        const qreal arm = 3 * w;
        const QVector<QLineF> brackets = {
            QLineF(hit.topLeft(), hit.topLeft() + QPointF(arm, 0)),
            QLineF(hit.topLeft(), hit.topLeft() + QPointF(0, arm)),
            QLineF(hit.topRight(), hit.topRight() + QPointF(-arm, 0)),
            QLineF(hit.topRight(), hit.topRight() + QPointF(0, arm)),
            QLineF(hit.bottomRight(), hit.bottomRight() + QPointF(-arm, 0)),
            QLineF(hit.bottomRight(), hit.bottomRight() + QPointF(0, -arm)),
            QLineF(hit.bottomLeft(), hit.bottomLeft() + QPointF(arm, 0)),
            QLineF(hit.bottomLeft(), hit.bottomLeft() + QPointF(0, -arm)),
        };
        painter->drawLines(brackets);
    }
    painter->fillRect(m_style == 1 ? centredSquare(controlSide()) : hit, fill);
}

} // namespace Ovrana
