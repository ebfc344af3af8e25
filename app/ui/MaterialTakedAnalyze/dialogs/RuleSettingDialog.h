#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULESETTINGDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULESETTINGDIALOG_H

#include "app/control/takedMaterial/RuleSettings.h"
#include "app/ui/MaterialTakedAnalyze/FilledFields.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleParam.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <QHash>

#include <utility>
#include <vector>

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;

namespace TesselControl {
class CBaseComboBox;
class CLineEdit;
} // namespace TesselControl

namespace Ovrana {

class IRTakedMaterial;
class LineEditWithText;

// Edits one measurement rule of an opened picture, or with rule 0 the
// picture-wide parameters; returns a record and changes no picture.
class RuleSettingDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit RuleSettingDialog(QWidget *parent = nullptr);

    void initRuleParam(int takedId, int ruleId);
    // Fills the dialog for several rules at once: each keeps its name, and
    // a field left empty or an alarm type left unchosen keeps each rule's own.
    void initSeveralRules(int takedId, const std::vector<int> &ruleIds);
    RuleParam getRuleParam() const;
    // `stored` (a rule's settings) with what the user typed or chose
    // written over it.
    RuleSettings appliedTo(const RuleSettings &stored) const;
    void accept() override;
    bool checkRuleParam();

public slots:
    void onEmissivitySelected(int index);
    void onAlarmTypeChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void initUi();
    QLabel *rowLabel(QWidget *field) const;
    void setRowVisible(QWidget *field, bool visible);
    // The measuring range, and the fields a camera picture keeps as taken.
    void showPicture(IRTakedMaterial *picture);
    // The limits of a number field in the stored unit (Celsius, metres).
    std::pair<double, double> limitsOf(const QLineEdit *field) const;
    // Empty text, or a number outside the field's limits converted by
    // `shown`: the message at the field. A field left as it was filled is
    // judged by its text against the limits written with `decimals`; left
    // empty, it is no value and passes. An emptied field is refused, or read
    // as 0 with `emptyReadsZero`.
    bool checkRange(QLineEdit *field, double (*shown)(double), int decimals, bool emptyReadsZero = false);
    // The field's value in the stored unit: the stored value while the user
    // has not changed it, else the typed text converted by `stored`.
    double storedNumber(const QLineEdit *field, double (*stored)(double)) const;
    void refuse(QWidget *field, const QString &message);

    QHash<QWidget *, QLabel *> m_labels;
    FilledFields m_filled;
    int m_takedId = -1;
    int m_ruleId = -1;
    int m_storedAlarmMode = 0;
    bool m_severalRules = false;
    TesselControl::CLineEdit *m_pRuleNameEdit = nullptr;
    QGraphicsView *graphicsView = nullptr;
    QGraphicsScene *m_scene = nullptr;
    LineEditWithText *m_pTempRangeEdit = nullptr;
    TesselControl::CBaseComboBox *m_pEmissivityComboBox = nullptr;
    LineEditWithText *m_pDistanceEdit = nullptr;
    LineEditWithText *m_pRefTempEdit = nullptr;
    LineEditWithText *m_pEnviroTempEdit = nullptr;
    LineEditWithText *m_pHumidityEdit = nullptr;
    TesselControl::CBaseComboBox *m_pAlarmTypeCob = nullptr;
    LineEditWithText *m_pThresholdEdit = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULESETTINGDIALOG_H
