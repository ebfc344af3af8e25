#include "senv/svc/util/LocaleText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace Ovrana {

QString localeIntText(int value)
{
    return QLocale().toString(value);
}

QString localeUIntText(uint value)
{
    return QLocale().toString(value);
}

QString localeShortText(short value)
{
    return QLocale().toString(value);
}

QString localeUShortText(ushort value)
{
    return QLocale().toString(value);
}

QString localeDoubleText(double value, char format, int precision)
{
    // A value that could not be computed is never shown as a number.
    if (!std::isfinite(value))
        return QStringLiteral("--");
    return QLocale().toString(value, format, precision);
}

QString localeFloatText(float value, char format, int precision)
{
    return localeDoubleText(double(value), format, precision);
}

float roundedDifference(float a, float b, char format, int precision)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::numeric_limits<float>::quiet_NaN();
    const QLocale locale;
    return locale.toFloat(localeFloatText(a, format, precision))
        - locale.toFloat(localeFloatText(b, format, precision));
}

double roundedDifference(double a, double b, char format, int precision)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::numeric_limits<double>::quiet_NaN();
    const QLocale locale;
    return locale.toDouble(localeDoubleText(a, format, precision))
        - locale.toDouble(localeDoubleText(b, format, precision));
}

double inwardBound(double limit, int decimals, bool isLower)
{
    if (!std::isfinite(limit))
        return limit;
    const double scale = std::pow(10.0, decimals);
    const double scaled = limit * scale;
    const double nearest = std::round(scaled);
    if (std::abs(scaled - nearest) < 1e-4)
        return nearest / scale;
    return (isLower ? std::ceil(scaled) : std::floor(scaled)) / scale;
}

} // namespace Ovrana
