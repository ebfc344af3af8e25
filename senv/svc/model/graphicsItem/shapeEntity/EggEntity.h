#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_EGGENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_EGGENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Ovrana {

// Rule outline of an ellipse inside the rectangle of its two points.
class EggEntity : public RectAreaEntity
{
public:
    EggEntity();
    ~EggEntity() override;

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Ovrana

#endif
