/*
 * Adds no behaviour to the base; it only defines the constructor and destructor.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Ovrana {

RectAreaEntity::RectAreaEntity() = default;

RectAreaEntity::~RectAreaEntity() = default;

} // namespace Ovrana
