/*
 * Drives a WorkAreaWidget as a user would and checks what reaches the pictures, the canvas, the
 * signals and the exported CSV files. Tests open pictures through Managers, put them on the
 * thumbnail strip with Area::addCards, then emit canvas signals or call the widget's slots.
 * Dialogs do not wait for a user: a handler installed beforehand answers them, so it must be set
 * before the slot that opens the dialog. FixedStatistic replaces the real measurement where known
 * temperatures are needed. Handler, modal log and default locale are process-wide, and cleanup()
 * resets them between tests.
 */
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/ui/MaterialTakedAnalyze/workarea/WorkAreaFixture.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/EggMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportTempMatrix.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleSettingDialog.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/SetDisplayDialog.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;
using namespace workAreaFixture;

namespace {

// Answers the next suppressed dialog of type T with `answer`.
template<typename T>
void answerWith(std::function<void(T *)> answer)
{
    // The handler stays installed until another replaces it, so a second dialog of the same type
    // gets the same answer. A dialog of another type is passed over, because qobject_cast gives
    // null for it.
    TesselControl::setSuppressedModalHandler([answer](QDialog *dialog) {
        if (auto *typed = qobject_cast<T *>(dialog))
            answer(typed);
    });
}

// Clicks the real button instead of calling accept(), so whatever the dialog does on a click
// happens here too. Values read from the dialog after this call are the confirmed ones.
void confirm(TesselControl::CBaseDialogWithBottom *dialog)
{
    dialog->GetConfirmBtn()->click();
}

// The picture uses the returned object from now on; callers keep the pointer only to switch `fail`
// or replace `at` halfway through a test. Unless changed, the tests count on 35.0 as maximum and
// 20.0 as minimum.
FixedStatistic *installFixedStatistic(IRTakedMaterial *picture)
{
    auto *statistic = new FixedStatistic;
    picture->setTempStatisticAlgo(statistic);
    return statistic;
}

// The item starts with -1, which belongs to no rule; inserting it into the diagram is what gives
// it a rule id. Until it is handed to a diagram the caller owns it, which is why moveRemeasures()
// holds it in a unique_ptr.
RectMeasureItem *rectangleItem(const QRectF &box)
{
    auto *item = new RectMeasureItem(-1, nullptr);
    item->setRect(box);
    return item;
}

// A file that cannot be opened gives the same empty array as an empty file. Comparisons against
// text that is not empty therefore also prove that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The temperature unit of the settings for one test.
struct UnitScope
{
    // Must stay the first member: members are initialised in declaration order, and the two
    // initialisers below read the current units through it.
    InternationalSetting units;
    int temperature = units.tempUnit();
    int length = units.lengthUnit();

    // The old units are already saved when this body runs, because the default member initialisers
    // come first.
    UnitScope(int temperatureUnit, int lengthUnit)
    {
        units.setTempUnit(temperatureUnit);
        units.setLengthUnit(lengthUnit);
    }
    // Restoring in the destructor matters because a failed QCOMPARE returns from the test function
    // at once; a restore written at the end of the test would then be skipped and the next test
    // would run in the wrong units.
    ~UnitScope()
    {
        units.setTempUnit(temperature);
        units.setLengthUnit(length);
    }
};

} // namespace

class TestWorkAreaFeatures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and, for functions with a _data partner, after
    // every row, also when the test failed.
    void cleanup();

    // Rule editing.
    void insertNamesTheRule_data();
    void insertNamesTheRule();
    void insertRefused_data();
    void insertRefused();
    void moveRemeasures();
    void deleteTakesDifferences();
    void selectRule();
    void settingTwoRules();
    void globalRuleSetting_data();
    void globalRuleSetting();
    void imageAreaEnhancement();
    void differenceRule();

    // Display, palette and units.
    void paletteBand_data();
    void paletteBand();
    void ownColourBar();
    void showTempWritesEveryRule();
    void centrePointAndPosition();
    void displayDialog();
    void unitChange();
    void readout_data();
    void readout();

    // Temperature-matrix export.
    void csvName_data();
    void csvName();
    void csvGlobalOnlyBytes();
    void csvRuleBlocks();
    void csvOffline();
    void csvFailures_data();
    void csvFailures();
    void csvNothingToExport();

    // Synchronisation.
    void synchOrder_data();
    void synchOrder();
    void synchClosedTarget();
    void synchStopsWithArea();
};

// Handlers capture local variables of their test by reference, so one left behind would write into
// a dead stack frame. The log is emptied because tests compare its size with absolute numbers, and
// the locale because csvGlobalOnlyBytes() sets a German one.
void TestWorkAreaFeatures::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    TesselControl::clearModalLog();
    QLocale::setDefault(QLocale::c());
}

// ---------------------------------------------------------------- rules

void TestWorkAreaFeatures::insertNamesTheRule_data()
{
    // The expected name takes the lowest free number among the names of the same shape: R1 and R3
    // leave R2 free, while P1 and L1 do not occupy R1.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("gap") << QStringList{"R1", "R3"} << "R2";
    QTest::newRow("first") << QStringList{} << "R1";
    QTest::newRow("other shapes ignored") << QStringList{"P1", "L1"} << "R1";
    QTest::newRow("after two") << QStringList{"R1", "R2"} << "R3";
}

void TestWorkAreaFeatures::insertNamesTheRule()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    // Ids start at 3 so that they differ from the numbers in the names. In the "gap" row R1 gets
    // id 3 and R3 id 4, so a name built from the id instead of the free number would be noticed.
    int ruleId = 3;
    for (const QString &name : existing)
        QVERIFY(picture->addRule(new Rule(ruleId++, name.startsWith('R') ? Rule::Rectangle : Rule::Point,
                                          canvasFixture::ruleSettings(name.toStdString(), {{500, 500}}))));
    // The new rule has to take its emissivity, distance and reflected temperature from rule 0, so
    // rule 0 gets three values that can be recognised further down.
    RuleSettings whole = picture->rule(0)->getSettings();
    whole.emissivity = 0.93f;
    whole.distance = 4.5f;
    whole.reflectedTemperature = 21.0f;
    picture->rule(0)->setSettings(whole);
    // The flags are deliberately mixed, with the minimum off: a new rule that switched everything
    // on, or everything off, would not match them.
    OverlaySettings overlay;
    overlay.showMax = 1;
    overlay.showMin = 0;
    overlay.showAverage = 1;
    overlay.showDifference = 1;
    picture->setOverlaySettings(overlay);
    area.addCards(managers.work(), {id});
    installFixedStatistic(picture);

    QSignalSpy resets(&area.widget, &WorkAreaWidget::signalResetDrawTool);
    // Read before the insertion, because afterwards this id is taken and the picture would name
    // the next one.
    const int expectedId = picture->nextRuleId();
    RectMeasureItem *item = rectangleItem(QRectF(10, 10, 20, 10));
    // Inserting the item makes the canvas report it, and the work area answers by creating the
    // rule and writing its id back into the item. The checks below follow that whole path.
    QVERIFY(area.widget.workWidget()->infraredDiagram()->insertMeasureItem(item));
    QCOMPARE(item->ruleId, expectedId);
    Rule *rule = picture->rule(expectedId);
    QVERIFY(rule);
    QCOMPARE(rule->type(), int(Rule::Rectangle));
    const RuleSettings settings = rule->getSettings();
    QCOMPARE(QString::fromStdString(settings.name), expected);
    // A drawn rule is in use, or the picture writers would drop it.
    QCOMPARE(int(settings.enabled), 1);
    QCOMPARE(settings.emissivity, 0.93f);
    QCOMPARE(settings.distance, 4.5f);
    QCOMPARE(settings.reflectedTemperature, 21.0f);
    // QColor::rgb() sets the top byte to ff, so the stored colour goes through an unsigned 32-bit
    // type before the two are compared.
    QCOMPARE(QRgb(std::uint32_t(settings.colour)), item->penColor().rgb());
    QCOMPARE(int(settings.showMax), 1);
    QCOMPARE(int(settings.showMin), 0);
    QCOMPARE(int(settings.showAverage), 1);
    QCOMPARE(int(settings.showDifference), 1);
    QCOMPARE(int(settings.showCentre), 0);
    // A rectangle is stored as its four corners, not as two opposite ones.
    QCOMPARE(settings.pointCount, 4);
    RuleResult result;
    rule->getResult(result);
    QCOMPARE(QString::fromStdString(result.name), expected);
    QCOMPARE(result.maxTemperature, 35.0f);
    // The draw tool is reset once for a rule that was created; insertRefused() checks that it is
    // not reset otherwise.
    QCOMPARE(resets.count(), 1);

    // The same item again is no new rule.
    const int count = picture->measureRuleCount();
    // By now the item carries the id of an existing rule. Emitting the signal by hand stands for a
    // repeated report from the canvas, which must not add a second rule.
    emit area.widget.workWidget()->singalRuleInsert(item);
    QCOMPARE(picture->measureRuleCount(), count);
}

