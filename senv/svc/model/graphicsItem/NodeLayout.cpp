/*
 * Keeps the id-to-handle map, the current rectangle and the rectangle at the start of a drag. The
 * first move of a selected handle saves the start rectangle, later moves are measured against it,
 * and the mouse release clears it. An invalid m_dragStartRect therefore means that no drag is
 * running.
 */
#include "senv/svc/model/graphicsItem/NodeLayout.h"

#include "senv/svc/model/graphicsItem/ItemWithNodes.h"
#include "senv/svc/model/graphicsItem/NodeItem.h"

#include <QDebug>
#include <QEvent>

namespace Ovrana {

NodeLayout::NodeLayout() = default;

NodeLayout::~NodeLayout() = default;

void NodeLayout::setRect(const QRectF &rect)
{
    m_rect = rect;
}

bool NodeLayout::sceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    NodeItem *node = graphicsItemCast<NodeItem>(watched);
    if (node && nodeId(node) > 0 && event->type() == QEvent::GraphicsSceneMouseRelease)
        m_dragStartRect = QRectF();
    return false;
}

QVariant NodeLayout::nodeChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                                QSize)
{
    if (change == QGraphicsItem::ItemPositionChange && node && node->isSelected() && !m_dragStartRect.isValid())
        m_dragStartRect = m_rect;
    return value;
}

// Call setItem first: without an item the handle is recorded but not parented, and setItem does
// not catch up on it. The caller must not use the handle after offering a taken id; with only id 2
// present, id 0 becomes 1 + 1 = 2 and the new handle is deleted.
void NodeLayout::addNode(NodeItem *node, int id)
{
    if (!node)
        return;
    if (id == 0)
        id = int(m_nodes.size()) + 1;
    if (m_nodes.count(id)) {
        delete node;
        return;
    }
    m_nodes[id] = node;
    if (m_item && node->parentItem() != m_item) {
        node->setParentItem(m_item);
        node->setPen(m_item->pen());
    }
}

// Ids in use are expected to be positive, since 0 stands for a handle this layout does not hold.
int NodeLayout::nodeId(const NodeItem *node) const
{
    for (const auto &entry : m_nodes) {
        if (entry.second == node)
            return entry.first;
    }
    return 0;
}

NodeItem *NodeLayout::node(int id) const
{
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : found->second;
}

QRectF NodeLayout::eagerNodeRectOnChangeNode(NodeItem *node, const QVariant &value) const
{
    // Starting from the drag's first rectangle keeps the untouched sides exact over many moves.
    // From (0,0) 100x50, handle 2 at (120,30) gives 120x50 and ignores the y. A handle dragged
    // past the opposite side yields a negative width or height, which is not normalized.
    QRectF r = m_dragStartRect;
    const QPointF p = value.toPointF();
    const int id = nodeId(node);
    switch (id) {
    case 1: r.setTop(p.y()); break;
    case 2: r.setRight(p.x()); break;
    case 3: r.setBottom(p.y()); break;
    case 4: r.setLeft(p.x()); break;
    case 5: r.setTopRight(p); break;
    case 6: r.setBottomRight(p); break;
    case 7: r.setBottomLeft(p); break;
    case 8: r.setTopLeft(p); break;
    default: break;
    }
    qDebug() << "eagerNodeRectOnChangeNode:" << p << " type: " << id << " rectToSet " << r;
    return r;
}

} // namespace Ovrana
