#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"

#include "senv/svc/model/graphicsItem/NodeRectLayout.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectEntity.h"

namespace Ovrana {

RectMeasureItem::RectMeasureItem(int ruleId, QMenu *contextMenu)
    : MeasureItem(new RectEntity, ruleId, contextMenu)
{
    auto *layout = new NodeRectLayout(this);
    setNodeLayout(layout);
    layout->createNodes(NodeRectLayout::CornerNodes);
    setNodesVisible(false);
    RectMeasureItem::setItemRect(QRectF(0, 0, 10, 10), true);
}

RectMeasureItem::~RectMeasureItem() = default;

bool RectMeasureItem::isTypeOf(int type) const
{
    return type == ItemType::RectMeasure || MeasureItem::isTypeOf(type);
}

QPointF RectMeasureItem::labelAnchor() const
{
    const QRectF r = m_entity ? m_entity->boundingRect().normalized() : QRectF();
    return QPointF(r.left(), r.center().y());
}

QRectF RectMeasureItem::entityGeometry() const
{
    if (!m_entity)
        return QRectF();
    QRectF r = m_entity->boundingRect();
    r.moveTopLeft(r.topLeft() + pos());
    return r;
}

void RectMeasureItem::setItemRect(const QRectF &rect, bool moveItem)
{
    const QPointF origin = moveItem ? rect.topLeft() : pos();
    prepareGeometryChange();
    if (m_entity)
        m_entity->setPoints(QPolygonF() << rect.topLeft() - origin << rect.bottomRight() - origin);
    MeasureItem::setItemRect(rect, moveItem);
}

void RectMeasureItem::setRect(const QRectF &rect)
{
    setItemRect(rect, true);
}

QRectF RectMeasureItem::parentRect() const
{
    QRectF r = m_entity ? m_entity->boundingRect().normalized() : QRectF();
    r.moveTopLeft(r.topLeft() + pos());
    return r;
}

} // namespace Ovrana