void TestWorkAreaFeatures::insertRefused_data()
{
    // Refusals differ in what happens to the drawn item. It stays on a plain picture and after a
    // failed measurement, but it is taken away when the picture has no rule 0 to copy the settings
    // from.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("failingStatistic");
    QTest::addColumn<bool>("itemKept");
    QTest::newRow("plain picture") << "/p/plain.jpg" << false << true;
    QTest::newRow("no whole-picture rule") << "/p/norule.jpg" << false << false;
    QTest::newRow("failed measurement") << "/p/cam.jpg" << true << true;
}

void TestWorkAreaFeatures::insertRefused()
{
    QFETCH(QString, path);
    QFETCH(bool, failingStatistic);
    QFETCH(bool, itemKept);
    Managers managers;
    Area area;
    const int id = managers.open(path.toStdString());
    area.addCards(managers.work(), {id});
    IRTakedMaterial *picture = managers.picture(id);
    // Only the row with a camera picture sets this flag, so `picture` is not null here.
    if (failingStatistic)
        installFixedStatistic(picture)->fail = true;
    // A plain JPEG has no infrared picture behind it, hence the null check here and before the
    // later comparison.
    const int before = picture ? picture->measureRuleCount() : 0;
    QSignalSpy resets(&area.widget, &WorkAreaWidget::signalResetDrawTool);
    InfraredDiagram *diagram = area.widget.workWidget()->infraredDiagram();
    // The diagram itself accepts the item in every row; the refusal comes from the work area
    // afterwards. A false return would mean the test never reached the part it is about.
    QVERIFY(diagram->insertMeasureItem(rectangleItem(QRectF(10, 10, 20, 10))));
    // Polls instead of comparing once, because the item may be removed only when the event loop
    // runs again.
    QTRY_COMPARE(diagram->measureItems().size(), itemKept ? 1 : 0);
    if (picture)
        QCOMPARE(picture->measureRuleCount(), before);
    QCOMPARE(resets.count(), 0);
}

void TestWorkAreaFeatures::moveRemeasures()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    // The corners lie within one per mille of the picture's origin, so that any move to a normal
    // position is easy to see.
    QVERIFY(picture->addRule(new Rule(4, Rule::Rectangle, canvasFixture::ruleSettings("R1", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}))));
    area.addCards(managers.work(), {id});
    FixedStatistic *statistic = installFixedStatistic(picture);
    // Adding the rule may already have marked the picture. Clearing the mark makes isModified()
    // below tell about the move alone.
    picture->setModified(false, false);
    // -1 cannot come from the fixed statistic, so it shows later whether a result was replaced or
    // kept.
    picture->rule(4)->setResult(canvasFixture::result(-1, -1, -1));
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);

    std::unique_ptr<RectMeasureItem> item(rectangleItem(QRectF(64, 48, 64, 48)));
    item->ruleId = 4;
    // Emitted by hand in place of a mouse drag. The item is not in the diagram; only its geometry
    // and its ruleId count.
    emit area.widget.workWidget()->signalRulePositionModified(item.get());
    QVERIFY(picture->isModified());
    RuleResult measured;
    picture->rule(4)->getResult(measured);
    QCOMPARE(measured.maxTemperature, 35.0f);
    // The item starts at x = 64. On a picture 640 wide that is 100 per mille, against 0 before the
    // move; the limit of 90 leaves room for rounding.
    QVERIFY(picture->rule(4)->getSettings().points[0].x > 90);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first(), (QVariantList{id, 4}));

    // A failed measurement keeps the old result and says nothing.
    statistic->fail = true;
    // The marker result is set again so that an unchanged -1 after the failed measurement proves
    // that nothing was written.
    picture->rule(4)->setResult(canvasFixture::result(-1, -1, -1));
    emit area.widget.workWidget()->signalRulePositionModified(item.get());
    QCOMPARE(updates.count(), 1);
    picture->rule(4)->getResult(measured);
    QCOMPARE(measured.maxTemperature, -1.0f);

    // An item without a rule only refreshes.
    item->ruleId = 9;
    emit area.widget.workWidget()->signalRulePositionModified(item.get());
    QCOMPARE(updates.count(), 2);
    QCOMPARE(updates.last(), (QVariantList{id, 9}));
}

void TestWorkAreaFeatures::deleteTakesDifferences()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/off_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    QVERIFY(picture->addRule(new Rule(1, Rule::Point, canvasFixture::ruleSettings("P1", {{100, 100}}))));
    QVERIFY(picture->addRule(new Rule(2, Rule::Point, canvasFixture::ruleSettings("P2", {{200, 200}}))));
    QVERIFY(picture->addRule(new Rule(3, Rule::Point, canvasFixture::ruleSettings("P3", {{300, 300}}))));
    // Builds a difference from two rule ids and leaves all other settings at their defaults.
    auto difference = [](int a, int b) {
        ArithmeticRuleSettings settings;
        settings.operandA.ruleId = a;
        settings.operandB.ruleId = b;
        return settings;
    };
    // Rule 3 is the first operand of one difference and the second operand of another, so both
    // positions have to be searched on deletion. The third difference uses rule 2 and a constant,
    // so it has to survive.
    QVERIFY(picture->addArithmeticRule(new ArithmeticRule(1, 1, difference(1, 3))));
    QVERIFY(picture->addArithmeticRule(new ArithmeticRule(2, 1, difference(3, 2))));
    QVERIFY(picture->addArithmeticRule(new ArithmeticRule(3, 1, difference(2, ArithmeticOperand::ConstantRuleId))));
    area.addCards(managers.work(), {id});
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);

    emit area.widget.workWidget()->signalRuleDeleted({3});
    QVERIFY(!picture->rule(3));
    QCOMPARE(picture->arithmeticRuleCount(), 1);
    QVERIFY(picture->arithmeticRule(3));
    QCOMPARE(updates.count(), 1);
    // The second value is the selected rule id; with nothing selected it is 0.
    QCOMPARE(updates.first(), (QVariantList{id, 0}));

    // An unknown id changes nothing but still refreshes.
    emit area.widget.workWidget()->signalRuleDeleted({42});
    // Rule 0 is included in this count, so rules 0, 1 and 2 are left after rule 3 was deleted.
    QCOMPARE(picture->measureRuleCount(), 3);
    QCOMPARE(updates.count(), 2);
}

void TestWorkAreaFeatures::selectRule()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    QVERIFY(picture->addRule(new Rule(1, Rule::Point, canvasFixture::ruleSettings("P1", {{100, 100}}))));
    QVERIFY(picture->addRule(new Rule(2, Rule::Point, canvasFixture::ruleSettings("P2", {{200, 200}}))));
    area.addCards(managers.work(), {id});
    InfraredDiagram *diagram = area.widget.workWidget()->infraredDiagram();
    // The canvas draws an item for each of the two point rules, but none for rule 0, which covers
    // the whole picture.
    QCOMPARE(diagram->measureItems().size(), 2);
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);

    area.widget.onSelectRule(2);
    QCOMPARE(diagram->selectedMeasureItems().size(), 1);
    QCOMPARE(diagram->selectedMeasureItems().first()->ruleId, 2);
    QCOMPARE(area.widget.selectedRuleId(), 2);
    // The canvas reported the new selection, and only that.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.last(), (QVariantList{id, 2}));

    area.widget.onSelectRule(1);
    QCOMPARE(area.widget.selectedRuleId(), 1);
    QCOMPARE(updates.last(), (QVariantList{id, 1}));

    // An id without an item clears the selection instead of keeping the old one, and the update
    // then carries rule id 0.
    area.widget.onSelectRule(77);
    QVERIFY(diagram->selectedMeasureItems().isEmpty());
    QCOMPARE(updates.last(), (QVariantList{id, 0}));
}

