/*
 * Declares a node handle that filters its own position changes in itemChange, so dragging code
 * needs no special case for it.
 */
#ifndef SENV_SVC_MODEL_GRAPHICSITEM_PARALLELNODEITEM_H
#define SENV_SVC_MODEL_GRAPHICSITEM_PARALLELNODEITEM_H

#include "senv/svc/model/graphicsItem/NodeItem.h"

namespace Ovrana {

// A handle that the user drags only horizontally.
class ParallelNodeItem : public NodeItem
{
public:
    enum { Type = ItemType::ParallelNode };

    explicit ParallelNodeItem(QGraphicsItem *parent = nullptr);
    ~ParallelNodeItem() override;

    int type() const override { return Type; }
    // Accepts the types NodeItem accepts as well, whereas type() reports just the exact one.
    bool isTypeOf(int type) const override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};

} // namespace Ovrana

#endif
