#include "senv/svc/model/graphicsItem/GraphicsItem.h"

#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Ovrana {

GraphicsItem::GraphicsItem(ShapeEntity *entity, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_entity(entity)
{
    Q_ASSERT(entity);
    if (m_entity)
        m_entity->setOwner(this);
}

GraphicsItem::~GraphicsItem()
{
    delete m_entity;
    m_entity = nullptr;
}

QRectF GraphicsItem::boundingRect() const
{
    return m_entity ? m_entity->hitRect() : QRectF();
}

QPainterPath GraphicsItem::shape() const
{
    return m_entity ? m_entity->shape() : QPainterPath();
}

void GraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (m_entity)
        m_entity->paint(painter, option, widget);
}

bool GraphicsItem::isTypeOf(int type) const
{
    return type == ItemType::Graphics;
}

QRectF GraphicsItem::entityGeometry() const
{
    if (!m_entity)
        return QRectF();
    return m_entity->boundingRect().translated(pos());
}

void GraphicsItem::setColor(const QColor &color)
{
    if (!m_entity)
        return;
    m_entity->setPenColor(color);
    update(boundingRect());
}

void GraphicsItem::setPen(const QPen &pen)
{
    if (m_entity)
        m_entity->setPen(pen);
}

bool GraphicsItem::filterHovered(bool, bool requested)
{
    return requested;
}

void GraphicsItem::hoverChanged(bool, bool)
{
}

QPen GraphicsItem::pen() const
{
    return m_entity ? m_entity->pen() : QPen();
}

QColor GraphicsItem::penColor() const
{
    return m_entity ? m_entity->pen().color() : QColor();
}

void GraphicsItem::setPenWidth(qreal width)
{
    QPen p = pen();
    p.setWidthF(width);
    setPen(p);
}

void GraphicsItem::setHovered(bool hovered)
{
    const bool old = m_hovered;
    m_hovered = filterHovered(old, hovered);
    hoverChanged(old, hovered);
}

bool GraphicsItem::isSelfOrChildSelected() const
{
    if (isSelected())
        return true;
    const QList<QGraphicsItem *> children = childItems();
    for (const QGraphicsItem *child : children) {
        if (child->isSelected())
            return true;
    }
    return false;
}

QRect GraphicsItem::parentArea() const
{
    const QGraphicsItem *parent = parentItem();
    if (!parent)
        return QRect();
    if (const GraphicsItem *framework = frameworkItem(parent))
        return framework->entityGeometry().toRect();
    return parent->boundingRect().toRect();
}

void GraphicsItem::applyToChildItems(int style)
{
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (NodeItem *node = graphicsItemCast<NodeItem>(child))
            node->setStyle(style);
    }
}

GraphicsItem *GraphicsItem::frameworkItem(QGraphicsItem *item, int type)
{
    if (!item || !isFrameworkItemType(item->type()))
        return nullptr;
    GraphicsItem *framework = static_cast<GraphicsItem *>(item);
    return framework->isTypeOf(type) ? framework : nullptr;
}

const GraphicsItem *GraphicsItem::frameworkItem(const QGraphicsItem *item, int type)
{
    return frameworkItem(const_cast<QGraphicsItem *>(item), type);
}

void GraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    setHovered(true);
    QGraphicsItem::hoverEnterEvent(event);
}

void GraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    setHovered(false);
    QGraphicsItem::hoverLeaveEvent(event);
}

QVariant GraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange && m_keepInsideParent && parentItem() && m_entity) {
        const QRect area = parentArea();
        QPointF proposed = value.toPointF();
        const QRectF content = m_entity->boundingRect().translated(proposed);
        if (content.left() < 0)
            proposed.rx() += -content.left();
        else if (content.right() > area.right())
            proposed.rx() -= content.right() - area.right();
        if (content.top() < 0)
            proposed.ry() += -content.top();
        else if (content.bottom() > area.bottom())
            proposed.ry() -= content.bottom() - area.bottom();
        return proposed;
    }
    return QGraphicsItem::itemChange(change, value);
}

} // namespace Ovrana
