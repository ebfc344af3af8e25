/*
 * Builds the triangle marker from its kind: the constructor picks the upright or the inverted
 * shape, hands it to the GraphicsItem base and remembers the kind, while the type test accepts
 * Triangle besides whatever the base accepts.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/TriangleItem.h"

#include "senv/svc/model/graphicsItem/shapeEntity/InvertedTriangleEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PositiveTriangleEntity.h"

namespace Ovrana {

namespace {

ShapeEntity *triangleOf(int kind)
{
    if (kind == 0)
        return new PositiveTriangleEntity;
    return new InvertedTriangleEntity;
}

} // namespace

TriangleItem::TriangleItem(int kind, QGraphicsItem *parent)
    : GraphicsItem(triangleOf(kind), parent)
    , m_kind(kind)
{
}

TriangleItem::~TriangleItem() = default;

bool TriangleItem::isTypeOf(int type) const
{
    return type == ItemType::Triangle || GraphicsItem::isTypeOf(type);
}

} // namespace Ovrana
