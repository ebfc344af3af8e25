/*
 * Picks by the figure's own outline instead of the base's widened rectangle, and takes the points,
 * the pen and hitRect from the base class.
 */
#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_POLYGONENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_POLYGONENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Ovrana {

// Rule outline of a closed polygon.
class PolygonEntity : public ShapeEntity
{
public:
    PolygonEntity();
    ~PolygonEntity() override;

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Ovrana

#endif
