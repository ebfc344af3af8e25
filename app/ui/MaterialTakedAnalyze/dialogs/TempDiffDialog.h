#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFDIALOG_H

#include "app/control/takedMaterial/ArithmeticRuleResult.h"
#include "app/control/takedMaterial/ArithmeticRuleSettings.h"
#include "app/ui/MaterialTakedAnalyze/FilledFields.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <map>

namespace TesselControl {
class CBaseComboBox;
class CLabel;
class CLineEdit;
} // namespace TesselControl

namespace Ovrana {

class LineEditWithText;
class Rule;
class TempDiffDoubleValidator;

// Defines or edits one temperature-difference rule of an opened picture:
// first operand minus second, each a rule's statistic or a constant.
class TempDiffDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    TempDiffDialog(int takedId, QWidget *parent, int ruleId);

    // The fields as a record; constants in Celsius.
    ArithmeticRuleSettings getTempDiffRule();
    // The name and the shown difference (display unit).
    ArithmeticRuleResult getNameAndConstant() const;

    void accept() override;

public slots:
    void onFirstRuleSelected(int index);
    void onSecondRuleSelected(int index);
    void onFirstRuleTempSelected(int index);
    void onSecondRuleTempSelected(int index);
    void onSetFirstConstTemp();
    void onSetSecondConstTemp();
    void onFirstConstTempLineEditTextChanged(QString qstrText);
    void onSecondConstTempLineEditTextChanged(QString qstrText);
    void onRuleNameLineEditEditTextChanged(QString qstrText);

private:
    struct Operand
    {
        TesselControl::CBaseComboBox *rule = nullptr;
        TesselControl::CBaseComboBox *statistic = nullptr;
        LineEditWithText *constant = nullptr;
    };

    void buildForm();
    void fillStatistics(TesselControl::CBaseComboBox *box);
    void showOperandKind(const Operand &operand);
    void switchOperand(const Operand &operand);
    void recompute();
    QString automaticName() const;
    QString operandText(const Operand &operand) const;
    float constantCelsius(const LineEditWithText *field) const;

    int m_takedId = 0;
    int m_ruleId = 0;
    int m_tempUnit = 0;
    bool m_automaticName = true;
    ArithmeticRuleSettings m_record;
    std::map<int, Rule *> m_rules;
    Operand m_first;
    Operand m_second;
    TesselControl::CLineEdit *m_nameEdit = nullptr;
    LineEditWithText *m_resultEdit = nullptr;
    TempDiffDoubleValidator *m_validator = nullptr;
    // The constants of an edited rule as filled: left so, they keep the
    // stored value rather than their rounded, converted text.
    FilledFields m_filled;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFDIALOG_H
