#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_POINTENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_POINTENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

namespace Ovrana {

// A cross with a gap around the measured pixel and a centre mark (a circle
// when circleMark is set, else a square); a square frame when highlighted.
class PointEntity : public ShapeEntity
{
public:
    explicit PointEntity(int circleMark);
    ~PointEntity() override;

    QPainterPath shape() const override;
    QRectF hitRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    int circleMark() const { return m_circleMark; }

private:
    int m_circleMark;
};

} // namespace Ovrana

#endif
