#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_SETDISPLAYDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_SETDISPLAYDIALOG_H

#include "app/ui/MaterialTakedAnalyze/dialogs/DisplayOption.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <map>

class QLabel;

namespace TesselControl {
class CBaseComboBox;
class CSwitchControl;
class CTableView;
} // namespace TesselControl

namespace Ovrana {

class ArithmeticRule;
class Rule;
class TempDiffRuleDisplayTableModel;
class TempRuleDisplayTableModel;

// Chooses the information overlay: on or off, where its texts stand, which
// statistics each rule shows and which difference rules are shown. Writes
// the rules' display flags on confirmation.
class SetDisplayDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit SetDisplayDialog(QWidget *parent = nullptr);

    // 0 off, 1 along each rule, 2 upper-left corner.
    void setDisplayMode(int &mode);
    void setRuleDisplay(std::map<int, Rule *> rules);
    void setTempDiffRuleDisplay(std::map<int, ArithmeticRule *> rules);
    DisplayOption getDisplayOption() const;
    int getDisplayMode() const;

    TempRuleDisplayTableModel *ruleModel() const;
    TempDiffRuleDisplayTableModel *tempDiffModel() const;

    void accept() override;

public slots:
    void onOpenDisplaySwitchBtn(bool on);

private:
    void buildForm();
    void showSettings(bool on);

    int m_mode = 2;
    bool m_hasTempDiffRules = true;
    std::map<int, Rule *> m_rules;
    std::map<int, ArithmeticRule *> m_tempDiffRules;
    DisplayOption m_option;
    TempRuleDisplayTableModel *m_ruleModel = nullptr;
    TempDiffRuleDisplayTableModel *m_tempDiffModel = nullptr;
    TesselControl::CSwitchControl *m_switch = nullptr;
    QLabel *m_positionLabel = nullptr;
    TesselControl::CBaseComboBox *m_positionComboBox = nullptr;
    QLabel *m_ruleInfoLabel = nullptr;
    TesselControl::CTableView *m_ruleTable = nullptr;
    QLabel *m_tempDiffLabel = nullptr;
    TesselControl::CTableView *m_tempDiffTable = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_SETDISPLAYDIALOG_H
