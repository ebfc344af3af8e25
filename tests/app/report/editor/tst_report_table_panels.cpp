// Panels of the rule-result table and the cover table: filling, the value
// tree, grid-cell editing and alignment.
#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/CoverPageTableConfigUI.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/TempResConfigUI.h"
#include "app/report/editor/TempResultWidget.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/CoverPageTableItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TableGrid.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CFixedContentLineEdit.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "tests/app/report/model/ResultTableFixtures.h"

#include <QButtonGroup>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;
using namespace resultTables;

namespace {

// Translates the id of the checked button into the alignment number that the table uses, so tests
// can compare the two directly.
int shownAlignment(AlignSettingWidget *widget)
{
    return AlignSettingWidget::alignmentOfId(widget->buttonGroup()->checkedId());
}

// Looks for an exact text among the top-level items, not among their children. Returns null if
// there is none and the first one if several match.
QStandardItem *topItem(TempResultWidget *tree, const QString &text)
{
    const QList<QStandardItem *> found = tree->model()->findItems(text);
    return found.isEmpty() ? nullptr : found.first();
}

QStandardItem *childOfKind(QStandardItem *parent, int valueKind)
{
    // A null parent ends the loop before it starts and gives null, so the result of topItem() can
    // be passed in unchecked.
    for (int i = 0; parent && i < parent->rowCount(); ++i) {
        if (parent->child(i)->data(TempResultWidget::ValueKindRole).toInt() == valueKind)
            return parent->child(i);
    }
    return nullptr;
}

} // namespace

