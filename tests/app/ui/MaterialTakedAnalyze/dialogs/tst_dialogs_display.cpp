/*
 * Drives the display dialog over rules that the test owns and checks what reaches those rules. The
 * dialog takes maps of rule pointers and fills two table models from them; ticks change the
 * models, and confirming copies them into the rules while cancelling leaves the rules alone. Row 0
 * of the rule model is a title row whose check states sum up the columns and whose clicks set a
 * whole column. Rules is declared before the dialog in these tests, so the pointers outlive it.
 */
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/SetDisplayDialog.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffRuleDisplayTableModel.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempRuleDisplayTableModel.h"
#include "platform/tesselcontrol/CSwitchControl.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Ovrana;

namespace {

// Rules owned by the test, as a picture's maps hand them out.
struct Rules
{
    // The maps hold plain pointers to the rules in these vectors. Holding each rule by unique_ptr
    // keeps its address fixed when a vector grows and when the struct is returned from
    // threeRules().
    std::vector<std::unique_ptr<Rule>> owned;
    std::vector<std::unique_ptr<ArithmeticRule>> ownedDiffs;
    std::map<int, Rule *> map;
    std::map<int, ArithmeticRule *> diffs;

    void add(int id, int type, const char *name, bool showMax)
    {
        RuleSettings settings;
        settings.name = name;
        settings.showMax = showMax ? 1 : 0;
        // Centre is switched on for each rule, also for types it doesn't apply to, so
        // confirmWritesFlagsAndRecord() can see it cleared. Minimum and average keep their
        // defaults.
        settings.showCentre = 1;
        owned.push_back(std::make_unique<Rule>(id, type, settings));
        map[id] = owned.back().get();
    }
    void addDiff(int id, const char *name, bool shown)
    {
        ArithmeticRuleSettings settings;
        settings.name = name;
        settings.showInOverlay = shown ? 1 : 0;
        ownedDiffs.push_back(std::make_unique<ArithmeticRule>(id, 0, settings));
        diffs[id] = ownedDiffs.back().get();
    }
};

// Three rules (whole picture, point, rectangle); P1 and G show the maximum.
Rules threeRules()
{
    Rules rules;
    rules.add(0, Rule::WholePicture, "G", true);
    rules.add(1, Rule::Point, "P1", true);
    rules.add(2, Rule::Rectangle, "R1", false);
    return rules;
}

// A title's state sums up its column: 0 when no tick is set, 1 when some are, 2 when all that
// apply are.
int titleState(SetDisplayDialog &dialog, int column)
{
    return dialog.ruleModel()->titles().at(column).second;
}

// Sends a tick through the model's check state role. Only a full tick is cleared, so a title in
// state 1 goes to 2 first and to 0 with the next click.
void click(QAbstractItemModel *model, int row, int column)
{
    const QModelIndex index = model->index(row, column);
    const int state = index.data(Qt::CheckStateRole).toInt();
    model->setData(index, state == 2 ? 0 : 2, Qt::CheckStateRole);
}

} // namespace

class DialogsDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void titleStates_data();
    void titleStates();
    void titleClickSetsEveryRow();
    void confirmWritesFlagsAndRecord();
    void switchedOffWritesNothing();
    void cancelLeavesRulesUntouched();
    void heightsFollowRuleCounts_data();
    void heightsFollowRuleCounts();
    void threeDifferenceRulesTwoRows();
    void setDisplayModeAndSwitch();
};

void DialogsDisplayTest::titleStates_data()
{
    QTest::addColumn<bool>("withWholePicture");
    QTest::addColumn<QList<int>>("states"); // max, min, average, centre
    QTest::newRow("two of three show the maximum") << true << QList<int>({1, 0, 0, 2});
    QTest::newRow("no rule offers the centre") << false << QList<int>({1, 0, 0, 2});
}

void DialogsDisplayTest::titleStates()
{
    QFETCH(bool, withWholePicture);
    QFETCH(QList<int>, states);
    Rules rules = threeRules();
    if (!withWholePicture)
        rules.map.erase(0);
    // Now there are four rules with two maxima, or three rules with one when the whole-picture
    // rule is gone; the title state is 1 either way.
    rules.add(3, Rule::Line, "L1", false);
    if (!withWholePicture)
        rules.map[1]->setSettings([&] {
            RuleSettings s = rules.map[1]->getSettings();
            s.showMax = 1;
            return s;
        }());
    SetDisplayDialog dialog;
    dialog.setRuleDisplay(rules.map);
    // Row 0 is the title, so the rules begin at row 1, in the order of their ids.
    QCOMPARE(dialog.ruleModel()->rowCount(), int(rules.map.size()) + 1);
    for (int column = 1; column <= 4; ++column)
        QCOMPARE(titleState(dialog, column), states.at(column - 1));
    // Centre applies only to the whole-picture rule.
    QCOMPARE(dialog.ruleModel()->index(1, 4).data(TempRuleDisplayTableModel::ApplicableRole).toBool(),
             withWholePicture);
    QCOMPARE(dialog.ruleModel()->index(2, 4).data(TempRuleDisplayTableModel::ApplicableRole).toBool(), false);
}

