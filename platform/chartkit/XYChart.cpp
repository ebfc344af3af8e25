/*
 * Owns a chart's layers and axes and converts between data values and chart pixels. layout scales
 * both axes from the current layers, and the pixel queries call it first, so a query sees layers
 * and data added since the last one at the cost of another pass over the values. barAreas computes
 * the bar rectangles on these scales, and getHTMLImageMap writes them out as map areas. Callers
 * get bare pointers to layers, which stay owned by the chart.
 */
#include "platform/chartkit/XYChart.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ChartKit {

XYChart::XYChart(int width, int height, int bgColor, int edgeColor, int raisedEffect)
    : BaseChart(width, height, bgColor, edgeColor, raisedEffect)
{
    // Until setPlotArea is called, the plot covers the whole chart.
    m_plotArea = PlotArea(0, 0, getWidth(), getHeight(), Transparent, -1, LineColor, 0xC0C0C0, Transparent);
}

XYChart::~XYChart() = default;

PlotArea *XYChart::setPlotArea(int x, int y, int width, int height, int bgColor, int altBgColor, int edgeColor,
                               int hGridColor, int vGridColor)
{
    // Overwritten in place, so pointers handed out earlier stay valid and see the new values.
    m_plotArea = PlotArea(x, y, width, height, bgColor, altBgColor, edgeColor, hGridColor, vGridColor);
    return &m_plotArea;
}

LineLayer *XYChart::addLineLayer2(int, int)
{
    auto layer = std::make_unique<LineLayer>(&m_yAxis);
    // Taken before the move, which leaves the unique_ptr null.
    LineLayer *result = layer.get();
    m_layers.push_back(std::move(layer));
    return result;
}

BarLayer *XYChart::addBarLayer(const std::vector<double> &data, int color, const QString &name, int)
{
    auto layer = std::make_unique<BarLayer>(&m_yAxis);
    layer->addDataSet(data, color, name);
    BarLayer *result = layer.get();
    m_layers.push_back(std::move(layer));
    return result;
}

BarLayer *XYChart::addBarLayer3(const std::vector<double> &data, const std::vector<int> &colors,
                                const QStringList &names, int)
{
    auto layer = std::make_unique<BarLayer>(&m_yAxis);
    // The layer has one data set, so just the first name is used.
    layer->addDataSet(data, -1, names.isEmpty() ? QString() : names.front());
    layer->setBarColors(colors);
    BarLayer *result = layer.get();
    m_layers.push_back(std::move(layer));
    return result;
}

Layer *XYChart::getLayerByZ(int z) const
{
    if (z < 0 || z >= int(m_layers.size()))
        return nullptr;
    return m_layers[std::size_t(z)].get();
}

bool XYChart::hasBarLayer() const
{
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [](const std::unique_ptr<Layer> &l) { return l->kind() == Layer::BarKind; });
}

bool XYChart::barsOnLinearX() const
{
    bool bars = false;
    for (const auto &layer : m_layers) {
        if (layer->kind() != Layer::BarKind)
            continue;
        // One bar layer without x values is enough to put the whole chart on a category axis. With
        // no bar layer at all the result is false as well.
        if (!layer->hasXData())
            return false;
        bars = true;
    }
    return bars;
}

int XYChart::categoryCount() const
{
    int n = 0;
    for (const auto &layer : m_layers)
        n = std::max(n, layer->pointCount());
    // Labels beyond the data get slots too: 3 points and 5 labels make 5 categories.
    return std::max(n, m_xAxis.labels().size());
}

void XYChart::layout()
{
    const PlotArea &pa = m_plotArea;
    // An empty range to start with: low stays above high until a real value is found.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const auto &layer : m_layers) {
        for (int z = 0; z < layer->getDataSetCount(); ++z) {
            for (double v : layer->getDataSetByZ(z)->values()) {
                if (!DataSet::isValue(v))
                    continue;
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
    }
    const bool bars = hasBarLayer();
    // Values from 5 to 9 give the range 0 to 9, and -4 to -1 gives -4 to 0. The test on low and
    // high keeps an empty range from turning into 0 to 0.
    if (bars && low <= high) {
        // Bars grow from zero.
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    // The bottom edge goes with the low end, because pixel y grows downwards while values grow
    // upwards.
    m_yAxis.autoScale(low, high, pa.getBottomY(), pa.getTopY());

    // Category slots depend on the number of categories alone, so the x range below isn't needed.
    if (bars && !barsOnLinearX()) {
        m_xAxis.setCategoryScale(categoryCount(), pa.getLeftX(), pa.getRightX());
        return;
    }
    double xLow = std::numeric_limits<double>::infinity();
    double xHigh = -xLow;
    for (const auto &layer : m_layers) {
        double from = 0;
        double to = 0;
        // Layers that span nothing leave the range as it is.
        if (!layer->xRange(from, to))
            continue;
        if (bars && layer->kind() == Layer::BarKind && m_xAxis.indent()) {
            // Indented: the outer bars keep their full width inside the axis.
            const int n = layer->pointCount();
            // Half the distance between two bars: 5 bars from 0 to 8 are 2 apart, so the range
            // grows to -1 to 9. A lone bar gets half a unit on either side.
            const double half = n > 1 ? (to - from) / (n - 1) / 2 : 0.5;
            from -= half;
            to += half;
        }
        xLow = std::min(xLow, from);
        xHigh = std::max(xHigh, to);
    }
    // No layer gave a range; 0 to 1 keeps the axis usable.
    if (!(xLow <= xHigh)) {
        xLow = 0;
        xHigh = 1;
    }
    // A single x value would make a scale of zero width, so 3 becomes 2.5 to 3.5.
    if (xLow == xHigh) {
        xLow -= 0.5;
        xHigh += 0.5;
    }
    // The x axis spans the data exactly, ticks on nice values inside it.
    Axis probe(false);
    probe.setTickDensity(m_xAxis.majorTickSpacing());
    // Just the tick step is taken from the probe; m_xAxis keeps xLow and xHigh as its ends.
    probe.autoScale(xLow, xHigh, pa.getLeftX(), pa.getRightX());
    m_xAxis.setLinearScale(xLow, xHigh, probe.tickStep(), pa.getLeftX(), pa.getRightX());
}

double XYChart::getNearestXValue(double xCoor)
{
    layout();
    const double target = m_xAxis.valueOf(xCoor);
    double best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto &layer : m_layers) {
        const int n = layer->pointCount();
        for (int i = 0; i < n; ++i) {
            const double d = std::fabs(layer->xValue(i) - target);
            // Distance is measured along x alone, over the points of every layer, whether or not
            // they hold a value. On a tie the point found first stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = layer->xValue(i);
            }
        }
    }
    return best;
}

