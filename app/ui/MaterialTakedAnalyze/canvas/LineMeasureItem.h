/*
 * Declares the two-ended rule on top of MeasureItem. setLine and parentLine convert between parent
 * coordinates and the handles, which hold the current ends.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_LINEMEASUREITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_LINEMEASUREITEM_H

#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"

#include <QLineF>

namespace Ovrana {

// A line rule with a handle at each end.
class LineMeasureItem : public MeasureItem
{
public:
    enum { Type = ItemType::LineMeasure };

    // Both handles start hidden; the base class shows them on hover or selection.
    LineMeasureItem(int ruleId, QMenu *contextMenu);
    ~LineMeasureItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    int measureType() const override { return Type; }
    QPointF labelAnchor() const override;
    QVariant shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                              QSize sizeLimit) override;

    // line in parent coordinates.
    void setLine(const QLineF &line);
    // Maps the handles back through the item, so it reflects drags and moves made since setLine.
    QLineF parentLine() const;
    NodeItem *startNode() const { return m_startNode; }
    NodeItem *endNode() const { return m_endNode; }

private:
    void takePointsFromNodes();

    // Created in the constructor and used without null checks.
    NodeItem *m_startNode;
    NodeItem *m_endNode;
};

} // namespace Ovrana

#endif
