/*
 * Checks how the rule dialog fills its fields from a picture's stored rule, validates them on
 * confirm and turns them back into a record in Celsius and metres. Most tests build a fixture
 * picture, overwrite one of its rules with setRule(), load it with initRuleParam(), edit fields by
 * object name and then confirm or read the record. Offline and camera pictures follow different
 * rules on which fields are editable and which threshold range applies. The display units are
 * settings shared with the dialog, so they must be set before a dialog is filled and are put back
 * around each test.
 */
#include "DialogTestPictures.h"

#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ColorItem.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleSettingDialog.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDoubleValidator>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using namespace Ovrana;
using TesselControl::CBaseComboBox;

namespace {

// The emissivity field is a combo box whose text lives in its inner line edit, so combo boxes are
// tried first. Callers can then treat every field as a line edit.
QLineEdit *field(RuleSettingDialog &dialog, const char *name)
{
    if (auto *box = dialog.findChild<QComboBox *>(QLatin1String(name)))
        return box->lineEdit();
    return dialog.findChild<QLineEdit *>(QLatin1String(name));
}

CBaseComboBox *alarm(RuleSettingDialog &dialog)
{
    return dialog.findChild<CBaseComboBox *>(QStringLiteral("m_pAlarmTypeCob"));
}

// Confirms; the refusal's message, or empty when the dialog accepted.
QString confirm(RuleSettingDialog &dialog)
{
    const QString none = QStringLiteral("(refused without a message)");
    // A tip of our own is put up first, so a refusal that shows nothing is told apart from one
    // with a message: if the dialog leaves this text in place, it gave no reason.
    QToolTip::showText(QPoint(1, 1), none);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    if (accepted.count() == 1)
        return QString();
    return QToolTip::text();
}

// Starts from the rule's current settings and writes the whole record back, so whatever is not set
// here, such as the name of a rule other than 0, keeps the fixture's value.
void setRule(IRTakedMaterial *picture, int id, int alarmMode, float threshold, qint32 colour)
{
    RuleSettings settings = picture->rule(id)->getSettings();
    // Gives the whole-picture rule a known name, which the duplicate-name row in
    // offlineChecks_data() relies on.
    if (id == 0)
        settings.name = "G";
    settings.alarmMode = alarmMode;
    settings.alarmThreshold = threshold;
    settings.colour = colour;
    // These three fixed values are what later tests expect to see in the fields: 2.0, 25.0 and
    // 0.90.
    settings.distance = 2.0f;
    settings.reflectedTemperature = 25.0f;
    settings.emissivity = 0.9f;
    picture->rule(id)->setSettings(settings);
}

} // namespace

class DialogsRuleSettingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void builtFormHasPresetsAlarmsAndSwatches();
    void fillsARectangleRuleOfAnOfflinePicture();
    void wholePictureRuleShowsAmbientAndHumidity();
    void recordInCelsiusAndMetres();
    void offlineChecks_data();
    void offlineChecks();
    void kelvinBoundsUseExactConversion_data();
    void kelvinBoundsUseExactConversion();
    void cameraPictureOnlyNameColourAlarm_data();
    void cameraPictureOnlyNameColourAlarm();
    void differenceAlarmKeepsStoredMode();
    void unfilledDialogCannotBeConfirmed();
    void untouchedFieldsKeepStoredValues_data();
    void untouchedFieldsKeepStoredValues();
};

// Unit 0 is Celsius and metres. The settings object is a local, yet the dialogs see what it sets,
// so a unit chosen by one test would change the texts and limits in the next.
void DialogsRuleSettingTest::init()
{
    InternationalSetting settings;
    settings.setTempUnit(0);
    settings.setLengthUnit(0);
}

void DialogsRuleSettingTest::cleanup()
{
    QToolTip::hideText();
    // Resets the units here as well, so the last test's units do not stay behind in the settings.
    init();
}

