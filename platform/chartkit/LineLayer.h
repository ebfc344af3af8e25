#ifndef PLATFORM_CHARTKIT_LINELAYER_H
#define PLATFORM_CHARTKIT_LINELAYER_H

#include "platform/chartkit/Layer.h"

namespace ChartKit {

// Data sets drawn as lines, overlaid.
class LineLayer : public Layer
{
public:
    explicit LineLayer(Axis *yAxis)
        : Layer(LineKind, yAxis)
    {
    }
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_LINELAYER_H
