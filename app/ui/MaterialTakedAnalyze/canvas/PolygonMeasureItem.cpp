#include "app/ui/MaterialTakedAnalyze/canvas/PolygonMeasureItem.h"

#include "senv/svc/model/graphicsItem/shapeEntity/PolygonEntity.h"

namespace Ovrana {

PolygonMeasureItem::PolygonMeasureItem(int ruleId, QMenu *contextMenu)
    : MeasureItem(new PolygonEntity, ruleId, contextMenu)
{
}

PolygonMeasureItem::~PolygonMeasureItem() = default;

bool PolygonMeasureItem::isTypeOf(int type) const
{
    return type == ItemType::PolygonMeasure || MeasureItem::isTypeOf(type);
}

QPointF PolygonMeasureItem::labelAnchor() const
{
    const QPolygonF points = polygon();
    return points.isEmpty() ? QPointF() : points.first();
}

void PolygonMeasureItem::setPoints(const QPolygonF &points)
{
    m_nodes += createVertexNodes(points);
}

QPolygonF PolygonMeasureItem::parentPolygon() const
{
    return parentPolygonOf(m_nodes);
}

QVariant PolygonMeasureItem::shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                             const QVariant &value, QSize sizeLimit)
{
    if (change == ItemPositionHasChanged)
        takePointsFromNodes(m_nodes);
    return MeasureItem::shapeChangeValue(node, change, value, sizeLimit);
}

} // namespace Ovrana
