#ifndef PLATFORM_CHARTKIT_DATASET_H
#define PLATFORM_CHARTKIT_DATASET_H

#include <QString>

#include <vector>

namespace ChartKit {

class Axis;

// One series of a layer: values (NoValue or non-finite = no point), colour
// and name.
class DataSet
{
public:
    DataSet(std::vector<double> values, int color, const QString &name, Axis *yAxis);

    QString getDataName() const { return m_name; }
    int getDataColor() const { return m_color; }
    int getDataCount() const { return int(m_values.size()); }
    // NoValue outside the series.
    double getValue(int i) const;
    // The value's place on its y axis (data sets are overlaid, not stacked).
    double getPosition(int i) const { return getValue(i); }
    Axis *getUseYAxis() const { return m_yAxis; }
    const std::vector<double> &values() const { return m_values; }
    static bool isValue(double v);

private:
    std::vector<double> m_values;
    int m_color;
    QString m_name;
    Axis *m_yAxis;
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_DATASET_H