void DialogsDisplayTest::titleClickSetsEveryRow()
{
    Rules rules = threeRules();
    SetDisplayDialog dialog;
    dialog.setRuleDisplay(rules.map);
    QAbstractItemModel *model = dialog.ruleModel();
    QCOMPARE(titleState(dialog, 1), 1);
    click(model, 0, 1);
    QCOMPARE(titleState(dialog, 1), 2);
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(model->index(row, 1).data(Qt::CheckStateRole).toInt(), 2);
    click(model, 0, 1);
    QCOMPARE(titleState(dialog, 1), 0);
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(model->index(row, 1).data(Qt::CheckStateRole).toInt(), 0);
    // A cell whose statistic does not apply is inert.
    click(model, 2, 4);
    QCOMPARE(model->index(2, 4).data(Qt::CheckStateRole).toInt(), 0);
}

void DialogsDisplayTest::confirmWritesFlagsAndRecord()
{
    Rules rules = threeRules();
    rules.addDiff(1, "D1", false);
    rules.addDiff(2, "D2", true);
    SetDisplayDialog dialog;
    int mode = 1;
    dialog.setDisplayMode(mode);
    dialog.setRuleDisplay(rules.map);
    dialog.setTempDiffRuleDisplay(rules.diffs);
    QAbstractItemModel *model = dialog.ruleModel();
    click(model, 0, 2); // every minimum
    click(model, 3, 2); // but not R1's
    // G and P1 keep their ticks and R1 has lost its own, so the title falls from 2 back to 1.
    QCOMPARE(titleState(dialog, 2), 1);
    click(dialog.tempDiffModel(), 0, 0);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.getDisplayMode(), 1);
    const DisplayOption option = dialog.getDisplayOption();
    // The record counts rules per statistic: G and P1 for the maximum and the minimum, and G alone
    // for the centre, since the others can't show one.
    QCOMPARE(option.maximum, 2);
    QCOMPARE(option.minimum, 2);
    QCOMPARE(option.average, 0);
    QCOMPARE(option.centre, 1);
    QCOMPARE(int(rules.map[1]->getSettings().showMin), 1);
    QCOMPARE(int(rules.map[2]->getSettings().showMin), 0);
    QCOMPARE(int(rules.map[1]->getSettings().showMax), 1);
    // P1 began with this flag at 1; confirming writes 0 because the centre doesn't apply to a
    // point.
    QCOMPARE(int(rules.map[1]->getSettings().showCentre), 0);
    QCOMPARE(int(rules.map[0]->getSettings().showCentre), 1);
    QCOMPARE(int(rules.diffs[1]->getSettings().showInOverlay), 1);
    QCOMPARE(int(rules.diffs[2]->getSettings().showInOverlay), 1);
}

void DialogsDisplayTest::switchedOffWritesNothing()
{
    Rules rules = threeRules();
    SetDisplayDialog dialog;
    int mode = 2;
    dialog.setDisplayMode(mode);
    dialog.setRuleDisplay(rules.map);
    click(dialog.ruleModel(), 0, 3);
    dialog.findChild<TesselControl::CSwitchControl *>()->setToggle(false);
    // isHidden() reads the widget's own flag, so it works though the dialog was never shown, when
    // isVisible() would be false regardless.
    QVERIFY(dialog.findChild<QTableView *>(QStringLiteral("RuleInfoTableView"))->isHidden());
    dialog.GetConfirmBtn()->click();
    // Confirming still accepts the dialog, but the mode and the counts are 0, and the averages
    // ticked above don't reach the rules.
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(dialog.getDisplayMode(), 0);
    const DisplayOption option = dialog.getDisplayOption();
    QCOMPARE(option.maximum + option.minimum + option.average + option.difference + option.centre, 0);
    QCOMPARE(int(rules.map[2]->getSettings().showAverage), 0);
}

