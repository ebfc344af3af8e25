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

    // How far the arms reach from the centre, in item units, at a zoom
    // where the pen is 2 screen pixels wide: the cross keeps its screen
    // size, so this follows the pen.
    qreal armReach() const;

    // The cross at a level of detail: pen width, gap around the centre,
    // side of the centre mark, outer end of the arms.
    struct Cross
    {
        qreal pen;
        qreal gap;
        qreal mark;
        qreal reach;
    };
    static Cross crossAt(qreal lod);

private:
    int m_circleMark;
};

} // namespace Ovrana

#endif