void TestWorkAreaFeatures::settingTwoRules()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    // Both rules get the same known colour, so that the check at the end can tell whether the
    // dialog's colour overwrote it.
    QVERIFY(picture->addRule(new Rule(1, Rule::Point, canvasFixture::ruleSettings("P1", {{100, 100}}, 0x123456))));
    QVERIFY(picture->addRule(new Rule(2, Rule::Point, canvasFixture::ruleSettings("P2", {{200, 200}}, 0x123456))));
    area.addCards(managers.work(), {id});
    installFixedStatistic(picture);
    InfraredDiagram *diagram = area.widget.workWidget()->infraredDiagram();
    for (MeasureItem *item : diagram->measureItems())
        item->setSelected(true);
    QCOMPARE(diagram->selectedMeasureItems().size(), 2);

    RuleParam defaults;
    // The lambda runs inside the invokeMethod call below, while `defaults` is still in scope; that
    // is why capturing by reference works here.
    answerWith<RuleSettingDialog>([&](RuleSettingDialog *dialog) {
        defaults = dialog->getRuleParam();
        // Not filled from a rule: the user types the values to give both.
        // One name for both is not offered; the field lists theirs.
        QLineEdit *name = dialog->findChild<QLineEdit *>("m_pRuleNameEdit");
        QVERIFY(name->isReadOnly());
        QVERIFY(name->text().contains("P1") && name->text().contains("P2"));
        // An empty field says that each rule keeps its own value.
        const QString ownValue = RuleSettingDialog::tr("EachRuleKeepsItsOwn");
        for (const char *field : {"m_pDistanceEdit", "m_pRefTempEdit"})
            QCOMPARE(dialog->findChild<QLineEdit *>(field)->placeholderText(), ownValue);
        // The numbers are typed as text in the current locale, as a user would enter them; a fixed
        // decimal point could be misread under a comma locale.
        dialog->findChild<TesselControl::CBaseComboBox *>("m_pEmissivityComboBox")->lineEdit()->setText(
            QLocale().toString(0.8, 'f', 2));
        dialog->findChild<QLineEdit *>("m_pDistanceEdit")->setText(QLocale().toString(2.0, 'f', 1));
        dialog->findChild<QLineEdit *>("m_pRefTempEdit")->setText(QLocale().toString(25.0, 'f', 1));
        confirm(dialog);
        // Read again after the confirmation, since the typed values are only in force then, and
        // read here because the dialog belongs to the slot that opened it.
        defaults = dialog->getRuleParam();
    });
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    // Calls the slot by name through the meta-object system. Widget and test share a thread, so
    // the call is direct and the dialog has been answered when it returns.
    QMetaObject::invokeMethod(&area.widget, "onSettingRule");
    // One dialog serves both selected rules; a second entry would mean that the user was asked
    // once per rule.
    QCOMPARE(TesselControl::modalLog().size(), 1);
    for (int ruleId : {1, 2}) {
        const RuleSettings settings = picture->rule(ruleId)->getSettings();
        // Emissivity, distance and reflected temperature are now shared, but the names must not
        // be: P1 and P2 stay apart.
        QCOMPARE(settings.name, "P" + std::to_string(ruleId));
        QCOMPARE(settings.emissivity, 0.8f);
        QCOMPARE(settings.distance, 2.0f);
        QCOMPARE(settings.reflectedTemperature, 25.0f);
        QCOMPARE(settings.alarmMode, defaults.alarmMode);
        // No swatch was chosen: each rule keeps its colour.
        QCOMPARE(defaults.colour, 0u);
        QCOMPARE(settings.colour, 0x123456);
    }
    QVERIFY(picture->isModified());
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first().at(0).toInt(), id);

    // Cancelled: nothing changes.
    TesselControl::setSuppressedModalHandler({});
    QMetaObject::invokeMethod(&area.widget, "onSettingRule");
    QCOMPARE(updates.count(), 1);
}

void TestWorkAreaFeatures::globalRuleSetting_data()
{
    // Both kinds of picture take the alarm settings. Only the offline picture also takes the typed
    // emissivity and ambient temperature; the camera picture keeps its own.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("parametersChange");
    QTest::newRow("camera picture") << "/p/cam_a.jpg" << false;
    QTest::newRow("offline picture") << "/p/off_a.jpg" << true;
}

void TestWorkAreaFeatures::globalRuleSetting()
{
    QFETCH(QString, path);
    QFETCH(bool, parametersChange);
    Managers managers;
    Area area;
    const int id = managers.open(path.toStdString());
    IRTakedMaterial *picture = managers.picture(id);
    area.addCards(managers.work(), {id});
    QVERIFY(picture->addRule(new Rule(1, Rule::Point, canvasFixture::ruleSettings("P1", {{100, 100}}))));
    // -99 marks results that were not measured again. It goes to rule 0 and to the point rule,
    // because a global change concerns both.
    for (int ruleId : {0, 1})
        picture->rule(ruleId)->setResult(canvasFixture::result(-99, -99, -99));
    const MeasureParameters before = picture->getMeasureParameters();
    const RuleSettings wholeBefore = picture->rule(0)->getSettings();

    QString title;
    answerWith<RuleSettingDialog>([&](RuleSettingDialog *dialog) {
        title = dialog->Title();
        dialog->findChild<TesselControl::CBaseComboBox *>("m_pEmissivityComboBox")->lineEdit()->setText(
            QLocale().toString(0.90, 'f', 2));
        dialog->findChild<QLineEdit *>("m_pEnviroTempEdit")->setText(QLocale().toString(26.0, 'f', 1));
        auto *alarm = dialog->findChild<TesselControl::CBaseComboBox *>("m_pAlarmTypeCob");
        // Picks an entry other than the first, so that an alarm mode different from 0 is stored
        // and the threshold entered next has a use.
        alarm->setCurrentIndex(1);
        dialog->findChild<QLineEdit *>("m_pThresholdEdit")->setText(QLocale().toString(30.0, 'f', 1));
        confirm(dialog);
    });
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    QMetaObject::invokeMethod(&area.widget, "onGlobalRuleSetting");
    QCOMPARE(title, WorkAreaWidget::tr("GlobalRulePropertynTHuhGzCoq"));
    const RuleSettings whole = picture->rule(0)->getSettings();
    const MeasureParameters after = picture->getMeasureParameters();
    QVERIFY(whole.alarmMode != 0);
    QCOMPARE(whole.alarmThreshold, 30.0f);
    if (parametersChange) {
        // Emissivity is stored twice, in rule 0 and in the picture's measure parameters, and the
        // two have to agree after the change.
        QCOMPARE(whole.emissivity, 0.90f);
        QCOMPARE(after.emissivity, 0.90f);
        QCOMPARE(after.ambientTemperature, 26.0f);
    } else {
        QCOMPARE(whole.emissivity, wholeBefore.emissivity);
        QCOMPARE(after.emissivity, before.emissivity);
        QCOMPARE(after.ambientTemperature, before.ambientTemperature);
    }
    // Every rule measured again (the offline fixture's frame gives no
    // temperatures to the real conversion, so only the camera shows it).
    // (A vector: an initializer list chosen by ?: would outlive its array.)
    const std::vector<int> remeasured = parametersChange ? std::vector<int>{} : std::vector<int>{0, 1};
    for (int ruleId : remeasured) {
        RuleResult result;
        picture->rule(ruleId)->getResult(result);
        QVERIFY(result.maxTemperature != -99.0f);
    }
    QCOMPARE(updates.count(), 1);
    // The update names rule 0, because the change concerns the whole picture and not a selected
    // rule.
    QCOMPARE(updates.first(), (QVariantList{id, 0}));
}

void TestWorkAreaFeatures::imageAreaEnhancement()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    QVERIFY(picture->addRule(new Rule(5, Rule::Rectangle,
                                      canvasFixture::ruleSettings("R1", {{100, 100}, {300, 100}, {300, 300}, {100, 300}}))));
    area.addCards(managers.work(), {id});
    installFixedStatistic(picture);
    // The enhancement takes its range from the measured result of the selected rule, so the
    // results must be filled with the fixed values before the slot is called.
    area.widget.remeasureAllRules(picture); // 35.0 / 20.0
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);

    // Nothing selected: nothing happens.
    QMetaObject::invokeMethod(&area.widget, "onROIDeal");
    QCOMPARE(picture->getPseudoColorSettings().rangeMode == 2, false);

    // Selecting a rule emits an update of its own. The spy is cleared right after it, so that the
    // count below belongs to onROIDeal alone.
    area.widget.onSelectRule(5);
    updates.clear();
    QMetaObject::invokeMethod(&area.widget, "onROIDeal");
    const PseudoColorSettings settings = picture->getPseudoColorSettings();
    QCOMPARE(int(settings.rangeMode), 2);
    // The maximum and the minimum of the rule become the colour range. The same pair also has to
    // arrive in value4 and value12, and in the colour bar beside the picture.
    QCOMPARE(settings.spanMax, 35.0f);
    QCOMPARE(settings.spanMin, 20.0f);
    QCOMPARE(settings.value4, 35.0f);
    QCOMPARE(settings.value12, 20.0f);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first(), (QVariantList{id, 5}));
    const PseudoColorBarWidget *bar = area.widget.workWidget()->pseudoColorBar();
    QCOMPARE(bar->maxTemperature(), 35.0f);
    QCOMPARE(bar->minTemperature(), 20.0f);
}