// The tests fill a table, fetch its panel through configUI(), place the panel in a container and
// then call slots or emit signals where a user would click or type.
class TestReportTablePanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to happen before the unit is stored below, so that settings kept under this
        // directory go into the temporary one and not into the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        InternationalSetting().setTempUnit(InternationalSetting::Celsius);
    }

    void ruleTree()
    {
        ResultPage fixture;
        // Whole picture, two point rules and one difference rule.
        QVERIFY(fixture.picture.removeRule(2));
        // With rule 2 gone, P2 gets id 3 and joins P1 as the second point rule; the difference
        // rule below takes id 4.
        QVERIFY(fixture.picture.addRule(new Rule(3, Rule::Point, irFixtures::shape("P2", {{100, 100}}))));
        setRule(fixture.picture, 0, true, true, true, true, true);
        // The flags choose which values of a rule appear as table rows. The whole picture gives
        // five rows and P1 gives one, while P2 has none switched on and gives none.
        setRule(fixture.picture, 1, false, false, true, false, false);
        setRule(fixture.picture, 3, false, false, false, false, false);
        ArithmeticRuleSettings difference;
        difference.name = "D1";
        difference.operandB.ruleId = 1;
        QVERIFY(fixture.picture.addArithmeticRule(new ArithmeticRule(4, ArithmeticRule::Difference, difference)));
        fixture.linkPicture();

        ConfigUiContentWidget container;
        auto *panel = static_cast<TempResConfigUI *>(fixture.table->configUI());
        panel->setPage(fixture.page);
        container.setConfigUI(panel);
        TempResultWidget *tree = panel->tempResultWidget();
        QVERIFY(tree);
        QStandardItemModel *model = tree->model();
        // One top-level item for the whole picture, one that groups the points and one that groups
        // the differences. The removed rule leaves no item behind.
        QCOMPARE(model->rowCount(), 3);
        QStandardItem *whole = model->item(0);
        QCOMPARE(whole->data(TempResultWidget::KindRole).toInt(), 1);
        // The whole picture has its values as children, whereas the two groups below have rules as
        // children.
        QCOMPARE(whole->rowCount(), 5);
        QCOMPARE(whole->checkState(), Qt::Checked);
        QStandardItem *points = model->item(1);
        QCOMPARE(points->data(TempResultWidget::KindRole).toInt(), 3);
        QCOMPARE(points->rowCount(), 2);
        QCOMPARE(points->child(0)->text(), QStringLiteral("P1"));
        // P1 shows a value and P2 shows none, so the group is only partly checked.
        QCOMPARE(points->checkState(), Qt::PartiallyChecked);
        QStandardItem *differences = model->item(2);
        QCOMPARE(differences->data(TempResultWidget::KindRole).toInt(), 2);
        QCOMPARE(differences->rowCount(), 1);
        QCOMPARE(differences->child(0)->text(), QStringLiteral("D1"));
        // Filling wrote nothing back: 5 + 1 + 1 rows.
        QCOMPARE(fixture.table->rowCount(), 7);

        // The picture selector lists the page's radiometric cell, current.
        QCOMPARE(panel->picSelectWidget()->count(), 1);
        // The picture is already linked, so its entry is selected at once; choosingPictureLinks()
        // covers the start without a link.
        QCOMPARE(panel->picSelectWidget()->comboBox()->currentIndex(), 0);

        // The second point rule checked in the group: its row comes.
        points->child(1)->setCheckState(Qt::Checked);
        // The slot receives the index of the item whose check state was just changed, and reads
        // the new state from there.
        tree->onTempResModelChanged(points->child(1)->index());
        QCOMPARE(fixture.table->rowCount(), 8);
        // Unchecking the whole rule hides all of its values.
        whole->setCheckState(Qt::Unchecked);
        tree->onTempResModelChanged(whole->index());
        // Of the 8 rows, the five of the whole picture go; P1, P2 and D1 remain.
        QCOMPARE(fixture.table->rowCount(), 3);
        // An invalid index refers to no item and must leave the rows alone.
        tree->onTempResModelChanged(QModelIndex());
        QCOMPARE(fixture.table->rowCount(), 3);
        // A rule id the cell does not know changes nothing.
        auto *stranger = new QStandardItem(QStringLiteral("gone"));
        stranger->setCheckable(true);
        // The id and value kind are set before the item joins the tree, so the slot finds a
        // complete item whose rule id 99 does not exist in the picture.
        stranger->setData(99, TempResultWidget::IdRole);
        stranger->setData(3, TempResultWidget::ValueKindRole);
        points->appendRow(stranger);
        tree->onTempResModelChanged(stranger->index());
        QCOMPARE(fixture.table->rowCount(), 3);
        // An unchanged row count alone would not reveal a leftover entry, so the stored options
        // are checked for the unknown id as well.
        QVERIFY(!fixture.table->ruleColumnOptions().contains(99));

        // Alignment from the panel reaches every text cell.
        emit panel->alignSettingWidget()->signalAlignmentChanged(2);
        QCOMPARE(fixture.table->textAlignment(), 2);
        QCOMPARE(fixture.table->cellData(0, 0, 3).toInt(), 2);
        // The container is declared after the fixture and is destroyed before it, so the panel
        // that came from the table is taken out first.
        container.setConfigUI(nullptr);
    }

    void uncheckingAverageRemovesRow()
    {
        ResultPage fixture;
        // Rules 0 and 1 show nothing, which leaves the two values of the rectangle as the table's
        // only rows.
        setRule(fixture.picture, 0, false, false, false, false, false);
        setRule(fixture.picture, 1, false, false, false, false, false);
        setRule(fixture.picture, 2, true, false, true, false, false, 60);
        fixture.linkPicture();
        QCOMPARE(fixture.table->rowCount(), 2);

        ConfigUiContentWidget container;
        auto *panel = static_cast<TempResConfigUI *>(fixture.table->configUI());
        panel->setPage(fixture.page);
        container.setConfigUI(panel);
        TempResultWidget *tree = panel->tempResultWidget();
        QStandardItem *rectangle = topItem(tree, QStringLiteral("R1"));
        QVERIFY(rectangle);
        // Two of the rectangle's values are switched on and the others are off, hence the partial
        // state.
        QCOMPARE(rectangle->checkState(), Qt::PartiallyChecked);
        QStandardItem *average = childOfKind(rectangle, 3);
        QVERIFY(average);
        QCOMPARE(average->text(), QCoreApplication::translate("TempResultWidget", "TheAverageTemperatureLrWRIyq"));
        average->setCheckState(Qt::Unchecked);
        tree->onTempResModelChanged(average->index());
        QCOMPARE(fixture.table->rowCount(), 1);
        // The count alone would not tell which row went. The remaining text must begin with the
        // rule's name and end with the high temperature, so it was the average that disappeared.
        QVERIFY(fixture.table->cellData(0, 0, 6).toString().startsWith(QStringLiteral("R1:")));
        QVERIFY(fixture.table->cellData(0, 0, 6).toString().endsWith(
            QCoreApplication::translate("QObject", "TheHighTemperatureUJTTMQCHkZ")));
        // A whole-picture rule whose values are all hidden is an unchecked item.
        QCOMPARE(tree->model()->item(0)->checkState(), Qt::Unchecked);
        container.setConfigUI(nullptr);
    }

    void choosingPictureLinks()
    {
        ResultPage fixture;
        // The cell receives a picture but the table is not linked to it, so the selector has an
        // entry while nothing is selected and the tree stays empty.
        fixture.radiometric->setTakedMaterial(&fixture.picture);
        ConfigUiContentWidget container;
        auto *panel = static_cast<TempResConfigUI *>(fixture.table->configUI());
        panel->setPage(fixture.page);
        container.setConfigUI(panel);
        QCOMPARE(panel->picSelectWidget()->comboBox()->currentIndex(), -1);
        QCOMPARE(panel->tempResultWidget()->model()->rowCount(), 0);
        // An entry that holds no cell changes nothing.
        panel->onPicSelected(5);
        QCOMPARE(fixture.table->linkedPic(), nullptr);
        panel->onPicSelected(0);
        QCOMPARE(fixture.table->linkedPic(), fixture.radiometric);
        QVERIFY(panel->tempResultWidget()->model()->rowCount() > 0);
        // Choosing an entry does more than link the table: it also makes that cell the page's
        // current one.
        QCOMPARE(fixture.page->currentRadiometricCell(), fixture.radiometric);
        container.setConfigUI(nullptr);
    }

    void coverTablePanel()
    {
        QGraphicsScene scene;
        auto *page = new CoverPageItemObj;
        // The scene takes ownership of the page and deletes it at the end of the test.
        scene.addItem(page);
        auto *table = static_cast<CoverPageTableItem *>(page->lineAt(2)->cells().first());
        auto *panel = static_cast<CoverPageTableConfigUI *>(table->configUI());
        ConfigUiContentWidget container;
        // isVisible() is true only if the parents are shown too, so the visibility checks below
        // need a shown container.
        container.show();
        container.setConfigUI(panel);
        WidthAndHeightSettingWidget *size = panel->sizeWidget();
        AlignSettingWidget *align = panel->alignSettingWidget();
        TextEditWidget *editor = panel->textEditWidget();
        // Ends the test here if a widget is missing, before the pointers are used.
        QVERIFY(size && align && editor);
        QVERIFY(size->isVisible());
        const QList<TesselControl::CFixedContentLineEdit *> edits =
            size->findChildren<TesselControl::CFixedContentLineEdit *>();
        QCOMPARE(edits.size(), 2);
        // In the table view the width and height can be read but not edited.
        for (auto *edit : edits)
            QVERIFY(!edit->isEnabled());
        QVERIFY(align->isVisible());
        QCOMPARE(shownAlignment(align), 1);
        QVERIFY(!editor->isVisible());

        // An edit before any grid cell was pressed changes nothing.
        const QStringList before = texts(table);
        emit editor->signalEditFinished(QStringLiteral("Nowhere"));
        // Until a cell is pressed, the editor has no target and its signal must not write
        // anywhere.
        QCOMPARE(texts(table), before);

        // The press of the value cell of row 1, as the grid cell hands it on.
        table->onCellPressed(table->grid()->cellAt(1, 1));
        // Pressing a cell swaps the panel from the size fields to the text editor; the alignment
        // buttons keep showing the table's value.
        QVERIFY(!size->isVisible());
        QVERIFY(editor->isVisible());
        QCOMPARE(shownAlignment(align), 1);
        QCOMPARE(editor->text(), QCoreApplication::translate("QObject", "[ADDRESS]"));
        emit editor->signalEditFinished(QStringLiteral("12 Harbour Road"));
        // The text goes to the cell pressed last, row 1 and column 1.
        QCOMPARE(table->cellData(1, 1, 6).toString(), QStringLiteral("12 Harbour Road"));

        // Centre while a grid cell is shown: every cell, labels included.
        emit align->signalAlignmentChanged(4);
        // Alignment belongs to the table as a whole, so both columns of each row are checked
        // although one cell is selected.
        for (int row = 0; row < table->rowCount(); ++row) {
            QCOMPARE(table->cellData(row, 0, 3).toInt(), 4);
            QCOMPARE(table->cellData(row, 1, 3).toInt(), 4);
        }

        // Selected anew: the table view, same widgets, no rebuild.
        container.setConfigUI(panel);
        // Equal pointers prove that the panel was reset and not built again, so pointers fetched
        // earlier remain valid.
        QCOMPARE(panel->sizeWidget(), size);
        QCOMPARE(panel->textEditWidget(), editor);
        QVERIFY(size->isVisible());
        QVERIFY(!editor->isVisible());
        QCOMPARE(shownAlignment(align), 4);
        container.setConfigUI(nullptr);
    }

    // Follows a long text from the cell into the editor and back. If the editor received a
    // shortened form, merely finishing the edit would overwrite the cell with it.
    void coverTableKeepsLongText()
    {
        QGraphicsScene scene;
        auto *page = new CoverPageItemObj;
        scene.addItem(page);
        auto *table = static_cast<CoverPageTableItem *>(page->lineAt(2)->cells().first());
        const QString full = QStringLiteral("Northern Waterworks, pumping station seven, transformer hall B, "
                                            "east wing, second floor");
        table->setCellData(0, 1, full, 0);
        // The column shows all of it, on as many lines as it needs.
        QCOMPARE(table->cellData(0, 1, 0).toString(), full);
        auto *panel = static_cast<CoverPageTableConfigUI *>(table->configUI());
        ConfigUiContentWidget container;
        container.setConfigUI(panel);
        // The press makes this cell the editor's target and loads its text.
        table->onCellPressed(table->grid()->cellAt(0, 1));
        QCOMPARE(panel->textEditWidget()->text(), full);
        // Finishing the edit unchanged keeps the whole text.
        emit panel->textEditWidget()->signalEditFinished(panel->textEditWidget()->text());
        QCOMPARE(table->cellData(0, 1, 6).toString(), full);
        container.setConfigUI(nullptr);
    }

private:
    // Lists the texts row by row, label before value, so that one comparison covers the whole
    // table.
    static QStringList texts(CoverPageTableItem *table)
    {
        QStringList out;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < 2; ++column)
                out << table->cellData(row, column, 6).toString();
        return out;
    }

    // The directory is removed together with the test object, so it outlasts all the tests that
    // may use the settings in it.
    QTemporaryDir m_config;
};

QTEST_MAIN(TestReportTablePanels)
#include "tst_report_table_panels.moc"
