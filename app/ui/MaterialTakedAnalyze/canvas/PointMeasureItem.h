#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_POINTMEASUREITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_POINTMEASUREITEM_H

#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"

namespace Ovrana {

// A point rule: the item stands on the measured pixel.
class PointMeasureItem : public MeasureItem
{
public:
    enum { Type = ItemType::PointMeasure };

    PointMeasureItem(int ruleId, QMenu *contextMenu);
    ~PointMeasureItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    int measureType() const override { return Type; }
    QPointF labelAnchor() const override;
    void hoverChanged(bool oldHovered, bool requested) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};

} // namespace Ovrana

#endif