void DialogsDisplayTest::cancelLeavesRulesUntouched()
{
    Rules rules = threeRules();
    rules.addDiff(1, "D1", false);
    SetDisplayDialog dialog;
    int mode = 2;
    dialog.setDisplayMode(mode);
    dialog.setRuleDisplay(rules.map);
    dialog.setTempDiffRuleDisplay(rules.diffs);
    // Both ticks change only the models, which hold them until confirmation; R1's maximum and D1
    // would otherwise read 1 below.
    click(dialog.ruleModel(), 0, 1);
    click(dialog.tempDiffModel(), 0, 0);
    dialog.GetCancelBtn()->click();
    QCOMPARE(int(rules.map[2]->getSettings().showMax), 0);
    QCOMPARE(int(rules.diffs[1]->getSettings().showInOverlay), 0);
}

void DialogsDisplayTest::heightsFollowRuleCounts_data()
{
    QTest::addColumn<int>("ruleCount");
    QTest::addColumn<int>("diffCount");
    QTest::addColumn<int>("dialogHeight");
    QTest::addColumn<int>("tableHeight");
    // Each rule fewer than three takes 36 off both the table and the dialog: one rule gives 435 -
    // 72 = 363 and 145 - 72 = 73.
    QTest::newRow("three rules, differences") << 3 << 1 << 435 << 145;
    QTest::newRow("one rule") << 1 << 1 << 435 - 72 << 145 - 72;
    QTest::newRow("two rules") << 2 << 1 << 435 - 36 << 145 - 36;
    // Without difference rules the dialog loses 49 + 16 = 65 and becomes 370 high, while the rule
    // table keeps its 145.
    QTest::newRow("no difference rules") << 3 << 0 << 435 - (49 + 16) << 145;
}

void DialogsDisplayTest::heightsFollowRuleCounts()
{
    QFETCH(int, ruleCount);
    QFETCH(int, diffCount);
    QFETCH(int, dialogHeight);
    QFETCH(int, tableHeight);
    Rules rules;
    for (int id = 0; id < ruleCount; ++id)
        rules.add(id, id == 0 ? Rule::WholePicture : Rule::Rectangle, "R", false);
    for (int id = 1; id <= diffCount; ++id)
        rules.addDiff(id, "D", false);
    SetDisplayDialog dialog;
    int mode = 2;
    dialog.setDisplayMode(mode);
    dialog.setRuleDisplay(rules.map);
    dialog.setTempDiffRuleDisplay(rules.diffs);
    QCOMPARE(dialog.height(), dialogHeight);
    QCOMPARE(dialog.findChild<QTableView *>(QStringLiteral("RuleInfoTableView"))->height(), tableHeight);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("TempDiffLabel"))->isHidden(), diffCount == 0);
    // Only the label is hidden when there are no difference rules; the table's own hidden flag
    // stays off in each row.
    QVERIFY(!dialog.findChild<QTableView *>(QStringLiteral("TempDiffRuleInfoTableView"))->isHidden());
}

void DialogsDisplayTest::threeDifferenceRulesTwoRows()
{
    Rules rules = threeRules();
    rules.addDiff(1, "D1", false);
    rules.addDiff(2, "D2", false);
    rules.addDiff(3, "D3", true);
    SetDisplayDialog dialog;
    dialog.setTempDiffRuleDisplay(rules.diffs);
    TempDiffRuleDisplayTableModel *model = dialog.tempDiffModel();
    // Difference rules fill two columns row by row, so D1 and D2 share row 0, D3 starts row 1 and
    // the cell beside it is empty.
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("D3"));
    QVERIFY(!model->index(1, 1).data().isValid());
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // A tick on the empty cell returns true, yet no dataChanged() may follow, as nothing was
    // changed; the filled cell of D2 does signal.
    QVERIFY(model->setData(model->index(1, 1), 2, Qt::CheckStateRole));
    QCOMPARE(changed.count(), 0);
    QVERIFY(model->setData(model->index(0, 1), 2, Qt::CheckStateRole));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->index(0, 1).data(Qt::CheckStateRole).toInt(), 2);
}

void DialogsDisplayTest::setDisplayModeAndSwitch()
{
    SetDisplayDialog dialog;
    QCOMPARE(dialog.size(), QSize(674, 435));
    auto *table = dialog.findChild<QTableView *>(QStringLiteral("RuleInfoTableView"));
    int mode = 0;
    dialog.setDisplayMode(mode); // the switch is already off
    QVERIFY(table->isHidden());
    QCOMPARE(dialog.getDisplayMode(), 0);
    mode = 1;
    dialog.setDisplayMode(mode);
    QVERIFY(!table->isHidden());
    // The position box carries the mode as item data, so mode 1 is compared with currentData() and
    // not with an index.
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("PositionComboBox"))->currentData().toInt(), 1);
    mode = 0;
    dialog.setDisplayMode(mode);
    QVERIFY(table->isHidden());
}

QTEST_MAIN(DialogsDisplayTest)
#include "tst_dialogs_display.moc"