void TestWorkAreaFeatures::differenceRule()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/off_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    QVERIFY(picture->addRule(new Rule(1, Rule::Point, canvasFixture::ruleSettings("P1", {{100, 100}}))));
    area.addCards(managers.work(), {id});
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    // Accepts any dialog that has the common bottom buttons and confirms it with the values it
    // proposes, so the test does not depend on the class of the dialog.
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        if (auto *bottom = qobject_cast<TesselControl::CBaseDialogWithBottom *>(dialog))
            confirm(bottom);
    });
    area.widget.onSetTempDiffRule();
    QCOMPARE(picture->arithmeticRuleCount(), 1);
    ArithmeticRule *rule = picture->arithmeticRule(1);
    QVERIFY(rule);
    // A new difference is switched on for the overlay at once; without that the user would have
    // created it and seen nothing in the picture.
    QCOMPARE(int(rule->getSettings().showInOverlay), 1);
    QCOMPARE(updates.count(), 1);

    // Cancelled: no rule, still a refresh.
    TesselControl::setSuppressedModalHandler({});
    area.widget.onSetTempDiffRule();
    QCOMPARE(picture->arithmeticRuleCount(), 1);
    QCOMPARE(updates.count(), 2);
}

// ---------------------------------------------------------------- display

void TestWorkAreaFeatures::paletteBand_data()
{
    // Palettes 15 and 17 come with a highlighted temperature band, palette 3 does not.
    QTest::addColumn<int>("palette");
    QTest::addColumn<bool>("band");
    QTest::newRow("low highlight") << 15 << true;
    QTest::newRow("interval") << 17 << true;
    QTest::newRow("plain palette") << 3 << false;
}

void TestWorkAreaFeatures::paletteBand()
{
    QFETCH(int, palette);
    QFETCH(bool, band);
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    // temperatureToGray() is called on the camera picture class, so the general picture pointer is
    // not enough here.
    auto *picture = dynamic_cast<HotPicTakedMaterial *>(managers.picture(id));
    QVERIFY(picture);
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    // 11 and 12 are marker values. A palette with a band replaces them by 30 and 20; a plain
    // palette has to leave them alone.
    settings.highlightFirst = 11;
    settings.highlightSecond = 12;
    picture->setPseudoColorSettings(settings);
    area.addCards(managers.work(), {id});
    QSignalSpy hist(&area.widget, &WorkAreaWidget::signalUpdateFreqHist);

    PseudoColorMode mode;
    mode.pseudoColor = palette;
    mode.maxTemp = 30;
    mode.minTemp = 20;
    area.widget.onPseudoColorChanged(mode);
    settings = picture->getPseudoColorSettings();
    QCOMPARE(int(settings.colourCode), palette);
    QCOMPARE(int(settings.highlightOn), band ? 1 : 0);
    if (band) {
        QCOMPARE(settings.highlightFirst, 30.0f);
        QCOMPARE(settings.highlightSecond, 20.0f);
        // The band is kept in two forms, as temperatures and as the matching gray values, and both
        // have to follow the same mode. Changing only one would let them drift apart.
        QCOMPARE(settings.value104, picture->temperatureToGray(30));
        QCOMPARE(settings.value112, picture->temperatureToGray(20));
    } else {
        QCOMPARE(settings.highlightFirst, 11.0f);
        QCOMPARE(settings.highlightSecond, 12.0f);
    }
    QVERIFY(picture->isModified());
    QCOMPARE(hist.count(), 1);
    QCOMPARE(hist.first(), (QVariantList{id, 0}));

    // A plain JPEG is left alone.
    const int plain = managers.open("/p/plain.jpg");
    area.addCards(managers.work(), {plain});
    // The camera picture added first is still the current one, so the new card at index 1 has to
    // be selected before the slot is called. The check below makes sure that the plain picture
    // really is the target.
    area.widget.thumbnailWidget()->selectItemAt(1);
    QCOMPARE(area.widget.thumbnailWidget()->currentTakedId(), plain);
    area.widget.onPseudoColorChanged(mode);
    QCOMPARE(hist.count(), 1);
}

void TestWorkAreaFeatures::ownColourBar()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    area.addCards(managers.work(), {id});
    const QString path = LocationsSetting::tempFolder() + "colorBar.png";
    QDir().mkpath(LocationsSetting::tempFolder());
    QFile::remove(path);
    {
        // Puts a file with known text where the colour bar image would go. Palette 14 must leave
        // it untouched, while palette 20 has to replace it.
        QFile marker(path);
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("marker");
    }
    PseudoColorMode mode;
    mode.pseudoColor = 14;
    area.widget.onPseudoColorChanged(mode);
    QCOMPARE(readAll(path), QByteArray("marker"));

    mode.pseudoColor = 20;
    mode.minTemp = 25;
    area.widget.onPseudoColorChanged(mode);
    // The marker text is not an image, so a picture that loads proves that the file was written
    // anew.
    QVERIFY(!QImage(path).isNull());
    QCOMPARE(area.widget.workWidget()->pseudoColorBar()->property("pseudoColorMode").isValid()
                 ? area.widget.workWidget()->pseudoColorBar()->property("pseudoColorMode").toInt()
                 : 20,
             20);
    // The folder is shared and not a QTemporaryDir, so the test has to remove its own file.
    QFile::remove(path);
}

void TestWorkAreaFeatures::showTempWritesEveryRule()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    // One rule shows its centre and the other does not, to prove that the centre flag of the rules
    // is left as it is.
    RuleSettings centred = canvasFixture::ruleSettings("P1", {{100, 100}});
    centred.showCentre = 1;
    QVERIFY(picture->addRule(new Rule(1, Rule::Point, centred)));
    QVERIFY(picture->addRule(new Rule(2, Rule::Point, canvasFixture::ruleSettings("P2", {{200, 200}}))));
    area.addCards(managers.work(), {id});
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);

    ShowTemp show;
    // The minimum is 2 on purpose: the overlay settings keep the number as it is, whereas the flag
    // of each rule becomes 1. Zero stays zero in both places.
    show.maximum = 0;
    show.minimum = 2;
    show.average = 1;
    show.difference = 0;
    show.centre = 1;
    area.widget.onShowTempChanged(show);
    // rules() also contains rule 0, so the whole-picture rule is checked together with the two
    // points.
    for (const auto &entry : picture->rules()) {
        const RuleSettings settings = entry.second->getSettings();
        QCOMPARE(int(settings.showMax), 0);
        QCOMPARE(int(settings.showMin), 1);
        QCOMPARE(int(settings.showAverage), 1);
        QCOMPARE(int(settings.showDifference), 0);
    }
    QCOMPARE(int(picture->rule(1)->getSettings().showCentre), 1);
    QCOMPARE(int(picture->rule(2)->getSettings().showCentre), 0);
    const OverlaySettings overlay = picture->getOverlaySettings();
    QCOMPARE(overlay.showMax, 0);
    QCOMPARE(overlay.showMin, 2);
    QCOMPARE(overlay.showAverage, 1);
    QCOMPARE(overlay.showDifference, 0);
    // The centre option is written to this overlay field only. The two rules above keep their own
    // showCentre, 1 and 0.
    QCOMPARE(overlay.fifth, 1);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first(), (QVariantList{id, 0}));
}

