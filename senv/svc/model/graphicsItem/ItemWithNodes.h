#ifndef SENV_SVC_MODEL_GRAPHICSITEM_ITEMWITHNODES_H
#define SENV_SVC_MODEL_GRAPHICSITEM_ITEMWITHNODES_H

#include "senv/svc/model/graphicsItem/GraphicsItem.h"

#include <QSize>

namespace Ovrana {

class NodeItem;
class NodeLayout;

// An item edited by dragging its handles (child NodeItems), which show
// while the item is hovered or it or one of its handles is selected.
class ItemWithNodes : public GraphicsItem
{
public:
    enum { Type = ItemType::WithNodes };

    explicit ItemWithNodes(ShapeEntity *entity, QGraphicsItem *parent = nullptr);
    ~ItemWithNodes() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    QRectF entityGeometry() const override;
    void setPen(const QPen &pen) override;
    void hoverChanged(bool oldHovered, bool requested) override;

    // rect in parent coordinates.
    virtual void setItemRect(const QRectF &rect, bool moveItem);
    // The position a handle may take.
    virtual QVariant shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                                      QSize sizeLimit);
    virtual void setNodesVisible(bool visible);
    void setHandlesVisible(bool visible) { setNodesVisible(visible); }

    void setNodeLayout(NodeLayout *layout);
    NodeLayout *nodeLayout() const { return m_layout; }

protected:
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    NodeLayout *m_layout = nullptr;
};

} // namespace Ovrana

#endif
