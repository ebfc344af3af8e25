#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_INVERTEDTRIANGLEENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_INVERTEDTRIANGLEENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Ovrana {

// Downward marker of a rule's coldest pixel, screen-sized, tip on the origin, never picked.
class InvertedTriangleEntity : public ShapeEntity
{
public:
    InvertedTriangleEntity();
    ~InvertedTriangleEntity() override;

    QPainterPath shape() const override;
    QRectF hitRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Ovrana

#endif
