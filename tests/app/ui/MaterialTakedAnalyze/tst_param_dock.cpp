// The parameter dock's form: what it shows per picture kind and rule, the
// units, bounds and tool tips of its fields, and the emissivity entry.
#include "ParamDockFixture.h"

#include "app/report/editor/TempDiffWarnSettingWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/CDoubleValidator.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using Ovrana::InternationalSetting;
using Ovrana::ParamSettingDock;
using paramDockFixture::child;
using paramDockFixture::Fixture;

namespace {

// The form is reached by object name only, so renaming a widget in the dock breaks these lookups
// at run time and not at compile time.
QDoubleSpinBox *spin(const ParamSettingDock &dock, const char *name)
{
    return child<QDoubleSpinBox>(dock, name);
}

QLabel *label(const ParamSettingDock &dock, const char *name)
{
    return child<QLabel>(dock, name);
}

QComboBox *combo(const ParamSettingDock &dock, const char *name)
{
    return child<QComboBox>(dock, name);
}

// Takes its wording from the dock's own translation context, so a loaded translation can't fail a
// test. The numbers of the range stay literal, as in "...: 0.01~1.00", because their rounding and
// separators are what is checked.
QString tip(const QString &range)
{
    return ParamSettingDock::tr("TheInputRangeIs") + QStringLiteral(": ") + range;
}

// Every widget of the form below the title.
const char *const formNames[] = {"EnvTempLabel",      "EnvTempDoubleSpinBox",     "EnvHumitLlabel",
                                 "EnvHumiDoubleSpinBox", "label_10",              "label_6",
                                 "PrivateParamLabel", "ruleNameComboBox",         "copyRulePushButton",
                                 "EmissivityLabel",   "EmissivityComboBox",       "DistanceLabel",
                                 "DistanceDoubleSpinBox", "ReflectTempLabel",     "ReflectTempDoubleSpinBox",
                                 "AlarmTypeLabel",    "AlarmTypeComboBox",        "label_12",
                                 "label_11",          "TempDiffSettingTitleLabel", "TempDiffSettingMoreInfoPushButton",
                                 "tempDiffSettingWidget"};

} // namespace

// Slots ending in _data supply the rows for the slot of the same name. A test that needs pictures
// builds its Fixture before the dock, so the dock is destroyed first, while the pictures still
// exist. What outlives a test is global: the unit settings, the default locale and the current
// tool tip. Any test that changes one of these must leave it as the next test expects it.
class ParamDockTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void plainJpegShowsTitleOnly();
    void editableByType_data();
    void editableByType();
    void ruleRowAndSections_data();
    void ruleRowAndSections();
    void alarmThresholdRow_data();
    void alarmThresholdRow();
    void alarmModeOutsideTheList();
    void bounds_data();
    void bounds();
    void shownValues_data();
    void shownValues();
    void unitChangeRefillsAndWritesNothing();
    void ruleSelector();
    void presetLeavesNumber();
    void editingFinishedClamps_data();
    void editingFinishedClamps();
    void typingRefused_data();
    void typingRefused();
    void validator_data();
    void validator();
    void resetKeepsMembers();
    void enabling();
    void differenceHint();
};

void ParamDockTest::initTestCase()
{
    // Bounds without group separators; one row below checks a grouping locale.
    QLocale::setDefault(QLocale::c());
}

// Runs before every test and again before every data row. The settings objects are temporaries,
// yet a dock built later sees the values, so the units are global state and a row must not inherit
// them from the one before. 0 stands for Celsius and for metres.
void ParamDockTest::init()
{
    InternationalSetting().setTempUnit(0);
    InternationalSetting().setLengthUnit(0);
}

// Also runs after a failed check, which leaves the test function early. The units therefore go
// back to Celsius and metres in any case, and a tip opened by a test doesn't stay up into the next
// one.
void ParamDockTest::cleanup()
{
    init();
    TesselControl::CToolTip::hideTipImmediately();
}

