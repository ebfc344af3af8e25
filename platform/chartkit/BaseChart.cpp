/*
 * Holds a chart's own colours and turns the chart into an image or PNG bytes. Gradients and dash
 * patterns are stored in tables and handed out as int values, which brushOf and penOf look up
 * again. makeImage has the subclass paint once through paintChart, caches the result and lays the
 * dynamic layer over a copy. After a change to the chart itself, invalidate() must come before the
 * next makeImage.
 */
#include "platform/chartkit/BaseChart.h"

#include "platform/chartkit/ChartKit.h"
#include "platform/chartkit/DrawArea.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace ChartKit {

namespace {
// The upper 16 bits tell the kind and the lower 16 hold the index into this chart's table, so a
// value only has its meaning with the chart that made it.
constexpr unsigned GradientBase = 0xFFFE0000u;
constexpr unsigned DashBase = 0xFFFD0000u;
} // namespace

BaseChart::BaseChart(int width, int height, int bgColor, int edgeColor, int raisedEffect)
    : m_width(std::max(1, width))
    , m_height(std::max(1, height))
    , m_bgColor(bgColor)
    , m_edgeColor(edgeColor)
{
    (void)raisedEffect;
}

// Defined here because unique_ptr needs the full DrawArea type to delete it, and the header only
// declares it.
BaseChart::~BaseChart() = default;

void BaseChart::setBackground(int color, int edgeColor, int raisedEffect)
{
    (void)raisedEffect;
    m_bgColor = color;
    m_edgeColor = edgeColor;
}

void BaseChart::setDefaultFonts(const QString &normal, const QString &, const QString &, const QString &)
{
    m_defaultFont = normal;
}

int BaseChart::linearGradientColor2(int startX, int startY, int endX, int endY, const std::vector<int> &stops,
                                    bool periodic)
{
    // The index has to fit into 16 bits; a full table gives an invisible colour instead.
    if (m_gradients.size() >= 0xFFFF)
        return Transparent;
    Gradient g{QLineF(startX, startY, endX, endY), {}, periodic};
    // A position without a colour at the end of the list is dropped. Position 64 becomes 0.25.
    for (std::size_t i = 0; i + 1 < stops.size(); i += 2) {
        const double pos = std::clamp(stops[i] / 256.0, 0.0, 1.0);
        g.stops.push_back({pos, toQColor(stops[i + 1])});
    }
    std::stable_sort(g.stops.begin(), g.stops.end(),
                     [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
    m_gradients.push_back(g);
    return int(GradientBase + unsigned(m_gradients.size() - 1));
}

int BaseChart::dashLineColor(int color, int dashPattern)
{
    if (m_dashes.size() >= 0xFFFF)
        return color;
    Dash d{color, {}};
    // The lowest byte comes first, and the unsigned shift brings in zeros, so the loop ends for
    // negative patterns too. A zero byte below a used one counts as 1 pixel.
    for (unsigned code = unsigned(dashPattern); code != 0; code >>= 8) {
        const int len = int(code & 0xFF);
        d.pattern << qreal(std::max(1, len));
    }
    // Qt wants on and off lengths in pairs: 0x020304 gives 4, 3, 2 and then 2 again.
    if (d.pattern.size() % 2)
        d.pattern << d.pattern.back();
    m_dashes.push_back(d);
    return int(DashBase + unsigned(m_dashes.size() - 1));
}

QGradientStops BaseChart::gradientStops(int color) const
{
    const unsigned value = unsigned(color);
    if ((value & 0xFFFF0000u) != GradientBase || (value & 0xFFFF) >= m_gradients.size())
        return {};
    return m_gradients[value & 0xFFFF].stops;
}

QLineF BaseChart::gradientLine(int color) const
{
    const unsigned value = unsigned(color);
    if ((value & 0xFFFF0000u) != GradientBase || (value & 0xFFFF) >= m_gradients.size())
        return {};
    return m_gradients[value & 0xFFFF].line;
}

QBrush BaseChart::brushOf(int color) const
{
    const unsigned value = unsigned(color);
    if ((value & 0xFFFF0000u) == GradientBase && (value & 0xFFFF) < m_gradients.size()) {
        const Gradient &g = m_gradients[value & 0xFFFF];
        QLinearGradient gradient(g.line.p1(), g.line.p2());
        // Without stops Qt would blend from black to white, so a single black stop is set.
        gradient.setStops(g.stops.isEmpty() ? QGradientStops{{0, Qt::black}} : g.stops);
        gradient.setSpread(g.periodic ? QGradient::RepeatSpread : QGradient::PadSpread);
        return QBrush(gradient);
    }
    if ((value & 0xFFFF0000u) == DashBase && (value & 0xFFFF) < m_dashes.size())
        return QBrush(toQColor(m_dashes[value & 0xFFFF].color));
    const QColor c = toQColor(color, Qt::black);
    // An invisible colour becomes NoBrush, which penOf relies on to return NoPen.
    return c.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(c);
}

QPen BaseChart::penOf(int color, double width) const
{
    const unsigned value = unsigned(color);
    if ((value & 0xFFFF0000u) == DashBase && (value & 0xFFFF) < m_dashes.size()) {
        const Dash &d = m_dashes[value & 0xFFFF];
        QPen pen(toQColor(d.color), width, Qt::CustomDashLine, Qt::FlatCap);
        QVector<qreal> pattern;
        // Qt measures dashes in pen widths: 5 pixels at width 2 must be given as 2.5.
        for (qreal len : d.pattern)
            pattern << len / std::max(1.0, width);
        pen.setDashPattern(pattern);
        return pen;
    }
    const QBrush brush = brushOf(color);
    if (brush.style() == Qt::NoBrush)
        return QPen(Qt::NoPen);
    return QPen(brush, width, Qt::SolidLine, Qt::FlatCap);
}

QString BaseChart::formatValue(double value, const QString &format) const
{
    return formatNumber(value, format);
}

// Empties and returns the same object on later calls, so its pointer holds until
// removeDynamicLayer or the end of the chart.
DrawArea *BaseChart::initDynamicLayer()
{
    if (!m_dynamicLayer)
        m_dynamicLayer = std::make_unique<DrawArea>(this);
    m_dynamicLayer->clear();
    return m_dynamicLayer.get();
}

void BaseChart::removeDynamicLayer()
{
    m_dynamicLayer.reset();
}

QImage BaseChart::makeImage()
{
    if (m_baseImage.isNull()) {
        m_baseImage = QImage(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
        m_baseImage.fill(toQColor(m_bgColor, Qt::white));
        QPainter painter(&m_baseImage);
        paintChart(painter);
        const QColor edge = toQColor(m_edgeColor, Qt::transparent);
        if (edge.alpha() > 0) {
            painter.setPen(edge);
            painter.setBrush(Qt::NoBrush);
            // A one pixel outline reaches one pixel past the given size, hence the - 1.
            painter.drawRect(0, 0, m_width - 1, m_height - 1);
        }
    }
    if (!m_dynamicLayer || m_dynamicLayer->isEmpty())
        return m_baseImage;
    // Painting on a copy keeps the overlay out of the cached chart, so it can change without a
    // repaint.
    QImage image = m_baseImage.copy();
    QPainter painter(&image);
    m_dynamicLayer->paint(painter);
    return image;
}

QByteArray BaseChart::makeChart(int format)
{
    if (format != 0)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!makeImage().save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace ChartKit
