/*
 * A draggable handle that holds no geometry rules of its own. Each position change is passed to
 * the owning ItemWithNodes, whose answer becomes the position, and the finished move is reported
 * the same way so that the owner can update its shape. Colour is taken from the parent at paint
 * time, and the cursor from the id the owner's layout gives the handle.
 */
#include "senv/svc/model/graphicsItem/NodeItem.h"

#include "senv/svc/model/graphicsItem/ItemWithNodes.h"
#include "senv/svc/model/graphicsItem/NodeLayout.h"
#include "senv/svc/model/graphicsItem/shapeEntity/NodeEntity.h"

#include <QCursor>

namespace Ovrana {

NodeItem::NodeItem(QGraphicsItem *parent)
    : GraphicsItem(new NodeEntity, nullptr)
{
    // ItemSendsGeometryChanges is what makes Qt report position changes to itemChange; without it
    // drags would bypass the owner. The layouts act on selected handles, so the handle must be
    // selectable too.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // Parented last, so the parent sees a complete handle and hands it its pen.
    if (parent)
        setParentItem(parent);
}

NodeItem::~NodeItem() = default;

NodeEntity *NodeItem::nodeEntity() const
{
    // The cast relies on the NodeEntity passed to the base by the constructor. A null entity stays
    // null, so callers test the result.
    return static_cast<NodeEntity *>(m_entity);
}

void NodeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const GraphicsItem *parent = frameworkItem(parentItem());
    if (!parent || !m_entity)
        return;
    m_entity->setPenColor(parent->penColor());
    m_entity->setHighlighted(m_mouseOver || isSelected());
    m_entity->paint(painter, option, widget);
}

bool NodeItem::isTypeOf(int type) const
{
    return type == ItemType::Node || GraphicsItem::isTypeOf(type);
}

void NodeItem::setStyle(int style)
{
    if (NodeEntity *entity = nodeEntity())
        entity->setStyle(style);
    prepareGeometryChange();
}

int NodeItem::style() const
{
    const NodeEntity *entity = nodeEntity();
    return entity ? entity->style() : 1;
}

Qt::CursorShape NodeItem::cursorOfNode(int id)
{
    // Opposite handles share a cursor. Ids 5 and 7 lie on the rising diagonal, 6 and 8 on the
    // falling one; 0, which nodeId returns for an unknown handle, gets the arrow.
    switch (id) {
    case 1:
    case 3:
        return Qt::SizeVerCursor;
    case 2:
    case 4:
        return Qt::SizeHorCursor;
    case 5:
    case 7:
        return Qt::SizeBDiagCursor;
    case 6:
    case 8:
        return Qt::SizeFDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void NodeItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    m_mouseOver = true;
    if (ItemWithNodes *owner = graphicsItemCast<ItemWithNodes>(parentItem())) {
        if (NodeLayout *layout = owner->nodeLayout())
            setCursor(cursorOfNode(layout->nodeId(this)));
    }
    update();
    QGraphicsItem::hoverEnterEvent(event);
}

void NodeItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    m_mouseOver = false;
    setCursor(Qt::ArrowCursor);
    update();
    QGraphicsItem::hoverLeaveEvent(event);
}

QVariant NodeItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    ItemWithNodes *owner = graphicsItemCast<ItemWithNodes>(parentItem());
    switch (change) {
    case ItemPositionChange:
    case ItemPositionHasChanged:
        // For ItemPositionChange Qt moves the handle to the returned point; for
        // ItemPositionHasChanged it ignores the result, and the call only informs the owner.
        if (owner)
            return owner->shapeChangeValue(this, change, value, QSize()).toPointF();
        return value;
    case ItemSelectedHasChanged:
        if (owner)
            owner->shapeChangeValue(this, change, value, QSize());
        break;
    default:
        break;
    }
    return QGraphicsItem::itemChange(change, value);
}

} // namespace Ovrana
