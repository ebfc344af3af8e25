/*
 * Exercises TempDiffDialog, which edits the difference of two operands, each either a statistic of
 * a rule or a typed constant. The tests plant rule results in a fixture picture, build the dialog,
 * change its child widgets by object name and read back the automatic name, the result text and
 * the ArithmeticRuleSettings record. The temperature unit is a stored setting shared by all of
 * them, so it is put back to 0 before and after each test. A test that needs another unit sets it
 * before building the dialog.
 */
#include "DialogTestPictures.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/LineEditWithText.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffDialog.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Ovrana;
using TesselControl::CBaseComboBox;
using TesselControl::CToolTip;

namespace {

// Gives null when no descendant has both this object name and this type, so the names used in the
// tests must match those the dialog gives its widgets.
template <typename T>
T *child(QObject *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

QLineEdit *nameEdit(TempDiffDialog &dialog)
{
    return child<QLineEdit>(&dialog, "ruleNameLineEdit");
}

QString resultText(TempDiffDialog &dialog)
{
    return child<QLineEdit>(&dialog, "resultLineEdit")->text();
}

// One number fixes three statistics: a maximum of 80.46 gives a minimum of 70.46 and an average of
// 75.46. The centre is independent and stays 0 unless given.
void setResultOf(IRTakedMaterial *picture, int ruleId, float max, float centre = 0)
{
    RuleResult result;
    result.maxTemperature = max;
    result.minTemperature = max - 10;
    result.averageTemperature = max - 5;
    result.centreTemperature = centre;
    picture->rule(ruleId)->setResult(result);
}

// Selects by item data because positions do not match it: in the statistics list the maximum has
// data 0 but stands at position 1.
void choose(CBaseComboBox *box, int data)
{
    box->setCurrentIndex(box->findData(data));
}

} // namespace

class DialogsTempDiffTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void freshDialogShowsTwoZeroConstants();
    void ruleOperandGivesNameAndDifference();
    void ownNameEndsAutomaticNaming();
    void confirmationChecksTheName_data();
    void confirmationChecksTheName();
    void editingKeepsStoredOperands();
    void constantValidator_data();
    void constantValidator();
    void fahrenheitConstantIsStoredInCelsius();
    void rectangleOperandDisablesCentre();
    void withoutPictureStaysEmptyAndRejects();
};

void DialogsTempDiffTest::init()
{
    // Also covers a unit left in the settings by an earlier run that did not reach cleanup().
    InternationalSetting().setTempUnit(0);
}

void DialogsTempDiffTest::cleanup()
{
    CToolTip::hideTipImmediately();
    InternationalSetting().setTempUnit(0);
}

void DialogsTempDiffTest::freshDialogShowsTwoZeroConstants()
{
    DialogTestPictures fixture(DialogTestPictures::camera);
    TempDiffDialog dialog(fixture.takedId, nullptr, 5);
    QCOMPARE(dialog.size(), QSize(572, 264));
    auto *rules = child<CBaseComboBox>(&dialog, "firstRuleComboBox");
    QCOMPARE(rules->count(), 4);
    // Data 100 marks the constant entry; the other entries carry the id of their rule, so ids and
    // this marker share one number range.
    QCOMPARE(rules->itemData(0).toInt(), 100);
    QCOMPARE(rules->itemText(0), QStringLiteral("ConstantSgRYQOLwrB"));
    QCOMPARE(rules->itemText(2), QStringLiteral("P1"));
    QCOMPARE(rules->itemData(3).toInt(), 2);
    auto *statistics = child<CBaseComboBox>(&dialog, "secondRuleTempComboBox");
    QList<int> order;
    for (int i = 0; i < statistics->count(); ++i)
        order << statistics->itemData(i).toInt();
    // The minimum (1) is listed before the maximum (0), yet the maximum is preselected.
    QCOMPARE(order, QList<int>({1, 0, 2, 3}));
    QCOMPARE(statistics->currentData().toInt(), 0);
    // The statistic box is hidden as long as its operand is a constant.
    QVERIFY(statistics->isHidden());
    QCOMPARE(child<QLineEdit>(&dialog, "firstConstTempLineEdit")->text(), QStringLiteral("0"));
    QCOMPARE(resultText(dialog), QStringLiteral("0.0"));
    const QString unit = temperatureUnitText(0);
    // One arg() call replaces both %1 markers, so the unit follows each constant.
    QCOMPARE(nameEdit(dialog)->text(), QStringLiteral("0%1 - 0%1").arg(unit));
    QCOMPARE(dialog.GetConfirmBtn()->text(), QStringLiteral("Confirm"));
}

