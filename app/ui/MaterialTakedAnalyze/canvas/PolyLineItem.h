#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_POLYLINEITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_POLYLINEITEM_H

#include "senv/svc/model/graphicsItem/GraphicsItemTypes.h"

#include <QGraphicsItem>
#include <QPen>
#include <QPolygonF>

namespace Ovrana {

// Preview of a polyline being drawn; never hit by mouse tests.
class PolyLineItem : public QGraphicsItem
{
public:
    enum { Type = ItemType::PolyLinePreview };

    explicit PolyLineItem(QGraphicsItem *parent = nullptr);
    ~PolyLineItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    QPen pen() const { return m_pen; }
    void setPen(const QPen &pen);
    // Vertices in scene coordinates; fewer than 2 points are ignored.
    QPolygonF scenePoints() const;
    void setScenePoints(const QPolygonF &points);

private:
    QPen m_pen;
    QPolygonF m_points;
};

} // namespace Ovrana

#endif
