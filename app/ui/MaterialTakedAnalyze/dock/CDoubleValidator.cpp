/*
 * Checks number input in the validator's own locale, leaving an empty field intermediate so that
 * it can be cleared and retyped.
 */
#include "app/ui/MaterialTakedAnalyze/dock/CDoubleValidator.h"

namespace Ovrana {

CDoubleValidator::CDoubleValidator(QObject *parent)
    : QDoubleValidator(parent)
{
}

CDoubleValidator::CDoubleValidator(double bottom, double top, int decimals, QObject *parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
}

QValidator::State CDoubleValidator::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Intermediate;
    bool ok = false;
    locale().toDouble(input, &ok);
    if (!ok && input != QLatin1String("-")) {
        input.clear();
        return Invalid;
    }
    const int point = input.indexOf(locale().decimalPoint());
    // With two decimals, 0.955 is refused: 5 characters, less point position 1, less 1, leaves 3
    // places.
    if (point > 0 && input.size() - point - 1 > decimals())
        return Invalid;
    return Acceptable;
}

} // namespace Ovrana
