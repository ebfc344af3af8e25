/*
 * Ties an item to its handles and to an optional layout that turns handle moves into geometry. A
 * handle calls shapeChangeValue before and after it moves; with a layout the call goes there, and
 * the resulting rectangle comes back through setItemRect, while without one the handle is at most
 * kept inside the parent's area. Handles are looked up among the child items, so pen, visibility
 * and event filters reach them with or without a layout.
 */
#include "senv/svc/model/graphicsItem/ItemWithNodes.h"

#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/NodeLayout.h"

#include <QEvent>

namespace Ovrana {

namespace {

QList<NodeItem *> nodeChildren(const QGraphicsItem *item)
{
    QList<NodeItem *> nodes;
    const QList<QGraphicsItem *> children = item->childItems();
    for (QGraphicsItem *child : children) {
        if (NodeItem *node = graphicsItemCast<NodeItem>(child))
            nodes.append(node);
    }
    return nodes;
}

} // namespace

ItemWithNodes::ItemWithNodes(ShapeEntity *entity, QGraphicsItem *parent)
    : GraphicsItem(entity, parent)
{
    setFlag(ItemIsSelectable, true);
    setAcceptHoverEvents(true);
}

ItemWithNodes::~ItemWithNodes()
{
    // The handles are not freed here: they are child items, which QGraphicsItem's destructor
    // deletes afterwards.
    delete m_layout;
    m_layout = nullptr;
}

bool ItemWithNodes::isTypeOf(int type) const
{
    return type == ItemType::WithNodes || GraphicsItem::isTypeOf(type);
}

QRectF ItemWithNodes::entityGeometry() const
{
    if (m_layout)
        return m_layout->rect().translated(pos());
    return GraphicsItem::entityGeometry();
}

void ItemWithNodes::setPen(const QPen &pen)
{
    GraphicsItem::setPen(pen);
    for (NodeItem *node : nodeChildren(this))
        node->setPen(pen);
}

void ItemWithNodes::hoverChanged(bool, bool requested)
{
    setNodesVisible(requested || isSelfOrChildSelected());
}

// The layout works in item coordinates, hence the shift by -pos(). For an item at (10,10) and a
// rect at (30,40), moveItem false gives the layout a rect at (20,30) and leaves the item in place;
// moveItem true gives it (0,0) and moves the item to (30,40).
void ItemWithNodes::setItemRect(const QRectF &rect, bool moveItem)
{
    QRectF local = rect.translated(-pos());
    if (moveItem)
        local.moveTopLeft(QPointF(0, 0));
    if (m_layout)
        m_layout->setRect(local);
    if (moveItem)
        setPos(rect.topLeft());
    prepareGeometryChange();
}

QVariant ItemWithNodes::shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                         const QVariant &value, QSize sizeLimit)
{
    if (m_layout)
        return m_layout->nodeChange(node, change, value, sizeLimit);
    if (change != ItemPositionChange || !m_keepInsideParent || !parentItem())
        return value;
    // The handle's position is relative to this item, so it is compared in parent coordinates. In
    // an area 100 wide, x 120 becomes 99, since QRect::right() is left + width - 1; the repeated
    // call then finds the point inside and returns it.
    QPoint p = mapToParent(value.toPointF()).toPoint();
    QRect area = parentArea();
    area.moveTopLeft(QPoint(0, 0));
    if (area.contains(p))
        return value;
    p.setX(qBound(area.left(), p.x(), area.right()));
    p.setY(qBound(area.top(), p.y(), area.bottom()));
    return shapeChangeValue(node, change, QVariant(mapFromParent(QPointF(p))), sizeLimit);
}

void ItemWithNodes::setNodesVisible(bool visible)
{
    for (NodeItem *node : nodeChildren(this))
        node->setVisible(visible);
}

// Takes ownership of the layout. Passing the current one must return early, or it would be deleted
// and then kept. Deleting the old layout leaves its handles as children of the item.
void ItemWithNodes::setNodeLayout(NodeLayout *layout)
{
    if (layout == m_layout)
        return;
    delete m_layout;
    m_layout = layout;
    if (m_layout)
        m_layout->setItem(this);
}

bool ItemWithNodes::sceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    if (event->type() == QEvent::GraphicsSceneMouseRelease && m_layout)
        m_layout->sceneEventFilter(watched, event);
    // False lets the release go on to the handle itself.
    return false;
}

QVariant ItemWithNodes::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemChildAddedChange:
        if (NodeItem *node = graphicsItemCast<NodeItem>(qvariant_cast<QGraphicsItem *>(value)))
            node->setPen(pen());
        break;
    // scene() still returns the old scene at this point, which is where the filters were
    // installed.
    case ItemSceneChange:
        if (scene()) {
            for (NodeItem *node : nodeChildren(this))
                node->removeSceneEventFilter(this);
        }
        break;
    case ItemSelectedHasChanged:
        setNodesVisible(m_hovered || isSelfOrChildSelected());
        update();
        break;
    case ItemSceneHasChanged:
        if (scene()) {
            for (NodeItem *node : nodeChildren(this))
                node->installSceneEventFilter(this);
        }
        break;
    default:
        break;
    }
    return GraphicsItem::itemChange(change, value);
}

} // namespace Ovrana