int XYChart::getXCoor(double value)
{
    layout();
    return int(std::lround(m_xAxis.coorOf(value)));
}

int XYChart::getYCoor(double value, Axis *yAxis)
{
    layout();
    const Axis *axis = yAxis ? yAxis : &m_yAxis;
    // A missing value has no pixel. Callers must check for the least int before they calculate
    // with the result.
    if (!DataSet::isValue(value))
        return std::numeric_limits<int>::min();
    return int(std::lround(axis->coorOf(value)));
}

std::vector<XYChart::BarArea> XYChart::barAreas()
{
    layout();
    std::vector<BarArea> areas;
    const double slot = m_xAxis.slotWidth();
    // The line the bars start from: zero, or the nearer end of the axis when zero lies outside it.
    const double zero = m_yAxis.coorOf(std::clamp(0.0, m_yAxis.minValue(), m_yAxis.maxValue()));
    for (int z = 0; z < int(m_layers.size()); ++z) {
        const Layer *layer = m_layers[std::size_t(z)].get();
        if (layer->kind() != Layer::BarKind || layer->getDataSetCount() == 0)
            continue;
        const auto *bar = static_cast<const BarLayer *>(layer);
        double spacing = slot;
        if (!m_xAxis.isCategory()) {
            // Bars at their x values, as wide as the distance between them.
            const int n = layer->pointCount();
            // A lone bar has no neighbour to measure against and takes the whole axis length as
            // its spacing.
            spacing = n > 1 ? std::fabs(m_xAxis.coorOf(layer->xValue(1)) - m_xAxis.coorOf(layer->xValue(0)))
                            : std::fabs(m_xAxis.coorOf(m_xAxis.maxValue()) - m_xAxis.coorOf(m_xAxis.minValue()));
        }
        // The gap is relative to the bar's width: a spacing of 50 and a gap of 0.25 give a bar of
        // 40 and 10 left free.
        const double width = spacing / (1.0 + bar->barGap());
        // Bars come from the layer's first data set; further sets in a bar layer add none.
        const DataSet *set = layer->getDataSetByZ(0);
        for (int i = 0; i < set->getDataCount(); ++i) {
            const double v = set->getValue(i);
            if (!DataSet::isValue(v))
                continue;
            const double centre = m_xAxis.isCategory() ? m_xAxis.coorOf(i) : m_xAxis.coorOf(layer->xValue(i));
            const double top = m_yAxis.coorOf(v);
            // QRect's corners are both inside the rectangle, hence the minus 1: centre 100 and
            // width 20 cover the columns 90 to 109. Taking min and max of top and zero lets
            // negative values hang below the base line.
            QRect rect(QPoint(int(std::lround(centre - width / 2)), int(std::lround(std::min(top, zero)))),
                       QPoint(int(std::lround(centre + width / 2)) - 1, int(std::lround(std::max(top, zero))) - 1));
            areas.push_back({rect.normalized(), v, z, i});
        }
    }
    return areas;
}

QString XYChart::getHTMLImageMap(const QString &url, const QString &queryFormat, const QString &extraAttr)
{
    QString map;
    for (const BarArea &area : barAreas()) {
        const QRect &r = area.rect;
        // Adding 1 turns the last pixel into an exclusive edge; QChartViewer::setImageMap
        // subtracts it again.
        QString line = QStringLiteral("<area shape=\"rect\" coords=\"%1,%2,%3,%4\"")
                           .arg(r.left()).arg(r.top()).arg(r.right() + 1).arg(r.bottom() + 1);
        if (!url.isEmpty())
            line += QStringLiteral(" href=\"%1%2\"").arg(url, formatValue(area.value, queryFormat));
        // The extra attributes are formatted with the bar's value as well, so a title can show it.
        if (!extraAttr.isEmpty())
            line += QLatin1Char(' ') + formatValue(area.value, extraAttr);
        line += QStringLiteral(">\n");
        map += line;
    }
    return map;
}

} // namespace ChartKit
