#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_MARKERCOLORS_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_MARKERCOLORS_H

#include <QColor>

namespace Ovrana {

// Colours of the minimum, maximum and centre markers on the canvas.
extern const QColor minimumMarkerColor;
extern const QColor maximumMarkerColor;
extern const QColor centreMarkerColor;

} // namespace Ovrana

#endif
