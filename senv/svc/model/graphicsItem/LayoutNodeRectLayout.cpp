/*
 * Limits handle drags by size and, at the corners, by aspect ratio. NodeRectLayout::nodeChange
 * takes the drag-start rectangle and then dispatches the proposed position to the overrides here,
 * which return a corrected point. The base then builds the rectangle from that point and applies
 * the parent's bounds. Each limit is measured from the side opposite the dragged one, which stays
 * still during the drag.
 */
#include "senv/svc/model/graphicsItem/LayoutNodeRectLayout.h"

#include "senv/svc/model/graphicsItem/NodeItem.h"

#include <algorithm>

namespace Ovrana {

namespace {

// If lo exceeds hi, lo wins, because the max is applied last.
qreal clampTo(qreal value, qreal lo, qreal hi)
{
    return std::max(lo, std::min(value, hi));
}

} // namespace

LayoutNodeRectLayout::LayoutNodeRectLayout(ItemWithNodes *item)
    : NodeRectLayout(item)
{
}

LayoutNodeRectLayout::~LayoutNodeRectLayout() = default;

// The bottom edge is fixed, so the largest height gives the smallest y. With bottom 100, minimum
// 20 and maximum 80, y stays within 20 to 80: a proposal of 95 becomes 80, a height of 20. A
// minimum of 0 stops the top at the bottom edge, so the rectangle cannot flip.
qreal LayoutNodeRectLayout::clampTop(qreal y) const
{
    return clampTo(y, m_dragStartRect.bottom() - m_maximumSize.height(),
                   m_dragStartRect.bottom() - m_minimumSize.height());
}

// Here the left edge is fixed and the bounds grow with x: left 10, minimum 20 and maximum 100 give
// 30 to 110.
qreal LayoutNodeRectLayout::clampRight(qreal x) const
{
    return clampTo(x, m_dragStartRect.left() + m_minimumSize.width(), m_dragStartRect.left() + m_maximumSize.width());
}

qreal LayoutNodeRectLayout::clampBottom(qreal y) const
{
    return clampTo(y, m_dragStartRect.top() + m_minimumSize.height(), m_dragStartRect.top() + m_maximumSize.height());
}

qreal LayoutNodeRectLayout::clampLeft(qreal x) const
{
    return clampTo(x, m_dragStartRect.right() - m_maximumSize.width(), m_dragStartRect.right() - m_minimumSize.width());
}

// Puts the clamped corner on the drag-start rectangle, shrinks the result to the aspect and moves
// it back against the opposite corner, anchorId. For id 6 on a start of 100x100 at (0,0) with
// aspect 2:1, a clamped point (100,80) gives 100x80, fitted to 100x50, so (100,50) is returned.
QPointF LayoutNodeRectLayout::cornerPoint(int id, const QPointF &clamped, int anchorId) const
{
    if (!m_keepAspectRatio)
        return clamped;
    QRectF r = m_dragStartRect;
    switch (id) {
    case 5: r.setTopRight(clamped); break;
    case 6: r.setBottomRight(clamped); break;
    case 7: r.setBottomLeft(clamped); break;
    default: r.setTopLeft(clamped); break;
    }
    r.setSize(fitToAspect(r.size(), aspectRatio()));
    const NodeItem *anchorNode = node(anchorId);
    // The opposite handle's current position is the anchor; if the layout has no such handle, its
    // place on the start rectangle serves instead.
    const QPointF anchor = anchorNode ? anchorNode->pos() : nodePlace(anchorId, m_dragStartRect);
    switch (id) {
    case 5: r.moveBottomLeft(anchor); return r.topRight();
    case 6: r.moveTopLeft(anchor); return r.bottomRight();
    case 7: r.moveTopRight(anchor); return r.bottomLeft();
    default: r.moveBottomRight(anchor); return r.topLeft();
    }
}

// Only the proposal made before a move is corrected; other changes take the base's path. The x is
// left as proposed, because a top drag takes only y from the point.
QVariant LayoutNodeRectLayout::topNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    if (change != QGraphicsItem::ItemPositionChange)
        return NodeRectLayout::topNodeChange(change, value);
    QPointF p = value.toPointF();
    p.setY(clampTop(p.y()));
    return p;
}

QVariant LayoutNodeRectLayout::rightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    if (change != QGraphicsItem::ItemPositionChange)
        return NodeRectLayout::rightNodeChange(change, value);
    QPointF p = value.toPointF();
    p.setX(clampRight(p.x()));
    return p;
}

QVariant LayoutNodeRectLayout::bottomNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    if (change != QGraphicsItem::ItemPositionChange)
        return NodeRectLayout::bottomNodeChange(change, value);
    QPointF p = value.toPointF();
    p.setY(clampBottom(p.y()));
    return p;
}

QVariant LayoutNodeRectLayout::leftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    if (change != QGraphicsItem::ItemPositionChange)
        return NodeRectLayout::leftNodeChange(change, value);
    QPointF p = value.toPointF();
    p.setX(clampLeft(p.x()));
    return p;
}

// Each axis is clamped on its own before the aspect is applied. The last argument is the opposite
// corner: 5 pairs with 7, and 6 with 8.
QVariant LayoutNodeRectLayout::topRightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    if (change != QGraphicsItem::ItemPositionChange)
        return NodeRectLayout::topRightNodeChange(change, value);
    const QPointF p = value.toPointF();
    return cornerPoint(5, QPointF(clampRight(p.x()), clampTop(p.y())), 7);
}

QVariant LayoutNodeRectLayout::bottomRightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    if (change != QGraphicsItem::ItemPositionChange)
        return NodeRectLayout::bottomRightNodeChange(change, value);
    const QPointF p = value.toPointF();
    return cornerPoint(6, QPointF(clampRight(p.x()), clampBottom(p.y())), 8);
}

QVariant LayoutNodeRectLayout::bottomLeftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    if (change != QGraphicsItem::ItemPositionChange)
        return NodeRectLayout::bottomLeftNodeChange(change, value);
    const QPointF p = value.toPointF();
    return cornerPoint(7, QPointF(clampLeft(p.x()), clampBottom(p.y())), 5);
}

QVariant LayoutNodeRectLayout::topLeftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    if (change != QGraphicsItem::ItemPositionChange)
        return NodeRectLayout::topLeftNodeChange(change, value);
    const QPointF p = value.toPointF();
    return cornerPoint(8, QPointF(clampLeft(p.x()), clampTop(p.y())), 6);
}

// Falls back to 1:1 only when neither component is positive. An aspect such as 16x0 is returned as
// it is, and fitToAspect then leaves the size alone.
QSizeF LayoutNodeRectLayout::aspectRatio() const
{
    if (m_aspectSize.width() <= 0 && m_aspectSize.height() <= 0)
        return QSizeF(1, 1);
    return m_aspectSize;
}

QSizeF LayoutNodeRectLayout::fitToAspect(QSizeF size, QSizeF aspect)
{
    if (aspect.width() <= 0 || aspect.height() <= 0)
        return size;
    // Tries the full width first and falls back to the full height if that is too tall. For 4:3, a
    // size of 100x90 gives 100x75, while 100x50 would need a height of 75 and so becomes about
    // 66.7x50.
    const qreal h = aspect.height() * size.width() / aspect.width();
    if (h > size.height())
        return QSizeF(aspect.width() * size.height() / aspect.height(), size.height());
    return QSizeF(size.width(), h);
}

} // namespace Ovrana
