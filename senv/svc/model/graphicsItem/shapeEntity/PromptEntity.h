#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PROMPTENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PROMPTENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Ovrana {

// The insertion marker: a vertical line between two arrow heads.
class PromptEntity : public RectAreaEntity
{
public:
    QPainterPath shape() const override { return QPainterPath(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Ovrana

#endif
