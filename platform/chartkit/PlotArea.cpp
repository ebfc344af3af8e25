/*
 * Builds the plot rectangle and raises a negative width or height to 0, so that the right and
 * bottom edges don't come before the left and top ones.
 */
#include "platform/chartkit/PlotArea.h"

#include <algorithm>

namespace ChartKit {

PlotArea::PlotArea(int x, int y, int width, int height, int bgColor, int altBgColor, int edgeColor,
                   int hGridColor, int vGridColor)
    : m_x(x)
    , m_y(y)
    , m_width(std::max(0, width))
    , m_height(std::max(0, height))
    , m_bgColor(bgColor)
    , m_altBgColor(altBgColor)
    , m_edgeColor(edgeColor)
    , m_hGridColor(hGridColor)
    , m_vGridColor(vGridColor)
{
}

} // namespace ChartKit