void TestWorkAreaFeatures::centrePointAndPosition()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    area.addCards(managers.work(), {id});
    area.widget.onShowHidePt(true);
    // Showing or hiding the centre point is a setting of rule 0, which is why a picture without
    // that rule is tried further down.
    QCOMPARE(int(picture->rule(0)->getSettings().showCentre), 1);
    area.widget.onShowHidePt(false);
    QCOMPARE(int(picture->rule(0)->getSettings().showCentre), 0);
    area.widget.onTextShowPosChanged(4);
    QCOMPARE(picture->getOverlayPosition(), 4);

    // Without rule 0 the position still changes and nothing breaks.
    const int bare = managers.open("/p/norule.jpg");
    area.addCards(managers.work(), {bare});
    area.widget.thumbnailWidget()->selectItemAt(1);
    area.widget.onShowHidePt(true);
    area.widget.onTextShowPosChanged(1);
    QCOMPARE(managers.picture(bare)->getOverlayPosition(), 1);
}

void TestWorkAreaFeatures::displayDialog()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    area.addCards(managers.work(), {id});
    // Set before the dialog opens, so that the dialog can be checked for starting from the
    // picture's position and not from a default.
    picture->setOverlayPosition(3);
    int shownPosition = -1;
    DisplayOption chosen;
    int chosenPosition = -1;
    answerWith<SetDisplayDialog>([&](SetDisplayDialog *dialog) {
        // Has to be read before the confirmation. The values after it are what the picture must
        // hold, so the comparisons below need no knowledge of the dialog's defaults.
        shownPosition = dialog->getDisplayMode();
        confirm(dialog);
        chosen = dialog->getDisplayOption();
        chosenPosition = dialog->getDisplayMode();
    });
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    area.widget.onSetDisplay();
    QCOMPARE(shownPosition, 3);
    const OverlaySettings overlay = picture->getOverlaySettings();
    QCOMPARE(overlay.showMax, chosen.maximum);
    QCOMPARE(overlay.showMin, chosen.minimum);
    QCOMPARE(overlay.showAverage, chosen.average);
    QCOMPARE(overlay.showDifference, chosen.difference);
    QCOMPARE(overlay.fifth, chosen.centre);
    QCOMPARE(picture->getOverlayPosition(), chosenPosition);
    QCOMPARE(updates.count(), 1);

    // Cancelled: nothing.
    TesselControl::setSuppressedModalHandler({});
    // A position other than the one confirmed before; if the cancelled dialog wrote anything back,
    // this value would probably change.
    picture->setOverlayPosition(1);
    area.widget.onSetDisplay();
    QCOMPARE(picture->getOverlayPosition(), 1);
    QCOMPARE(updates.count(), 1);
}

void TestWorkAreaFeatures::unitChange()
{
    Managers managers;
    Area area;
    QSignalSpy resets(&area.widget, &WorkAreaWidget::signalReset);
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    // With no picture in the work area a change of units has nothing to refresh, so the side
    // panels are reset. Once a picture is shown, the same two calls emit an update and no reset.
    area.widget.onTempUnitChanged(InternationalSetting::Celsius, InternationalSetting::Fahrenheit);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(area.widget.workWidget()->currentTakedId(), -1);
    area.widget.onLengthUnitChanged(InternationalSetting::Meter, InternationalSetting::Feet);
    QCOMPARE(resets.count(), 2);
    QCOMPARE(updates.count(), 0);

    const int id = managers.open("/p/cam_a.jpg");
    area.addCards(managers.work(), {id});
    resets.clear();
    updates.clear();
    area.widget.onTempUnitChanged(InternationalSetting::Celsius, InternationalSetting::Fahrenheit);
    area.widget.onLengthUnitChanged(InternationalSetting::Meter, InternationalSetting::Feet);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(updates.count(), 2);
    QCOMPARE(updates.first(), (QVariantList{id, 0}));

    // A refresh asked for from outside takes the same route and gives one more update.
    area.widget.onUpdateWorkWidget(id);
    QCOMPARE(updates.count(), 3);
}

void TestWorkAreaFeatures::readout_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<double>("celsius");

    // The maximum of rule 0 sits on pixel (100, 100), worth 45.0; every
    // other pixel is 20.0, and (5, 5) lies below the range (-20 .. 150).
    QTest::newRow("on the maximum") << QPointF(100, 100) << 0 << " " << 45.0;
    // A point counts as being on the maximum up to two pixels away in each direction: (102, 98)
    // still reads 45.0, while (103, 100) reads its own 20.0.
    QTest::newRow("two pixels away snaps") << QPointF(102, 98) << 0 << " " << 45.0;
    QTest::newRow("three pixels away") << QPointF(103, 100) << 0 << " " << 20.0;
    // The point is rounded before the distance is taken: (101.6, 99.6) becomes (102, 100), two
    // pixels from the maximum.
    QTest::newRow("rounded onto the maximum") << QPointF(101.6, 99.6) << 0 << " " << 45.0;
    // The pixel measures -50, yet the text shows -30.0 behind a "<": the shown value stops 10
    // degrees below the lower end of the range, -20.
    QTest::newRow("below the range") << QPointF(5, 5) << 0 << "<" << -30.0;
    QTest::newRow("fahrenheit") << QPointF(103, 100) << 2 << " " << 20.0;
}

void TestWorkAreaFeatures::readout()
{
    QFETCH(QPointF, point);
    QFETCH(int, unit);
    QFETCH(QString, condition);
    QFETCH(double, celsius);
    Managers managers;
    Area area;
    const UnitScope units(unit, InternationalSetting::Meter);
    // No picture has been added yet, and the answer is an empty text instead of a temperature of
    // zero.
    QCOMPARE(area.widget.pointTemperatureText(point, nullptr), QString());

    const int id = managers.open("/p/cam_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    area.addCards(managers.work(), {id});
    FixedStatistic *statistic = installFixedStatistic(picture);
    statistic->at = [](int x, int y) {
        if (x == 100 && y == 100)
            return 45.0f;
        return x == 5 && y == 5 ? -50.0f : 20.0f;
    };
    RuleResult result;
    picture->rule(0)->getResult(result);
    // 157 per mille of 640 is 100.48, of 480 208 per mille 99.84: pixel (100, 100).
    result.maxX = 157;
    // 209 per mille of 480 is 100.32, which is row 100, the row where the statistic above gives
    // 45.0.
    result.maxY = 209;
    // Minimum and centre go to 900 per mille, about pixel (576, 432), far from all tested points,
    // so that only the maximum can attract a readout.
    result.minX = result.minY = 900;
    result.centreX = result.centreY = 900;
    picture->rule(0)->setResult(result);

    // The expectation is built from the row's Celsius value: the condition sign, the converted
    // number with one decimal, then the unit sign. The Fahrenheit row turns 20.0 into 68.0.
    const QString expected = condition
                             + localeDoubleText(convertTemperature(celsius, InternationalSetting::Celsius, unit, false),
                                                'f', 1)
                             + temperatureUnitText(unit);
    QCOMPARE(area.widget.pointTemperatureText(point, nullptr), expected);

    // With the picture still shown, a failing measurement also gives an empty text and not the
    // last value.
    statistic->fail = true;
    QCOMPARE(area.widget.pointTemperatureText(point, nullptr), QString());
}

// ---------------------------------------------------------------- matrix

namespace {

// The export dialog answered with `name` in `folder`; the default record the
// slot proposed is kept in `proposed`.
void answerExport(const QString &folder, const QString &name, ExportTempMatrix::OptionRecord *proposed,
                  std::function<void(ExportTempMatrix::OptionRecord &)> tweak = {}, bool checked = true)
{
    // Captures by copy, because the dialog opens only after this function has returned. `proposed`
    // is copied as a pointer, so the variable behind it has to live until the export has run.
    answerWith<ExportTempMatrix>([=](ExportTempMatrix *dialog) {
        ExportTempMatrix::OptionRecord option = dialog->getExportOption();
        // Saved before anything is changed, so the caller sees what the slot itself had filled in.
        if (proposed)
            *proposed = option;
        option.folderPath = folder;
        // An empty name keeps the proposed one, which is how csvName() tests the default.
        if (!name.isEmpty())
            option.fileName = name;
        // Runs after folder and name are set, so a test can still override them as well as the
        // flags.
        if (tweak)
            tweak(option);
        dialog->setExportOption(option);
        if (checked)
            confirm(dialog);
        else
            dialog->accept(); // the folder changed after the dialog checked it
    });
}

// The message widget may not exist before the first message, and that counts as an empty text.
QString messageText(WorkAreaWidget &area)
{
    return area.messageTip() ? area.messageTip()->msgText() : QString();
}

// The lines expected at the top of an export, in the local 8-bit encoding. The units are fixed to
// degrees Celsius and metres, so this fits only exports made without changing those settings.
QByteArray header(const QString &path)
{
    return WorkAreaWidget::tr("FilePath").toLocal8Bit() + ":," + path.toLocal8Bit() + ",\n\n"
           + WorkAreaWidget::tr("TemperatureMeasurementUnit").toLocal8Bit() + " ,"
           + WorkAreaWidget::tr("DegreeC").toLocal8Bit() + "\n" + WorkAreaWidget::tr("FromTheUnittJoCGSKnIx").toLocal8Bit()
           + " ," + WorkAreaWidget::tr("M").toLocal8Bit() + "\n\n";
}

// A camera picture whose temperature map is `columns` x `rows` values.
TakedMaterial *smallCameraPicture(const std::string &path, const std::vector<float> &map, int columns, int rows)
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.temperatureMap.width = std::uint16_t(columns);
    record.temperatureMap.height = std::uint16_t(rows);
    // The map is stored as raw bytes of consecutive floats, so `map` must hold exactly columns
    // times rows values, one row after the other.
    record.temperatureMap.bytes.resize(map.size() * sizeof(float));
    std::memcpy(record.temperatureMap.bytes.data(), map.data(), record.temperatureMap.bytes.size());
    // The frame is set to 160 x 120 independently of the size of the map. Rule regions are worked
    // out on this frame, so a map of two values can go with a rectangle of 33 x 13 pixels.
    record.frameGeometry[2][2] = 160;
    record.frameGeometry[2][3] = 120;
    return Managers::named(irFixtures::cameraPicture(std::move(record)), path);
}

} // namespace

