#ifndef PLATFORM_CHARTKIT_CHARTKIT_H
#define PLATFORM_CHARTKIT_CHARTKIT_H

#include <QColor>
#include <QFont>
#include <QString>

// Shared values of the chart kit. Colours are 0xAARRGGBB where AA is the
// transparency (00 opaque, FF invisible); a few values above 0xFF000000 name
// palette entries, gradients and dash patterns made by a chart.
namespace ChartKit {

constexpr int Transparent = int(0xFF000000);
constexpr int BackgroundColor = int(0xFFFF0000); // palette entry 0: white
constexpr int LineColor = int(0xFFFF0001);       // palette entry 1: black
constexpr int TextColor = int(0xFFFF0002);       // palette entry 2: black
constexpr int DefaultColor = -1;
constexpr double NoValue = 1.7E+308;
constexpr double Touch = -1.7E-100;

// Alignment codes of texts and titles.
enum Alignment {
    BottomLeft = 1, BottomCenter = 2, BottomRight = 3,
    Left = 4, Center = 5, Right = 6,
    TopLeft = 7, TopCenter = 8, TopRight = 9,
    TopLeft2 = 10, TopRight2 = 11
};

// A plain colour value as QColor; special values give `fallback`.
QColor toQColor(int colour, const QColor &fallback = Qt::black);
// True for values that stand for a palette entry, gradient or dash pattern.
bool isSpecialColor(int colour);

// Family used for font names that are not installed here (file names such
// as "simsun.ttc" included). "DejaVu Sans" until the program sets its own.
void setFallbackFamily(const QString &family);
QString fallbackFamily();
// The font of a ";"-separated name list at `points` (1 pt = 4/3 pixel):
// the first installed family, else the fallback family. A name ending in
// "bd.ttf"/"bd.ttc" or containing "Bold" gives a bold font.
QFont resolveFont(const QString &names, double points);

// "{value}" (six significant digits) or "{value|N}" (N decimals) with '.'
// decimals; other text is kept as it stands.
QString formatNumber(double value, const QString &format);

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_CHARTKIT_H