// A picture without temperature data still becomes the dock's current picture: its type and id are
// taken over although the form is hidden. The second half proves that the hiding isn't permanent.
void ParamDockTest::plainJpegShowsTitleOnly()
{
    Fixture fixture;
    ParamSettingDock dock;
    dock.onUpdateWidget(fixture.plainId, 0);
    QCOMPARE(label(dock, "PublicParamLabel")->text(), ParamSettingDock::tr("ConfigurableParameteVsbZzojO"));
    QVERIFY(!label(dock, "PublicParamLabel")->isHidden());
    // isHidden() is used and not isVisible(), because the dock itself is never shown here and
    // isVisible() would be false for every child. The threshold label and box are not in
    // formNames, since their visibility also depends on the alarm mode of the rule.
    for (const char *name : formNames)
        QVERIFY2(child<QWidget>(dock, name)->isHidden(), name);
    QCOMPARE(dock.materiaType(), 4);
    QCOMPARE(dock.materiaIndex(), fixture.plainId);

    // A radiometric picture afterwards brings the whole form back.
    dock.onUpdateWidget(fixture.offlineId, 0);
    QCOMPARE(label(dock, "PublicParamLabel")->text(), ParamSettingDock::tr("BasicTemperatureMeasnVLdBdID"));
    for (const char *name : formNames)
        QVERIFY2(!child<QWidget>(dock, name)->isHidden(), name);
}

void ParamDockTest::editableByType_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("camera") << false << false;
    QTest::newRow("offline") << true << true;
}

// Only the measuring inputs depend on where the picture comes from: type 3, offline, may be edited
// and type 2, camera, may not. The alarm inputs and the rule row must stay enabled for both, so a
// change that locks the whole form for camera pictures fails in the second loop.
void ParamDockTest::editableByType()
{
    QFETCH(bool, offline);
    QFETCH(bool, enabled);
    Fixture fixture;
    ParamSettingDock dock;
    dock.onUpdateWidget(offline ? fixture.offlineId : fixture.cameraId, 0);
    QCOMPARE(dock.materiaType(), offline ? 3 : 2);
    for (const char *name : {"EmissivityComboBox", "DistanceDoubleSpinBox", "ReflectTempDoubleSpinBox",
                             "EnvTempDoubleSpinBox", "EnvHumiDoubleSpinBox"})
        QVERIFY2(child<QWidget>(dock, name)->isEnabled() == enabled, name);
    // The alarm and the rule row stay as the window left them.
    for (const char *name : {"AlarmTypeComboBox", "AlarmThredDoubleSpinBox", "ruleNameComboBox", "copyRulePushButton"})
        QVERIFY2(child<QWidget>(dock, name)->isEnabled(), name);
}

// Rule 0 is the whole picture, and in these rows an offline picture offers the copy button for
// that rule only. Id 9 doesn't exist in the fixture, so the request ends at rule 0 and must look
// just like the first row, copy button included.
void ParamDockTest::ruleRowAndSections_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("askedRule");
    QTest::addColumn<int>("shownRule");
    QTest::addColumn<bool>("copyShown");
    QTest::addColumn<bool>("differenceShown");
    QTest::newRow("whole picture") << true << 0 << 0 << true << true;
    QTest::newRow("rectangle") << true << 5 << 5 << false << true;
    QTest::newRow("unknown rule falls back to 0") << true << 9 << 0 << true << true;
    QTest::newRow("camera without difference rules") << false << 2 << 2 << false << false;
}

void ParamDockTest::ruleRowAndSections()
{
    QFETCH(bool, offline);
    QFETCH(int, askedRule);
    QFETCH(int, shownRule);
    QFETCH(bool, copyShown);
    QFETCH(bool, differenceShown);
    Fixture fixture;
    ParamSettingDock dock;
    dock.onUpdateWidget(offline ? fixture.offlineId : fixture.cameraId, askedRule);
    // Compares with shownRule and not askedRule: for the unknown id the dock has to report 0, the
    // rule it really shows, and not the 9 it was asked for.
    QCOMPARE(dock.ruleId(), shownRule);
    QComboBox *rules = combo(dock, "ruleNameComboBox");
    // The item data holds the rule id, which differs from the row: rule 5 sits in row 3.
    QCOMPARE(rules->currentData().toInt(), shownRule);
    QCOMPARE(child<QWidget>(dock, "copyRulePushButton")->isHidden(), !copyShown);
    for (const char *name : {"TempDiffSettingTitleLabel", "TempDiffSettingMoreInfoPushButton", "tempDiffSettingWidget"})
        QVERIFY2(child<QWidget>(dock, name)->isHidden() == !differenceShown, name);
    QLabel *ruleLabel = label(dock, "PrivateParamLabel");
    // The trailing dash belongs to a label with a rule shown; after a reset the same label is
    // expected without it. The tool tip puts the full rule name in front of the label text.
    QCOMPARE(ruleLabel->text(), ParamSettingDock::tr("DJAqHjsYlfElxPfHq") + QStringLiteral("  -"));
    QCOMPARE(ruleLabel->toolTip(), rules->currentText() + ParamSettingDock::tr("DJAqHjsYlfElxPfHq"));
}

