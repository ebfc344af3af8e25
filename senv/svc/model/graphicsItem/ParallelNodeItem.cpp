/*
 * Keeps a selected handle on its horizontal track by rewriting the position Qt proposes before it
 * takes effect; unselected moves and other changes go to NodeItem untouched.
 */
#include "senv/svc/model/graphicsItem/ParallelNodeItem.h"

namespace Ovrana {

ParallelNodeItem::ParallelNodeItem(QGraphicsItem *parent)
    : NodeItem(parent)
{
}

ParallelNodeItem::~ParallelNodeItem() = default;

bool ParallelNodeItem::isTypeOf(int type) const
{
    return type == ItemType::ParallelNode || NodeItem::isTypeOf(type);
}

QVariant ParallelNodeItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Moves by the layout (handle not selected) take both coordinates.
    if (change == ItemPositionChange && isSelected()) {
        const QPointF proposed = value.toPointF();
        // The current y replaces the proposed one: from (10, 20), a proposal of (35, 48) becomes
        // (35, 20).
        return NodeItem::itemChange(change, QPointF(proposed.x(), pos().y()));
    }
    return NodeItem::itemChange(change, value);
}

} // namespace Ovrana
