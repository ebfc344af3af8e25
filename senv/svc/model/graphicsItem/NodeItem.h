#ifndef SENV_SVC_MODEL_GRAPHICSITEM_NODEITEM_H
#define SENV_SVC_MODEL_GRAPHICSITEM_NODEITEM_H

#include "senv/svc/model/graphicsItem/GraphicsItem.h"

namespace Ovrana {

class NodeEntity;

// An edit handle, child of an ItemWithNodes, which decides where it may go.
class NodeItem : public GraphicsItem
{
public:
    enum { Type = ItemType::Node };

    explicit NodeItem(QGraphicsItem *parent = nullptr);
    ~NodeItem() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }
    bool isTypeOf(int type) const override;

    void setStyle(int style);
    int style() const;
    bool isMouseOver() const { return m_mouseOver; }

    // The cursor shown over the handle of a layout id.
    static Qt::CursorShape cursorOfNode(int id);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    NodeEntity *nodeEntity() const;

    bool m_mouseOver = false;
};

} // namespace Ovrana

#endif