void ParamDockTest::alarmThresholdRow_data()
{
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("range");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    // The numbers of this row are placeholders. The test returns before it reads them, because a
    // disabled alarm has no threshold row.
    QTest::newRow("disabled alarm") << 0 << 1 << false << QString() << 0.0 << 0.0 << 0.0;
    // With the offline picture loaded the threshold runs from -20 to 150 degrees Celsius, narrower
    // than the -100 to 1000 of a dock without a picture. In Fahrenheit that is -20 * 1.8 + 32 = -4
    // and 150 * 1.8 + 32 = 302, and the value 30 becomes 86.
    QTest::newRow("celsius") << 0 << 5 << true << "-20.0~150.0" << -20.0 << 150.0 << 30.0;
    QTest::newRow("fahrenheit") << 2 << 5 << true << "-4.0~302.0" << -4.0 << 302.0 << 86.0;
    // -20 + 273.15 is 253.15: the lower end rounds up, into the range.
    QTest::newRow("kelvin") << 1 << 0 << true << "253.2~423.1" << 253.2 << 423.1 << 318.1;
}

void ParamDockTest::alarmThresholdRow()
{
    QFETCH(int, tempUnit);
    QFETCH(int, rule);
    QFETCH(bool, shown);
    QFETCH(QString, range);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    // The unit has to be set before the dock is built, since this test sends no unit change
    // afterwards.
    InternationalSetting().setTempUnit(tempUnit);
    Fixture fixture;
    ParamSettingDock dock;
    dock.onUpdateWidget(fixture.offlineId, rule);
    QDoubleSpinBox *threshold = spin(dock, "AlarmThredDoubleSpinBox");
    QCOMPARE(threshold->isHidden(), !shown);
    QCOMPARE(label(dock, "AlarmThresholdLabel")->isHidden(), !shown);
    // Checked before the early return, so the disabled alarm must also be selected in the list and
    // not merely hide its threshold.
    QCOMPARE(combo(dock, "AlarmTypeComboBox")->currentData().toInt(), fixture.picture(fixture.offlineId)->rule(rule)->getSettings().alarmMode);
    if (!shown)
        return;
    // The tip is text and the limits are numbers, so each is checked on its own. They have to
    // agree, or the box would refuse a value that its tip promises.
    QCOMPARE(threshold->toolTip(), tip(range));
    QCOMPARE(threshold->minimum(), minimum);
    QCOMPARE(threshold->maximum(), maximum);
    QCOMPARE(threshold->value(), value);
}

// A rule can hold an alarm mode that the list doesn't offer. The list then selects nothing, but
// the stored 7 has to survive the refresh, and the threshold stays visible because the mode is not
// the disabled one.
void ParamDockTest::alarmModeOutsideTheList()
{
    Fixture fixture;
    Ovrana::Rule *rule = fixture.picture(fixture.offlineId)->rule(5);
    Ovrana::RuleSettings settings = rule->getSettings();
    settings.alarmMode = 7;
    // The local settings are a copy, so the changed mode reaches the rule only through this call.
    rule->setSettings(settings);
    ParamSettingDock dock;
    // Attached before the update, so a write caused by filling the form would be counted.
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    dock.onUpdateWidget(fixture.offlineId, 5);
    QCOMPARE(combo(dock, "AlarmTypeComboBox")->currentIndex(), -1);
    QVERIFY(!spin(dock, "AlarmThredDoubleSpinBox")->isHidden());
    QCOMPARE(rule->getSettings().alarmMode, 7);
    QCOMPARE(changed.count(), 0);
}

