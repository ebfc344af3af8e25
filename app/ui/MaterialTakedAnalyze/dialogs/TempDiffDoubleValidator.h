#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFDOUBLEVALIDATOR_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFDOUBLEVALIDATOR_H

#include <QDoubleValidator>

namespace Ovrana {

// Constant temperatures of a difference rule: at most the validator's
// decimals and never above its top; the bottom is not checked, so a value
// below the range can still be typed digit by digit.
class TempDiffDoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    using QDoubleValidator::QDoubleValidator;

    State validate(QString &input, int &pos) const override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFDOUBLEVALIDATOR_H
