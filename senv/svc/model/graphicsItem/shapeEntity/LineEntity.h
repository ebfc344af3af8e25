#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_LINEENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_LINEENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Ovrana {

// Rule outline of a line: the two end points; picked within 2 units across.
class LineEntity : public ShapeEntity
{
public:
    LineEntity();
    ~LineEntity() override;

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

} // namespace Ovrana

#endif
