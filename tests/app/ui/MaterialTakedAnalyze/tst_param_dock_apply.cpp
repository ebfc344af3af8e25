// Edits in the parameter dock: what reaches the picture, in which unit,
// when nothing does, and the signals that announce it.
#include "ParamDockFixture.h"

#include "app/report/editor/TempDiffWarnSettingWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using Ovrana::convertLength;
using Ovrana::convertTemperature;
using Ovrana::InternationalSetting;
using Ovrana::IRTakedMaterial;
using Ovrana::MeasureParameters;
using Ovrana::ParamSettingDock;
using Ovrana::RuleSettings;
using paramDockFixture::child;
using paramDockFixture::Fixture;

namespace {

// The user leaves a field after typing `value`.
void finishSpin(const ParamSettingDock &dock, const char *name, double value)
{
    // setValue() on its own does not emit editingFinished, so the signal is emitted by hand. The
    // spin box still clamps and rounds the value as usual.
    auto *field = child<QDoubleSpinBox>(dock, name);
    field->setValue(value);
    emit field->editingFinished();
}

// Emissivity is an editable combo box, so the edit goes through its line edit. setText() does not
// emit editingFinished, hence the explicit emit.
void finishEmissivity(const ParamSettingDock &dock, const QString &text)
{
    QLineEdit *edit = child<QComboBox>(dock, "EmissivityComboBox")->lineEdit();
    edit->setText(text);
    emit edit->editingFinished();
}

// Holds copies of the settings, not pointers into the picture, so a snapshot taken before an edit
// keeps the old values while the picture changes. The tests compare one taken before with one
// taken after.
struct Snapshot
{
    std::map<int, RuleSettings> rules;
    MeasureParameters parameters;
    int changes = 0;

