#ifndef PLATFORM_CHARTKIT_AXIS_H
#define PLATFORM_CHARTKIT_AXIS_H

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace ChartKit {

// One axis of an XY chart: its style and, after the chart's layout, its
// scale. The x axis of a chart with bar layers is a category axis with one
// slot per bar; other axes scale linearly, with ticks about `tickDensity`
// pixels apart on "nice" values (1, 2 or 5 times a power of ten).
class Axis
{
public:
    explicit Axis(bool vertical);

    void setColors(int axisColor, int labelColor = int(0xFFFF0002), int titleColor = -1, int tickColor = -1);
    void setLabelStyle(const QString &font = QString(), double fontSize = 8, int fontColor = int(0xFFFF0002),
                       double angle = 0);
    void setTitle(const QString &text, const QString &font = QString(), double fontSize = 8,
                  int fontColor = int(0xFFFF0002));
    // Alignment 6/9 (x axis: right end), 11 (y axis: above its top end) or
    // any other code (centred beside the axis); `gap` pixels from the axis.
    void setTitlePos(int alignment, int gap = 3);
    // Pixels between major and minor ticks; -1 means no minor ticks.
    void setTickDensity(int majorTickSpacing, int minorTickSpacing = -1);
    void setLabels(const std::vector<std::string> &labels);
    void setLabels(const QStringList &labels);
    // Every `majorTickStep`-th label is drawn with a major tick.
    void setLabelStep(int majorTickStep, int minorTickStep = 0, int majorTickLength = -0x7fffffff,
                      int minorTickLength = -0x7fffffff);
    // With indent (the default) a category axis leaves half a slot free at
    // each end, and a linear x axis under bars at x values half a bar; other
    // linear axes are not affected.
    void setIndent(bool indent);

    int axisColor() const { return m_axisColor; }
    int labelColor() const { return m_labelColor; }
    int titleColor() const { return m_titleColor; }
    int tickColor() const { return m_tickColor; }
    QString labelFont() const { return m_labelFont; }
    double labelFontSize() const { return m_labelFontSize; }
    int labelFontColor() const { return m_labelFontColor; }
    double labelAngle() const { return m_labelAngle; }
    QString title() const { return m_title; }
    QString titleFont() const { return m_titleFont; }
    double titleFontSize() const { return m_titleFontSize; }
    int titleFontColor() const { return m_titleFontColor; }
    int titleAlignment() const { return m_titleAlignment; }
    int titleGap() const { return m_titleGap; }
    int majorTickSpacing() const { return m_majorTickSpacing; }
    int minorTickSpacing() const { return m_minorTickSpacing; }
    QStringList labels() const { return m_labels; }
    int labelStep() const { return m_labelStep; }
    int minorTickStep() const { return m_minorTickStep; }
    int majorTickLength() const { return m_majorTickLength; }
    bool indent() const { return m_indent; }
    bool isVertical() const { return m_vertical; }

    // ---- scale, set by the chart's layout ----
    // A linear scale over [low, high] between the pixels `from` and `to`.
    void setLinearScale(double low, double high, double step, int from, int to);
    // The nice scale that holds [low, high] at this axis's tick density.
    void autoScale(double low, double high, int from, int to);
    void setCategoryScale(int count, int from, int to);
    double minValue() const { return m_min; }
    double maxValue() const { return m_max; }
    double tickStep() const { return m_step; }
    bool isCategory() const { return m_categoryCount >= 0; }
    int categoryCount() const { return m_categoryCount; }
    // Pixel of a value (category axis: of a slot's centre, slot = value).
    double coorOf(double value) const;
    double valueOf(double pixel) const;
    // Width in pixels of one category slot.
    double slotWidth() const;
    // Tick values of a linear axis, low to high.
    std::vector<double> tickValues() const;
    // Text of a tick value: decimals as the step needs.
    QString tickText(double value) const;

private:
    bool m_vertical;
    int m_axisColor = 0x000000;
    int m_labelColor = int(0xFFFF0002);
    int m_titleColor = -1;
    int m_tickColor = -1;
    QString m_labelFont;
    double m_labelFontSize = 8;
    int m_labelFontColor = int(0xFFFF0002);
    double m_labelAngle = 0;
    QString m_title;
    QString m_titleFont;
    double m_titleFontSize = 8;
    int m_titleFontColor = int(0xFFFF0002);
    int m_titleAlignment = 0;
    int m_titleGap = 3;
    int m_majorTickSpacing = 50;
    int m_minorTickSpacing = -1;
    QStringList m_labels;
    int m_labelStep = 1;
    int m_minorTickStep = 0;
    int m_majorTickLength = 3;
    bool m_indent = true;

    double m_min = 0;
    double m_max = 1;
    double m_step = 1;
    int m_from = 0;
    int m_to = 1;
    int m_categoryCount = -1;
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_AXIS_H
