/*
 * Turns the kit's colour values, font name lists and number formats into Qt types and text. The
 * fallback family is shared by the whole program, and resolveFont reads it on each call that finds
 * no installed name.
 */
#include "platform/chartkit/ChartKit.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace ChartKit {

namespace {

QString &fallbackFamilyRef()
{
    static QString family = QStringLiteral("DejaVu Sans");
    return family;
}

} // namespace

bool isSpecialColor(int colour)
{
    const unsigned value = unsigned(colour);
    return value != 0xFF000000u && (value & 0xFFFF0000u) >= 0xFFFC0000u && colour != -1;
}

// The default and palette values are tested before isSpecialColor, which is true for the palette
// and would return the fallback. The top byte is transparency, so Qt's alpha is its opposite:
// 0x80FF0000 is red with alpha 127.
QColor toQColor(int colour, const QColor &fallback)
{
    const unsigned value = unsigned(colour);
    if (colour == DefaultColor)
        return fallback;
    if (value == unsigned(BackgroundColor))
        return Qt::white;
    if (value == unsigned(LineColor) || value == unsigned(TextColor))
        return Qt::black;
    if (isSpecialColor(colour))
        return fallback;
    QColor result(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    result.setAlpha(255 - int(value >> 24));
    return result;
}

void setFallbackFamily(const QString &family)
{
    if (!family.isEmpty())
        fallbackFamilyRef() = family;
}

QString fallbackFamily()
{
    return fallbackFamilyRef();
}

QFont resolveFont(const QString &names, double points)
{
    // Read once, so families installed after the first call are not found.
    static const QStringList installed = QFontDatabase().families();
    QString family;
    bool bold = false;
    const QStringList list = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &raw : list) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        if (installed.contains(name, Qt::CaseInsensitive)) {
            family = name;
            break;
        }
        // The first name decides the weight when none is installed.
        if (family.isEmpty() && !bold) {
            const QString lower = name.toLower();
            // Bold stays set when a later name is installed: with only Arial installed,
            // "arialbd.ttf;Arial" gives Arial in bold.
            bold = lower.endsWith(QLatin1String("bd.ttf")) || lower.endsWith(QLatin1String("bd.ttc"))
                || lower.contains(QLatin1String("bold"));
        }
    }
    QFont font(family.isEmpty() ? fallbackFamily() : family);
    // 8 points are 10.67 pixels, rounded to 11. Qt needs a pixel size above 0.
    font.setPixelSize(qMax(1, int(std::lround(points * 4.0 / 3.0))));
    font.setBold(bold);
    return font;
}

QString formatNumber(double value, const QString &format)
{
    static const QRegularExpression field(QStringLiteral("\\{value(?:\\|(\\d+))?\\}"));
    QString out;
    int last = 0;
    auto it = field.globalMatch(format);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += format.midRef(last, m.capturedStart() - last);
        if (m.captured(1).isEmpty())
            out += QString::number(value, 'g', 6);
        else
            out += QString::number(value, 'f', qMin(m.captured(1).toInt(), 15));
        last = m.capturedEnd();
    }
    out += format.midRef(last);
    return out;
}

} // namespace ChartKit
