/*
 * Declares the rectangle form of NodeLayout: handles are created by group, each proposed move goes
 * through one overridable hook per id, and the result is fitted to the parent before the item
 * receives it. Subclasses change the drag rules through the hooks and leave the sequence in
 * nodeChange alone.
 */
#ifndef SENV_SVC_MODEL_GRAPHICSITEM_NODERECTLAYOUT_H
#define SENV_SVC_MODEL_GRAPHICSITEM_NODERECTLAYOUT_H

#include "senv/svc/model/graphicsItem/NodeLayout.h"

#include <QSizeF>

namespace Ovrana {

// Up to eight handles around a rectangle (ids 1 top, 2 right, 3 bottom,
// 4 left, 5 top-right, 6 bottom-right, 7 bottom-left, 8 top-left); a handle
// drag becomes a new rectangle for the item.
class NodeRectLayout : public NodeLayout
{
public:
    // Bits to be combined for createNodes; each stands for a whole group of handles.
    enum NodeFlag { LeftRightNodes = 1, TopBottomNodes = 2, CornerNodes = 4 };

    explicit NodeRectLayout(ItemWithNodes *item = nullptr);
    ~NodeRectLayout() override;

    void setRect(const QRectF &rect) override;
    QVariant nodeChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                        QSize sizeLimit) override;

    // Hooks receive the handle's proposed position in item coordinates and return the one to use.
    // nodeChange calls them only before a move, for a selected handle.
    virtual QVariant topNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    virtual QVariant rightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    virtual QVariant bottomNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    virtual QVariant leftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    virtual QVariant topRightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    virtual QVariant bottomRightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    virtual QVariant bottomLeftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    virtual QVariant topLeftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);

    void createNodes(int flags);
    QRectF constrainRect(const QRectF &rect, QSize sizeLimit) const;
    void setKeepAspectRatio(bool keep, QSize aspect);
    bool keepAspectRatio() const { return m_keepAspectRatio; }
    QSizeF aspectSize() const { return m_aspectSize; }
    int nodeFlags() const { return m_nodeFlags; }

    QVariant dispatchNodeChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value);

    // Where the handle of an id sits on a rectangle.
    static QPointF nodePlace(int id, const QRectF &rect);

protected:
    int m_nodeFlags = 0;
    // Stored here but not applied by this class's own drag code; LayoutNodeRectLayout reads both
    // values for its corners.
    bool m_keepAspectRatio = false;
    QSizeF m_aspectSize = QSizeF(1, 1);
    // Targets setRect has announced but whose move has not yet been proposed to nodeChange.
    std::map<NodeItem *, QPointF> m_pendingPositions;
    // Targets already let through, waiting for the notification that the move is done.
    std::map<NodeItem *, QPointF> m_settlingPositions;
};

} // namespace Ovrana

#endif
