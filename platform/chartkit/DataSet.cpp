/*
 * Stores one series and answers an index outside it with NoValue.
 */
#include "platform/chartkit/DataSet.h"

#include "platform/chartkit/ChartKit.h"

#include <cmath>
#include <utility>

namespace ChartKit {

DataSet::DataSet(std::vector<double> values, int color, const QString &name, Axis *yAxis)
    : m_values(std::move(values))
    , m_color(color)
    , m_name(name)
    , m_yAxis(yAxis)
{
}

double DataSet::getValue(int i) const
{
    if (i < 0 || i >= int(m_values.size()))
        return NoValue;
    return m_values[std::size_t(i)];
}

// NoValue is itself a finite number, so the isfinite test alone would let it through as a point.
bool DataSet::isValue(double v)
{
    return std::isfinite(v) && v != NoValue;
}

} // namespace ChartKit
