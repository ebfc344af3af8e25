#include "app/ui/MaterialTakedAnalyze/dialogs/RuleSettingDialog.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/DialogPicture.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/LineEditWithText.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QLocale>
#include <QToolTip>

namespace Ovrana {

void RuleSettingDialog::accept()
{
    if (checkRuleParam())
        TesselControl::CBaseDialogWithBottom::accept();
}

void RuleSettingDialog::refuse(QWidget *field, const QString &message)
{
    field->setFocus();
    QToolTip::showText(field->mapToGlobal(QPoint(0, 15)), message, field);
}

bool RuleSettingDialog::checkRange(QLineEdit *field, double low, double high)
{
    if (field->text().isEmpty()) {
        refuse(field, tr("CannotBeEmpty"));
        return false;
    }
    const float value = QLocale().toFloat(field->text());
    if (double(value) < low || double(value) > high) {
        refuse(field, tr("ParameterOutOfRange"));
        return false;
    }
    return true;
}

bool RuleSettingDialog::checkRuleParam()
{
    const QString name = m_pRuleNameEdit->text();
    if (name.isEmpty()) {
        refuse(m_pRuleNameEdit, tr("CannotBeEmpty"));
        return false;
    }
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        refuse(m_pRuleNameEdit, tr("IllegalSpace5OHVM57N"));
        return false;
    }
    if (!findMaterialTakedManager())
        return true;
    IRTakedMaterial *picture = dialogPictureOf(m_takedId);
    if (!picture)
        return false;

    const std::map<int, Rule *> rules = picture->rules();
    const auto own = rules.find(m_ruleId);
    const std::string wanted = trimmed.toStdString();
    if (own != rules.end() && own->second && own->second->getSettings().name != wanted) {
        for (const auto &entry : rules) {
            if (entry.second && entry.second->getSettings().name == wanted) {
                refuse(m_pRuleNameEdit, tr("TheTemperatureRuleNazDeKgNn"));
                return false;
            }
        }
    }

    const int tempUnit = InternationalSetting().tempUnit();
    auto shown = [tempUnit](double celsius) { return convertTemperature(celsius, 0, tempUnit, false); };
    const bool alarmOn = m_pAlarmTypeCob->currentData().toInt() != 0;
    if (picture->pictureType() != 3) {
        if (alarmOn) {
            const float t = QLocale().toFloat(m_pThresholdEdit->text());
            if (double(t) < shown(-100) || double(t) > shown(1000)) {
                refuse(m_pThresholdEdit, tr("ParameterOutOfRange"));
                return false;
            }
        }
        return true;
    }

    QLineEdit *emissivity = m_pEmissivityComboBox->lineEdit();
    if (emissivity->text().isEmpty()) {
        refuse(emissivity, tr("CannotBeEmpty"));
        return false;
    }
    const float e = QLocale().toFloat(emissivity->text());
    if (e < 0.01f || e > 1.0f) {
        refuse(emissivity, tr("ParameterOutOfRange"));
        return false;
    }
    const int lengthUnit = InternationalSetting().lengthUnit();
    if (!checkRange(m_pDistanceEdit, convertLength(0, 0, lengthUnit), convertLength(10000, 0, lengthUnit)))
        return false;
    if (!checkRange(m_pRefTempEdit, shown(-100), shown(1000)))
        return false;
    if (alarmOn) {
        const MeasureParameters parameters = picture->getMeasureParameters();
        const double t = QLocale().toFloat(m_pThresholdEdit->text());
        if (shown(parameters.rangeLow) - t > 0.00001 || t - shown(parameters.rangeHigh) > 0.00001) {
            refuse(m_pThresholdEdit, tr("ParameterOutOfRange"));
            return false;
        }
    }
    if (m_ruleId != 0)
        return true;
    if (!checkRange(m_pEnviroTempEdit, shown(-100), shown(100)))
        return false;
    if (m_pHumidityEdit->text().isEmpty()) {
        refuse(m_pHumidityEdit, tr("CannotBeEmpty"));
        return false;
    }
    const int humidity = QLocale().toInt(m_pHumidityEdit->text());
    if (humidity < 0 || humidity > 100) {
        refuse(m_pHumidityEdit, tr("ParameterOutOfRange"));
        return false;
    }
    return true;
}

} // namespace Ovrana