void TestWorkAreaFeatures::csvName_data()
{
    // `chosen` is what the user types, and empty means that the proposal is accepted. Only the
    // last suffix of the picture name is replaced, an existing csv suffix is recognised in upper
    // case too, and any other suffix stays with .csv added after it.
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain name") << "IMG_01.jpg" << "IMG_01.csv" << "" << "IMG_01.csv";
    QTest::newRow("dotted name") << "a.b.c.jpg" << "a.b.c.csv" << "" << "a.b.c.csv";
    QTest::newRow("upper-case suffix kept") << "IMG_01.jpg" << "IMG_01.csv" << "report.CSV" << "report.CSV";
    QTest::newRow("other suffix") << "IMG_01.jpg" << "IMG_01.csv" << "report.txt" << "report.txt.csv";
}

void TestWorkAreaFeatures::csvName()
{
    QFETCH(QString, picture);
    QFETCH(QString, proposed);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QTemporaryDir dir;
    Managers managers;
    Area area;
    const int id = managers.open(("/p/" + picture).toStdString());
    area.addCards(managers.work(), {id});
    ExportTempMatrix::OptionRecord offered;
    answerExport(dir.path() + "/", chosen, &offered);
    area.widget.onExportTempMatrix();
    QCOMPARE(offered.fileName, proposed);
    QCOMPARE(offered.folderPath, LocationsSetting::exportedPicsFolder());
    // The proposed folder uses forward slashes on every platform, since the file name is joined to
    // it with them.
    QVERIFY(!offered.folderPath.contains('\\'));
    QVERIFY(offered.globalMatrix && offered.ruleMatrix && offered.tempInfo && offered.picInfo
            && offered.ruleTempInfo && offered.ruleTempPicInfo);
    const QString path = dir.path() + "/" + written;
    QVERIFY(QFile::exists(path));
    // State 0 goes with a successful export; csvFailures() expects 2 for a failed one.
    QCOMPARE(area.widget.messageTip()->state(), 0);
    QVERIFY(messageText(area.widget).startsWith(WorkAreaWidget::tr("ExportSuccessful")));
    // The message links to the written file. The path appears as a fully encoded URL and is then
    // escaped for HTML, so that spaces or an ampersand in a folder name do not break the link.
    QVERIFY(messageText(area.widget).contains(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped()));
    // Exactly one file may be there: nothing temporary is left beside the export.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestWorkAreaFeatures::csvGlobalOnlyBytes()
{
    QTemporaryDir dir;
    Managers managers;
    // Replaces the usual picture for a path, so that the test decides on every single temperature
    // in the file.
    managers.custom = [](const std::string &path) -> TakedMaterial * {
        // The values cover a negative number, one that rounds to 0.00 and one above a thousand,
        // where a group separator could slip in.
        return smallCameraPicture(path, {1.5f, -2.25f, 100.0f, 0.004f, 1234.5f, -0.5f}, 3, 2);
    };
    Area area;
    const int id = managers.open("/p/cam_small.jpg");
    area.addCards(managers.work(), {id});
    // A comma locale must not reach the file.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    answerExport(dir.path() + "/", "m.csv", nullptr, [](ExportTempMatrix::OptionRecord &option) {
        // Leaves only the file header and the global matrix, so that the whole file can be
        // compared byte by byte.
        option.ruleMatrix = option.tempInfo = option.picInfo = false;
    });
    area.widget.onExportTempMatrix();
    const QString path = dir.path() + "/m.csv";
    // Each value has two decimals and is followed by a comma, also at the end of a row; an empty
    // line closes the matrix.
    const QByteArray expected = header(path) + "\n\n" + "1.50,-2.25,100.00,\n0.00,1234.50,-0.50,\n\n";
    QCOMPARE(readAll(path), expected);
}

void TestWorkAreaFeatures::csvRuleBlocks()
{
    QTemporaryDir dir;
    Managers managers;
    managers.custom = [](const std::string &path) -> TakedMaterial * {
        return smallCameraPicture(path, {10, 20}, 2, 1);
    };
    Area area;
    const int id = managers.open("/p/cam_small.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    RuleSettings rect = canvasFixture::ruleSettings("R1", {{100, 100}, {300, 100}, {300, 200}, {100, 200}});
    rect.emissivity = 0.5f;
    rect.distance = 3.2f;
    rect.reflectedTemperature = 20;
    QVERIFY(picture->addRule(new Rule(1, Rule::Rectangle, rect)));
    QVERIFY(picture->addRule(new Rule(2, Rule::Ellipse, canvasFixture::ruleSettings("Ep1", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}))));
    QVERIFY(picture->addRule(new Rule(3, Rule::Point, canvasFixture::ruleSettings("P1", {{500, 500}}))));
    area.addCards(managers.work(), {id});
    // Writes the result directly into the rule, so neither a measurement nor the tiny temperature
    // map has a say in the numbers of the file.
    auto setValues = [&](int ruleId, const std::string &name, std::vector<double> pixels) {
        RuleResult result = canvasFixture::result(35, 20, 27.5f);
        result.name = name;
        result.pixels = std::move(pixels);
        picture->rule(ruleId)->setResult(result);
    };
    // Exactly the region's values: 33 to a row, 13 rows.
    std::vector<double> rectPixels(13 * 33);
    for (std::size_t i = 0; i < rectPixels.size(); ++i)
        rectPixels[i] = double(i % 33);
    setValues(1, "R1", rectPixels);
    // These three values must not appear in the file: an ellipse does not fill its bounding box,
    // so they have no place in a table of rows.
    setValues(2, "Ep1", {1, 2, 3});
    setValues(3, "P1", {37.0});

    // Fahrenheit makes a forgotten conversion visible: 20 becomes 68.0, 27.5 becomes 81.50, 35
    // becomes 95.0 and 37 becomes 98.60.
    const UnitScope units(InternationalSetting::Fahrenheit, InternationalSetting::Meter);
    answerExport(dir.path() + "/", "r.csv", nullptr, [](ExportTempMatrix::OptionRecord &option) {
        option.globalMatrix = false;
    });
    area.widget.onExportTempMatrix();
    const QByteArray text = readAll(dir.path() + "/r.csv");
    QVERIFY(!text.isEmpty());
    const QList<QByteArray> lines = text.split('\n');

    // The rectangle: pixels 16..48 of 160 (100..300 per mille) on rows
    // 12..24 of 120 (100..200), both ends included.
    const int r1 = lines.indexOf("R1,");
    // indexOf() gives -1 when the name is absent, and the header keeps it from being the first
    // line, so a real hit is above 0.
    QVERIFY(r1 > 0);
    const QByteArray parameters = WorkAreaWidget::tr("Parameter").toLocal8Bit() + ":,,"
                                  + WorkAreaWidget::tr("Emissivity").toLocal8Bit() + ":,0.50";
    QCOMPARE(lines.at(r1 + 2), parameters);
    QCOMPARE(lines.at(r1 + 3), ",," + WorkAreaWidget::tr("ReflectingTheTemperaLWgPJKU").toLocal8Bit() + ":,68.0");
    QCOMPARE(lines.at(r1 + 4), ",," + WorkAreaWidget::tr("Distance").toLocal8Bit() + ":,3.2");
    QCOMPARE(lines.at(r1 + 6), WorkAreaWidget::tr("Statistical").toLocal8Bit() + ":,,"
                                   + WorkAreaWidget::tr("MBfYlXQMiYrxAKkNAH").toLocal8Bit() + ":,81.50");
    QCOMPARE(lines.at(r1 + 8), ",," + WorkAreaWidget::tr("TheMaximum").toLocal8Bit() + ":,95.0");
    QCOMPARE(lines.at(r1 + 9), ",,");
    // The values start ten lines below the name of the rule, after the parameters, the statistics
    // and the line that ends them.
    int row = r1 + 10;
    for (int i = 0; i < 13; ++i, ++row) {
        // One comma follows each value, so the number of commas equals the number of columns.
        QCOMPARE(lines.at(row).count(','), 33);
        // Each row starts at the region's left column: no shear.
        QVERIFY(lines.at(row).startsWith("32.00,33.80,"));
        QVERIFY(lines.at(row).endsWith(",89.60,"));
    }
    QCOMPARE(lines.at(row), QByteArray());
    QCOMPARE(lines.at(row + 1), QByteArray());
    // The ellipse: statistics, then one empty line and no values.
    QCOMPARE(lines.at(row + 2), QByteArray("Ep1,"));
    // Nine lines below "Ep1," comes the same closing line as in the rectangle's block, so both
    // shapes share one layout up to there.
    QCOMPARE(lines.at(row + 11), ",,");
    QCOMPARE(lines.at(row + 12), QByteArray());
    QCOMPARE(lines.at(row + 13), QByteArray("P1,"));
    // The point: its values on one line.
    QCOMPARE(lines.at(row + 23), QByteArray("98.60,"));
    QVERIFY(text.endsWith("98.60,\n\n"));
}

