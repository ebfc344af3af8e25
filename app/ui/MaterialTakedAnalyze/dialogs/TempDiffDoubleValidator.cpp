/*
 * Parses input in the validator's locale; a lone minus is taken as 0, so that a negative number
 * can be begun.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffDoubleValidator.h"

namespace Ovrana {

QValidator::State TempDiffDoubleValidator::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Intermediate;
    bool ok = false;
    double value = locale().toDouble(input, &ok);
    if (!ok) {
        if (input != QLatin1String("-"))
            return Invalid;
        value = 0;
    }
    // With one decimal allowed, 12.34 has 5 - 2 - 1 = 2 digits after the point and is refused.
    const int point = input.indexOf(locale().decimalPoint());
    if (point > 0 && input.size() - point - 1 > decimals())
        return Invalid;
    return value > top() ? Invalid : Acceptable;
}

} // namespace Ovrana
