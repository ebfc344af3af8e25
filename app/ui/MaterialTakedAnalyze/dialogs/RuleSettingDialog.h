#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULESETTINGDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULESETTINGDIALOG_H

#include "app/ui/MaterialTakedAnalyze/FilledFields.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleParam.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <QHash>

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;

namespace TesselControl {
class CBaseComboBox;
class CLineEdit;
} // namespace TesselControl

namespace Ovrana {

class LineEditWithText;

// Edits one measurement rule of an opened picture, or with rule 0 the
// picture-wide parameters; returns a record and changes no picture.
class RuleSettingDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit RuleSettingDialog(QWidget *parent = nullptr);

    void initRuleParam(int takedId, int ruleId);
    RuleParam getRuleParam() const;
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
    // Empty text or a value outside [low, high]: the message at the field.
    // `shown` converts the stored value of a field left as it was filled
    // into the unit the limits are in.
    bool checkRange(QLineEdit *field, double low, double high, double (*shown)(double));
    // The field's number in the display unit: the stored value converted by
    // `shown` while the user has not changed it, else the typed text.
    double shownNumber(const QLineEdit *field, double (*shown)(double)) const;
    // The field's value in the stored unit: the stored value while the user
    // has not changed it, else the typed text converted by `stored`.
    double storedNumber(const QLineEdit *field, double (*stored)(double)) const;
    void refuse(QWidget *field, const QString &message);

    QHash<QWidget *, QLabel *> m_labels;
    FilledFields m_filled;
    int m_takedId = -1;
    int m_ruleId = -1;
    int m_storedAlarmMode = 0;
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
