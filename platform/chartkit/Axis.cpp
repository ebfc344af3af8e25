/*
 * Maps one axis's values to pixels and back and picks round tick values. setLinearScale, autoScale
 * and setCategoryScale fill the same range, step and pixel members, which coorOf, valueOf,
 * tickValues and tickText then read, so a scale comes first. m_categoryCount tells the modes
 * apart: -1 is linear, 0 or more is a category axis. The tick density must be set before
 * autoScale, which uses it.
 */
#include "platform/chartkit/Axis.h"

#include <cmath>

namespace ChartKit {

namespace {

// Rounds a step up to 1, 2, 5 or 10 times a power of ten: 23.5 is 2.35 times 10, so it gives 50.
// The logarithm needs a positive finite number; other input gives 1.
double niceStep(double rough)
{
    if (!(rough > 0) || !std::isfinite(rough))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * power;
}

} // namespace

Axis::Axis(bool vertical)
    : m_vertical(vertical)
{
}

void Axis::setColors(int axisColor, int labelColor, int titleColor, int tickColor)
{
    // Label and title colours here and in the style setters: the later call
    // holds.
    m_axisColor = axisColor;
    m_labelColor = labelColor;
    m_labelFontColor = labelColor;
    m_titleColor = titleColor;
    // -1 leaves the title font colour as it was.
    if (titleColor != -1)
        m_titleFontColor = titleColor;
    m_tickColor = tickColor;
}

void Axis::setLabelStyle(const QString &font, double fontSize, int fontColor, double angle)
{
    m_labelFont = font;
    m_labelFontSize = fontSize;
    m_labelFontColor = fontColor;
    m_labelAngle = angle;
}

void Axis::setTitle(const QString &text, const QString &font, double fontSize, int fontColor)
{
    m_title = text;
    m_titleFont = font;
    m_titleFontSize = fontSize;
    m_titleFontColor = fontColor;
}

void Axis::setTitlePos(int alignment, int gap)
{
    m_titleAlignment = alignment;
    m_titleGap = gap;
}

void Axis::setTickDensity(int majorTickSpacing, int minorTickSpacing)
{
    m_majorTickSpacing = majorTickSpacing > 0 ? majorTickSpacing : 50;
    m_minorTickSpacing = minorTickSpacing;
}

void Axis::setLabels(const std::vector<std::string> &labels)
{
    m_labels.clear();
    for (const std::string &label : labels)
        m_labels << QString::fromStdString(label);
}

void Axis::setLabels(const QStringList &labels)
{
    m_labels = labels;
}

void Axis::setLabelStep(int majorTickStep, int minorTickStep, int majorTickLength, int minorTickLength)
{
    (void)minorTickLength;
    m_labelStep = majorTickStep > 0 ? majorTickStep : 1;
    m_minorTickStep = minorTickStep;
    // The default argument keeps the current length.
    if (majorTickLength != -0x7fffffff)
        m_majorTickLength = majorTickLength;
}

void Axis::setIndent(bool indent)
{
    m_indent = indent;
}

void Axis::setLinearScale(double low, double high, double step, int from, int to)
{
    m_categoryCount = -1;
    m_min = low;
    m_max = high > low ? high : low + 1;
    m_step = step > 0 ? step : (m_max - m_min);
    m_from = from;
    m_to = to;
}

// Widens the range to whole steps. For 3 to 97 over 200 pixels at spacing 50 there is room for 4
// ticks, 94 / 4 = 23.5 becomes a step of 50, and the scale runs from 0 to 100.
void Axis::autoScale(double low, double high, int from, int to)
{
    if (!std::isfinite(low) || !std::isfinite(high) || low > high) {
        low = 0;
        high = 1;
    }
    if (high == low) {
        // A single value gets room on both sides: 20 becomes 18 to 22, and 0 becomes -1 to 1.
        const double pad = low == 0 ? 1 : std::fabs(low) * 0.1;
        low -= pad;
        high += pad;
    }
    // `to` may be smaller than `from`, so only the distance counts.
    const int length = std::abs(to - from);
    const int ticks = qMax(1, length / qMax(1, m_majorTickSpacing));
    const double step = niceStep((high - low) / ticks);
    setLinearScale(std::floor(low / step) * step, std::ceil(high / step) * step, step, from, to);
}

void Axis::setCategoryScale(int count, int from, int to)
{
    m_categoryCount = qMax(0, count);
    m_min = m_indent ? -0.5 : 0;
    m_max = m_indent ? count - 0.5 : qMax(1, count - 1);
    m_step = 1;
    m_from = from;
    m_to = to;
}

// On a category axis with 4 slots over pixels 0 to 200, slot 0 has its centre at 25.
double Axis::coorOf(double value) const
{
    if (m_categoryCount >= 0 && !m_indent) {
        // Without indent the slots fill the axis from end to end.
        const double slot = slotWidth();
        return m_from + (value + 0.5) * slot * (m_to > m_from ? 1 : -1);
    }
    if (m_max == m_min)
        return m_from;
    return m_from + (value - m_min) / (m_max - m_min) * (m_to - m_from);
}

// Inverse of coorOf. The result is not rounded, so a category axis can give a fraction of a slot.
double Axis::valueOf(double pixel) const
{
    if (m_categoryCount >= 0 && !m_indent) {
        const double slot = slotWidth();
        return slot > 0 ? (pixel - m_from) / slot * (m_to > m_from ? 1 : -1) - 0.5 : 0;
    }
    if (m_to == m_from)
        return m_min;
    return m_min + (pixel - m_from) / double(m_to - m_from) * (m_max - m_min);
}

double Axis::slotWidth() const
{
    if (m_categoryCount <= 0)
        return 0;
    return std::abs(m_to - m_from) / double(m_categoryCount);
}

std::vector<double> Axis::tickValues() const
{
    std::vector<double> ticks;
    if (m_categoryCount >= 0 || !(m_step > 0))
        return ticks;
    // The 1e-9 slack keeps ticks at both ends that rounding errors would push just outside the
    // range.
    const double first = std::ceil(m_min / m_step - 1e-9) * m_step;
    for (double v = first; v <= m_max + m_step * 1e-9 && ticks.size() < 1000; v += m_step)
        ticks.push_back(std::fabs(v) < m_step * 1e-9 ? 0.0 : v);
    return ticks;
}

QString Axis::tickText(double value) const
{
    int decimals = 0;
    // A step of 0.05 gives 1.3, rounded up to 2 decimals; the slack keeps 0.01 from getting a
    // third.
    if (m_step > 0 && m_step < 1)
        decimals = qMin(10, int(std::ceil(-std::log10(m_step) - 1e-9)));
    return QString::number(value, 'f', decimals);
}

} // namespace ChartKit