// Expected limits of a dock without a picture. Both ends are rounded to one decimal towards the
// inside of the range: -100 degrees Celsius is 173.15 K and becomes 173.2, while 100 is 373.15 K
// and becomes 373.1. Rounding to the nearest value could place a limit outside the permitted
// range.
void ParamDockTest::bounds_data()
{
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<int>("lengthUnit");
    QTest::addColumn<bool>("viaUnitChange");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("range");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("locale");
    const QString c = QStringLiteral(" ") + ParamSettingDock::tr("DegreeC");
    const QString k = QStringLiteral(" ") + ParamSettingDock::tr("xYyCxaTr");
    const QString f = QStringLiteral(" ") + ParamSettingDock::tr("DegreeF");
    const QString m = QStringLiteral(" ") + ParamSettingDock::tr("M");
    const QString ft = QStringLiteral(" ") + ParamSettingDock::tr("Feet");
    // Each row is registered twice, for a dock built with the units already set and for one told
    // of them later. The two paths must end with the same limits, tip and suffix.
    for (bool later : {false, true}) {
        const char *how = later ? " after a unit change" : " at construction";
        // Appends the path to the row name to keep names unique. newRow() keeps its own copy of
        // the name, so the temporary string may go at the end of the statement.
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QString::fromLatin1(name) + how)); };
        row("ambient celsius") << 0 << 0 << later << "EnvTempDoubleSpinBox" << "-100.0~100.0" << -100.0 << 100.0 << c << QString();
        row("ambient kelvin") << 1 << 0 << later << "EnvTempDoubleSpinBox" << "173.2~373.1" << 173.2 << 373.1 << k << QString();
        row("ambient fahrenheit") << 2 << 0 << later << "EnvTempDoubleSpinBox" << "-148.0~212.0" << -148.0 << 212.0
                                  << f << QString();
        row("reflected kelvin") << 1 << 0 << later << "ReflectTempDoubleSpinBox" << "173.2~1273.1" << 173.2 << 1273.1
                                << k << QString();
        row("reflected fahrenheit") << 2 << 0 << later << "ReflectTempDoubleSpinBox" << "-148.0~1832.0" << -148.0
                                    << 1832.0 << f << QString();
        row("threshold fahrenheit") << 2 << 0 << later << "AlarmThredDoubleSpinBox" << "-148.0~1832.0" << -148.0
                                    << 1832.0 << f << QString();
        row("distance metres") << 0 << 0 << later << "DistanceDoubleSpinBox" << "0.0~10000.0" << 0.0 << 10000.0 << m << QString();
        // 10000 m is 32808.399 feet. The nearest decimal, 32808.4, would already lie above 10000
        // m, so the limit is cut to 32808.3.
        row("distance feet") << 0 << 1 << later << "DistanceDoubleSpinBox" << "0.0~32808.3" << 0.0 << 32808.3 << ft << QString();
    }
    // Run with Fahrenheit and feet to show that humidity ignores both units. Its range has no
    // decimals and its suffix no leading space, unlike the other fields.
    QTest::newRow("humidity") << 2 << 1 << false << "EnvHumiDoubleSpinBox" << "0~100" << 0.0 << 100.0 << "%" << QString();
    // Only the tip takes on the separators of the locale; the numeric limits stay those of the
    // plain row.
    QTest::newRow("reflected fahrenheit, english locale")
        << 2 << 0 << false << "ReflectTempDoubleSpinBox" << "-148.0~1,832.0" << -148.0 << 1832.0 << f << "en_US";
    QTest::newRow("distance feet, german locale")
        << 0 << 1 << false << "DistanceDoubleSpinBox" << "0,0~32.808,3" << 0.0 << 32808.3 << ft << "de_DE";
}

