/*
 * Carries the user's entries from the panel's fields into the stored picture and its rules. A
 * numeric setter converts the shown value to the stored unit, asks takeEdit whether the text was
 * really changed, and passes the number to storeRuleValue or storePictureValue. Those look up the
 * target afresh from m_iMateriaIndex, m_iRuleId and m_iMateriaType, so no pointer outlives a call,
 * and they emit signalChangeTAParam after a write. Alarm type, difference levels and copying to
 * other rules take their own paths but end in the same signal.
 */
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/report/editor/TempDiffWarnSettingWidget.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "senv/svc/util/UnitConversion.h"
#include "senv/svc/util/WorkCollectionLookup.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Ovrana {

namespace {

// Stored values are float while the fields deliver double, so an exact comparison would see a
// change where there is none: 0.95 kept as float differs from the double 0.95 by about 1e-8.
constexpr double valueTolerance = 0.001;
constexpr double levelTolerance = 0.01;

bool differs(float stored, double value, double tolerance)
{
    return std::abs(double(stored) - value) > tolerance;
}

} // namespace

// The material type is checked before the lookup, so a setter called for an unsupported type ends
// without touching the manager's pictures.
IRTakedMaterial *ParamSettingDock::editablePicture(std::initializer_list<int> types) const
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures) {
        qDebug() << "MaterialTakedManagerPtr is nullptr!";
        return nullptr;
    }
    if (std::find(types.begin(), types.end(), m_iMateriaType) == types.end()) {
        qDebug() << "m_iMateriaType is NOT SUPPORT!";
        return nullptr;
    }
    // The cast gives null both for a missing material and for one that is not an IRTakedMaterial;
    // the two cases share one log message.
    auto *picture = dynamic_cast<IRTakedMaterial *>(pictures->materialTaked(m_iMateriaIndex));
    if (!picture)
        qDebug() << "m_iMateriaIndex is UnExit!";
    return picture;
}

// `picture` is assigned even when the result is null, so callers test the returned rule: a rule
// implies a picture, but not the reverse.
Rule *ParamSettingDock::editableRule(std::initializer_list<int> types, IRTakedMaterial *&picture) const
{
    picture = editablePicture(types);
    Rule *rule = picture ? picture->rule(m_iRuleId) : nullptr;
    if (picture && !rule)
        qDebug() << "m_iRuleId is UnExit!";
    return rule;
}

void ParamSettingDock::storeRuleValue(RuleField field, double value, std::initializer_list<int> types)
{
    IRTakedMaterial *picture = nullptr;
    Rule *rule = editableRule(types, picture);
    if (!rule)
        return;
    RuleSettings settings = rule->getSettings();
    // `target` points into the local copy of the settings, so the rule stays untouched until
    // setSettings hands the copy back.
    float *target = nullptr;
    // Stays null for the alarm threshold, which therefore is not mirrored for rule 0 either.
    float MeasureParameters::*mirror = nullptr;
    switch (field) {
    case RuleField::Emissivity:
        target = &settings.emissivity;
        mirror = &MeasureParameters::emissivity;
        break;
    case RuleField::Distance:
        target = &settings.distance;
        mirror = &MeasureParameters::distance;
        break;
    case RuleField::ReflectedTemperature:
        target = &settings.reflectedTemperature;
        mirror = &MeasureParameters::reflectedTemperature;
        break;
    case RuleField::AlarmThreshold:
        target = &settings.alarmThreshold;
        break;
    }
    // Leaving here keeps an unchanged value from marking the picture as modified and from emitting
    // the signal.
    if (!differs(*target, value, valueTolerance))
        return;
    *target = float(value);
    rule->setSettings(settings);
    picture->setModified(true, true);
    // The mirror is copied from *target, already narrowed to float, so rule and picture hold the
    // identical number.
    if (m_iRuleId == 0 && mirror) {
        MeasureParameters parameters = picture->getMeasureParameters();
        parameters.*mirror = *target;
        picture->setMeasureParameters(parameters);
    }
    emit signalChangeTAParam();
}

