/*
 * Replaces the base's rectangular pick area with one that follows the line itself, while points,
 * pen and hitRect stay those of the base class.
 */
#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_POLYLINEENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_POLYLINEENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Ovrana {

// Rule outline of an open polyline.
class PolyLineEntity : public ShapeEntity
{
public:
    PolyLineEntity();
    ~PolyLineEntity() override;

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Ovrana

#endif