void ParamDockTest::bounds()
{
    QFETCH(int, tempUnit);
    QFETCH(int, lengthUnit);
    QFETCH(bool, viaUnitChange);
    QFETCH(QString, field);
    QFETCH(QString, range);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, suffix);
    QFETCH(QString, locale);
    // Has to come before the dock is built, because the boxes are expected to carry the default
    // locale, which is compared further down.
    QLocale::setDefault(locale.isEmpty() ? QLocale::c() : QLocale(locale));
    if (!viaUnitChange) {
        InternationalSetting().setTempUnit(tempUnit);
        InternationalSetting().setLengthUnit(lengthUnit);
    }
    ParamSettingDock dock;
    if (viaUnitChange) {
        InternationalSetting().setTempUnit(tempUnit);
        InternationalSetting().setLengthUnit(lengthUnit);
        // The settings already hold the new unit when the dock is told, and the arguments give the
        // old unit first and the new one second. A row whose unit doesn't change still makes the
        // call, so being told of the same unit must do no harm.
        dock.onUpdateTempUnit(InternationalSetting::Celsius, InternationalSetting::TempUnitEnum(tempUnit));
        dock.onUpdateDistUnit(InternationalSetting::Meter, InternationalSetting::MetricSystemEnum(lengthUnit));
    }
    QDoubleSpinBox *box = spin(dock, qPrintable(field));
    QCOMPARE(box->toolTip(), tip(range));
    QCOMPARE(box->minimum(), minimum);
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(box->suffix(), suffix);
    QVERIFY(box->buttonSymbols() == QAbstractSpinBox::NoButtons);
    QCOMPARE(box->height(), 32);
    QCOMPARE(box->locale(), QLocale());
    // The expected text is written with a decimal point, so it is compared only in the rows that
    // use the C locale.
    if (locale.isEmpty())
        QCOMPARE(combo(dock, "EmissivityComboBox")->toolTip(), tip(QStringLiteral("0.01~1.00")));
    QLocale::setDefault(QLocale::c());
}

// Rule 5 has its own emissivity, distance and reflected temperature, while ambient temperature and
// humidity belong to the picture and stay the same for every rule. In Kelvin, 30 degrees Celsius
// is 303.15 and shows as 303.1, and the ambient 23 shows as 296.1.
void ParamDockTest::shownValues_data()
{
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<int>("lengthUnit");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("emissivity");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("reflected");
    QTest::addColumn<double>("ambient");
    QTest::addColumn<double>("humidity");
    QTest::newRow("celsius metres, whole picture") << 0 << 0 << 0 << "0.90" << 3.0 << 24.0 << 23.0 << 40.0;
    QTest::newRow("fahrenheit feet, whole picture") << 2 << 1 << 0 << "0.90" << 10.0 << 75.2 << 73.4 << 40.0;
    QTest::newRow("kelvin, rectangle") << 1 << 0 << 5 << "0.80" << 2.0 << 303.1 << 296.1 << 40.0;
}

void ParamDockTest::shownValues()
{
    QFETCH(int, tempUnit);
    QFETCH(int, lengthUnit);
    QFETCH(int, rule);
    QFETCH(QString, emissivity);
    QFETCH(double, distance);
    QFETCH(double, reflected);
    QFETCH(double, ambient);
    QFETCH(double, humidity);
    InternationalSetting().setTempUnit(tempUnit);
    InternationalSetting().setLengthUnit(lengthUnit);
    Fixture fixture;
    ParamSettingDock dock;
    dock.onUpdateWidget(fixture.offlineId, rule);
    QCOMPARE(combo(dock, "EmissivityComboBox")->currentText(), emissivity);
    QCOMPARE(spin(dock, "DistanceDoubleSpinBox")->value(), distance);
    QCOMPARE(spin(dock, "ReflectTempDoubleSpinBox")->value(), reflected);
    QCOMPARE(spin(dock, "EnvTempDoubleSpinBox")->value(), ambient);
    QCOMPARE(spin(dock, "EnvHumiDoubleSpinBox")->value(), humidity);
    QCOMPARE(label(dock, "TempDiffSettingTitleLabel")->text(),
             ParamSettingDock::tr("Delta(%1)").arg(Ovrana::temperatureUnitText(tempUnit)));
    // The bar shows the picture's levels (Celsius differences).
    const QList<double> levels = child<Ovrana::TempDiffWarnSettingWidget>(dock, "tempDiffSettingWidget")->gearTemperatures();
    // The same list is expected in all three rows: the bar reports its levels in Celsius steps
    // whatever unit the title names.
    QCOMPARE(levels, (QList<double>{5, 10, 20, 30, 40}));
}

