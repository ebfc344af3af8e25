#ifndef PLATFORM_CHARTKIT_BASECHART_H
#define PLATFORM_CHARTKIT_BASECHART_H

#include <QBrush>
#include <QByteArray>
#include <QImage>
#include <QPen>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace ChartKit {

class DrawArea;

// What every chart has: size, background, default font, the colours it made
// (gradients, dash patterns), the dynamic layer and the output as an image
// or PNG bytes.
class BaseChart
{
public:
    BaseChart(int width, int height, int bgColor, int edgeColor, int raisedEffect);
    virtual ~BaseChart();
    BaseChart(const BaseChart &) = delete;
    BaseChart &operator=(const BaseChart &) = delete;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    void setBackground(int color, int edgeColor = int(0xFF000000), int raisedEffect = 0);
    int backgroundColor() const { return m_bgColor; }
    // Fonts as ";"-separated name lists; only the normal font is used.
    void setDefaultFonts(const QString &normal, const QString &bold = QString(), const QString &italic = QString(),
                         const QString &boldItalic = QString());
    QString defaultFont() const { return m_defaultFont; }

    // A colour value for a linear gradient from (startX, startY) to
    // (endX, endY), chart pixels. `stops` holds position/colour pairs with
    // positions 0..256; a stop past 256 is clamped to the end.
    int linearGradientColor2(int startX, int startY, int endX, int endY, const std::vector<int> &stops,
                             bool periodic = false);
    int dashLineColor(int color, int dashPattern);
    QPen penOf(int color, double width) const;
    QBrush brushOf(int color) const;
    // The stops of a gradient colour as (position 0..1, colour); empty for
    // other colours.
    QGradientStops gradientStops(int color) const;
    QLineF gradientLine(int color) const;

    QString formatValue(double value, const QString &format) const;

    // The overlay of the chart, emptied on each call.
    DrawArea *initDynamicLayer();
    DrawArea *dynamicLayer() const { return m_dynamicLayer.get(); }
    void removeDynamicLayer();

    // HTML image map of the chart's bars (see FORMAT.md).
    virtual QString getHTMLImageMap(const QString &url, const QString &queryFormat = QString(),
                                    const QString &extraAttr = QString()) = 0;

    // The chart as drawn, dynamic layer included. The chart itself is drawn
    // once; later changes to it need invalidate().
    QImage makeImage();
    // Format 0 (PNG) bytes; empty for any other format.
    QByteArray makeChart(int format = 0);
    void invalidate() { m_baseImage = QImage(); }

protected:
    virtual void paintChart(QPainter &painter) = 0;

private:
    struct Gradient
    {
        QLineF line;
        QGradientStops stops;
        bool periodic;
    };
    struct Dash
    {
        int color;
        QVector<qreal> pattern;
    };

    int m_width;
    int m_height;
    int m_bgColor;
    int m_edgeColor;
    QString m_defaultFont;
    std::vector<Gradient> m_gradients;
    std::vector<Dash> m_dashes;
    std::unique_ptr<DrawArea> m_dynamicLayer;
    QImage m_baseImage;
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_BASECHART_H
