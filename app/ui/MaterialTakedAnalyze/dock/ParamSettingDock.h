#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_PARAMSETTINGDOCK_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_PARAMSETTINGDOCK_H

#include "app/control/takedMaterial/MeasureParameters.h"
#include "app/ui/MaterialTakedAnalyze/AnalysisTypes.h"
#include "app/ui/MaterialTakedAnalyze/FilledFields.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QWidget>

#include <initializer_list>

class QDoubleSpinBox;
class QLabel;

namespace TesselControl {
class CBaseComboBox;
class CIconPushButton;
class CScrollArea;
} // namespace TesselControl

namespace Ovrana {

class IRTakedMaterial;
class Rule;
class TempDiffWarnSettingWidget;

// The thermal parameters of the picture on show and of one of its rules:
// ambient temperature and humidity, the rule's emissivity, distance,
// reflected temperature and alarm, and the five difference warning levels.
// Values are shown in the display units and written back in Celsius and
// metres; filling the panel never writes into the picture.
class ParamSettingDock : public QWidget
{
    Q_OBJECT

public:
    explicit ParamSettingDock(QWidget *parent = nullptr);
    ~ParamSettingDock() override;

    int materiaIndex() const { return m_iMateriaIndex; }
    int ruleId() const { return m_iRuleId; }
    int materiaType() const { return m_iMateriaType; }

public slots:
    void onUpdateWidget(int iMateriaIndex, int iRuleId);
    void onResetWidget();
    void onSetEnabled(bool bEnable);
    void onUpdateTempUnit(InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current);
    void onUpdateDistUnit(InternationalSetting::MetricSystemEnum previous,
                          InternationalSetting::MetricSystemEnum current);
    void resizeRuleNameComboBoxWidth();
    void resizeRuleNameDropListWidth();
    void onEmissivityTextChanged(QString qstrText);
    void onEmissivityeditingFinished();

    void setChooseEmissivity(int index);
    void setDistance();
    void setReflectTemp();
    void setEnvTemp();
    void setEnvHumidity();
    void setAlarmType(QString alarmType);
    void setAlarmThreshold();
    void onChangeTempDiffGear();
    void onCopyRuleParamToAll(bool checked = false);
    void onSelectRuleParam(int Index);

signals:
    void signalChangeTAParam();
    void signalSelectRuleParam(int RuleId);
    void signalShowMessage(int state, const QString &message, bool closable);
    void signalChangeIAParam(TextShowPos showPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which rule field a setter writes.
    enum class RuleField { Emissivity, Distance, ReflectedTemperature, AlarmThreshold };

    void setupForm();
    void initTexts();
    // The title and the field labels, each with its text as tool tip.
    void setLabelTexts();
    void connectSignals();
    void setTemperatureRange(QDoubleSpinBox *field, double lowCelsius, double highCelsius, int tempUnit);
    void setDistanceRange(int lengthUnit);
    // Limits in the shown unit, rounded inward to the field's decimals; the
    // tooltip shows them.
    void setShownRange(QDoubleSpinBox *field, double low, double high);
    QList<QWidget *> formWidgets() const;
    QList<QWidget *> filledWidgets() const;
    void fillRule(IRTakedMaterial *picture, Rule *rule);
    void fitRuleNameWidth();
    int ruleNameWidthLimit() const;
    void showTempDiffHint();
    // The field's range, shown when it refuses or corrects what was typed.
    void showEmissivityRangeTip();
    void applyEmissivityText();

    // The picture on show when the manager exists and its type is one of
    // `types`; logs why not and gives null otherwise.
    IRTakedMaterial *editablePicture(std::initializer_list<int> types) const;
    // The shown rule of that picture, or null (logged).
    Rule *editableRule(std::initializer_list<int> types, IRTakedMaterial *&picture) const;
    // Writes `value` (stored unit) into the shown rule when it differs by
    // more than 0.001; rule 0 also mirrors it into the picture's parameters.
    void storeRuleValue(RuleField field, double value, std::initializer_list<int> types);
    // Writes a picture-wide value of an offline picture likewise.
    void storePictureValue(float MeasureParameters::*element, double value);
    // True when the user changed the field's text since it was filled or
    // last applied; that text, standing for `value`, is then the applied
    // one. A field left as it was filled stores nothing.
    bool takeEdit(const QObject *field, const QString &text, double value);
    bool takeEdit(const QDoubleSpinBox *field, double value);

    QLabel *PublicParamLabel = nullptr;
    QLabel *EnvTempLabel = nullptr;
    QDoubleSpinBox *EnvTempDoubleSpinBox = nullptr;
    QLabel *EnvHumitLlabel = nullptr;
    QDoubleSpinBox *EnvHumiDoubleSpinBox = nullptr;
    QLabel *label_10 = nullptr;
    QLabel *label_6 = nullptr;
    QLabel *PrivateParamLabel = nullptr;
    TesselControl::CBaseComboBox *ruleNameComboBox = nullptr;
    TesselControl::CIconPushButton *copyRulePushButton = nullptr;
    QLabel *EmissivityLabel = nullptr;
    TesselControl::CBaseComboBox *EmissivityComboBox = nullptr;
    QLabel *DistanceLabel = nullptr;
    QDoubleSpinBox *DistanceDoubleSpinBox = nullptr;
    QLabel *ReflectTempLabel = nullptr;
    QDoubleSpinBox *ReflectTempDoubleSpinBox = nullptr;
    QLabel *AlarmTypeLabel = nullptr;
    TesselControl::CBaseComboBox *AlarmTypeComboBox = nullptr;
    QLabel *AlarmThresholdLabel = nullptr;
    QDoubleSpinBox *AlarmThredDoubleSpinBox = nullptr;
    QLabel *label_12 = nullptr;
    QLabel *label_11 = nullptr;
    QLabel *TempDiffSettingTitleLabel = nullptr;
    TesselControl::CIconPushButton *TempDiffSettingMoreInfoPushButton = nullptr;
    TempDiffWarnSettingWidget *tempDiffSettingWidget = nullptr;
    TesselControl::CScrollArea *m_pScrollArea = nullptr;

    FilledFields m_filled;
    int m_iMateriaIndex = 0;
    int m_iRuleId = 0;
    int m_iMateriaType = 1;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_PARAMSETTINGDOCK_H