// Refilling a spin box changes its value, which must not be taken for user input. Rule 5 is 2 m
// away, shown as 6.6 feet; written back, that would be 2.01168 m, so each unit change would shift
// the stored number a little.
void ParamDockTest::unitChangeRefillsAndWritesNothing()
{
    Fixture fixture;
    Ovrana::IRTakedMaterial *picture = fixture.picture(fixture.offlineId);
    ParamSettingDock dock;
    dock.onUpdateWidget(fixture.offlineId, 5);
    // The spies and the change count start after the first update, so they see the effect of the
    // two unit changes alone.
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    QSignalSpy selected(&dock, &ParamSettingDock::signalSelectRuleParam);
    const int changes = picture->changeCount();
    InternationalSetting().setTempUnit(2);
    dock.onUpdateTempUnit(InternationalSetting::Celsius, InternationalSetting::Fahrenheit);
    InternationalSetting().setLengthUnit(1);
    dock.onUpdateDistUnit(InternationalSetting::Meter, InternationalSetting::Feet);
    QCOMPARE(spin(dock, "ReflectTempDoubleSpinBox")->value(), 86.0);
    QCOMPARE(spin(dock, "DistanceDoubleSpinBox")->value(), 6.6);
    QCOMPARE(spin(dock, "AlarmThredDoubleSpinBox")->value(), 86.0);
    QCOMPARE(dock.ruleId(), 5);
    QCOMPARE(picture->changeCount(), changes);
    QVERIFY(!picture->isModified());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(selected.count(), 0);
    // Still Celsius and exactly the old number: units affect what is shown and not what is stored.
    QCOMPARE(picture->rule(5)->getSettings().reflectedTemperature, 30.0f);
    QCOMPARE(picture->getMeasureParameters().ambientTemperature, 23.0f);
}

void ParamDockTest::ruleSelector()
{
    Fixture fixture;
    ParamSettingDock dock;
    QSignalSpy selected(&dock, &ParamSettingDock::signalSelectRuleParam);
    dock.onUpdateWidget(fixture.offlineId, 2);
    QComboBox *rules = combo(dock, "ruleNameComboBox");
    QCOMPARE(rules->count(), 4);
    const QStringList names = {"G", "P1", "Cr1", "R5"};
    // The ids have a gap, so a row number can't be used as a rule id. The last row, 3, carries id
    // 5.
    const int ids[] = {0, 1, 2, 5};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(rules->itemText(row), names.at(row));
        QCOMPARE(rules->itemData(row).toInt(), ids[row]);
    }
    QCOMPARE(rules->currentIndex(), 2);
    // Filling the list and selecting the rule that was asked for must not look like a choice by
    // the user, or every update would request another one.
    QCOMPARE(selected.count(), 0);

    rules->setCurrentIndex(3);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 5);
    // The window decides what is shown.
    QCOMPARE(dock.ruleId(), 2);
    // Selecting the current row again changes nothing, so no second request is sent.
    rules->setCurrentIndex(3);
    QCOMPARE(selected.count(), 1);

    // The width fit is posted and limited by the panel.
    dock.resize(375, 700);
    // Equal minimum and maximum mean that the width has been fixed. The macro runs the event loop
    // until that holds, as the fit happens only after control returns to the loop.
    QTRY_COMPARE(rules->minimumWidth(), rules->maximumWidth());
    QVERIFY(rules->maximumWidth() >= QFontMetrics(rules->font()).boundingRect(QStringLiteral("R5")).width());
    QVERIFY(rules->maximumWidth() <= 375);
}

// Choosing a preset puts only its number into the entry, not the item text that starts with
// "(0.98)", and stores it in the rule being shown. Each choice sends one change signal.
void ParamDockTest::presetLeavesNumber()
{
    Fixture fixture;
    ParamSettingDock dock;
    dock.onUpdateWidget(fixture.offlineId, 5);
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    QComboBox *emissivity = combo(dock, "EmissivityComboBox");
    QCOMPARE(emissivity->count(), 15);
    QVERIFY(emissivity->itemText(0).startsWith(QStringLiteral("(0.98)")));
    QVERIFY(emissivity->itemText(9).startsWith(QStringLiteral("(0.9)")));
    QCOMPARE(emissivity->itemData(6).toDouble(), 0.85);
    emissivity->setCurrentIndex(0);
    QCOMPARE(emissivity->lineEdit()->text(), QStringLiteral("0.98"));
    QCOMPARE(fixture.picture(fixture.offlineId)->rule(5)->getSettings().emissivity, 0.98f);
    QCOMPARE(changed.count(), 1);

    // After a refresh the same preset applies again.
    dock.onUpdateWidget(fixture.offlineId, 1);
    QCOMPARE(emissivity->lineEdit()->text(), QStringLiteral("0.80"));
    // setCurrentIndex() reports nothing if the index is already 0. The refresh for rule 1 must
    // therefore have moved the list off the preset, or 0.80 would stay in the entry.
    emissivity->setCurrentIndex(0);
    QCOMPARE(emissivity->lineEdit()->text(), QStringLiteral("0.98"));
    QCOMPARE(fixture.picture(fixture.offlineId)->rule(1)->getSettings().emissivity, 0.98f);
    QCOMPARE(changed.count(), 2);
}

