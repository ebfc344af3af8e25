#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_NODEENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_NODEENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Ovrana {

// An edit handle centred on the origin. Style 1: a small filled square with
// corner brackets when highlighted; style 0: the whole hit square filled.
class NodeEntity : public ShapeEntity
{
public:
    NodeEntity();
    ~NodeEntity() override;

    QPainterPath shape() const override;
    QRectF hitRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }

    // Side of the hit square and of the filled control square of style 1.
    qreal hitSide() const;
    qreal controlSide() const;

private:
    int m_style = 1;
};

} // namespace Ovrana

#endif