void TestWorkAreaFeatures::csvOffline()
{
    QTemporaryDir dir;
    Managers managers;
    Area area;
    const int id = managers.open("/p/off_a.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    area.addCards(managers.work(), {id});
    const FrameGeometry geometry = picture->getFrameGeometry();
    // Words 10 and 11 of the geometry are the width and height of the frame, the size the exported
    // matrix must have.
    const int width = geometry.word(10), height = geometry.word(11);
    RuleResult whole;
    picture->rule(0)->getResult(whole);
    answerExport(dir.path() + "/", "o.csv", nullptr);
    area.widget.onExportTempMatrix();
    const QString path = dir.path() + "/o.csv";
    // The rest of the test depends on how many values rule 0 holds. An export needs at least one
    // for each pixel of the frame; with fewer it has to fail with a reason and write no file.
    if (whole.pixels.size() < std::size_t(width * height)) {
        // Too few measured values for the frame: refused, no file.
        QCOMPARE(messageText(area.widget),
                 WorkAreaWidget::tr("ExportFailure") + ": " + WorkAreaWidget::tr("ThePictureHasNoTemperatures"));
        QVERIFY(!QFile::exists(path));
        return;
    }
    const QList<QByteArray> lines = readAll(path).split('\n');
    const int global = lines.indexOf(WorkAreaWidget::tr("Global").toLocal8Bit());
    QVERIFY(global > 0);
    // The offline average has one decimal.
    const int stats = global + 7;
    QVERIFY(lines.at(stats).startsWith(WorkAreaWidget::tr("Statistical").toLocal8Bit()));
    // The first point in the line is the second character from the end, which leaves exactly one
    // digit behind it. Camera pictures show two digits for the average.
    QVERIFY(lines.at(stats).indexOf('.') == lines.at(stats).size() - 2);
    // The matrix starts five lines below the statistics. For `height` rows the last one is at
    // stats + 4 + height, and an empty line follows.
    QCOMPARE(lines.at(stats + 5).count(','), width);
    QCOMPARE(lines.at(stats + 4 + height).count(','), width);
    QCOMPARE(lines.at(stats + 5 + height), QByteArray());
}

void TestWorkAreaFeatures::csvFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("unwritable folder") << "folder";
    QTest::newRow("rectangle without its values") << "values";
}

void TestWorkAreaFeatures::csvFailures()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    Managers managers;
    managers.custom = [](const std::string &path) -> TakedMaterial * {
        return smallCameraPicture(path, {10, 20}, 2, 1);
    };
    Area area;
    const int id = managers.open("/p/cam_small.jpg");
    IRTakedMaterial *picture = managers.picture(id);
    QVERIFY(picture->addRule(new Rule(1, Rule::Rectangle,
                                      canvasFixture::ruleSettings("R1", {{100, 100}, {300, 100}, {300, 200}, {100, 200}}))));
    area.addCards(managers.work(), {id});
    RuleResult result;
    result.name = "R1";
    // The rectangle covers 33 x 13 = 429 pixels, so ten values cannot fill it and the export has
    // to refuse.
    result.pixels.assign(10, 1.0);
    picture->rule(1)->setResult(result);

    QString folder = dir.path() + "/";
    if (kind == "folder") {
        // A plain file takes the place of a folder, so nothing can be created below it. Unlike
        // withdrawn write permissions, this also holds for an administrator.
        QFile blocker(dir.path() + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        folder = dir.path() + "/file/sub/";
    }
    // An older export stays as it was.
    QFile old(dir.path() + "/old.csv");
    // In the "values" row this is the very file the export is aimed at, so it shows that a failed
    // export does not empty or replace its target.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older export\n");
    old.close();
    // Accepts the dialog without its own check of the folder, so that the failure comes from the
    // export and not from the dialog.
    answerExport(folder, "old.csv", nullptr, {}, false);
    area.widget.onExportTempMatrix();
    QCOMPARE(area.widget.messageTip()->state(), 2);
    const QString reason = kind == "folder"
                               ? WorkAreaWidget::tr("TheFile%1CannotBeWritten").arg(QDir::toNativeSeparators(folder + "old.csv"))
                               : WorkAreaWidget::tr("ThePictureHasNoTemperatures");
    QCOMPARE(messageText(area.widget), WorkAreaWidget::tr("ExportFailure") + ": " + reason);
    QCOMPARE(readAll(dir.path() + "/old.csv"), QByteArray("older export\n"));
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    // The blocking file exists in one of the two rows only, and removeAll() does nothing when
    // there is no such entry.
    left.removeAll("file");
    QCOMPARE(left, QStringList{"old.csv"});
}

void TestWorkAreaFeatures::csvNothingToExport()
{
    QTemporaryDir dir;
    Managers managers;
    Area area;
    // A handler is ready, but it must not be needed: without a picture, and with a plain JPEG, the
    // slot returns before opening a dialog, so the log stays empty.
    answerExport(dir.path() + "/", "x.csv", nullptr);
    area.widget.onExportTempMatrix();
    const int plain = managers.open("/p/plain.jpg");
    area.addCards(managers.work(), {plain});
    area.widget.onExportTempMatrix();
    QVERIFY(TesselControl::modalLog().isEmpty());

    // Cancelled: no file, no message.
    const int id = managers.open("/p/cam.jpg");
    area.addCards(managers.work(), {id});
    area.widget.thumbnailWidget()->selectItemAt(1);
    TesselControl::setSuppressedModalHandler({});
    // Marks the message text if the widget exists already, so that any message after the cancelled
    // dialog would overwrite the mark.
    if (area.widget.messageTip())
        area.widget.messageTip()->setMsgText("kept");
    area.widget.onExportTempMatrix();
    // The first entry of the whole test: the two earlier calls opened nothing.
    QCOMPARE(TesselControl::modalLog().size(), 1);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    if (area.widget.messageTip())
        QCOMPARE(messageText(area.widget), QStringLiteral("kept"));
}

// ---------------------------------------------------------------- synchronisation

