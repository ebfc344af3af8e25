#ifndef PLATFORM_CHARTKIT_DRAWAREA_H
#define PLATFORM_CHARTKIT_DRAWAREA_H

#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace ChartKit {

class BaseChart;
class TTFText;

// Shapes drawn over a chart (its dynamic layer), in chart pixels. The
// shapes are kept and painted each time the chart image is made.
class DrawArea
{
public:
    explicit DrawArea(const BaseChart *chart);

    // A colour value that draws `color` dashed: the bytes of `dashPattern`
    // from the lowest give on and off lengths in pixels (0x0101: 1 on, 1 off).
    int dashLineColor(int color, int dashPattern = 0x0505);
    void vline(int y0, int y1, int x, int color);
    void hline(int x0, int x1, int y, int color);
    void line(double x0, double y0, double x1, double y1, int color, int width = 1);
    void circle(int cx, int cy, int rx, int ry, int edgeColor, int fillColor);
    // A text object for `text` (markup allowed); the caller destroys it.
    TTFText *text3(const QString &text, const QString &font, double fontSize);

    void clear() { m_shapes.clear(); }
    bool isEmpty() const { return m_shapes.empty(); }
    int shapeCount() const { return int(m_shapes.size()); }
    void paint(QPainter &painter) const;
    void addShape(std::function<void(QPainter &)> shape) { m_shapes.push_back(std::move(shape)); }
    const BaseChart *chart() const { return m_chart; }

private:
    const BaseChart *m_chart;
    std::vector<std::function<void(QPainter &)>> m_shapes;
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_DRAWAREA_H
