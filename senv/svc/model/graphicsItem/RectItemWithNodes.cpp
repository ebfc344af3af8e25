/*
 * Joins a rectangle entity to a set of handles: the constructor installs a node layout, creates
 * the handles hidden and then applies the starting size, and setItemRect later keeps entity and
 * item position in step.
 */
#include "senv/svc/model/graphicsItem/RectItemWithNodes.h"

#include "senv/svc/model/graphicsItem/NodeRectLayout.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectEntity.h"

namespace Ovrana {

RectItemWithNodes::RectItemWithNodes(QSize size, int nodeFlags, QGraphicsItem *parent, NodeRectLayout *layout)
    : ItemWithNodes(new RectEntity, parent)
{
    if (!layout)
        layout = new NodeRectLayout(this);
    setNodeLayout(layout);
    layout->createNodes(nodeFlags);
    setNodesVisible(false);
    RectItemWithNodes::setItemRect(QRectF(QPointF(0, 0), QSizeF(size)), true);
}

RectItemWithNodes::~RectItemWithNodes() = default;

bool RectItemWithNodes::isTypeOf(int type) const
{
    return type == ItemType::RectWithNodes || ItemWithNodes::isTypeOf(type);
}

QRectF RectItemWithNodes::entityGeometry() const
{
    return GraphicsItem::entityGeometry();
}

void RectItemWithNodes::setItemRect(const QRectF &rect, bool moveItem)
{
    // The entity's rectangle is relative to the item's origin. With pos() at (10, 10), a rect at
    // (30, 40) puts the entity at (20, 30), or at (0, 0) when the item moves along.
    const QPointF origin = moveItem ? rect.topLeft() : pos();
    prepareGeometryChange();
    if (m_entity)
        m_entity->setRect(QRectF(rect.topLeft() - origin, rect.bottomRight() - origin));
    ItemWithNodes::setItemRect(rect, moveItem);
}

} // namespace Ovrana
