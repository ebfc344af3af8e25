#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_TRIANGLEMARKER_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_TRIANGLEMARKER_H

#include <QColor>
#include <QPolygonF>

class QPainter;

namespace Ovrana {

// Fills a triangle given in screen pixels around the item origin, with a
// white 2-pixel edge, whatever the zoom.
void paintTriangleMarker(QPainter *painter, const QPolygonF &screenTriangle, const QColor &fill);

} // namespace Ovrana

#endif
