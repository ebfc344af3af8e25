/*
 * Keeps a two-point rule in step with its two end handles. The handles hold the ends in item
 * coordinates, and takePointsFromNodes copies them into the entity, whether setLine placed them or
 * the user dragged one.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/LineMeasureItem.h"

#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/LineEntity.h"

#include <QDebug>

namespace Ovrana {

LineMeasureItem::LineMeasureItem(int ruleId, QMenu *contextMenu)
    : MeasureItem(new LineEntity, ruleId, contextMenu)
    , m_startNode(new NodeItem(this))
    , m_endNode(new NodeItem(this))
{
    m_startNode->setVisible(false);
    m_endNode->setVisible(false);
}

LineMeasureItem::~LineMeasureItem() = default;

bool LineMeasureItem::isTypeOf(int type) const
{
    return type == ItemType::LineMeasure || MeasureItem::isTypeOf(type);
}

QPointF LineMeasureItem::labelAnchor() const
{
    const QPolygonF points = polygon();
    if (points.size() < 2)
        return QPointF();
    // The middle of the line: ends (0, 20) and (20, 0) give (10, 10).
    return (points.at(0) + points.at(1)) / 2;
}

void LineMeasureItem::takePointsFromNodes()
{
    prepareGeometryChange();
    if (m_entity)
        m_entity->setPoints(QPolygonF() << m_startNode->pos() << m_endNode->pos());
}

void LineMeasureItem::setLine(const QLineF &line)
{
    GeometryScope scope(this);
    // The item sits at the top left of the line's box. A line from (10, 40) to (30, 20) gives
    // position (10, 20) and handles at (0, 20) and (20, 0).
    const QPointF tl = QRectF(line.p1(), line.p2()).normalized().topLeft();
    m_startNode->setPos(line.p1() - tl);
    m_endNode->setPos(line.p2() - tl);
    takePointsFromNodes();
    setPos(tl);
}

QLineF LineMeasureItem::parentLine() const
{
    return QLineF(mapToItem(parentItem(), m_startNode->pos()), mapToItem(parentItem(), m_endNode->pos()));
}

QVariant LineMeasureItem::shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                           const QVariant &value, QSize sizeLimit)
{
    // The points are renewed before the base class places the label, which would otherwise use the
    // old middle.
    if (change == ItemPositionHasChanged)
        takePointsFromNodes();
    return MeasureItem::shapeChangeValue(node, change, value, sizeLimit);
}

} // namespace Ovrana
