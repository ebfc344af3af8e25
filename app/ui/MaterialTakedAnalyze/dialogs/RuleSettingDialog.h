#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULESETTINGDIALOG_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULESETTINGDIALOG_H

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
    bool checkRange(QLineEdit *field, double low, double high);
    void refuse(QWidget *field, const QString &message);

    QHash<QWidget *, QLabel *> m_labels;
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
