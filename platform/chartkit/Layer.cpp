/*
 * Keeps a layer's data sets in the order they were added and gives each point index an x value.
 * Until setXData2 has run, the index is the x value; after that, xValue spreads the given range
 * evenly over pointCount points. xRange and getXIndexOf rest on the same two cases. Since
 * pointCount follows the longest data set, adding a longer one later changes the spacing of the
 * points already there.
 */
#include "platform/chartkit/Layer.h"

#include <algorithm>
#include <cmath>

namespace ChartKit {

Layer::Layer(Kind kind, Axis *yAxis)
    : m_kind(kind)
    , m_yAxis(yAxis)
{
}

Layer::~Layer() = default;

void Layer::setLineWidth(int width)
{
    m_lineWidth = width > 0 ? width : 1;
}

DataSet *Layer::addDataSet(const std::vector<double> &values, int color, const QString &name)
{
    m_dataSets.push_back(std::make_unique<DataSet>(values, color, name, m_yAxis));
    return m_dataSets.back().get();
}

void Layer::setXData2(double minValue, double maxValue)
{
    m_hasXData = true;
    m_xMin = minValue;
    m_xMax = maxValue;
}

void Layer::setBorderColor(int color, int raisedEffect)
{
    (void)raisedEffect;
    m_borderColor = color;
}

DataSet *Layer::getDataSetByZ(int z) const
{
    if (z < 0 || z >= int(m_dataSets.size()))
        return nullptr;
    return m_dataSets[std::size_t(z)].get();
}

int Layer::pointCount() const
{
    int n = 0;
    for (const auto &set : m_dataSets)
        n = std::max(n, set->getDataCount());
    return n;
}

double Layer::xValue(int i) const
{
    if (!m_hasXData)
        return i;
    const int n = pointCount();
    if (n <= 1)
        return m_xMin;
    // With a range of 10 to 20 and 5 points, point 2 gets 10 + 10 * 2 / 4 = 15. The n <= 1 case
    // above keeps the divisor from being zero.
    return m_xMin + (m_xMax - m_xMin) * i / double(n - 1);
}

bool Layer::xRange(double &low, double &high) const
{
    if (m_hasXData) {
        low = std::min(m_xMin, m_xMax);
        high = std::max(m_xMin, m_xMax);
        return std::isfinite(low) && std::isfinite(high);
    }
    const int n = pointCount();
    if (n == 0)
        return false;
    low = 0;
    high = n - 1;
    return true;
}

int Layer::getXIndexOf(double x, double tolerance) const
{
    const int n = pointCount();
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        const double d = std::fabs(xValue(i) - x);
        // The slack grows with x, so that a tolerance of 0 still matches values that differ by
        // rounding. On equal distances the strict < keeps the lower index.
        if (d <= tolerance + 1e-9 * std::max(1.0, std::fabs(x)) && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace ChartKit
