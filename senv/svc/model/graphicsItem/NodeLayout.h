#ifndef SENV_SVC_MODEL_GRAPHICSITEM_NODELAYOUT_H
#define SENV_SVC_MODEL_GRAPHICSITEM_NODELAYOUT_H

#include <QGraphicsItem>
#include <QRectF>
#include <QSize>
#include <QVariant>

#include <map>

class QEvent;

namespace Ovrana {

class ItemWithNodes;
class NodeItem;

// Geometry logic of an item's handles, known by int id. The handles are the
// item's children; the layout only refers to them.
class NodeLayout
{
public:
    NodeLayout();
    virtual ~NodeLayout();

    virtual void setRect(const QRectF &rect);
    virtual bool sceneEventFilter(QGraphicsItem *watched, QEvent *event);
    virtual QVariant nodeChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                                QSize sizeLimit);

    // Id 0 takes the number of handles plus 1. A used id keeps the layout
    // unchanged and deletes the offered handle.
    void addNode(NodeItem *node, int id = 0);
    int nodeId(const NodeItem *node) const;
    NodeItem *node(int id) const;
    const std::map<int, NodeItem *> &nodes() const { return m_nodes; }

    // The drag's start rectangle with the sides of the handle's place set to
    // the proposed point.
    QRectF eagerNodeRectOnChangeNode(NodeItem *node, const QVariant &value) const;

    QRectF rect() const { return m_rect; }
    QRectF dragStartRect() const { return m_dragStartRect; }
    ItemWithNodes *item() const { return m_item; }
    void setItem(ItemWithNodes *item) { m_item = item; }

protected:
    ItemWithNodes *m_item = nullptr;
    QRectF m_rect;
    QRectF m_dragStartRect;
    std::map<int, NodeItem *> m_nodes;
};

} // namespace Ovrana

#endif
