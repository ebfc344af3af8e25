/*
 * Defines the shared marker colours once, so that the painters using them agree.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/MarkerColors.h"

namespace Ovrana {

const QColor minimumMarkerColor(0x07, 0x8D, 0xF5);
const QColor maximumMarkerColor(0xFE, 0x35, 0x6E);
const QColor centreMarkerColor(0x9E, 0xB2, 0xCA);

} // namespace Ovrana
