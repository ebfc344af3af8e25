/*
 * Declares a node handle that filters its own position changes in itemChange, holding x fixed
 * while the user drags it.
 */
#ifndef SENV_SVC_MODEL_GRAPHICSITEM_VERTICALNODEITEM_H
#define SENV_SVC_MODEL_GRAPHICSITEM_VERTICALNODEITEM_H

#include "senv/svc/model/graphicsItem/NodeItem.h"

namespace Ovrana {

// A handle that the user drags only vertically.
class VerticalNodeItem : public NodeItem
{
public:
    enum { Type = ItemType::VerticalNode };

    explicit VerticalNodeItem(QGraphicsItem *parent = nullptr);
    ~VerticalNodeItem() override;

    int type() const override { return Type; }
    // Accepts the types NodeItem accepts as well, whereas type() reports just the exact one.
    bool isTypeOf(int type) const override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};

} // namespace Ovrana

#endif
