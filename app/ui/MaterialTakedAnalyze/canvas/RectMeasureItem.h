#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_RECTMEASUREITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_RECTMEASUREITEM_H

#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"

namespace Ovrana {

// A rectangle rule with four corner handles of a NodeRectLayout.
class RectMeasureItem : public MeasureItem
{
public:
    enum { Type = ItemType::RectMeasure };

    RectMeasureItem(int ruleId, QMenu *contextMenu);
    ~RectMeasureItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    int measureType() const override { return Type; }
    QPointF labelAnchor() const override;
    QRectF entityGeometry() const override;
    void setItemRect(const QRectF &rect, bool moveItem) override;

    // rect in parent coordinates.
    void setRect(const QRectF &rect);
    QRectF parentRect() const;
};

} // namespace Ovrana

#endif