// Finishing an entry pulls it into 0.01 to 1: 1.5 becomes 1 and 0 becomes 0.01. A lone minus is no
// number and ends at the lower limit. The corrected text is as short as possible, "1" and not
// "1.00".
void ParamDockTest::editingFinishedClamps_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("stored");
    QTest::newRow("above one") << "1.5" << "1" << 1.0f;
    QTest::newRow("zero") << "0" << "0.01" << 0.01f;
    QTest::newRow("lone minus") << "-" << "0.01" << 0.01f;
    QTest::newRow("in range") << "0.55" << "0.55" << 0.55f;
}

void ParamDockTest::editingFinishedClamps()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(float, stored);
    Fixture fixture;
    ParamSettingDock dock;
    // The dock is shown and waited for because the entry is to take focus and real key events.
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    dock.onUpdateWidget(fixture.offlineId, 5);
    QSignalSpy changed(&dock, &ParamSettingDock::signalChangeTAParam);
    QLineEdit *edit = combo(dock, "EmissivityComboBox")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    // Out-of-range text must survive until the entry is finished; the limits apply at Return and
    // not while typing.
    QCOMPARE(edit->text(), typed);
    // A line edit signals the end of editing only for input its validator accepts or can repair.
    // That is why "1.5" and "-" count as acceptable in the validator rows: without that, Return
    // could leave them uncorrected.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(fixture.picture(fixture.offlineId)->rule(5)->getSettings().emissivity, stored);
    QCOMPARE(changed.count(), 1);
}

// A refused key leaves the text before it in place: for "0.955" the last 5 is dropped and "0.95"
// remains. The validator empties its text on a letter, but the line edit discards the result of an
// invalid check, so "0.9a" keeps "0.9".
void ParamDockTest::typingRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("third decimal") << "0.955" << "0.95";
    QTest::newRow("letter after digits") << "0.9a" << "0.9";
    QTest::newRow("letters only") << "ab" << "";
}

void ParamDockTest::typingRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Fixture fixture;
    ParamSettingDock dock;
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    dock.onUpdateWidget(fixture.offlineId, 5);
    QLineEdit *edit = combo(dock, "EmissivityComboBox")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
}

// The last column is the text after the check, since validate() may change its argument. Too many
// decimals are invalid but leave the text alone, whereas a letter also clears it. Values above the
// top are acceptable here, because the clamping comes later.
void ParamDockTest::validator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty") << "C" << "" << int(QValidator::Intermediate) << "";
    QTest::newRow("lone minus") << "C" << "-" << int(QValidator::Acceptable) << "-";
    QTest::newRow("two decimals") << "C" << "0.95" << int(QValidator::Acceptable) << "0.95";
    QTest::newRow("three decimals") << "C" << "0.955" << int(QValidator::Invalid) << "0.955";
    QTest::newRow("above top") << "C" << "1.5" << int(QValidator::Acceptable) << "1.5";
    QTest::newRow("leading point") << "C" << ".555" << int(QValidator::Acceptable) << ".555";
    QTest::newRow("letters cleared") << "C" << "0.9x" << int(QValidator::Invalid) << "";
    QTest::newRow("comma locale") << "de_DE" << "0,95" << int(QValidator::Acceptable) << "0,95";
    QTest::newRow("comma locale, three decimals") << "de_DE" << "0,955" << int(QValidator::Invalid) << "0,955";
}

