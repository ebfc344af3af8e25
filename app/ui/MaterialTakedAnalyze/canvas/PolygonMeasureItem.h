#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_POLYGONMEASUREITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_POLYGONMEASUREITEM_H

#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"

#include <QVector>

namespace Ovrana {

// A closed polygon rule with a handle per vertex.
class PolygonMeasureItem : public MeasureItem
{
public:
    enum { Type = ItemType::PolygonMeasure };

    PolygonMeasureItem(int ruleId, QMenu *contextMenu);
    ~PolygonMeasureItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    int measureType() const override { return Type; }
    QPointF labelAnchor() const override;
    QVariant shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                              QSize sizeLimit) override;

    // For a new item: one handle per point, points in parent coordinates.
    void setPoints(const QPolygonF &points);
    QPolygonF parentPolygon() const;
    const QVector<NodeItem *> &nodes() const { return m_nodes; }

private:
    QVector<NodeItem *> m_nodes;
};

} // namespace Ovrana

#endif