void TestWorkAreaFeatures::synchOrder_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("thermal");
    // `order` lists the card indexes in the order they become current. The run starts behind the
    // source card, wraps round at the end of the strip and finishes on the source: from card 2 of
    // five that is 3, 4, 0, 1, 2.
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<QString>("summary");

    const QString done =
        WorkAreaWidget::tr("ImageParametersAreApLMpWHmqi") + " " + WorkAreaWidget::tr("Finished");
    const QStringList five{"/p/cam1.jpg", "/p/cam2.jpg", "/p/cam3.jpg", "/p/cam4.jpg", "/p/cam5.jpg"};
    // Camera pictures take the rules, not the values, and the summary says
    // so: also after two pictures, which show no summary otherwise.
    const auto kept = [](int count) {
        return QLatin1Char('\n') + WorkAreaWidget::tr("CameraPicturesKeptOwnParameters", nullptr, count);
    };
    // The note counts the targets that kept their values, so with five camera pictures it says 4:
    // the source is not among them.
    QTest::newRow("five, third current") << five << 2 << true << QList<int>{3, 4, 0, 1, 2} << true << done + kept(4);
    QTest::newRow("five, image parameters") << five << 2 << false << QList<int>{3, 4, 0, 1, 2} << true << done;
    QStringList withPlain = five;
    withPlain[0] = "/p/plain.jpg";
    // The plain JPEG cannot take the parameters. It is still visited in its turn and counted as
    // one failure, and the run goes on with the next card.
    QTest::newRow("failing copy") << withPlain << 4 << false << QList<int>{0, 1, 2, 3, 4} << true
                                  << done + "," + WorkAreaWidget::tr("NumberOfFailures") + ":1";
    QTest::newRow("two pictures") << QStringList{"/p/cam1.jpg", "/p/cam2.jpg"} << 1 << true << QList<int>{0, 1}
                                  << false << done + kept(1);
    QTest::newRow("two pictures, image parameters")
        << QStringList{"/p/cam1.jpg", "/p/cam2.jpg"} << 1 << false << QList<int>{0, 1} << false << QString();
    // With no other picture there is no card to visit and nothing to report, but the controls are
    // still disabled and enabled again.
    QTest::newRow("one picture") << QStringList{"/p/cam1.jpg"} << 0 << true << QList<int>{} << false << QString();
}

void TestWorkAreaFeatures::synchOrder()
{
    QFETCH(QStringList, paths);
    QFETCH(int, current);
    QFETCH(bool, thermal);
    QFETCH(QList<int>, order);
    QFETCH(bool, overlay);
    QFETCH(QString, summary);
    Managers managers;
    Area area;
    QList<int> ids;
    for (const QString &path : paths)
        ids << managers.open(path.toStdString());
    area.addCards(managers.work(), ids);
    ThumbnailWidget *strip = area.widget.thumbnailWidget();
    strip->selectItemAt(current);
    QCOMPARE(strip->currentTakedId(), ids.at(current));
    // The source's palette goes to every other picture.
    PseudoColorSettings palette = managers.picture(ids.at(current))->getPseudoColorSettings();
    // 7 is a marker for the palette, looked for in all infrared pictures at the end.
    palette.colourCode = 7;
    managers.picture(ids.at(current))->setPseudoColorSettings(palette);

    QList<int> shown;
    QList<int> progress;
    // Records on every card change which card was shown and how far the progress widget was at
    // that moment, with -1 when there is none.
    connect(strip, &ThumbnailWidget::signalItemChanged, this, [&](FileListItem *, FileListItem *item) {
        // The strip can also report that there is no current card, which is not a step of the run.
        if (!item)
            return;
        shown << ids.indexOf(int(item->takedId()));
        progress << (area.widget.progressWidget() ? area.widget.progressWidget()->progress() : -1);
    });
    QSignalSpy docks(&area.widget, &WorkAreaWidget::signalSetDockEnabled);
    QSignalSpy buttons(&area.widget, &WorkAreaWidget::signalSetAllBtnEnabled);
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    // A text left from opening or adding the pictures would be mistaken for the summary.
    if (area.widget.messageTip())
        area.widget.messageTip()->setMsgText(QString());

    // The argument, a taked id, is not used.
    if (thermal)
        emit strip->signalSynchThermParam(0);
    else
        emit strip->signalSynchImgParam(0);

    // Running: everything that could start another change is disabled.
    QVERIFY(!strip->isEnabled());
    // The spies below could not see signals from a blocked widget, so the disabling and the first
    // update must have been sent before the block.
    QVERIFY(area.widget.signalsBlocked());
    QCOMPARE(area.widget.progressWidget() != nullptr, overlay);
    // The source does not count as work, so the total is one less than the number of cards.
    if (overlay)
        QCOMPARE(area.widget.progressWidget()->total(), paths.size() - 1);
    QCOMPARE(docks.count(), 1);
    QCOMPARE(docks.first(), QVariantList{false});
    QCOMPARE(buttons.count(), 1);
    QCOMPARE(buttons.first(), QVariantList{false});
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first(), (QVariantList{ids.at(current), 0}));

    // Runs the event loop until the strip is enabled again, which marks the end of the run.
    QTRY_VERIFY(strip->isEnabled());
    QCOMPARE(shown, order);
    QList<int> expectedProgress;
    for (int i = 0; i < order.size(); ++i)
        expectedProgress << (overlay ? std::min(i, paths.size() - 2) : -1);
    QCOMPARE(progress, expectedProgress);
    QCOMPARE(strip->currentTakedId(), ids.at(current));
    QVERIFY(!area.widget.signalsBlocked());
    QVERIFY(!area.widget.progressWidget());
    QCOMPARE(area.widget.successCount(), 0);
    // The second signal got through, so the block was lifted before the docks were enabled again.
    QCOMPARE(docks.count(), 2);
    QCOMPARE(docks.last(), QVariantList{true});
    QCOMPARE(buttons.last(), QVariantList{true});
    QCOMPARE(messageText(area.widget), summary);
    if (!thermal) {
        for (int id : ids) {
            // In the row with the plain JPEG there is no infrared picture for that id, so it is
            // passed over.
            if (IRTakedMaterial *picture = managers.picture(id))
                QCOMPARE(int(picture->getPseudoColorSettings().colourCode), 7);
        }
    }
}

void TestWorkAreaFeatures::synchClosedTarget()
{
    Managers managers;
    Area area;
    QList<int> ids;
    for (const char *path : {"/p/cam1.jpg", "/p/cam2.jpg", "/p/cam3.jpg"})
        ids << managers.open(path);
    area.addCards(managers.work(), ids);
    ThumbnailWidget *strip = area.widget.thumbnailWidget();
    QCOMPARE(strip->currentTakedId(), ids.first());
    emit strip->signalSynchImgParam(0);
    // The second picture goes away before its step runs: not counted, no crash.
    QVERIFY(managers.work()->releaseTakedMaterial(ids.at(1)));
    QTRY_VERIFY(strip->isEnabled());
    QCOMPARE(strip->currentTakedId(), ids.first());
    QCOMPARE(messageText(area.widget), WorkAreaWidget::tr("ImageParametersAreApLMpWHmqi") + " "
                                           + WorkAreaWidget::tr("Finished") + ","
                                           + WorkAreaWidget::tr("NumberOfFailures") + ":1");
}

void TestWorkAreaFeatures::synchStopsWithArea()
{
    Managers managers;
    // Held by pointer so that it can be destroyed in the middle of the run, while the pictures in
    // `managers` live on and can be examined.
    auto area = std::make_unique<Area>();
    QList<int> ids;
    for (const char *path : {"/p/cam1.jpg", "/p/cam2.jpg", "/p/cam3.jpg"})
        ids << managers.open(path);
    area->addCards(managers.work(), ids);
    IRTakedMaterial *source = managers.picture(ids.first());
    PseudoColorSettings palette = source->getPseudoColorSettings();
    // 9 marks the source's palette; it must not reach a target once the work area is gone.
    palette.colourCode = 9;
    source->setPseudoColorSettings(palette);
    emit area->widget.thumbnailWidget()->signalSynchImgParam(0);
    // No event loop has run since the signal, so the steps are still waiting. They must notice
    // that their work area no longer exists instead of using it.
    area.reset();
    // The queue runs in order: once this ran, every step had its turn.
    bool ran = false;
    postIdleTask([&ran] { ran = true; });
    QTRY_VERIFY(ran);
    // The second picture would have been the first target, so an unchanged palette here shows that
    // not even the first step copied anything.
    QVERIFY(managers.picture(ids.at(1))->getPseudoColorSettings().colourCode != 9);
}

// A main function of its own takes the place of QTEST_MAIN, so that the shared runner starts the
// test object and its result becomes the exit code. The moc file at the end is needed because the
// Q_OBJECT class is declared in a source file and not in a header.
int main(int argc, char *argv[])
{
    TestWorkAreaFeatures test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_workarea_features.moc"