void ParamDockTest::validator()
{
    QFETCH(QString, locale);
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(QString, after);
    Ovrana::CDoubleValidator validator(0.01, 1.0, 2);
    // QDoubleValidator starts in scientific notation, which admits exponents; this entry takes
    // plain decimals.
    validator.setNotation(QDoubleValidator::StandardNotation);
    // Set explicitly, so that the decimal sign depends on the row and not on the default locale of
    // the test run.
    validator.setLocale(QLocale(locale));
    int pos = input.size();
    QString text = input;
    QCOMPARE(int(validator.validate(text, pos)), state);
    QCOMPARE(text, after);
}

// A reset empties what is displayed but not what the dock remembers: picture id, rule id and type
// stay readable afterwards. Code that asks the dock for its current picture after a reset still
// gets the previous one.
void ParamDockTest::resetKeepsMembers()
{
    Fixture fixture;
    ParamSettingDock dock;
    dock.onUpdateWidget(fixture.offlineId, 5);
    dock.onResetWidget();
    QCOMPARE(dock.materiaIndex(), fixture.offlineId);
    QCOMPARE(dock.ruleId(), 5);
    QCOMPARE(dock.materiaType(), 3);
    QCOMPARE(combo(dock, "ruleNameComboBox")->count(), 0);
    QCOMPARE(combo(dock, "EmissivityComboBox")->currentText(), QString());
    QCOMPARE(combo(dock, "AlarmTypeComboBox")->currentIndex(), -1);
    // A spin box always has a numeric value, so its emptiness shows only in the text. cleanText()
    // leaves out the suffix, which may still be there.
    for (const char *name : {"DistanceDoubleSpinBox", "ReflectTempDoubleSpinBox", "EnvTempDoubleSpinBox",
                             "EnvHumiDoubleSpinBox", "AlarmThredDoubleSpinBox"})
        QVERIFY2(spin(dock, name)->cleanText().isEmpty(), name);
    QCOMPARE(label(dock, "PrivateParamLabel")->text(), ParamSettingDock::tr("DJAqHjsYlfElxPfHq"));

    // Without a working collection the panel stays reset.
    fixture.collections.reset();
    dock.onUpdateWidget(fixture.cameraId, 0);
    QCOMPARE(dock.materiaIndex(), fixture.offlineId);
    QCOMPARE(combo(dock, "ruleNameComboBox")->count(), 0);
}

// Works without a picture, so the only thing that decides here is onSetEnabled(). It covers the
// inputs; labels and the hint button stay enabled, which keeps the explanation within reach while
// the form is locked.
void ParamDockTest::enabling()
{
    ParamSettingDock dock;
    const char *const inputs[] = {"EnvHumiDoubleSpinBox", "EnvTempDoubleSpinBox", "ruleNameComboBox",
                                  "copyRulePushButton", "EmissivityComboBox", "DistanceDoubleSpinBox",
                                  "ReflectTempDoubleSpinBox", "AlarmTypeComboBox", "AlarmThredDoubleSpinBox",
                                  "tempDiffSettingWidget"};
    dock.onSetEnabled(false);
    for (const char *name : inputs)
        QVERIFY2(!child<QWidget>(dock, name)->isEnabled(), name);
    QVERIFY(label(dock, "EmissivityLabel")->isEnabled());
    QVERIFY(child<QWidget>(dock, "TempDiffSettingMoreInfoPushButton")->isEnabled());
    dock.onSetEnabled(true);
    for (const char *name : inputs)
        QVERIFY2(child<QWidget>(dock, name)->isEnabled(), name);
}

// The click lands in the middle of the button, but the tip is expected at the button's top left
// corner in screen coordinates, so its place doesn't depend on where the button was hit.
void ParamDockTest::differenceHint()
{
    Fixture fixture;
    ParamSettingDock dock;
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    dock.onUpdateWidget(fixture.offlineId, 0);
    auto *hint = child<QPushButton>(dock, "TempDiffSettingMoreInfoPushButton");
    QTest::mouseClick(hint, Qt::LeftButton);
    QCOMPARE(TesselControl::CToolTip::lastText(), ParamSettingDock::tr("TheUpperAndLowerLimizXFXSpFD"));
    QCOMPARE(TesselControl::CToolTip::lastPos(), hint->mapToGlobal(QPoint(0, 0)));
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// below it because the test class is declared in a source file and not in a header.
QTEST_MAIN(ParamDockTest)
#include "tst_param_dock.moc"
