#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_POSITIVETRIANGLEENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_POSITIVETRIANGLEENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Ovrana {

// Upward marker of a rule's hottest pixel, screen-sized, tip on the origin, never picked.
class PositiveTriangleEntity : public ShapeEntity
{
public:
    PositiveTriangleEntity();
    ~PositiveTriangleEntity() override;

    QPainterPath shape() const override;
    QRectF hitRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Ovrana

#endif
