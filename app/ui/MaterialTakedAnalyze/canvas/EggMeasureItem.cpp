/*
 * Shapes an ellipse through four child handles, one per edge, in item coordinates with the centre
 * at (0, 0) and pos() holding that centre in the parent. setEllipseRect places the handles from a
 * rectangle, while a drag goes through shapeChangeValue, which limits the moved handle and mirrors
 * the opposite one. Both end in takePointsFromNodes, which gives the entity its two corner points.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/EggMeasureItem.h"

#include "senv/svc/model/graphicsItem/ParallelNodeItem.h"
#include "senv/svc/model/graphicsItem/VerticalNodeItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/EggEntity.h"

#include <cmath>

namespace Ovrana {

namespace {

// Limits |t| to limit, keeping its sign.
qreal limited(qreal t, qreal limit)
{
    if (std::fabs(t) > limit)
        return t < 0 ? -limit : limit;
    return t;
}

} // namespace

EggMeasureItem::EggMeasureItem(int ruleId, QMenu *contextMenu)
    : MeasureItem(new EggEntity, ruleId, contextMenu)
    , m_topNode(new VerticalNodeItem(this))
    , m_bottomNode(new VerticalNodeItem(this))
    , m_leftNode(new ParallelNodeItem(this))
    , m_rightNode(new ParallelNodeItem(this))
{
    for (NodeItem *node : {m_topNode, m_bottomNode, m_leftNode, m_rightNode})
        node->setVisible(false);
}

EggMeasureItem::~EggMeasureItem() = default;

bool EggMeasureItem::isTypeOf(int type) const
{
    return type == ItemType::EggMeasure || MeasureItem::isTypeOf(type);
}

QPointF EggMeasureItem::labelAnchor() const
{
    const QRectF r = m_entity ? m_entity->boundingRect().normalized() : QRectF();
    return QPointF(r.left(), r.center().y());
}

// One corner takes x from the left handle and y from the top, the other from the right and bottom,
// so the handles must be in place first.
void EggMeasureItem::takePointsFromNodes()
{
    prepareGeometryChange();
    if (m_entity)
        m_entity->setPoints(QPolygonF() << QPointF(m_leftNode->pos().x(), m_topNode->pos().y())
                                        << QPointF(m_rightNode->pos().x(), m_bottomNode->pos().y()));
}

void EggMeasureItem::placeNodes(qreal halfX, qreal halfY)
{
    m_topNode->setPos(0, -halfY);
    m_bottomNode->setPos(0, halfY);
    m_leftNode->setPos(-halfX, 0);
    m_rightNode->setPos(halfX, 0);
}

void EggMeasureItem::setEllipseRect(const QRectF &rect)
{
    GeometryScope scope(this);
    const QPointF c = rect.center();
    // For a rect at (10, 20) sized 40 by 30, h is (20, 15): the handles go to x -20 and 20 and y
    // -15 and 15, the item to (30, 35).
    const QPointF h = rect.bottomRight() - c;
    placeNodes(h.x(), h.y());
    for (NodeItem *node : {m_topNode, m_bottomNode, m_leftNode, m_rightNode})
        node->setVisible(false);
    takePointsFromNodes();
    setPos(rect.topLeft() + h);
}

QRectF EggMeasureItem::parentEllipseRect() const
{
    QRectF r = m_entity ? m_entity->boundingRect().normalized() : QRectF();
    r.moveCenter(pos());
    return r;
}

bool EggMeasureItem::halfAxisLimits(qreal &limitX, qreal &limitY) const
{
    const QGraphicsItem *parent = parentItem();
    if (!parent)
        return false;
    // Measured from the parent's zero edges: centre (30, 35) in a 100 by 80 parent gives limitX 30
    // and limitY 35.
    const QRectF area = parent->boundingRect();
    const QPointF p = pos();
    limitY = std::min(p.y(), area.height() - p.y());
    limitX = std::min(p.x(), area.width() - p.x());
    return true;
}

QVariant EggMeasureItem::shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                          const QVariant &value, QSize sizeLimit)
{
    if (change == ItemPositionChange) {
        qreal limitX = 0;
        qreal limitY = 0;
        // An unselected handle passes unchanged, so mirroring it does not mirror back.
        if (!node || !node->isSelected() || !halfAxisLimits(limitX, limitY))
            return value;
        QPointF v = value.toPointF();
        if (node == m_topNode) {
            // With limitY 35, a pull to y -50 gives t 35: top at -35, bottom at 35. Past the
            // centre t is negative and the two swap sides.
            const qreal t = limited(-v.y(), limitY);
            v.setY(-t);
            m_bottomNode->setPos(m_bottomNode->pos().x(), t);
        } else if (node == m_bottomNode) {
            const qreal t = limited(v.y(), limitY);
            v.setY(t);
            m_topNode->setPos(m_topNode->pos().x(), -t);
        } else if (node == m_leftNode) {
            const qreal t = limited(-v.x(), limitX);
            v.setX(-t);
            m_rightNode->setPos(t, m_rightNode->pos().y());
        } else if (node == m_rightNode) {
            const qreal t = limited(v.x(), limitX);
            v.setX(t);
            m_leftNode->setPos(-t, m_leftNode->pos().y());
        }
        return MeasureItem::shapeChangeValue(node, change, v, sizeLimit);
    }
    // Until this change arrives the node still reports its old position.
    if (change == ItemPositionHasChanged)
        takePointsFromNodes();
    return MeasureItem::shapeChangeValue(node, change, value, sizeLimit);
}

} // namespace Ovrana
