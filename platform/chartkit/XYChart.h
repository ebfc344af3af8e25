#ifndef PLATFORM_CHARTKIT_XYCHART_H
#define PLATFORM_CHARTKIT_XYCHART_H

#include "platform/chartkit/Axis.h"
#include "platform/chartkit/BarLayer.h"
#include "platform/chartkit/BaseChart.h"
#include "platform/chartkit/ChartKit.h"
#include "platform/chartkit/LineLayer.h"
#include "platform/chartkit/PlotArea.h"

#include <QFontMetrics>
#include <QPolygonF>
#include <QRect>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace ChartKit {

// A chart with an x and a y axis and line or bar layers. With a bar layer
// the x axis is a category axis (one slot per bar), unless every bar layer
// has x values (setXData2): then, as without bars, it is linear over the
// layers' x values and each bar stands at its x value.
class XYChart : public BaseChart
{
public:
    XYChart(int width, int height, int bgColor = BackgroundColor, int edgeColor = Transparent, int raisedEffect = 0);
    ~XYChart() override;

    PlotArea *setPlotArea(int x, int y, int width, int height, int bgColor = Transparent, int altBgColor = -1,
                          int edgeColor = LineColor, int hGridColor = 0xC0C0C0, int vGridColor = Transparent);
    PlotArea *getPlotArea() { return &m_plotArea; }
    Axis *xAxis() { return &m_xAxis; }
    Axis *yAxis() { return &m_yAxis; }

    LineLayer *addLineLayer2(int dataCombineMethod = 0, int depth = 0);
    BarLayer *addBarLayer(const std::vector<double> &data, int color = -1, const QString &name = QString(),
                          int depth = 0);
    // One colour per bar.
    BarLayer *addBarLayer3(const std::vector<double> &data, const std::vector<int> &colors = {},
                           const QStringList &names = {}, int depth = 0);
    int getLayerCount() const { return int(m_layers.size()); }
    // Layer z (0 = the first added).
    Layer *getLayerByZ(int z) const;

    // The x value of the data point nearest to the pixel x (0 without points).
    double getNearestXValue(double xCoor);
    int getXCoor(double value);
    int getYCoor(double value, Axis *yAxis = nullptr);

    // Rectangle and value of each bar, in chart pixels, layer by layer.
    struct BarArea
    {
        QRect rect;
        double value;
        int layer;
        int index;
    };
    std::vector<BarArea> barAreas();

    // Outline of each x-axis label as it is drawn, in chart pixels.
    std::vector<QPolygonF> xAxisLabelOutlines();

    QString getHTMLImageMap(const QString &url, const QString &queryFormat = QString(),
                            const QString &extraAttr = QString()) override;

    // Scales both axes from the layers; run by every query and drawing.
    void layout();

protected:
    void paintChart(QPainter &painter) override;

private:
    bool hasBarLayer() const;
    bool barsOnLinearX() const;
    int categoryCount() const;
    void paintAxes(QPainter &painter);
    // The x axis's drawn labels (value, text); category labels are spaced
    // at the asked step or wider, so that none overlap.
    std::vector<std::pair<double, QString>> xAxisMarks(const QFontMetrics &fm) const;
    QPointF xAxisLabelAnchor(double value) const;
    void paintLayers(QPainter &painter);

    PlotArea m_plotArea;
    Axis m_xAxis{false};
    Axis m_yAxis{true};
    std::vector<std::unique_ptr<Layer>> m_layers;
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_XYCHART_H
