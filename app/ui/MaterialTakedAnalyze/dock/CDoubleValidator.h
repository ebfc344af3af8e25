#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_CDOUBLEVALIDATOR_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_CDOUBLEVALIDATOR_H

#include <QDoubleValidator>

namespace Ovrana {

// A number with at most `decimals` places, or a lone "-" while typing. The
// range is not checked here: the field clamps when editing finishes, so a
// value can still be typed digit by digit.
class CDoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    explicit CDoubleValidator(QObject *parent = nullptr);
    CDoubleValidator(double bottom, double top, int decimals, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_CDOUBLEVALIDATOR_H
