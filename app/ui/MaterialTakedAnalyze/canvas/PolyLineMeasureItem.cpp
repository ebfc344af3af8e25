#include "app/ui/MaterialTakedAnalyze/canvas/PolyLineMeasureItem.h"

#include "senv/svc/model/graphicsItem/shapeEntity/PolyLineEntity.h"

namespace Ovrana {

PolyLineMeasureItem::PolyLineMeasureItem(int ruleId, QMenu *contextMenu)
    : MeasureItem(new PolyLineEntity, ruleId, contextMenu)
{
}

PolyLineMeasureItem::~PolyLineMeasureItem() = default;

bool PolyLineMeasureItem::isTypeOf(int type) const
{
    return type == ItemType::PolyLineMeasure || MeasureItem::isTypeOf(type);
}

QPointF PolyLineMeasureItem::labelAnchor() const
{
    const QPolygonF points = polygon();
    return points.isEmpty() ? QPointF() : points.first();
}

void PolyLineMeasureItem::setPoints(const QPolygonF &points)
{
    m_nodes += createVertexNodes(points);
}

QPolygonF PolyLineMeasureItem::parentPolygon() const
{
    return parentPolygonOf(m_nodes);
}

QVariant PolyLineMeasureItem::shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                             const QVariant &value, QSize sizeLimit)
{
    if (change == ItemPositionHasChanged)
        takePointsFromNodes(m_nodes);
    return MeasureItem::shapeChangeValue(node, change, value, sizeLimit);
}

} // namespace Ovrana