    explicit Snapshot(IRTakedMaterial *picture)
    {
        for (const auto &entry : picture->rules())
            rules[entry.first] = entry.second->getSettings();
        parameters = picture->getMeasureParameters();
        changes = picture->changeCount();
    }
};

// The user clicks into the field, replaces its text with `text` and
// presses Enter.
void typeIntoSpin(const ParamSettingDock &dock, const char *name, const QString &text)
{
    // Sends real mouse and key events, unlike finishSpin(). The dock has to be on screen first, or
    // the click may not give the field focus. Ctrl+A selects the old text so that the typed
    // characters replace it, and Return makes the spin box emit editingFinished itself.
    auto *field = child<QDoubleSpinBox>(dock, name);
    QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Compares floats exactly, because a rule that was not edited must keep its very values. Of the
// points only the count is compared; a test that cares about their coordinates has to check them
// itself.
bool sameRule(const RuleSettings &a, const RuleSettings &b)
{
    return a.name == b.name && a.emissivity == b.emissivity && a.distance == b.distance
        && a.reflectedTemperature == b.reflectedTemperature && a.alarmMode == b.alarmMode
        && a.alarmThreshold == b.alarmThreshold && a.colour == b.colour && a.showMax == b.showMax
        && a.showMin == b.showMin && a.showAverage == b.showAverage && a.showCentre == b.showCentre
        && a.showDifference == b.showDifference && a.showSpare == b.showSpare && a.pointCount == b.pointCount;
}

// Compares byte by byte, so the difference levels and any field added later are covered too. There
// is no float tolerance: an expected value must be the exact float the dock stores.
bool sameParameters(const MeasureParameters &a, const MeasureParameters &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Qt Test runs the private slots as tests, feeds each one from the _data slot of the same name if
// there is one, and calls init() and cleanup() around every data row.
class ParamDockApplyTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fieldEdits_data();
    void fieldEdits();
    void ambientFahrenheitTwice();
    void typedValueIsConverted_data();
    void typedValueIsConverted();
    void alarmType_data();
    void alarmType();
    void levels();
    void levelsIgnoredForOtherPictures();
    void copyToAllRules_data();
    void copyToAllRules();
    void copyFails_data();
    void copyFails();
    void lookupFailures();
};

void ParamDockApplyTest::init()
{
    // Unit 0 is Celsius and metres, which are also the units the picture stores. The setting
    // outlives the temporary object that writes it, so a unit chosen by one row would otherwise
    // carry over to the next.
    InternationalSetting().setTempUnit(0);
    InternationalSetting().setLengthUnit(0);
}

void ParamDockApplyTest::cleanup()
{
    // Resets the units after the last test as well, so that nothing stays in Fahrenheit or feet
    // when the program ends.
    init();
}

void ParamDockApplyTest::fieldEdits_data()
{
    // Rule 0 stands for the whole picture. "shown" is what the user enters in the chosen unit,
    // "stored" is the same quantity in the picture's own unit, and a non-empty "log" is the debug
    // message with which the dock refuses the edit.
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<int>("lengthUnit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("shown");
    // Rule field (or measurement-parameter element for picture-wide fields)
    // and the stored value; an empty field name means nothing is stored.
    QTest::addColumn<QString>("ruleField");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("log");

    // An edit made on rule 0 lands in two places, the rule itself and the measurement parameters
    // of the picture. On another rule, as in the next row, only that rule changes.
    QTest::newRow("emissivity of the whole picture") << true << 0 << 0 << 0 << "emissivity" << 0.5 << "emissivity"
                                                     << "emissivity" << 0.5f << "";
    QTest::newRow("emissivity of rule 5") << true << 5 << 0 << 0 << "emissivity" << 0.5 << "emissivity" << ""
                                          << 0.5f << "";
    // Rule 0 already has emissivity 0.9, and 0.9005 is just 0.0005 away, which is inside the 0.001
    // tolerance, so the edit counts as no change.
    QTest::newRow("emissivity within 0.001") << true << 0 << 0 << 0 << "emissivity" << 0.9005 << "" << "" << 0.0f
                                             << "";
    // 10 ft times 0.3048 gives the 3.048 m that is stored.
    QTest::newRow("10 feet on rule 5") << true << 5 << 0 << 1 << "DistanceDoubleSpinBox" << 10.0 << "distance" << ""
                                       << 3.048f << "";
    QTest::newRow("distance of the whole picture") << true << 0 << 0 << 0 << "DistanceDoubleSpinBox" << 7.5
                                                   << "distance" << "distance" << 7.5f << "";
    // The field already reads 10.0 when shown in feet. Leaving it unchanged must not write the
    // rounded display value back over the stored metres.
    QTest::newRow("distance unchanged in feet") << true << 0 << 0 << 1 << "DistanceDoubleSpinBox" << 10.0 << ""
                                                << "" << 0.0f << "";
    // 300 K minus 273.15 is 26.85 °C. The value also goes into the byte comparison of the
    // parameters, so the literal has to match the converted float exactly.
    QTest::newRow("reflected kelvin, whole picture") << true << 0 << 1 << 0 << "ReflectTempDoubleSpinBox" << 300.0
                                                     << "reflected" << "reflected" << 26.85f << "";
    // (212 - 32) / 1.8 is 100; the small excess in the expected value comes from the conversion's
    // floating-point arithmetic.
    QTest::newRow("reflected fahrenheit, rule 5") << true << 5 << 2 << 0 << "ReflectTempDoubleSpinBox" << 212.0
                                                  << "reflected" << "" << 100.00008f << "";
    // Ambient temperature and humidity belong to the picture, so they are stored in the parameters
    // whichever rule is shown, and the shown rule stays as it was.
    QTest::newRow("ambient with rule 5 shown") << true << 5 << 0 << 0 << "EnvTempDoubleSpinBox" << 30.0 << ""
                                               << "ambient" << 30.0f << "";
    QTest::newRow("humidity with rule 1 shown") << true << 1 << 0 << 0 << "EnvHumiDoubleSpinBox" << 55.0 << ""
                                                << "humidity" << 55.0f << "";
    QTest::newRow("threshold of rule 5") << true << 5 << 0 << 0 << "AlarmThredDoubleSpinBox" << 40.0 << "threshold"
                                         << "" << 40.0f << "";
    // The threshold of a camera picture's rule can be edited, unlike the distance, emissivity,
    // ambient temperature and humidity in the rows below. (104 - 32) / 1.8 gives about 40 °C.
    QTest::newRow("threshold of a camera rule, fahrenheit") << false << 2 << 2 << 0 << "AlarmThredDoubleSpinBox"
                                                            << 104.0 << "threshold" << "" << 40.00003f << "";
    QTest::newRow("camera distance refused") << false << 0 << 0 << 0 << "DistanceDoubleSpinBox" << 7.0 << "" << ""
                                             << 0.0f << "m_iMateriaType is NOT SUPPORT!";
    QTest::newRow("camera emissivity refused") << false << 0 << 0 << 0 << "emissivity" << 0.5 << "" << "" << 0.0f
                                               << "m_iMateriaType is NOT SUPPORT!";
    QTest::newRow("camera ambient refused") << false << 0 << 0 << 0 << "EnvTempDoubleSpinBox" << 30.0 << "" << ""
                                            << 0.0f << "m_iMateriaType is NOT SUPPORT!";
    QTest::newRow("camera humidity refused") << false << 1 << 0 << 0 << "EnvHumiDoubleSpinBox" << 30.0 << "" << ""
                                             << 0.0f << "m_iMateriaType is NOT SUPPORT!";
}

void ParamDockApplyTest::fieldEdits()
{
    QFETCH(bool, offline);
    QFETCH(int, rule);
    QFETCH(int, tempUnit);
    QFETCH(int, lengthUnit);
    QFETCH(QString, field);
    QFETCH(double, shown);
    QFETCH(QString, ruleField);
    QFETCH(QString, parameter);
    QFETCH(float, stored);
    QFETCH(QString, log);
    // The units have to be set before onUpdateWidget() fills the fields, since the entered value
    // is meant in the unit the dock shows.
    InternationalSetting().setTempUnit(tempUnit);
    InternationalSetting().setLengthUnit(lengthUnit);
    Fixture fixture;
    const int takedId = offline ? fixture.offlineId : fixture.cameraId;
    IRTakedMaterial *picture = fixture.picture(takedId);
    ParamSettingDock dock;
    dock.onUpdateWidget(takedId, rule);
    // Taken after the dock has loaded the picture, so that only the effects of the edit itself
    // show up in the comparison.
    const Snapshot before(picture);
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    // Has to be registered before the edit. It also acts as a check: Qt Test fails the row if the
    // announced message never arrives.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));
    // "emissivity" is a keyword of this table, not an object name; the other entries are names of
    // spin boxes.
    if (field == QLatin1String("emissivity"))
        finishEmissivity(dock, QString::number(shown));
    else
        finishSpin(dock, qPrintable(field), shown);

    const Snapshot after(picture);
    const bool stores = !ruleField.isEmpty() || !parameter.isEmpty();
    // One edit gives one signal, even when it writes both rule 0 and the picture's parameters. The
    // change count is only required to grow, because such an edit may count more than once.
    QCOMPARE(changed.count(), stores ? 1 : 0);
    QCOMPARE(after.changes > before.changes, stores);
    QCOMPARE(picture->isModified(), stores);
    // Every other rule is untouched.
    for (const auto &entry : before.rules) {
        // The shown rule is left out only if the row expects a change in it. When a picture-wide
        // or refused edit is tested, the shown rule must be unchanged too.
        if (entry.first != rule || ruleField.isEmpty())
            QVERIFY2(sameRule(entry.second, after.rules.at(entry.first)), qPrintable(QString::number(entry.first)));
    }
    if (!ruleField.isEmpty()) {
        const RuleSettings &settings = after.rules.at(rule);
        const float value = ruleField == "emissivity" ? settings.emissivity
            : ruleField == "distance"                 ? settings.distance
            : ruleField == "reflected"                ? settings.reflectedTemperature
                                                      : settings.alarmThreshold;
        QCOMPARE(value, stored);
    }
    // Starts from the old parameters and replaces at most one element. With an empty parameter
    // name nothing is replaced, so the comparison proves that the edit stayed out of the
    // picture-wide values.
    MeasureParameters expected = before.parameters;
    if (parameter == "emissivity")
        expected.emissivity = stored;
    else if (parameter == "distance")
        expected.distance = stored;
    else if (parameter == "reflected")
        expected.reflectedTemperature = stored;
    else if (parameter == "ambient")
        expected.ambientTemperature = stored;
    else if (parameter == "humidity")
        expected.humidity = stored;
    QVERIFY(sameParameters(after.parameters, expected));
}

void ParamDockApplyTest::ambientFahrenheitTwice()
{
    InternationalSetting().setTempUnit(2);
    Fixture fixture;
    IRTakedMaterial *picture = fixture.picture(fixture.offlineId);
    ParamSettingDock dock;
    dock.onUpdateWidget(fixture.offlineId, 0);
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    finishSpin(dock, "EnvTempDoubleSpinBox", 212);
    // 212 °F does not convert to exactly 100 °C. Converting the stored value back gives about
    // 212.0001, which the field rounds to 212.0, so the second visit to the field must not be
    // taken for an edit.
    QCOMPARE(picture->getMeasureParameters().ambientTemperature, 100.00008f);
    QCOMPARE(changed.count(), 1);
    // Remembered after the first edit, so that any further write, even one without a signal, is
    // noticed at the end.
    const int changes = picture->changeCount();
    // The refreshed field shows 212.0 again; leaving it stores nothing.
    dock.onUpdateWidget(fixture.offlineId, 0);
    QCOMPARE(child<QDoubleSpinBox>(dock, "EnvTempDoubleSpinBox")->value(), 212.0);
    finishSpin(dock, "EnvTempDoubleSpinBox", 212);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(picture->changeCount(), changes);
}

void ParamDockApplyTest::typedValueIsConverted_data()
{
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<int>("lengthUnit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("typed");
    // The position in the name list is the unit number: 0 Celsius, 1 Kelvin, 2 Fahrenheit. The
    // same 51.45 °C is used throughout, for example as 124.61 in Fahrenheit.
    for (int unit : {0, 1, 2}) {
        const QString name = QStringList{"Celsius", "Kelvin", "Fahrenheit"}.at(unit);
        const double shown = convertTemperature(51.45, 0, unit, false);
        QTest::newRow(qPrintable(name + ", threshold")) << unit << 0 << "AlarmThredDoubleSpinBox" << shown;
        QTest::newRow(qPrintable(name + ", ambient")) << unit << 0 << "EnvTempDoubleSpinBox" << shown;
        QTest::newRow(qPrintable(name + ", reflected")) << unit << 0 << "ReflectTempDoubleSpinBox" << shown;
    }
    QTest::newRow("feet, distance") << 0 << 1 << "DistanceDoubleSpinBox" << 10.0;
}

// What the user types is read in the shown unit and stored converted,
// also when it is the text the field was filled with, typed again after
// another value.
void ParamDockApplyTest::typedValueIsConverted()
{
    QFETCH(int, tempUnit);
    QFETCH(int, lengthUnit);
    QFETCH(QString, field);
    QFETCH(double, typed);
    InternationalSetting().setTempUnit(tempUnit);
    InternationalSetting().setLengthUnit(lengthUnit);
    Fixture fixture;
    IRTakedMaterial *picture = fixture.picture(fixture.offlineId);
    ParamSettingDock dock;
    // typeIntoSpin() relies on focus and key events, so the window must be exposed before anything
    // is typed.
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    // Rule 5 shows its alarm threshold.
    dock.onUpdateWidget(fixture.offlineId, 5);
    // Reads the picture anew on each call, so the same lambda serves after both edits. The field
    // name decides whether the value comes from rule 5 or from the picture's parameters.
    auto stored = [&] {
        const RuleSettings settings = picture->rule(5)->getSettings();
        const MeasureParameters parameters = picture->getMeasureParameters();
        return field == "AlarmThredDoubleSpinBox" ? settings.alarmThreshold
            : field == "EnvTempDoubleSpinBox"     ? parameters.ambientTemperature
            : field == "ReflectTempDoubleSpinBox" ? settings.reflectedTemperature
                                                  : settings.distance;
    };
    // Converts from the shown unit to unit 0 and narrows to float, which is the type the picture
    // keeps.
    auto toStored = [&](double shown) {
        return float(field == "DistanceDoubleSpinBox" ? convertLength(shown, lengthUnit, 0)
                                                      : convertTemperature(shown, tempUnit, 0, false));
    };
    // The text is saved before anything is typed. cleanText() leaves out prefix and suffix, so it
    // can be typed back as it is.
    const QString filled = child<QDoubleSpinBox>(dock, qPrintable(field))->cleanText();
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);

    // Formats with the locale's decimal separator, so that the spin box accepts the text where a
    // comma is used.
    const QString text = QLocale().toString(typed, 'f', 1);
    typeIntoSpin(dock, qPrintable(field), text);
    // The expectation is computed from the typed text, not from the unrounded number: 124.61 °F is
    // typed as 124.6, which is about 51.44 °C and not 51.45.
    QCOMPARE(stored(), toStored(QLocale().toDouble(text)));
    QCOMPARE(changed.count(), 1);
    QVERIFY(picture->isModified());

    // Going back to the first text is a real edit, because another value was stored in between. A
    // dock that compared only with the text it was filled with would miss it.
    typeIntoSpin(dock, qPrintable(field), filled);
    QCOMPARE(stored(), toStored(QLocale().toDouble(filled)));
    QCOMPARE(changed.count(), 2);
}

void ParamDockApplyTest::alarmType_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("rule");
    // The row of the combo box is at the same time the alarm mode that is stored; row 0 means
    // disabled.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("stores");
    QTest::newRow("disabled") << true << 5 << 0 << true;
    QTest::newRow("low below") << true << 5 << 4 << true;
    QTest::newRow("camera picture") << false << 2 << 0 << true;
    // Starts from a rule whose alarm is off, so the threshold field and its label have to appear,
    // not just stay visible.
    QTest::newRow("from disabled to average above") << true << 1 << 5 << true;
}

void ParamDockApplyTest::alarmType()
{
    QFETCH(bool, offline);
    QFETCH(int, rule);
    QFETCH(int, row);
    QFETCH(bool, stores);
    Fixture fixture;
    const int takedId = offline ? fixture.offlineId : fixture.cameraId;
    IRTakedMaterial *picture = fixture.picture(takedId);
    ParamSettingDock dock;
    // isVisible() is false for any child of a hidden window, so the visibility checks below need
    // the dock to be shown.
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    dock.onUpdateWidget(takedId, rule);
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    const int changes = picture->changeCount();
    const MeasureParameters parameters = picture->getMeasureParameters();
    child<QComboBox>(dock, "AlarmTypeComboBox")->setCurrentIndex(row);
    QCOMPARE(picture->rule(rule)->getSettings().alarmMode, row);
    QCOMPARE(changed.count(), stores ? 1 : 0);
    // Exactly one change is allowed here. Choosing a type must not also write the threshold or
    // another field as a separate change.
    QCOMPARE(picture->changeCount(), changes + 1);
    QVERIFY(sameParameters(picture->getMeasureParameters(), parameters));
    // A disabled alarm has no use for a threshold, so the field and its label are hidden for row 0
    // and shown for the others.
    QCOMPARE(child<QWidget>(dock, "AlarmThredDoubleSpinBox")->isVisible(), row != 0);
    QCOMPARE(child<QWidget>(dock, "AlarmThresholdLabel")->isVisible(), row != 0);
    // The same row again changes nothing.
    child<QComboBox>(dock, "AlarmTypeComboBox")->setCurrentIndex(row);
    // Selecting the current row again emits no index change in Qt, so the line above may never
    // reach the dock. Calling setAlarmType() directly checks that the dock itself ignores a type
    // that is already stored.
    dock.setAlarmType(child<QComboBox>(dock, "AlarmTypeComboBox")->currentText());
    QCOMPARE(changed.count(), 1);
}

void ParamDockApplyTest::levels()
{
    Fixture fixture;
    IRTakedMaterial *picture = fixture.picture(fixture.offlineId);
    ParamSettingDock dock;
    dock.onUpdateWidget(fixture.offlineId, 0);
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    auto *bar = child<Ovrana::TempDiffWarnSettingWidget>(dock, "tempDiffSettingWidget");
    // Counted after the dock has loaded the picture, so the next check sees only what the bar's
    // announcement causes.
    const int changes = picture->changeCount();

    // The bar announces levels that all lie within 0.01 of the stored ones.
    bar->setGearTemperatures({5, 10, 20, 30, 40}, 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(picture->changeCount(), changes);

    // A single level that moves by more than 0.01, here 10 to 10.1, is enough for the levels to be
    // stored.
    bar->setGearTemperatures({5, 10.1, 20, 30, 40}, 0);
    QCOMPARE(changed.count(), 1);
    const MeasureParameters stored = picture->getMeasureParameters();
    const float expected[5] = {5, 10.1f, 20, 30, 40};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(stored.differenceLevels[i], expected[i]);
    QVERIFY(picture->isModified());
}

void ParamDockApplyTest::levelsIgnoredForOtherPictures()
{
    Fixture fixture;
    ParamSettingDock dock;
    // The bar still announces its levels when a plain picture is shown; the dock has to drop them.
    dock.onUpdateWidget(fixture.plainId, 0);
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    child<Ovrana::TempDiffWarnSettingWidget>(dock, "tempDiffSettingWidget")->setGearTemperatures({1, 2, 3, 4, 5}, 0);
    QCOMPARE(changed.count(), 0);

    // A picture that left the working collection is not written either.
    dock.onUpdateWidget(fixture.offlineId, 0);
    // The pointer is fetched while the picture is still registered, to be compared with what the
    // registry returns after the release.
    IRTakedMaterial *picture = fixture.picture(fixture.offlineId);
    fixture.collections->getWorkCollection()->releaseTakedMaterial(fixture.offlineId);
    child<Ovrana::TempDiffWarnSettingWidget>(dock, "tempDiffSettingWidget")->setGearTemperatures({1, 2, 3, 4, 5}, 0);
    QCOMPARE(changed.count(), 0);
    // The release may have destroyed the picture, so the old pointer is used only if the registry
    // still returns it. The first level must then still be 5, not the 1 just announced.
    if (fixture.pictures->materialTaked(fixture.offlineId) == picture)
        QCOMPARE(picture->getMeasureParameters().differenceLevels[0], 5.0f);
}

void ParamDockApplyTest::copyToAllRules_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("offline picture, four rules") << true;
    QTest::newRow("camera picture") << false;
}

void ParamDockApplyTest::copyToAllRules()
{
    QFETCH(bool, offline);
    Fixture fixture;
    const int takedId = offline ? fixture.offlineId : fixture.cameraId;
    IRTakedMaterial *picture = fixture.picture(takedId);
    const Snapshot before(picture);
    // With rule 0 as the source, this leaves at least two other rules to copy to.
    QVERIFY(before.rules.size() >= 3);
    ParamSettingDock dock;
    dock.onUpdateWidget(takedId, 0);
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    QSignalSpy message(&dock, &ParamSettingDock::signalShowMessage);
    child<QPushButton>(dock, "copyRulePushButton")->click();

    // The copy is announced once for the whole operation, not once per rule.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(message.count(), 1);
    // The first argument is 0 for success; copyFails() expects 2 there. The third is true in both
    // cases.
    QCOMPARE(message.at(0).at(0).toInt(), 0);
    QCOMPARE(message.at(0).at(1).toString(), ParamSettingDock::tr("CopySuccessful"));
    QCOMPARE(message.at(0).at(2).toBool(), true);
    QVERIFY(picture->isModified());
    const Snapshot after(picture);
    QVERIFY(sameParameters(after.parameters, before.parameters));
    const RuleSettings &source = before.rules.at(0);
    for (const auto &entry : after.rules) {
        const RuleSettings &was = before.rules.at(entry.first);
        // Starts from the rule's own old settings and overwrites just the copied fields. Name,
        // colour, centre display and point count therefore have to survive. For rule 0 the source
        // is the rule itself, so it must come out unchanged.
        RuleSettings expected = was;
        expected.emissivity = source.emissivity;
        expected.distance = source.distance;
        expected.reflectedTemperature = source.reflectedTemperature;
        expected.showMax = source.showMax;
        expected.showMin = source.showMin;
        expected.showAverage = source.showAverage;
        expected.showDifference = source.showDifference;
        expected.showSpare = source.showSpare;
        expected.alarmMode = source.alarmMode;
        expected.alarmThreshold = source.alarmThreshold;
        QVERIFY2(sameRule(entry.second, expected), qPrintable(QString::number(entry.first)));
        QCOMPARE(entry.second.showCentre, was.showCentre);
        QCOMPARE(entry.second.colour, was.colour);
        // sameRule() does not look at coordinates, so the position of the first point is checked
        // here.
        QCOMPARE(entry.second.points[0].x, was.points[0].x);
    }
    if (offline) {
        // The fixture's rule 5 differs from rule 0 in every copied field.
        QCOMPARE(after.rules.at(5).emissivity, 0.9f);
        // The loop above would also pass if the rules had been equal from the start. These fixed
        // values show that rule 5 really took over the settings of rule 0 and kept its own name,
        // centre display and colour.
        QCOMPARE(after.rules.at(5).showSpare, std::uint8_t(3));
        QCOMPARE(after.rules.at(5).alarmMode, 2);
        QCOMPARE(after.rules.at(5).name, std::string("R5"));
        QCOMPARE(after.rules.at(5).showCentre, std::uint8_t(1));
        QCOMPARE(after.rules.at(5).colour, int(0xffff0000));
    }
}

void ParamDockApplyTest::copyFails_data()
{
    QTest::addColumn<QString>("case_");
    QTest::newRow("plain JPEG") << "plain";
    QTest::newRow("picture without rule 0") << "no rule 0";
    QTest::newRow("no collection manager") << "no collections";
    QTest::newRow("picture left the working collection") << "removed";
}

void ParamDockApplyTest::copyFails()
{
    QFETCH(QString, case_);
    Fixture fixture;
    ParamSettingDock dock;
    int takedId = case_ == "plain" ? fixture.plainId : fixture.offlineId;
    if (case_ == "no rule 0") {
        // Puts a picture without rule 0 under the id of the offline picture. The two checks that
        // follow make sure the case really is set up, since a missing picture would make the copy
        // fail for another reason.
        QVERIFY(fixture.collections->getWorkCollection()->addTakedMaterial(takedId, "/pictures/offline-norule.jpg"));
        QVERIFY(fixture.picture(takedId));
        QVERIFY(!fixture.picture(takedId)->rule(0));
    }
    // The picture is shown first and its collection taken away afterwards, so in those two cases
    // the dock holds an id that was valid when it was loaded.
    dock.onUpdateWidget(takedId, 0);
    if (case_ == "no collections")
        fixture.collections.reset();
    else if (case_ == "removed")
        fixture.collections->getWorkCollection()->releaseTakedMaterial(fixture.offlineId);
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    QSignalSpy message(&dock, &ParamSettingDock::signalShowMessage);
    // The slot is called directly, because click() does nothing on a disabled button and the test
    // would then not reach the failure path.
    dock.onCopyRuleParamToAll(false);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(message.count(), 1);
    QCOMPARE(message.at(0).at(0).toInt(), 2);
    QCOMPARE(message.at(0).at(1).toString(), ParamSettingDock::tr("CopyFailed"));
    QCOMPARE(message.at(0).at(2).toBool(), true);
}

void ParamDockApplyTest::lookupFailures()
{
    Fixture fixture;
    ParamSettingDock dock;
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    // The steps below remove the rule, then the picture, then the registry. The order matters:
    // each step makes an earlier lookup fail, and the message tells which one it was.
    dock.onUpdateWidget(fixture.offlineId, 5);

    // The shown rule was deleted meanwhile.
    fixture.picture(fixture.offlineId)->removeRule(5);
    // An ignored message is used up by one occurrence, so it is registered again before each edit.
    // The text must match the dock's output exactly, including its spelling.
    QTest::ignoreMessage(QtDebugMsg, "m_iRuleId is UnExit!");
    finishSpin(dock, "DistanceDoubleSpinBox", 9);
    QTest::ignoreMessage(QtDebugMsg, "m_iRuleId is UnExit!");
    // The type is passed as the text shown in the combo box, so it has to be translated in the
    // dock's own context.
    dock.setAlarmType(Ovrana::ParamSettingDock::tr("Disabled"));

    // The picture was closed.
    fixture.pictures->removeMaterialTaked(fixture.offlineId);
    QTest::ignoreMessage(QtDebugMsg, "m_iMateriaIndex is UnExit!");
    finishSpin(dock, "EnvTempDoubleSpinBox", 31);

    // No picture registry at all.
    fixture.pictures.reset();
    QTest::ignoreMessage(QtDebugMsg, "MaterialTakedManagerPtr is nullptr!");
    finishSpin(dock, "EnvHumiDoubleSpinBox", 12);
    // The spy has been running since before the first lookup, so this covers the four failed edits
    // together.
    QCOMPARE(changed.count(), 0);
}

// Creates the QApplication that widgets need and runs the test class. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(ParamDockApplyTest)
#include "tst_param_dock_apply.moc"