// The member pointer lets one function serve both ambient temperature and humidity; pictures of a
// type other than 3 are refused by editablePicture.
void ParamSettingDock::storePictureValue(float MeasureParameters::*element, double value)
{
    IRTakedMaterial *picture = editablePicture({3});
    if (!picture)
        return;
    MeasureParameters parameters = picture->getMeasureParameters();
    if (!differs(parameters.*element, value, valueTolerance))
        return;
    parameters.*element = float(value);
    picture->setMeasureParameters(parameters);
    emit signalChangeTAParam();
}

// Choosing a preset is an edit in itself, so takeEdit is not asked; choosing the value already
// stored is stopped by the tolerance in storeRuleValue.
void ParamSettingDock::setChooseEmissivity(int index)
{
    const QVariant data = EmissivityComboBox->itemData(index, Qt::UserRole);
    if (!data.isValid())
        return; // no preset chosen
    storeRuleValue(RuleField::Emissivity, double(data.toFloat()), {3});
}

void ParamSettingDock::applyEmissivityText()
{
    QLineEdit *edit = EmissivityComboBox->lineEdit();
    bool ok = false;
    // Parsed with the default locale, so "0,95" is a number where the comma is the decimal
    // separator. Text that does not parse fails `ok` before takeEdit can record it as applied.
    const float value = QLocale().toFloat(edit->text(), &ok);
    // An emptied field is no emissivity of 0.
    if (ok && takeEdit(edit, edit->text(), double(value)))
        storeRuleValue(RuleField::Emissivity, double(value), {3});
}

// The new text is recorded as the filled one at once, so a second call with the same text returns
// false and stores nothing.
bool ParamSettingDock::takeEdit(const QObject *field, const QString &text, double value)
{
    if (!m_filled.isEdited(field, text))
        return false;
    m_filled.fill(field, text, value);
    return true;
}

bool ParamSettingDock::takeEdit(const QDoubleSpinBox *field, double value)
{
    return takeEdit(field, field->text(), value);
}

void ParamSettingDock::setDistance()
{
    // Converted before takeEdit, because the record kept there holds the stored value next to the
    // shown text.
    const double metres = convertLength(DistanceDoubleSpinBox->value(), InternationalSetting().lengthUnit(), 0);
    if (takeEdit(DistanceDoubleSpinBox, metres))
        storeRuleValue(RuleField::Distance, metres, {3});
}

void ParamSettingDock::setReflectTemp()
{
    const double celsius =
        convertTemperature(ReflectTempDoubleSpinBox->value(), InternationalSetting().tempUnit(), 0, false);
    if (takeEdit(ReflectTempDoubleSpinBox, celsius))
        storeRuleValue(RuleField::ReflectedTemperature, celsius, {3});
}

void ParamSettingDock::setAlarmThreshold()
{
    const double celsius =
        convertTemperature(AlarmThredDoubleSpinBox->value(), InternationalSetting().tempUnit(), 0, false);
    // The threshold is accepted for types 2 and 3, whereas emissivity, distance and reflected
    // temperature need type 3.
    if (takeEdit(AlarmThredDoubleSpinBox, celsius))
        storeRuleValue(RuleField::AlarmThreshold, celsius, {2, 3});
}

void ParamSettingDock::setEnvTemp()
{
    const double celsius =
        convertTemperature(EnvTempDoubleSpinBox->value(), InternationalSetting().tempUnit(), 0, false);
    if (takeEdit(EnvTempDoubleSpinBox, celsius))
        storePictureValue(&MeasureParameters::ambientTemperature, celsius);
}

void ParamSettingDock::setEnvHumidity()
{
    // Humidity has no display unit to convert from; the field's number is stored as it is.
    const double humidity = EnvHumiDoubleSpinBox->value();
    if (takeEdit(EnvHumiDoubleSpinBox, humidity))
        storePictureValue(&MeasureParameters::humidity, humidity);
}

