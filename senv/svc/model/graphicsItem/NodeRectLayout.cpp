/*
 * Turns the move of one handle into a rectangle and places the other handles to match. Before a
 * move, nodeChange runs the proposal through the per-handle hooks and constrainRect and returns
 * the allowed point; after it, the rectangle is rebuilt from the actual point, setRect repositions
 * the handles and the item is told. Since setRect moves handles through the same notifications,
 * two maps of expected positions tell the layout's own moves from the user's.
 */
#include "senv/svc/model/graphicsItem/NodeRectLayout.h"

#include "senv/svc/model/graphicsItem/ItemWithNodes.h"
#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/ParallelNodeItem.h"
#include "senv/svc/model/graphicsItem/VerticalNodeItem.h"

#include <cmath>

namespace Ovrana {

namespace {

bool samePoint(const QPointF &a, const QPointF &b)
{
    return std::fabs(a.x() - b.x()) <= 1e-12 && std::fabs(a.y() - b.y()) <= 1e-12;
}

} // namespace

NodeRectLayout::NodeRectLayout(ItemWithNodes *item)
{
    m_item = item;
}

NodeRectLayout::~NodeRectLayout() = default;

QPointF NodeRectLayout::nodePlace(int id, const QRectF &r)
{
    const QPointF c = r.center();
    switch (id) {
    case 1: return QPointF(c.x(), r.top());
    case 2: return QPointF(r.right(), c.y());
    case 3: return QPointF(c.x(), r.bottom());
    case 4: return QPointF(r.left(), c.y());
    case 5: return r.topRight();
    case 6: return r.bottomRight();
    case 7: return r.bottomLeft();
    case 8: return r.topLeft();
    default: return c;
    }
}

// Does nothing without an item, and ids without a handle are skipped. For (0,0) 100x50, handle 2
// goes to (100,25) and handle 5 to (100,0).
void NodeRectLayout::setRect(const QRectF &r)
{
    if (r == m_rect || !m_item)
        return;
    static const int order[] = {4, 2, 1, 3, 8, 5, 6, 7};
    for (int id : order) {
        NodeItem *handle = node(id);
        if (!handle)
            continue;
        const QPointF p = nodePlace(id, r);
        // Must be noted before setPos, which calls nodeChange synchronously; otherwise a selected
        // handle's placement would be taken for a drag.
        m_pendingPositions[handle] = p;
        handle->setPos(p);
    }
    m_rect = r;
}

QVariant NodeRectLayout::nodeChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                                    QSize sizeLimit)
{
    const int id = nodeId(node);
    if (change == QGraphicsItem::ItemPositionChange) {
        const QPointF proposed = value.toPointF();
        const auto pending = m_pendingPositions.find(node);
        // A move made by setRect passes unchanged. Its entry goes from pending to settling, so the
        // notification after the move is recognized as well, and a later drag to the same point is
        // treated as a drag.
        if (pending != m_pendingPositions.end() && samePoint(pending->second, proposed)) {
            m_pendingPositions.erase(pending);
            m_settlingPositions[node] = proposed;
            return value;
        }
        if (!node || !node->isSelected())
            return value;
        // m_rect still holds the rectangle from before the drag here, because it changes only
        // after the first move has been accepted.
        if (!m_dragStartRect.isValid())
            m_dragStartRect = m_rect;
        // The hooks correct the point first; the rectangle built from it is then limited by size
        // and parent. With a start of (0,0) 100x50, the item at x 10 and a parent area 150 wide,
        // handle 2 proposed at x 170 reaches 180 in the parent, is cut to 150 and comes back as
        // 140.
        const QVariant v = dispatchNodeChange(node, change, value);
        const QRectF r = eagerNodeRectOnChangeNode(node, v);
        const QRectF r2 = constrainRect(r, sizeLimit);
        QPointF p = v.toPointF();
        // Edge handles take one coordinate from the limited rectangle and keep the other as
        // proposed; corner handles take both.
        switch (id) {
        case 1: p.setY(r2.top()); break;
        case 2: p.setX(r2.right()); break;
        case 3: p.setY(r2.bottom()); break;
        case 4: p.setX(r2.left()); break;
        case 5: p = r2.topRight(); break;
        case 6: p = r2.bottomRight(); break;
        case 7: p = r2.bottomLeft(); break;
        case 8: p = r2.topLeft(); break;
        default: break;
        }
        return p;
    }
    if (change == QGraphicsItem::ItemPositionHasChanged) {
        const QPointF now = value.toPointF();
        const auto settling = m_settlingPositions.find(node);
        // Without this return, placing the selected handle from setRect would start another round
        // of setRect.
        if (settling != m_settlingPositions.end() && samePoint(settling->second, now)) {
            m_settlingPositions.erase(settling);
            return value;
        }
        if (!node || !node->isSelected())
            return value;
        const QRectF r2 = constrainRect(eagerNodeRectOnChangeNode(node, value), sizeLimit);
        // Also puts the dragged handle back on its exact place, for example to the middle of its
        // edge if it slid along it.
        setRect(r2);
        // The item is told not to move: m_dragStartRect and the handle positions are in item
        // coordinates, so shifting the origin during the drag would invalidate them. The base
        // setItemRect hands the same rectangle back to setRect, which returns early because
        // nothing differs.
        if (m_item)
            m_item->setItemRect(r2.translated(m_item->pos()), false);
        return value;
    }
    return value;
}

