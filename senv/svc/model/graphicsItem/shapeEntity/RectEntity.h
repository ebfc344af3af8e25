#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_RECTENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_RECTENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Ovrana {

// Rule outline of a rectangle; picked inside and up to 2 units outside.
class RectEntity : public RectAreaEntity
{
public:
    RectEntity();
    ~RectEntity() override;

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Ovrana

#endif