void ParamSettingDock::setAlarmType(QString alarmType)
{
    IRTakedMaterial *picture = nullptr;
    Rule *rule = editableRule({2, 3}, picture);
    if (!rule)
        return;
    // The mode is the row number of the matching text, so the order of the entries in
    // AlarmTypeComboBox defines the stored value. With equal texts the first row wins; -1 means no
    // match.
    int mode = -1;
    for (int row = 0; row < AlarmTypeComboBox->count(); ++row) {
        if (AlarmTypeComboBox->itemText(row) == alarmType) {
            mode = row;
            break;
        }
    }
    RuleSettings settings = rule->getSettings();
    // An emptied selector names no alarm type.
    if (mode < 0 || mode == settings.alarmMode)
        return;
    settings.alarmMode = mode;
    rule->setSettings(settings);
    picture->setModified(true, true);
    // Mode 0 has no use for a threshold, so its label and field disappear together.
    AlarmThresholdLabel->setVisible(mode != 0);
    AlarmThredDoubleSpinBox->setVisible(mode != 0);
    emit signalChangeTAParam();
}

// The five levels are stored as one set: a single level beyond levelTolerance causes all five to
// be written, with one signal. Fewer than five levels from the widget change nothing.
void ParamSettingDock::onChangeTempDiffGear()
{
    if (m_iMateriaType != 2 && m_iMateriaType != 3)
        return;
    const QList<double> levels = tempDiffSettingWidget->gearTemperatures();
    if (levels.size() < 5)
        return;
    auto *picture = dynamic_cast<IRTakedMaterial *>(workCollectionOf(m_iMateriaIndex).second);
    if (!picture)
        return;
    MeasureParameters parameters = picture->getMeasureParameters();
    bool changed = false;
    for (int i = 0; i < 5; ++i)
        changed = changed || differs(parameters.differenceLevels[i], levels.at(i), levelTolerance);
    if (!changed)
        return;
    for (int i = 0; i < 5; ++i)
        parameters.differenceLevels[i] = float(levels.at(i));
    picture->setMeasureParameters(parameters);
    emit signalChangeTAParam();
}

// Rule 0 is the source for the other rules, whichever rule is on show. A missing picture, a
// missing rule 0 or a type other than 2 or 3 ends in the failure message before anything is
// written.
void ParamSettingDock::onCopyRuleParamToAll(bool)
{
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    auto *picture = work ? dynamic_cast<IRTakedMaterial *>(work->getTakedMaterial(m_iMateriaIndex)) : nullptr;
    Rule *wholePicture = picture ? picture->rule(0) : nullptr;
    if (!wholePicture || (m_iMateriaType != 2 && m_iMateriaType != 3)) {
        emit signalShowMessage(2, tr("CopyFailed"), true);
        return;
    }
    const RuleSettings source = wholePicture->getSettings();
    for (const auto &entry : picture->rules()) {
        Rule *rule = entry.second;
        if (!rule)
            continue;
        // Starting from the rule's own settings preserves whatever is not assigned below; passing
        // `source` on directly would overwrite that too.
        RuleSettings settings = rule->getSettings();
        settings.emissivity = source.emissivity;
        settings.distance = source.distance;
        settings.reflectedTemperature = source.reflectedTemperature;
        settings.showMax = source.showMax;
        settings.showMin = source.showMin;
        settings.showAverage = source.showAverage;
        settings.showDifference = source.showDifference;
        settings.showSpare = source.showSpare;
        settings.alarmMode = source.alarmMode;
        settings.alarmThreshold = source.alarmThreshold;
        rule->setSettings(settings);
    }
    picture->setModified(true, true);
    emit signalChangeTAParam();
    emit signalShowMessage(0, tr("CopySuccessful"), true);
}

void ParamSettingDock::onSelectRuleParam(int Index)
{
    // An index without an entry, such as -1 when the selector is empty, yields invalid data and
    // must not be announced as rule 0, which toInt would return.
    const QVariant data = ruleNameComboBox->itemData(Index, Qt::UserRole);
    if (!data.isValid())
        return;
    emit signalSelectRuleParam(data.toInt());
    resizeRuleNameComboBoxWidth();
}

} // namespace Ovrana