QVariant NodeRectLayout::dispatchNodeChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                            const QVariant &value)
{
    switch (nodeId(node)) {
    case 1: return topNodeChange(change, value);
    case 2: return rightNodeChange(change, value);
    case 3: return bottomNodeChange(change, value);
    case 4: return leftNodeChange(change, value);
    case 5: return topRightNodeChange(change, value);
    case 6: return bottomRightNodeChange(change, value);
    case 7: return bottomLeftNodeChange(change, value);
    case 8: return topLeftNodeChange(change, value);
    default: return value;
    }
}

// The default hooks accept any position; subclasses override those whose handles they want to
// limit.
QVariant NodeRectLayout::topNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
QVariant NodeRectLayout::rightNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
QVariant NodeRectLayout::bottomNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
QVariant NodeRectLayout::leftNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
QVariant NodeRectLayout::topRightNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }
QVariant NodeRectLayout::bottomRightNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value)
{
    return value;
}
QVariant NodeRectLayout::bottomLeftNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value)
{
    return value;
}
QVariant NodeRectLayout::topLeftNodeChange(QGraphicsItem::GraphicsItemChange, const QVariant &value) { return value; }

// Flags combine, so 7 creates all eight handles. The item should be set beforehand, as addNode
// parents handles only then. A repeated call adds only ids that are still free. Corners come last
// and so lie above the edge handles of equal z value where they overlap.
void NodeRectLayout::createNodes(int flags)
{
    m_nodeFlags = flags;
    if (flags & LeftRightNodes) {
        addNode(new ParallelNodeItem, 4);
        addNode(new ParallelNodeItem, 2);
    }
    if (flags & TopBottomNodes) {
        addNode(new VerticalNodeItem, 1);
        addNode(new VerticalNodeItem, 3);
    }
    if (flags & CornerNodes) {
        addNode(new NodeItem, 8);
        addNode(new NodeItem, 5);
        addNode(new NodeItem, 6);
        addNode(new NodeItem, 7);
    }
}

QRectF NodeRectLayout::constrainRect(const QRectF &rect, QSize sizeLimit) const
{
    if (!m_item)
        return rect;
    QRectF r = rect;
    // QSize() is not valid, so the calls NodeItem makes skip this step. With a valid limit the
    // size is rounded to whole pixels.
    if (sizeLimit.isValid()) {
        QRect whole = r.toRect();
        if (whole.width() > sizeLimit.width())
            whole.setWidth(sizeLimit.width());
        r.setSize(QSizeF(whole.size()));
    }
    // The bounds are checked in parent coordinates, from 0 to the area's width and height, and the
    // result is shifted back. Moving one side leaves the other in place, so the rectangle is cut
    // rather than pushed: left -5 and right 50 become 0 and 50.
    if (m_item->keepInsideParent() && m_item->parentItem()) {
        const QPointF offset = m_item->pos();
        r.translate(offset);
        const QRect area = m_item->parentArea();
        if (r.width() >= 0) {
            if (r.left() < 0)
                r.setLeft(0);
            if (r.right() > area.width())
                r.setRight(area.width());
        } else {
            // A side dragged past its opposite makes the width negative, so left is now the larger
            // x and is checked against the far border: left 120 and right -10 in a width of 100
            // become 100 and 0.
            if (r.left() > area.width())
                r.setLeft(area.width());
            if (r.right() < 0)
                r.setRight(0);
        }
        if (r.height() >= 0) {
            if (r.top() < 0)
                r.setTop(0);
            if (r.bottom() > area.height())
                r.setBottom(area.height());
        } else {
            if (r.top() > area.height())
                r.setTop(area.height());
            if (r.bottom() < 0)
                r.setBottom(0);
        }
        r.translate(-offset);
    }
    return r;
}

void NodeRectLayout::setKeepAspectRatio(bool keep, QSize aspect)
{
    m_keepAspectRatio = keep;
    // A negative component keeps the former aspect, so passing QSize() switches only the flag.
    if (aspect.width() >= 0 && aspect.height() >= 0)
        m_aspectSize = QSizeF(aspect);
}

} // namespace Ovrana
