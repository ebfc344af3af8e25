#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_SHAPEENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_SHAPEENTITY_H

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

namespace Ovrana {

class GraphicsItem;

// The looks of a scene item: geometry as points in item coordinates and the
// pen. The owning item delegates bounds, pick shape and painting here.
class ShapeEntity
{
public:
    ShapeEntity();
    virtual ~ShapeEntity();

    virtual QRectF boundingRect() const;
    virtual QPainterPath shape() const;
    // What the owner reports as its bounds: the content plus a margin of
    // 8 pen widths, so thick pens and hover marks are repainted.
    virtual QRectF hitRect() const;
    virtual void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) = 0;

    QPen pen() const { return m_pen; }
    QPolygonF polygon() const { return m_points; }
    void setPen(const QPen &pen);
    void setPenWidth(qreal width);
    void setPenColor(const QColor &color) { m_pen.setColor(color); }
    void setRect(const QRectF &rect);
    void setPoints(const QPolygonF &points) { m_points = points; }

    int highlighted() const { return m_highlighted; }
    void setHighlighted(int highlighted) { m_highlighted = highlighted; }

    GraphicsItem *owner() const { return m_owner; }
    void setOwner(GraphicsItem *owner) { m_owner = owner; }

    // The scale from item units to screen pixels of the painter.
    static qreal levelOfDetail(const QPainter *painter);
    // The outline pen of the rules: 2 screen pixels wide at any zoom.
    QPen rulePen(qreal lod) const;

protected:
    int m_highlighted = 0;
    QPen m_pen;
    QPolygonF m_points;
    GraphicsItem *m_owner = nullptr;
};

} // namespace Ovrana

#endif
