#ifndef PLATFORM_CHARTKIT_BARLAYER_H
#define PLATFORM_CHARTKIT_BARLAYER_H

#include "platform/chartkit/Layer.h"

#include <vector>

namespace ChartKit {

// One bar per value of its first data set, in one colour or one colour per
// bar. The gap is the free space between bars as a ratio of the bar width;
// Touch (or any value <= 0) makes the bars touch.
class BarLayer : public Layer
{
public:
    explicit BarLayer(Axis *yAxis);

    void setBarGap(double barGap, double subBarGap = 0.2);
    double barGap() const { return m_barGap; }
    void setBarColors(const std::vector<int> &colors) { m_barColors = colors; }
    // Colour of bar i: its own colour when one per bar was given, else the
    // data set's.
    int barColor(int i) const;

private:
    double m_barGap = 0.2;
    std::vector<int> m_barColors;
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_BARLAYER_H
