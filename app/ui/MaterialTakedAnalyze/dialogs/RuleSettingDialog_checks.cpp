/*
 * Checks what was typed in the rule dialog before it may close. accept() closes only when
 * checkRuleParam() returns true; that method tests the name first and then the number fields one
 * after another, stopping at the first bad one. Limits are held in the stored unit, so
 * checkRange() converts them to the unit on screen and compares there. Refusals with a message go
 * through refuse(), which leaves the user at the field concerned.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleSettingDialog.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/DialogPicture.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/LineEditWithText.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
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
    // Focus moves before the tip appears, because Qt hides a visible tooltip when focus changes.
    field->setFocus();
    QToolTip::showText(field->mapToGlobal(QPoint(0, 15)), message, field);
}

bool RuleSettingDialog::checkRange(QLineEdit *field, double (*shown)(double), int decimals, bool emptyReadsZero)
{
    const QString text = field->text();
    if (text.isEmpty()) {
        if (!m_filled.isEdited(field, text))
            return true;
        // With emptyReadsZero the empty text falls through: toFloat() gives 0 for it, and that 0,
        // in the unit on screen, must still lie within the limits.
        if (!emptyReadsZero) {
            refuse(field, tr("CannotBeEmpty"));
            return false;
        }
    }
    // A typed number must lie within the limits; a value the user left as
    // it was filled is judged by what it shows, against the limits shown
    // the same way: it was stored within them up to a conversion's rounding
    // (212 degrees Fahrenheit is 100.00008 Celsius), and the dialog never
    // refuses a value it shows itself.
    const QLocale locale;
    const std::pair<double, double> limits = limitsOf(field);
    // The number passes through float, so a typed 0.1 becomes about 0.1000000015; the margin of
    // 0.00001 on both limits keeps it from failing against a limit of exactly 0.1.
    double value = double(locale.toFloat(text));
    double low = shown(limits.first) - 0.00001;
    double high = shown(limits.second) + 0.00001;
    if (!m_filled.isEdited(field, text)) {
        // Rounds a limit by way of its displayed text. With one decimal, an upper limit that
        // converts to 328.08 becomes 328.1, so an untouched field showing 328.1 passes.
        const auto asShown = [&](double stored) {
            return locale.toDouble(localeDoubleText(shown(stored), 'f', decimals));
        };
        value = locale.toDouble(text);
        low = asShown(limits.first);
        high = asShown(limits.second);
    }
    if (value < low || value > high) {
        refuse(field, tr("ParameterOutOfRange"));
        return false;
    }
    return true;
}

bool RuleSettingDialog::checkRuleParam()
{
    // Several rules keep their own names.
    const QString name = m_pRuleNameEdit->text();
    if (!m_severalRules && name.isEmpty()) {
        refuse(m_pRuleNameEdit, tr("CannotBeEmpty"));
        return false;
    }
    const QString trimmed = name.trimmed();
    if (!m_severalRules && trimmed.isEmpty()) {
        refuse(m_pRuleNameEdit, tr("IllegalSpace5OHVM57N"));
        return false;
    }
    // Without a manager there is no picture to compare with, so the name checks alone decide. A
    // manager without this picture keeps the dialog open instead.
    if (!findMaterialTakedManager())
        return true;
    IRTakedMaterial *picture = dialogPictureOf(m_takedId);
    if (!picture)
        return false;

    const std::map<int, Rule *> rules = picture->rules();
    const auto own = rules.find(m_ruleId);
    const std::string wanted = trimmed.toStdString();
    // Duplicates are searched for only when the name changes. The rule's own stored name then
    // differs from the wanted one, so the loop cannot match the rule against itself.
    if (own != rules.end() && own->second && own->second->getSettings().name != wanted) {
        for (const auto &entry : rules) {
            if (entry.second && entry.second->getSettings().name == wanted) {
                refuse(m_pRuleNameEdit, tr("TheTemperatureRuleNazDeKgNn"));
                return false;
            }
        }
    }

    // These lambdas capture nothing, which lets them convert to the plain function pointers
    // checkRange() takes; the display unit is therefore read anew inside each call.
    double (*shown)(double) = [](double celsius) {
        return convertTemperature(celsius, 0, InternationalSetting().tempUnit(), false);
    };
    double (*shownLength)(double) = [](double metres) {
        return convertLength(metres, 0, InternationalSetting().lengthUnit());
    };
    double (*same)(double) = [](double value) { return value; };
    // An emptied threshold reads as 0.
    const bool alarmOn = m_pAlarmTypeCob->currentData().toInt() != 0;
    // For picture types other than 3 the threshold is the only number checked, and only while an
    // alarm type other than 0 is chosen.
    if (picture->pictureType() != 3)
        return !alarmOn || checkRange(m_pThresholdEdit, shown, 1, true);

    if (!checkRange(m_pEmissivityComboBox->lineEdit(), same, 2))
        return false;
    if (!checkRange(m_pDistanceEdit, shownLength, 1))
        return false;
    if (!checkRange(m_pRefTempEdit, shown, 1))
        return false;
    if (alarmOn && !checkRange(m_pThresholdEdit, shown, 1, true))
        return false;
    // Environment temperature and humidity belong to rule 0, so for other rules the checks end
    // here.
    if (m_ruleId != 0)
        return true;
    if (!checkRange(m_pEnviroTempEdit, shown, 1))
        return false;
    if (m_pHumidityEdit->text().isEmpty()) {
        refuse(m_pHumidityEdit, tr("CannotBeEmpty"));
        return false;
    }
    const int humidity = QLocale().toInt(m_pHumidityEdit->text());
    // Both ends are allowed: 0 and 100 pass, 101 is refused.
    if (humidity < 0 || humidity > 100) {
        refuse(m_pHumidityEdit, tr("ParameterOutOfRange"));
        return false;
    }
    return true;
}

} // namespace Ovrana