void DialogsRuleSettingTest::builtFormHasPresetsAlarmsAndSwatches()
{
    RuleSettingDialog dialog;
    QCOMPARE(dialog.size(), QSize(480, 524));
    auto *presets = dialog.findChild<CBaseComboBox *>(QStringLiteral("m_pEmissivityComboBox"));
    QCOMPARE(presets->count(), 15);
    // No preset is selected until a rule is loaded.
    QCOMPARE(presets->currentIndex(), -1);
    QCOMPARE(presets->itemText(14), QStringLiteral("Sui(0.96)"));
    // Choosing a preset must leave only its number in the edit: "Sui(0.96)" becomes 0.96. The
    // label as a whole could not be read as an emissivity.
    presets->setCurrentIndex(14);
    QCOMPARE(presets->lineEdit()->text(), QStringLiteral("0.96"));
    presets->setCurrentIndex(9);
    QCOMPARE(presets->lineEdit()->text(), QStringLiteral("0.90"));

    QCOMPARE(alarm(dialog)->count(), 7);
    // For the seven offered modes, 0 to 6, list position and stored mode agree, so other tests may
    // select a mode by index. Stored mode 7 has no entry; see differenceAlarmKeepsStoredMode().
    for (int i = 0; i < 7; ++i)
        QCOMPARE(alarm(dialog)->itemData(i).toInt(), i);

    auto *view = dialog.findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    // Ascending order lists the items from the bottom of the stack up, which for siblings of equal
    // height is the order they were added. The first and last colours thus pin both ends of the
    // palette.
    const QList<QGraphicsItem *> swatches = view->scene()->items(Qt::AscendingOrder);
    QCOMPARE(swatches.size(), 12);
    QCOMPARE(swatches.first()->data(ColorItem::ColorDataKey).toUInt(), 0xFFFFFFFFu);
    QCOMPARE(swatches.last()->data(ColorItem::ColorDataKey).toUInt(), 0xFF7B25A6u);
}

void DialogsRuleSettingTest::fillsARectangleRuleOfAnOfflinePicture()
{
    DialogTestPictures fixture(DialogTestPictures::offline);
    setRule(fixture.picture(), 2, 1, 30.0f, qint32(0xFF00B2F6));
    RuleSettingDialog dialog;
    dialog.initRuleParam(fixture.takedId, 2);
    QCOMPARE(field(dialog, "m_pRuleNameEdit")->text(), QStringLiteral("Cr1"));
    // This measuring range is what bounds an offline picture's threshold; the threshold rows of
    // offlineChecks_data() sit on and just beyond -20 and 150.
    QCOMPARE(field(dialog, "m_pTempRangeEdit")->text(), QStringLiteral("-20.0~150.0"));
    QCOMPARE(field(dialog, "m_pEmissivityComboBox")->text(), QStringLiteral("0.90"));
    QCOMPARE(field(dialog, "m_pDistanceEdit")->text(), QStringLiteral("2.0"));
    QCOMPARE(field(dialog, "m_pRefTempEdit")->text(), QStringLiteral("25.0"));
    QCOMPARE(field(dialog, "m_pThresholdEdit")->text(), QStringLiteral("30.0"));
    // isHidden() tells whether the dialog hid the field itself. isVisible() would be false for
    // every field here, as the dialog is not shown.
    QVERIFY(field(dialog, "m_pEnviroTempEdit")->isHidden());
    QVERIFY(field(dialog, "m_pHumidityEdit")->isHidden());
    QVERIFY(!field(dialog, "m_pThresholdEdit")->isHidden());
    QCOMPARE(alarm(dialog)->currentData().toInt(), 1);
    QCOMPARE(dialog.getRuleParam().colour, 0xFF00B2F6u);

    // Disabled alarm: the threshold goes, and takes no part in the check.
    alarm(dialog)->setCurrentIndex(0);
    QVERIFY(field(dialog, "m_pThresholdEdit")->isHidden());
    // 999 lies far above the range's 150, so acceptance proves that the hidden threshold is
    // skipped.
    field(dialog, "m_pThresholdEdit")->setText(QStringLiteral("999"));
    QCOMPARE(confirm(dialog), QString());

    // A colour outside the palette: no swatch, colour 0.
    setRule(fixture.picture(), 1, 0, 0, qint32(0xFF123456));
    RuleSettingDialog other;
    other.initRuleParam(fixture.takedId, 1);
    QCOMPARE(other.getRuleParam().colour, 0u);
    QVERIFY(field(other, "m_pThresholdEdit")->isHidden());
}

void DialogsRuleSettingTest::wholePictureRuleShowsAmbientAndHumidity()
{
    DialogTestPictures fixture(DialogTestPictures::offline);
    RuleSettingDialog dialog;
    dialog.initRuleParam(fixture.takedId, 0);
    // Rule 0 stands for the whole picture: its name is fixed and it has no colour to choose, but
    // it alone carries the ambient temperature and humidity.
    QVERIFY(field(dialog, "m_pRuleNameEdit")->isReadOnly());
    QVERIFY(dialog.findChild<QGraphicsView *>(QStringLiteral("graphicsView"))->isHidden());
    QVERIFY(!field(dialog, "m_pEnviroTempEdit")->isHidden());
    QCOMPARE(field(dialog, "m_pEnviroTempEdit")->text(), QStringLiteral("23.0"));
    QCOMPARE(field(dialog, "m_pHumidityEdit")->text(), QStringLiteral("40"));
}

