/*
 * Keeps an ellipse rule round, both when its rectangle is set and while a handle is dragged. A
 * drag is read as one signed radius, limited, and written to the other handles before MeasureItem
 * gets the corrected value.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/CircleMeasureItem.h"

#include "senv/svc/model/graphicsItem/NodeItem.h"

#include <algorithm>
#include <cmath>

namespace Ovrana {

CircleMeasureItem::CircleMeasureItem(int ruleId, QMenu *contextMenu)
    : EggMeasureItem(ruleId, contextMenu)
{
}

CircleMeasureItem::~CircleMeasureItem() = default;

bool CircleMeasureItem::isTypeOf(int type) const
{
    return type == ItemType::CircleMeasure || EggMeasureItem::isTypeOf(type);
}

void CircleMeasureItem::setEllipseRect(const QRectF &rect)
{
    // The shorter side wins: 30 by 20 at (5, 5) becomes 20 by 20 at (5, 5).
    const qreal side = std::min(rect.width(), rect.height());
    EggMeasureItem::setEllipseRect(QRectF(rect.topLeft(), QSizeF(side, side)));
}

QVariant CircleMeasureItem::shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                             const QVariant &value, QSize sizeLimit)
{
    if (change != ItemPositionChange)
        return EggMeasureItem::shapeChangeValue(node, change, value, sizeLimit);
    qreal limitX = 0;
    qreal limitY = 0;
    // An unselected handle keeps its value, so a setPos() below that comes back here can't start
    // another round.
    if (!node || !node->isSelected() || !halfAxisLimits(limitX, limitY))
        return value;
    const qreal limit = std::min(limitX, limitY);
    QPointF v = value.toPointF();
    qreal t = 0;
    // t is the distance outwards along the handle's own axis, negative once it is past the centre:
    // the top handle at y = -15 gives t = 15.
    if (node == m_topNode)
        t = -v.y();
    else if (node == m_bottomNode)
        t = v.y();
    else if (node == m_leftNode)
        t = -v.x();
    else if (node == m_rightNode)
        t = v.x();
    else
        return MeasureItem::shapeChangeValue(node, change, value, sizeLimit);
    if (std::fabs(t) > limit)
        t = t < 0 ? -limit : limit;
    // Only the coordinate on the handle's axis is replaced; the other goes on as it came.
    if (node == m_topNode)
        v.setY(-t);
    else if (node == m_bottomNode)
        v.setY(t);
    else if (node == m_leftNode)
        v.setX(-t);
    else
        v.setX(t);
    // The other three follow at the same signed radius.
    if (node != m_topNode)
        m_topNode->setPos(0, -t);
    if (node != m_bottomNode)
        m_bottomNode->setPos(0, t);
    if (node != m_leftNode)
        m_leftNode->setPos(-t, 0);
    if (node != m_rightNode)
        m_rightNode->setPos(t, 0);
    return MeasureItem::shapeChangeValue(node, change, v, sizeLimit);
}

} // namespace Ovrana
