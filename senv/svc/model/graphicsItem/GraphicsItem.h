#ifndef SENV_SVC_MODEL_GRAPHICSITEM_GRAPHICSITEM_H
#define SENV_SVC_MODEL_GRAPHICSITEM_GRAPHICSITEM_H

#include "senv/svc/model/graphicsItem/GraphicsItemTypes.h"

#include <QGraphicsItem>
#include <QPen>

namespace Ovrana {

class ShapeEntity;

// Base of every item of the canvas and the report pages. Bounds, pick shape
// and painting come from the owned content painter.
class GraphicsItem : public QGraphicsItem
{
public:
    enum { Type = ItemType::Graphics };

    // The entity is required; the item owns it from now on.
    explicit GraphicsItem(ShapeEntity *entity, QGraphicsItem *parent = nullptr);
    ~GraphicsItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    virtual bool isTypeOf(int type) const;
    // The content rectangle in parent coordinates.
    virtual QRectF entityGeometry() const;
    virtual void setColor(const QColor &color);
    virtual void setPen(const QPen &pen);
    virtual bool filterHovered(bool oldHovered, bool requested);
    virtual void hoverChanged(bool oldHovered, bool requested);

    QPen pen() const;
    QColor penColor() const;
    void setPenWidth(qreal width);
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    bool isSelfOrChildSelected() const;
    QRect parentArea() const;
    void applyToChildItems(int style);

    bool keepInsideParent() const { return m_keepInsideParent; }
    void setKeepInsideParent(bool keep) { m_keepInsideParent = keep; }

    ShapeEntity *entity() const { return m_entity; }
    // For painters whose pen width changes the bounds.
    void announceGeometryChange() { prepareGeometryChange(); }

    // The item as a framework item answering isTypeOf(type), else null.
    static GraphicsItem *frameworkItem(QGraphicsItem *item, int type = ItemType::Graphics);
    static const GraphicsItem *frameworkItem(const QGraphicsItem *item, int type = ItemType::Graphics);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    bool m_hovered = false;
    bool m_keepInsideParent = false;
    ShapeEntity *m_entity;
};

// Cast to a framework class by its type number; null for anything else.
template <class T> T *graphicsItemCast(QGraphicsItem *item)
{
    return static_cast<T *>(GraphicsItem::frameworkItem(item, T::Type));
}

template <class T> const T *graphicsItemCast(const QGraphicsItem *item)
{
    return static_cast<const T *>(GraphicsItem::frameworkItem(item, T::Type));
}

} // namespace Ovrana

#endif
