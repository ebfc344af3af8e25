#ifndef SENV_SVC_UTIL_LOCALETEXT_H
#define SENV_SVC_UTIL_LOCALETEXT_H

#include <QString>

namespace Ovrana {

// Numbers as the user reads them: written by a default-constructed QLocale,
// that is the application's default locale. A value that is not a finite
// number (a temperature that could not be computed) reads "--".
QString localeIntText(int value);
QString localeUIntText(uint value);
QString localeShortText(short value);
QString localeUShortText(ushort value);
QString localeDoubleText(double value, char format, int precision);
QString localeFloatText(float value, char format, int precision);

// a - b of the two values as displayed with `format` and `precision`, so a
// shown difference agrees with the two shown numbers; not a number when
// either value is not one.
float roundedDifference(float a, float b, char format, int precision);
// The same of two values held as doubles, as the screens write them: a
// value cut to a float first may round to the other neighbour.
double roundedDifference(double a, double b, char format, int precision);

// A range limit rounded to `decimals` toward the inside of the range (up for
// the lower limit, down for the upper one), so a field that shows and takes
// values with that many decimals holds no value beyond the limit. A limit
// that already has that many decimals, up to the noise of a conversion,
// stays.
double inwardBound(double limit, int decimals, bool isLower);

} // namespace Ovrana

#endif // SENV_SVC_UTIL_LOCALETEXT_H