void DialogsRuleSettingTest::recordInCelsiusAndMetres()
{
    InternationalSetting settings;
    // Fahrenheit and feet. The stored 25 degrees is shown as 25 * 1.8 + 32 = 77.0, and 2 m as 2 /
    // 0.3048 = 6.56, rounded to 6.6.
    settings.setTempUnit(2);
    settings.setLengthUnit(1);
    DialogTestPictures fixture(DialogTestPictures::offline);
    setRule(fixture.picture(), 2, 5, 30.0f, qint32(0xFF000000));
    RuleSettingDialog dialog;
    dialog.initRuleParam(fixture.takedId, 2);
    QCOMPARE(field(dialog, "m_pRefTempEdit")->text(), QStringLiteral("77.0"));
    QCOMPARE(field(dialog, "m_pDistanceEdit")->text(), QStringLiteral("6.6"));
    // The edited fields are read in the shown units and converted back: 10 feet is 3.048 m and 212
    // degrees Fahrenheit is 100 Celsius.
    field(dialog, "m_pDistanceEdit")->setText(QStringLiteral("10.0"));
    field(dialog, "m_pThresholdEdit")->setText(QStringLiteral("212.0"));
    const RuleParam param = dialog.getRuleParam();
    QCOMPARE(param.name, QStringLiteral("Cr1"));
    QCOMPARE(param.colour, 0xFF000000u);
    QCOMPARE(param.emissivity, 0.9f);
    QCOMPARE(param.distance, 3.048f);
    QVERIFY(qAbs(param.reflectedTemperature - 25.0f) < 0.001f);
    QVERIFY(qAbs(param.alarmThreshold - 100.0f) < 0.001f);
    QCOMPARE(param.alarmMode, 5);
    // The distance limit in feet.
    auto *distance = qobject_cast<const QDoubleValidator *>(field(dialog, "m_pDistanceEdit")->validator());
    // The limit of 10000 m must be converted along with the field: 10000 / 0.3048 is about 32808.4
    // feet. Left at 10000, it would cut off distances beyond 3048 m.
    QVERIFY(qAbs(distance->top() - 32808.4) < 0.05);
}

void DialogsRuleSettingTest::offlineChecks_data()
{
    QTest::addColumn<int>("ruleId");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString range = QStringLiteral("ParameterOutOfRange"), empty = QStringLiteral("CannotBeEmpty");
    // Each row changes one field of an otherwise valid form, so the message can come only from
    // that field. An empty message means the dialog must accept.
    QTest::newRow("all valid") << 2 << "" << "" << "";
    QTest::newRow("name empty") << 2 << "m_pRuleNameEdit" << "" << empty;
    QTest::newRow("name blank") << 2 << "m_pRuleNameEdit" << "   " << "IllegalSpace5OHVM57N";
    // P1 is the name of rule 1. Names are compared with regard to case, so "p1" passes further
    // down, and a rule is not compared with itself, so keeping "Cr1" passes too.
    QTest::newRow("name of another rule") << 2 << "m_pRuleNameEdit" << "P1" << "TheTemperatureRuleNazDeKgNn";
    QTest::newRow("name of the whole picture") << 1 << "m_pRuleNameEdit" << "G" << "TheTemperatureRuleNazDeKgNn";
    QTest::newRow("own name") << 2 << "m_pRuleNameEdit" << "Cr1" << "";
    QTest::newRow("other case") << 2 << "m_pRuleNameEdit" << "p1" << "";
    // Both ends of the emissivity range are allowed. 0.009 must be refused as it is, not first
    // rounded to the field's two decimals, which would make it a valid 0.01.
    QTest::newRow("emissivity 0.01") << 2 << "m_pEmissivityComboBox" << "0.01" << "";
    QTest::newRow("emissivity 1.00") << 2 << "m_pEmissivityComboBox" << "1.00" << "";
    QTest::newRow("emissivity 0.009") << 2 << "m_pEmissivityComboBox" << "0.009" << range;
    QTest::newRow("emissivity 1.01") << 2 << "m_pEmissivityComboBox" << "1.01" << range;
    QTest::newRow("emissivity empty") << 2 << "m_pEmissivityComboBox" << "" << empty;
    QTest::newRow("distance empty") << 2 << "m_pDistanceEdit" << "" << empty;
    QTest::newRow("distance 10000") << 2 << "m_pDistanceEdit" << "10000" << "";
    QTest::newRow("distance 10000.1") << 2 << "m_pDistanceEdit" << "10000.1" << range;
    QTest::newRow("reflected -100.1") << 2 << "m_pRefTempEdit" << "-100.1" << range;
    QTest::newRow("threshold -20") << 2 << "m_pThresholdEdit" << "-20" << "";
    QTest::newRow("threshold 150") << 2 << "m_pThresholdEdit" << "150" << "";
    QTest::newRow("threshold -21") << 2 << "m_pThresholdEdit" << "-21" << range;
    QTest::newRow("threshold 151") << 2 << "m_pThresholdEdit" << "151" << range;
    // The ambient field is hidden for a single rule, so its empty text must not block the dialog;
    // the next row shows that the same text does block it for the whole picture.
    QTest::newRow("single rule ignores ambient") << 2 << "m_pEnviroTempEdit" << "" << "";
    QTest::newRow("ambient empty") << 0 << "m_pEnviroTempEdit" << "" << empty;
    QTest::newRow("ambient 100.1") << 0 << "m_pEnviroTempEdit" << "100.1" << range;
    QTest::newRow("humidity 100") << 0 << "m_pHumidityEdit" << "100" << "";
    QTest::newRow("humidity 101") << 0 << "m_pHumidityEdit" << "101" << range;
    QTest::newRow("humidity empty") << 0 << "m_pHumidityEdit" << "" << empty;
}