void DialogsTempDiffTest::ruleOperandGivesNameAndDifference()
{
    DialogTestPictures fixture(DialogTestPictures::camera);
    // 80.46 - 20 is 60.46, shown with one decimal as 60.5. With the minimum chosen below, 70.46 -
    // 20 gives 50.46 and so 50.5.
    setResultOf(fixture.picture(), 1, 80.46f);
    TempDiffDialog dialog(fixture.takedId, nullptr, 5);
    choose(child<CBaseComboBox>(&dialog, "firstRuleComboBox"), 1);
    // Choosing a rule swaps the operand's widgets: the statistic box appears and the constant
    // field goes.
    QVERIFY(!child<CBaseComboBox>(&dialog, "firstRuleTempComboBox")->isHidden());
    QVERIFY(child<QLineEdit>(&dialog, "firstConstTempLineEdit")->isHidden());
    child<QLineEdit>(&dialog, "secondConstTempLineEdit")->setText(QStringLiteral("20"));
    QCOMPARE(nameEdit(dialog)->text(), QStringLiteral("P1.Max - 20") + temperatureUnitText(0));
    QCOMPARE(resultText(dialog), QStringLiteral("60.5"));
    const ArithmeticRuleSettings record = dialog.getTempDiffRule();
    QCOMPARE(record.operandA.ruleId, 1);
    QCOMPARE(record.operandA.statistic, 0);
    QCOMPARE(record.operandB.ruleId, 100);
    QCOMPARE(record.operandB.constant, 20.0f);
    QCOMPARE(int(record.editorFlag), 1);
    // The value handed over is the rounded 60.5 of the result field, not 60.46.
    QCOMPARE(dialog.getNameAndConstant().value, 60.5f);

    // The minimum of P1 now.
    choose(child<CBaseComboBox>(&dialog, "firstRuleTempComboBox"), 1);
    QCOMPARE(nameEdit(dialog)->text(), QStringLiteral("P1.Min - 20") + temperatureUnitText(0));
    QCOMPARE(resultText(dialog), QStringLiteral("50.5"));
}

void DialogsTempDiffTest::ownNameEndsAutomaticNaming()
{
    DialogTestPictures fixture(DialogTestPictures::camera);
    TempDiffDialog dialog(fixture.takedId, nullptr, 5);
    QLineEdit *name = nameEdit(dialog);
    auto *second = child<QLineEdit>(&dialog, "secondConstTempLineEdit");
    // A name that differs from the automatic one stops the naming, so the change to 7 below leaves
    // it alone apart from the trimmed blanks.
    name->setText(QStringLiteral(" Mine "));
    second->setText(QStringLiteral("7"));
    QCOMPARE(name->text(), QStringLiteral("Mine"));
    QCOMPARE(dialog.getTempDiffRule().name, std::string("Mine"));

    // Typing the automatic name again resumes following the operands.
    const QString unit = temperatureUnitText(0);
    // This is exactly the automatic name for the present operands 0 and 7, which is how the dialog
    // recognises that it may name again.
    name->setText(QStringLiteral("0%1 - 7%1").arg(unit));
    second->setText(QStringLiteral("8"));
    QCOMPARE(name->text(), QStringLiteral("0%1 - 8%1").arg(unit));

    // A name cut at 32 characters differs from the automatic one: naming ends.
    QCOMPARE(name->maxLength(), 32);
    choose(child<CBaseComboBox>(&dialog, "firstRuleComboBox"), 0);
    // The 24 digits, " - " and ".Max" already take 31 characters, so the rule's name and the unit
    // push the automatic name past 32 and the field cuts it. The shorter operand 9 then no longer
    // changes the name, whose length stays 32.
    second->setText(QStringLiteral("123456789012345678901234"));
    QCOMPARE(name->text().size(), 32);
    second->setText(QStringLiteral("9"));
    QCOMPARE(name->text().size(), 32);
}

