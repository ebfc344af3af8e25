#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"

#include "senv/svc/model/graphicsItem/shapeEntity/PointEntity.h"

namespace Ovrana {

PointMeasureItem::PointMeasureItem(int ruleId, QMenu *contextMenu)
    : MeasureItem(new PointEntity(0), ruleId, contextMenu)
{
}

PointMeasureItem::~PointMeasureItem() = default;

bool PointMeasureItem::isTypeOf(int type) const
{
    return type == ItemType::PointMeasure || MeasureItem::isTypeOf(type);
}

QPointF PointMeasureItem::labelAnchor() const
{
    // Beside the drawn cross, which keeps its screen size: its hit area is
    // whole picture pixels and grows far beyond it on a small picture.
    const qreal reach = m_entity ? static_cast<const PointEntity *>(m_entity)->armReach() : 0.0;
    return QPointF(reach + 2 * pen().widthF(), 0);
}

void PointMeasureItem::hoverChanged(bool, bool requested)
{
    if (m_entity)
        m_entity->setHighlighted(requested || isSelected());
    update();
}

QVariant PointMeasureItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSelectedHasChanged && m_entity)
        m_entity->setHighlighted(m_hovered || isSelected());
    return MeasureItem::itemChange(change, value);
}

} // namespace Ovrana
