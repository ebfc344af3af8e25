#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_RECTAREAENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_RECTAREAENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Ovrana {

// Base of the painters of rectangle-shaped content; its points are the two
// corners written by setRect.
class RectAreaEntity : public ShapeEntity
{
public:
    RectAreaEntity();
    ~RectAreaEntity() override;
};

} // namespace Ovrana

#endif