void DialogsTempDiffTest::confirmationChecksTheName_data()
{
    QTest::addColumn<int>("ruleId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");

    QTest::newRow("blank") << 5 << "   " << "IllegalSpace5OHVM57N";
    QTest::newRow("another rule's name") << 5 << "D1" << "NameAlreadyExists";
    // Here the dialog edits rule 1 itself, which holds the name D1; a rule does not collide with
    // its own name.
    QTest::newRow("own name") << 1 << "D1" << "";
    QTest::newRow("new name, trimmed") << 5 << "  D2 " << "";
}

void DialogsTempDiffTest::confirmationChecksTheName()
{
    QFETCH(int, ruleId);
    QFETCH(QString, name);
    QFETCH(QString, tip);

    DialogTestPictures fixture(DialogTestPictures::offline);
    ArithmeticRuleResult stored;
    stored.text = "D1";
    fixture.picture()->arithmeticRule(1)->setResult(stored);
    TempDiffDialog dialog(fixture.takedId, nullptr, ruleId);
    nameEdit(dialog)->setText(name);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    QCOMPARE(accepted.count(), tip.isEmpty() ? 1 : 0);
    // This tip is already set when click() returns, so no polling is needed. For an accepted name
    // the text must be empty, which relies on cleanup() having hidden the tip of the row before.
    QCOMPARE(CToolTip::lastText(), tip);
    if (tip.isEmpty())
        QCOMPARE(QString::fromStdString(dialog.getTempDiffRule().name), name.trimmed());
}

void DialogsTempDiffTest::editingKeepsStoredOperands()
{
    DialogTestPictures fixture(DialogTestPictures::offline);
    // The stored rule subtracts the constant 20 from the maximum of rule 1, so 30 gives 10.0, and
    // 5.0 once the constant is 25.
    setResultOf(fixture.picture(), 1, 30.0f);
    TempDiffDialog dialog(fixture.takedId, nullptr, 1);
    QCOMPARE(child<CBaseComboBox>(&dialog, "firstRuleComboBox")->currentData().toInt(), 1);
    QCOMPARE(child<CBaseComboBox>(&dialog, "secondRuleComboBox")->currentData().toInt(), 100);
    QCOMPARE(child<QLineEdit>(&dialog, "secondConstTempLineEdit")->text(), QStringLiteral("20.0"));
    QCOMPARE(resultText(dialog), QStringLiteral("10.0"));
    // Its own name is kept while the operands change.
    QCOMPARE(nameEdit(dialog)->text(), QStringLiteral("D1"));
    child<QLineEdit>(&dialog, "secondConstTempLineEdit")->setText(QStringLiteral("25"));
    QCOMPARE(nameEdit(dialog)->text(), QStringLiteral("D1"));
    QCOMPARE(resultText(dialog), QStringLiteral("5.0"));

    // The operand rule deleted meanwhile: the fields keep their texts.
    fixture.picture()->removeRule(1);
    // With the rule gone there is nothing to compute from: 30 - 26 would be 4.0, but the last
    // result stays in the field.
    child<QLineEdit>(&dialog, "secondConstTempLineEdit")->setText(QStringLiteral("26"));
    QCOMPARE(resultText(dialog), QStringLiteral("5.0"));
}

