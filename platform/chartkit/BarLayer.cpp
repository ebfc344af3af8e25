/*
 * Keeps the bar gap and picks each bar's colour, falling back to the first data set.
 */
#include "platform/chartkit/BarLayer.h"

#include "platform/chartkit/ChartKit.h"

namespace ChartKit {

BarLayer::BarLayer(Axis *yAxis)
    : Layer(BarKind, yAxis)
{
}

void BarLayer::setBarGap(double barGap, double subBarGap)
{
    (void)subBarGap; // one data set per bar layer: no sub-bars
    // Touch is negative, so it ends up as 0 here.
    m_barGap = (barGap > 0 && barGap != NoValue) ? barGap : 0;
}

int BarLayer::barColor(int i) const
{
    if (i >= 0 && i < int(m_barColors.size()))
        return m_barColors[std::size_t(i)];
    const DataSet *set = getDataSetByZ(0);
    return set ? set->getDataColor() : -1;
}

} // namespace ChartKit
