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

bool RuleSettingDialog::checkRange(QLineEdit *field, double low, double high, double (*shown)(double))
{
    if (field->text().isEmpty()) {
        refuse(field, tr("CannotBeEmpty"));
        return false;
    }
    const double value = shownNumber(field, shown);
    if (value < low || value > high) {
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

    // A field the user left as it was filled is checked as the value it
    // stands for, not as its rounded text.
    double (*shown)(double) = [](double celsius) {
        return convertTemperature(celsius, 0, InternationalSetting().tempUnit(), false);
    };
    double (*shownLength)(double) = [](double metres) {
        return convertLength(metres, 0, InternationalSetting().lengthUnit());
    };
    double (*same)(double) = [](double value) { return value; };
    const bool alarmOn = m_pAlarmTypeCob->currentData().toInt() != 0;
    if (picture->pictureType() != 3) {
        if (alarmOn) {
            const double t = shownNumber(m_pThresholdEdit, shown);
            if (t < shown(-100) || t > shown(1000)) {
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
    const float e = float(shownNumber(emissivity, same));
    if (e < 0.01f || e > 1.0f) {
        refuse(emissivity, tr("ParameterOutOfRange"));
        return false;
    }
    if (!checkRange(m_pDistanceEdit, shownLength(0), shownLength(10000), shownLength))
        return false;
    if (!checkRange(m_pRefTempEdit, shown(-100), shown(1000), shown))
        return false;
    if (alarmOn) {
        const MeasureParameters parameters = picture->getMeasureParameters();
        const double t = shownNumber(m_pThresholdEdit, shown);
        if (shown(parameters.rangeLow) - t > 0.00001 || t - shown(parameters.rangeHigh) > 0.00001) {
            refuse(m_pThresholdEdit, tr("ParameterOutOfRange"));
            return false;
        }
    }
    if (m_ruleId != 0)
        return true;
    if (!checkRange(m_pEnviroTempEdit, shown(-100), shown(100), shown))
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
