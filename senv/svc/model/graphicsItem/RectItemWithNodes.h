#ifndef SENV_SVC_MODEL_GRAPHICSITEM_RECTITEMWITHNODES_H
#define SENV_SVC_MODEL_GRAPHICSITEM_RECTITEMWITHNODES_H

#include "senv/svc/model/graphicsItem/ItemWithNodes.h"

namespace Ovrana {

class NodeRectLayout;

// A resizable rectangle item whose handles come from a rectangle layout.
class RectItemWithNodes : public ItemWithNodes
{
public:
    enum { Type = ItemType::RectWithNodes };

    // Without a layout the item makes a plain NodeRectLayout.
    RectItemWithNodes(QSize size, int nodeFlags, QGraphicsItem *parent = nullptr, NodeRectLayout *layout = nullptr);
    ~RectItemWithNodes() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    QRectF entityGeometry() const override;
    void setItemRect(const QRectF &rect, bool moveItem) override;
};

} // namespace Ovrana

#endif