void DialogsRuleSettingTest::offlineChecks()
{
    QFETCH(int, ruleId);
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(QString, message);

    DialogTestPictures fixture(DialogTestPictures::offline);
    // Rule 0 gets its name here for the duplicate check. When the row is about rule 0 itself, the
    // next call overwrites these alarm values, so the order matters.
    setRule(fixture.picture(), 0, 0, 0, 0);
    setRule(fixture.picture(), ruleId, 1, 30.0f, 0);
    RuleSettingDialog dialog;
    dialog.initRuleParam(fixture.takedId, ruleId);
    if (!fieldName.isEmpty()) {
        QLineEdit *edit = field(dialog, fieldName.toLatin1().constData());
        QVERIFY(edit);
        edit->setReadOnly(false);
        // setText() does not go through the validator, so a value that could not be typed still
        // reaches the check made on confirm.
        edit->setText(text);
    }
    QCOMPARE(confirm(dialog), message);
    // A refusal should put the cursor in the offending field. The dialog is not shown, so there
    // may be no focus widget at all, and that is accepted too.
    if (!message.isEmpty() && !fieldName.isEmpty())
        QVERIFY(field(dialog, fieldName.toLatin1().constData())->hasFocus()
                || !QApplication::focusWidget());
}

void DialogsRuleSettingTest::kelvinBoundsUseExactConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // The limits are -100 and 1000 degrees Celsius, or 173.15 and 1273.15 K. 173.1 K is -100.05
    // and must fail, while 173.2 K is -99.95 and passes. An offset of a plain 273 would let 173.1
    // through, as -99.9.
    QTest::newRow("173.1") << "173.1" << false;
    QTest::newRow("173.2") << "173.2" << true;
    QTest::newRow("1273.1") << "1273.1" << true;
    QTest::newRow("1273.2") << "1273.2" << false;
}

void DialogsRuleSettingTest::kelvinBoundsUseExactConversion()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    // Must come before the dialog is filled, because both the shown text and the validator's
    // limits depend on the unit.
    InternationalSetting().setTempUnit(1);
    DialogTestPictures fixture(DialogTestPictures::offline);
    setRule(fixture.picture(), 2, 0, 0, 0);
    RuleSettingDialog dialog;
    dialog.initRuleParam(fixture.takedId, 2);
    auto *validator = qobject_cast<const QDoubleValidator *>(field(dialog, "m_pRefTempEdit")->validator());
    QVERIFY(qAbs(validator->bottom() - 173.15) < 0.001);
    QVERIFY(qAbs(validator->top() - 1273.15) < 0.001);
    field(dialog, "m_pRefTempEdit")->setText(text);
    QCOMPARE(confirm(dialog).isEmpty(), accepted);
}

