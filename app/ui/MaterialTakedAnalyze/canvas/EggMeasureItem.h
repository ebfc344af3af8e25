#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_EGGMEASUREITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_EGGMEASUREITEM_H

#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"

namespace Ovrana {

// An ellipse rule, mirrored about its centre, with four edge handles.
class EggMeasureItem : public MeasureItem
{
public:
    enum { Type = ItemType::EggMeasure };

    EggMeasureItem(int ruleId, QMenu *contextMenu);
    ~EggMeasureItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    int measureType() const override { return Type; }
    QPointF labelAnchor() const override;
    QVariant shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                              QSize sizeLimit) override;

    // rect in parent coordinates; the item stands on its centre.
    virtual void setEllipseRect(const QRectF &rect);
    QRectF parentEllipseRect() const;

    NodeItem *topNode() const { return m_topNode; }
    NodeItem *bottomNode() const { return m_bottomNode; }
    NodeItem *leftNode() const { return m_leftNode; }
    NodeItem *rightNode() const { return m_rightNode; }

protected:
    // Largest half-axes that keep the ellipse inside the picture.
    bool halfAxisLimits(qreal &limitX, qreal &limitY) const;
    void takePointsFromNodes();
    void placeNodes(qreal halfX, qreal halfY);

    NodeItem *m_topNode;
    NodeItem *m_bottomNode;
    NodeItem *m_leftNode;
    NodeItem *m_rightNode;
};

} // namespace Ovrana

#endif
