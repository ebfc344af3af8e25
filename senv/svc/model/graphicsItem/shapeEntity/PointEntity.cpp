/*
 * Draws a cross around the item's origin at a constant screen size. crossAt turns a zoom into
 * lengths in item units, and paint feeds it the painter's zoom. armReach and both pick areas have
 * no painter, so they work from the pen width instead.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/PointEntity.h"

#include <QPainter>
#include <QVector>

#include <cmath>

namespace Ovrana {

PointEntity::PointEntity(int circleMark)
    : m_circleMark(circleMark)
{
    m_points = QPolygonF(QRectF(-0.5, -0.5, 1, 1));
}

PointEntity::~PointEntity() = default;

QRectF PointEntity::hitRect() const
{
    // Six pen widths enclose the arms: for a pen width w, armReach gives 0.618 * 4w + 3w = 5.472w.
    const qreal a = std::ceil(6 * m_pen.widthF());
    return QRectF(-a, -a, 2 * a, 2 * a);
}

QPainterPath PointEntity::shape() const
{
    const qreal w = m_pen.widthF();
    QPainterPath path;
    path.addRect(QRectF(QPointF(-2 * w, -2 * w), QPointF(2 * w, 2 * w)));
    return path;
}

PointEntity::Cross PointEntity::crossAt(qreal lod)
{
    // Every length is divided by the zoom: the marker keeps its size on
    // the screen, also on a small picture shown many times enlarged.
    Cross cross;
    // lod must not be zero. At lod 2 the pen is 1, the gap 3, the mark 4 and the reach 5.472.
    cross.pen = 2 / lod;
    cross.gap = 6 / lod;
    cross.mark = cross.pen + cross.gap;
    cross.reach = 0.618 * cross.mark + cross.gap;
    return cross;
}

qreal PointEntity::armReach() const
{
    const qreal w = m_pen.widthF();
    // A zoom of 2 / w makes the cross's pen exactly w; a zero width has no such zoom.
    return w > 0 ? crossAt(2 / w).reach : 0.0;
}

void PointEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const qreal lod = levelOfDetail(painter);
    // Too small to read when zoomed far out.
    if (lod * 7 < 2)
        return;
    const Cross cross = crossAt(lod);
    const qreal g = cross.gap;
    const qreal s = cross.mark;
    const qreal outer = cross.reach;
    painter->setPen(rulePen(lod));
    const QVector<QLineF> arms = {QLineF(0, -outer, 0, -g), QLineF(0, g, 0, outer), QLineF(-outer, 0, -g, 0),
                                  QLineF(g, 0, outer, 0)};
    painter->drawLines(arms);
    if (m_highlighted) {
        painter->drawRect(QRectF(QPointF(-outer, -outer), QPointF(outer, outer)));
        return;
    }
    // The gap exceeds 6 as soon as lod drops below 1, so a zoomed-out cross shows its arms without
    // the centre mark.
    if (g > 6)
        return;
    const QRectF mark(QPointF(-s / 2, -s / 2), QPointF(s / 2, s / 2));
    if (m_circleMark)
        painter->drawEllipse(mark);
    else
        painter->drawRect(mark);
}

} // namespace Ovrana