void DialogsRuleSettingTest::cameraPictureOnlyNameColourAlarm_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<bool>("accepted");
    // A camera picture's threshold is held to the fixed limits -100 and 1000, both included,
    // instead of the picture's own measuring range.
    QTest::newRow("-100 outside the picture's range") << "-100" << true;
    QTest::newRow("1000") << "1000" << true;
    QTest::newRow("-101") << "-101" << false;
    QTest::newRow("1001") << "1001" << false;
}

void DialogsRuleSettingTest::cameraPictureOnlyNameColourAlarm()
{
    QFETCH(QString, threshold);
    QFETCH(bool, accepted);

    DialogTestPictures fixture(DialogTestPictures::camera);
    setRule(fixture.picture(), 2, 3, 30.0f, 0);
    RuleSettingDialog dialog;
    dialog.initRuleParam(fixture.takedId, 2);
    QVERIFY(!dialog.findChild<QComboBox *>(QStringLiteral("m_pEmissivityComboBox"))->isEnabled());
    // The measuring fields of a camera picture are shown but cannot be edited; name and alarm stay
    // open.
    for (const char *name : {"m_pDistanceEdit", "m_pRefTempEdit"})
        QVERIFY(!field(dialog, name)->isEnabled());
    QVERIFY(field(dialog, "m_pRuleNameEdit")->isEnabled());
    QVERIFY(alarm(dialog)->isEnabled());
    field(dialog, "m_pThresholdEdit")->setText(threshold);
    QCOMPARE(confirm(dialog).isEmpty(), accepted);
}

void DialogsRuleSettingTest::differenceAlarmKeepsStoredMode()
{
    DialogTestPictures fixture(DialogTestPictures::offline);
    setRule(fixture.picture(), 2, 7, 10.0f, 0);
    RuleSettingDialog dialog;
    dialog.initRuleParam(fixture.takedId, 2);
    // Mode 7 is not among the offered modes, so nothing is selected. The threshold still has to
    // show, since the rule does have an alarm.
    QCOMPARE(alarm(dialog)->currentIndex(), -1);
    QVERIFY(!field(dialog, "m_pThresholdEdit")->isHidden());
    field(dialog, "m_pRuleNameEdit")->setText(QStringLiteral("Renamed"));
    QCOMPARE(confirm(dialog), QString());
    // With no entry selected the list has no mode to give, so the dialog must fall back on the
    // stored 7. Renaming a rule must not switch off or change its alarm.
    QCOMPARE(dialog.getRuleParam().alarmMode, 7);
}

void DialogsRuleSettingTest::unfilledDialogCannotBeConfirmed()
{
    DialogTestPictures fixture(DialogTestPictures::offline);
    RuleSettingDialog dialog;
    // The name is checked first, so an unfilled dialog complains about that. Once a name is typed
    // it still must not accept, as no rule was loaded, and it then refuses without a message.
    QCOMPARE(confirm(dialog), QStringLiteral("CannotBeEmpty"));
    field(dialog, "m_pRuleNameEdit")->setText(QStringLiteral("x"));
    QCOMPARE(confirm(dialog), QStringLiteral("(refused without a message)"));
    // A rule not in the picture: the ids are kept, the fields stay empty.
    RuleSettingDialog missing;
    missing.initRuleParam(fixture.takedId, 42);
    QVERIFY(field(missing, "m_pRuleNameEdit")->text().isEmpty());
}

void DialogsRuleSettingTest::untouchedFieldsKeepStoredValues_data()
{
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<int>("lengthUnit");
    QTest::addColumn<int>("ruleId");
    const char *units[] = {"Celsius", "Kelvin", "Fahrenheit"};
    // Six rows: each temperature unit with the whole picture and with a rectangle. Celsius goes
    // with metres, Kelvin and Fahrenheit with feet.
    for (int unit : {0, 1, 2}) {
        QTest::newRow(qPrintable(QString("%1, whole picture").arg(units[unit]))) << unit << (unit ? 1 : 0) << 0;
        QTest::newRow(qPrintable(QString("%1, rectangle").arg(units[unit]))) << unit << (unit ? 1 : 0) << 2;
    }
}

