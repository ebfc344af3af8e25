/*
 * Keeps a selected handle on its vertical track by rewriting the position Qt proposes before it
 * takes effect; unselected moves and other changes go to NodeItem untouched.
 */
#include "senv/svc/model/graphicsItem/VerticalNodeItem.h"

namespace Ovrana {

VerticalNodeItem::VerticalNodeItem(QGraphicsItem *parent)
    : NodeItem(parent)
{
}

VerticalNodeItem::~VerticalNodeItem() = default;

bool VerticalNodeItem::isTypeOf(int type) const
{
    return type == ItemType::VerticalNode || NodeItem::isTypeOf(type);
}

QVariant VerticalNodeItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Moves by the layout (handle not selected) take both coordinates.
    if (change == ItemPositionChange && isSelected()) {
        const QPointF proposed = value.toPointF();
        // The current x replaces the proposed one: from (10, 20), a proposal of (35, 48) becomes
        // (10, 48).
        return NodeItem::itemChange(change, QPointF(pos().x(), proposed.y()));
    }
    return NodeItem::itemChange(change, value);
}

} // namespace Ovrana
