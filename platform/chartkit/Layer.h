#ifndef PLATFORM_CHARTKIT_LAYER_H
#define PLATFORM_CHARTKIT_LAYER_H

#include "platform/chartkit/DataSet.h"

#include <QString>

#include <memory>
#include <vector>

namespace ChartKit {

class Axis;

// A layer of an XY chart: its data sets, their x values and line/border
// style. LineLayer and BarLayer say how it is drawn.
class Layer
{
public:
    enum Kind { LineKind, BarKind };

    Layer(Kind kind, Axis *yAxis);
    virtual ~Layer();
    Layer(const Layer &) = delete;
    Layer &operator=(const Layer &) = delete;

    Kind kind() const { return m_kind; }
    void setLineWidth(int width);
    int lineWidth() const { return m_lineWidth; }
    DataSet *addDataSet(const std::vector<double> &values, int color = -1, const QString &name = QString());
    // x values running evenly from `minValue` to `maxValue` over the longest
    // data set.
    void setXData2(double minValue, double maxValue);
    void setBorderColor(int color, int raisedEffect = 0);
    int borderColor() const { return m_borderColor; }

    int getDataSetCount() const { return int(m_dataSets.size()); }
    DataSet *getDataSetByZ(int z) const;
    // Index of the point whose x value lies within `tolerance` of x, or -1.
    int getXIndexOf(double x, double tolerance = 0) const;
    // x value of point i: from setXData2, else the index itself.
    double xValue(int i) const;
    int pointCount() const;
    bool hasXData() const { return m_hasXData; }
    // The x values the layer spans: from setXData2 (also without data, so an
    // empty layer can widen the axis), else the point indexes; false when
    // it spans nothing.
    bool xRange(double &low, double &high) const;
    Axis *yAxis() const { return m_yAxis; }

private:
    Kind m_kind;
    Axis *m_yAxis;
    int m_lineWidth = 1;
    int m_borderColor = -1;
    bool m_hasXData = false;
    double m_xMin = 0;
    double m_xMax = 0;
    std::vector<std::unique_ptr<DataSet>> m_dataSets;
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_LAYER_H