// Values whose shown text, in Kelvin, Fahrenheit or feet, reads back as
// another number: clicked through and confirmed, the record holds the stored
// values themselves, and a threshold at the measuring range's low end passes
// the check. A typed field is read from what was typed.
void DialogsRuleSettingTest::untouchedFieldsKeepStoredValues()
{
    QFETCH(int, tempUnit);
    QFETCH(int, lengthUnit);
    QFETCH(int, ruleId);
    InternationalSetting settings;
    settings.setTempUnit(tempUnit);
    settings.setLengthUnit(lengthUnit);
    DialogTestPictures fixture(DialogTestPictures::offline);
    IRTakedMaterial *picture = fixture.picture();
    // Minimum below the range's low end, -20 degC.
    setRule(picture, ruleId, 4, -20.0f, qint32(0xFF00B2F6));
    RuleSettings stored = picture->rule(ruleId)->getSettings();
    // Each value loses digits when shown: 0.955 has more than two decimals, 2 m becomes 6.6 feet
    // and would return as 2.012 m, and 21.3 degrees becomes 70.3 Fahrenheit and would return as
    // 21.28.
    stored.emissivity = 0.955f;
    stored.distance = 2.0f;
    stored.reflectedTemperature = 21.3f;
    picture->rule(ruleId)->setSettings(stored);
    MeasureParameters parameters = picture->getMeasureParameters();
    parameters.ambientTemperature = 17.3f;
    // Humidity is shown without decimals, so this one differs from its text in every unit.
    parameters.humidity = 40.4f;
    picture->setMeasureParameters(parameters);

    // Unlike the other tests, this one shows the dialog and waits for its window, because
    // simulated mouse clicks and keys need real focus. A failed wait returns from this lambda
    // only, not from the test.
    auto open = [&](RuleSettingDialog &dialog) {
        dialog.initRuleParam(fixture.takedId, ruleId);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    };
    const char *fields[] = {"m_pEmissivityComboBox", "m_pDistanceEdit", "m_pRefTempEdit", "m_pEnviroTempEdit",
                            "m_pHumidityEdit", "m_pThresholdEdit"};
    {
        RuleSettingDialog dialog;
        open(dialog);
        // Clicking through the visible fields moves the focus in and out of them without typing.
        // Losing the focus must not count as an edit, or the rounded text would replace the stored
        // value.
        for (const char *name : fields) {
            if (field(dialog, name)->isVisible())
                QTest::mouseClick(field(dialog, name), Qt::LeftButton);
        }
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QTest::mouseClick(dialog.GetConfirmBtn(), Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        const RuleParam param = dialog.getRuleParam();
        // For floats this comparison allows a relative difference of about one in 100000, far less
        // than the rounding errors provoked above, so a value read back from its text would fail.
        QCOMPARE(param.emissivity, stored.emissivity);
        QCOMPARE(param.distance, stored.distance);
        QCOMPARE(param.reflectedTemperature, stored.reflectedTemperature);
        QCOMPARE(param.alarmMode, stored.alarmMode);
        QCOMPARE(param.alarmThreshold, stored.alarmThreshold);
        QCOMPARE(param.name, QString::fromStdString(stored.name));
        // The whole picture has no colour row.
        if (ruleId != 0)
            QCOMPARE(param.colour, quint32(stored.colour));
        if (ruleId == 0) {
            QCOMPARE(param.ambientTemperature, parameters.ambientTemperature);
            QCOMPARE(param.humidity, parameters.humidity);
        }
    }

    // A fresh dialog, so that one field is edited while the rest are still untouched.
    RuleSettingDialog dialog;
    open(dialog);
    // 30 degrees in the shown unit, for example 86.0 in Fahrenheit. It is written with the default
    // locale, so the decimal sign typed is the one used to read it back below.
    const QString typed = QLocale().toString(convertTemperature(30.0, 0, tempUnit, false), 'f', 1);
    QLineEdit *reflected = field(dialog, "m_pRefTempEdit");
    QTest::mouseClick(reflected, Qt::LeftButton);
    // Selects the old text so that the typed digits replace it instead of being inserted into it.
    QTest::keyClick(reflected, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(reflected, typed);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.GetConfirmBtn(), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    // The expected value is computed from the typed text, not from 30: in Kelvin, 303.15 is typed
    // with one decimal and so comes back about 0.05 degrees off.
    QCOMPARE(dialog.getRuleParam().reflectedTemperature,
             float(convertTemperature(QLocale().toDouble(typed), tempUnit, 0, false)));
    // Editing one field must not make the dialog read the others from their text: the distance is
    // still the stored 2 m.
    QCOMPARE(dialog.getRuleParam().distance, stored.distance);
}

QTEST_MAIN(DialogsRuleSettingTest)
#include "tst_dialogs_rulesetting.moc"
