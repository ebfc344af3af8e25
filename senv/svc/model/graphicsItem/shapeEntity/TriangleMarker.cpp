#include "senv/svc/model/graphicsItem/shapeEntity/TriangleMarker.h"

#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QPainter>

namespace Ovrana {

void paintTriangleMarker(QPainter *painter, const QPolygonF &screenTriangle, const QColor &fill)
{
    const qreal lod = ShapeEntity::levelOfDetail(painter);
    if (lod <= 0)
        return;
    painter->save();
    painter->setPen(QPen(QBrush(Qt::white, Qt::SolidPattern), 2));
    painter->scale(1 / lod, 1 / lod);
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    painter->drawPolygon(screenTriangle, Qt::OddEvenFill);
    painter->restore();
}

} // namespace Ovrana
