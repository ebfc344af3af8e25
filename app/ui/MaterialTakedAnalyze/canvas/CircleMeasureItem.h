#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_CIRCLEMEASUREITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_CIRCLEMEASUREITEM_H

#include "app/ui/MaterialTakedAnalyze/canvas/EggMeasureItem.h"

namespace Ovrana {

// A circle rule: every handle drag sets one radius for all four handles.
class CircleMeasureItem : public EggMeasureItem
{
public:
    enum { Type = ItemType::CircleMeasure };

    CircleMeasureItem(int ruleId, QMenu *contextMenu);
    ~CircleMeasureItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    int measureType() const override { return Type; }
    QVariant shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                              QSize sizeLimit) override;
    // Squares the rectangle first, keeping its top-left corner.
    void setEllipseRect(const QRectF &rect) override;
};

} // namespace Ovrana

#endif