void DialogsTempDiffTest::constantValidator_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    // The column holds int, and Qt Test insists on the exact column type, so the enumerators are
    // converted first.
    const int ok = QValidator::Acceptable, bad = QValidator::Invalid;
    QTest::newRow("one decimal") << 0 << "12.3" << ok;
    QTest::newRow("two decimals") << 0 << "12.34" << bad;
    QTest::newRow("range high") << 0 << "150" << ok;
    QTest::newRow("above range high") << 0 << "150.1" << bad;
    // The validator enforces the upper end alone: -500 passes, and so does a lone minus sign,
    // while an empty field is merely Intermediate.
    QTest::newRow("below range low") << 0 << "-500" << ok;
    QTest::newRow("lone minus") << 0 << "-" << ok;
    QTest::newRow("empty") << 0 << "" << int(QValidator::Intermediate);
    QTest::newRow("letters") << 0 << "1a" << bad;
    // The limit of 150 follows the unit: 150 * 1.8 + 32 is 302 in Fahrenheit. In Kelvin it is
    // 423.15, so with one decimal 423.1 still fits and 423.2 does not.
    QTest::newRow("Fahrenheit high 302") << 2 << "302" << ok;
    QTest::newRow("Fahrenheit above 302") << 2 << "302.1" << bad;
    QTest::newRow("Kelvin high 423.1") << 1 << "423.1" << ok;
    QTest::newRow("Kelvin above") << 1 << "423.2" << bad;
}

void DialogsTempDiffTest::constantValidator()
{
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(int, state);

    InternationalSetting().setTempUnit(unit);
    DialogTestPictures fixture(DialogTestPictures::camera);
    TempDiffDialog dialog(fixture.takedId, nullptr, 5);
    auto *field = child<QLineEdit>(&dialog, "firstConstTempLineEdit");
    QVERIFY(field->validator());
    int pos = 0;
    QString input = text;
    QCOMPARE(int(field->validator()->validate(input, pos)), state);
    QVERIFY(field->toolTip().endsWith(temperatureUnitText(unit)));
}

void DialogsTempDiffTest::fahrenheitConstantIsStoredInCelsius()
{
    InternationalSetting().setTempUnit(2);
    DialogTestPictures fixture(DialogTestPictures::camera);
    TempDiffDialog dialog(fixture.takedId, nullptr, 5);
    child<QLineEdit>(&dialog, "firstConstTempLineEdit")->setText(QStringLiteral("68.0"));
    // 36 times the rounded factor is 20.000016 rather than 20, so the expected value uses the same
    // factor. QCOMPARE compares floats with a small relative tolerance.
    QCOMPARE(dialog.getTempDiffRule().operandA.constant, float((68.0 - 32) * 0.555556));
    QCOMPARE(resultText(dialog), QStringLiteral("68.0"));
}

void DialogsTempDiffTest::rectangleOperandDisablesCentre()
{
    DialogTestPictures fixture(DialogTestPictures::camera);
    setResultOf(fixture.picture(), 0, 80.5f, 21.0f);
    setResultOf(fixture.picture(), 2, 20.0f);
    TempDiffDialog dialog(fixture.takedId, nullptr, 5);
    auto *rules = child<CBaseComboBox>(&dialog, "secondRuleComboBox");
    auto *statistics = child<CBaseComboBox>(&dialog, "secondRuleTempComboBox");
    choose(rules, 0);
    choose(statistics, 3);
    // The first operand is still the constant 0, so the result is the negated second one: 0 - 21.0
    // for the centre, then 0 - 20.0 for the maximum of rule 2.
    QCOMPARE(resultText(dialog), QStringLiteral("-21.0"));
    choose(rules, 2);
    QVERIFY(!statistics->isItemEnabled(statistics->findData(3)));
    // The centre cannot stay selected once it is disabled, so the box falls back to the maximum.
    QCOMPARE(statistics->currentData().toInt(), 0);
    QCOMPARE(resultText(dialog), QStringLiteral("-20.0"));
    choose(rules, 0);
    QVERIFY(statistics->isItemEnabled(statistics->findData(3)));
}

void DialogsTempDiffTest::withoutPictureStaysEmptyAndRejects()
{
    // No fixture is built here, so the id 77 finds no picture.
    TempDiffDialog dialog(77, nullptr, 1);
    QCOMPARE(child<CBaseComboBox>(&dialog, "firstRuleComboBox")->count(), 0);
    // The spy is needed because a new QDialog already has the result Rejected; the result alone
    // would not show that the click did something.
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.GetConfirmBtn()->click();
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(DialogsTempDiffTest)
#include "tst_dialogs_tempdiff.moc"
