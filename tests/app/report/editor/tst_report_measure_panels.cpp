// Panels of the expert and global measurement tables and of the summary
// table: filling writes nothing back, the "All" box, the boxes reach the
// table, relinking, and editing a remark.
#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/ExpertMeasureConfigUI.h"
#include "app/report/editor/ExpertMeasureWgt.h"
#include "app/report/editor/GlobalMeasureConfigUI.h"
#include "app/report/editor/GlobalMeasureWgt.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/SummaryItemConfigUI.h"
#include "app/report/editor/UnitCellWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/SummaryItem.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "app/report/model/TableGrid.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "tests/app/report/model/MeasureCellFixtures.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;
using namespace measureCells;

namespace {

using StateList = QList<QPair<int, bool>>;

// Keeps the calls in the order they were emitted, so one comparison checks ids, states, order and
// number of reports. The first argument must be the id and the second the new state.
StateList states(const QSignalSpy &spy)
{
    StateList list;
    for (const QList<QVariant> &call : spy)
        list.append({call.at(0).toInt(), call.at(1).toBool()});
    return list;
}

// Walks the ids from 0 to the group's size minus one, so the item boxes must be numbered without
// gaps. The "All" box must stay out of the group, or the loop would ask for a box past the last
// id.
QList<bool> ticks(ParameterCheckWgt *widget)
{
    QList<bool> list;
    for (int id = 0; id < widget->buttonGroup()->buttons().size(); ++id)
        list << widget->itemBox(id)->isChecked();
    return list;
}

// Builds the expected report of a change to all boxes: every(3, false) gives {0, false}, {1,
// false}, {2, false}. The ascending ids matter, as the lists are compared in order.
StateList every(int count, bool state)
{
    StateList list;
    for (int id = 0; id < count; ++id)
        list.append({id, state});
    return list;
}

// Any kind other than "expert" yields the global chooser, so a misspelt data row would quietly
// test the wrong class.
std::unique_ptr<ParameterCheckWgt> makeChooser(const QString &kind)
{
    if (kind == QLatin1String("expert"))
        return std::make_unique<ExpertMeasureWgt>();
    return std::make_unique<GlobalMeasureWgt>();
}

} // namespace

// Qt Test runs the private slots one by one, initTestCase() first, and feeds a slot from its
// namesake ending in _data. Apart from the settings directory the slots share nothing; each builds
// its own page and panel.
class TestReportMeasurePanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here keeps the other slots from running, so they never work without the
        // temporary directory.
        QVERIFY(m_config.isValid());
        // Has to come before the first InternationalSetting is made, so that a config path looked
        // up by then is already the temporary one.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // The units are fixed because later slots compare displayed text: 40 degrees Celsius would
        // read 104 in Fahrenheit.
        InternationalSetting().setTempUnit(InternationalSetting::Celsius);
        InternationalSetting().setLengthUnit(InternationalSetting::Meter);
    }

    void allBox_data()
    {
        QTest::addColumn<QString>("kind");
        // Counts the item boxes without the "All" box; the ids then run from 0 to boxes - 1.
        QTest::addColumn<int>("boxes");
        QTest::newRow("expert") << "expert" << 3;
        QTest::newRow("global") << "global" << 5;
    }

    // Each step starts from the ticks the step before left behind, so the steps cannot be
    // reordered. The spy is cleared in between to hold the reports of one action only.
    void allBox()
    {
        QFETCH(QString, kind);
        QFETCH(int, boxes);
        std::unique_ptr<ParameterCheckWgt> chooser = makeChooser(kind);
        chooser->show();
        QCheckBox *all = chooser->showAllBox();
        QCOMPARE(all->objectName(), QStringLiteral("m_pShowAllChk"));
        QCOMPARE(all->checkState(), Qt::Checked);
        QCOMPARE(ticks(chooser.get()), QVector<bool>(boxes, true).toList());
        // Being outside the group, "All" has no item id and cannot turn up as an item in the
        // reports.
        QVERIFY(!chooser->buttonGroup()->buttons().contains(all));
        QSignalSpy spy(chooser.get(), &ParameterCheckWgt::signalItemStateChanged);

        // Unticking one box: "All" partly, one report.
        chooser->itemBox(1)->click();
        // One of several boxes is off, so neither ticked nor unticked would be true of the whole.
        // Updating "All" must not send a second round of reports, which the single entry below
        // proves.
        QCOMPARE(all->checkState(), Qt::PartiallyChecked);
        QCOMPARE(states(spy), (StateList{{1, false}}));
        // Ticking it again: "All" ticked.
        spy.clear();
        chooser->itemBox(1)->click();
        QCOMPARE(all->checkState(), Qt::Checked);
        QCOMPARE(states(spy), (StateList{{1, true}}));
        // Unticking "All": every box, every id reported, in order.
        spy.clear();
        all->click();
        // In Qt's cycle of a three-state box the state after ticked is unticked, so one click is
        // enough here.
        QCOMPARE(all->checkState(), Qt::Unchecked);
        QCOMPARE(ticks(chooser.get()), QVector<bool>(boxes, false).toList());
        QCOMPARE(states(spy), every(boxes, false));
        // A click on the unticked box passes "partly" and ends ticked.
        spy.clear();
        all->click();
        // Qt's cycle goes from unticked to partly, so the chooser itself has to carry the box on
        // to ticked. The list below has exactly one entry per id, which shows that the state in
        // between adds no reports.
        QCOMPARE(all->checkState(), Qt::Checked);
        QCOMPARE(ticks(chooser.get()), QVector<bool>(boxes, true).toList());
        QCOMPARE(states(spy), every(boxes, true));
        // Each id is reported even for boxes that did not change.
        chooser->itemBox(0)->click();
        // Drops the report of box 0 being unticked. For the expert chooser the click on "All" then
        // gives {0, true}, {1, true}, {2, true}, though only box 0 was off.
        spy.clear();
        all->click();
        QCOMPARE(all->checkState(), Qt::Checked);
        QCOMPARE(states(spy), every(boxes, true));
        // Setting states reports each change like a click; none ticked: unticked.
        spy.clear();
        // All boxes are ticked at this point, so each entry is a real change. QMap iterates by
        // key, which gives the ascending order expected below.
        QMap<int, bool> none;
        for (int id = 0; id < boxes; ++id)
            none.insert(id, false);
        chooser->setItemStates(none);
        QCOMPARE(all->checkState(), Qt::Unchecked);
        QCOMPARE(states(spy), every(boxes, false));
        spy.clear();
        // An empty map names no id, so it must not be read as "untick everything".
        chooser->setItemStates({});
        QCOMPARE(spy.count(), 0);
    }

    // Follows the data both ways: first from a prepared table into the panel, then from the
    // panel's boxes and signals back into the table.
    void expertPanel()
    {
        MeasurePage fixture;
        fixture.linkPicture();
        // Hidden before the panel is built, so that a chooser left at all boxes ticked would be
        // noticed. Each parameter takes two rows in this fixture: three make 6, and hiding one
        // leaves 4.
        fixture.expert->setRowVisible(ExpertMeasureItem::Distance, false);
        fixture.expert->setTextAlignment(2);
        QCOMPARE(fixture.expert->rowCount(), 4);
        ConfigUiContentWidget container;
        auto *panel = static_cast<ExpertMeasureConfigUI *>(fixture.expert->configUI());
        QCOMPARE(panel->page(), nullptr);
        // The page comes before the build because the picture selector is filled from it; without
        // a page it would have no entries.
        panel->setPage(fixture.page);
        container.setConfigUI(panel);
        QCOMPARE(container.objectName(), QStringLiteral("ExpertMeasureConfigUI"));
        QCOMPARE(container.size(), QSize(400, 591));
        ExpertMeasureWgt *chooser = panel->expertMeasureWgt();
        QVERIFY(chooser);
        QCOMPARE(chooser->objectName(), QStringLiteral("expertMeasureWgt"));
        QCOMPARE(panel->sizeWidget()->objectName(), QStringLiteral("widthAndHeightWgt"));
        QCOMPARE(panel->picSelectWidget()->objectName(), QStringLiteral("relatedSelector"));
        QCOMPARE(panel->alignSettingWidget()->objectName(), QStringLiteral("alignSettingWgt"));
        QCOMPARE(panel->sizeWidget()->item(), fixture.expert);
        // checkedId() is the id of a button, not an alignment, so it is translated before it is
        // compared with the 2 set above.
        QCOMPARE(AlignSettingWidget::alignmentOfId(panel->alignSettingWidget()->buttonGroup()->checkedId()), 2);
        // Filled from the cell without writing back.
        QCOMPARE(ticks(chooser), (QList<bool>{true, true, false}));
        QCOMPARE(chooser->showAllBox()->checkState(), Qt::PartiallyChecked);
        QCOMPARE(fixture.expert->rowCount(), 4);
        QCOMPARE(panel->picSelectWidget()->count(), 1);
        QCOMPARE(panel->picSelectWidget()->comboBox()->currentIndex(), 0);

        // Each box shows or hides its rows at once.
        chooser->itemBox(ExpertMeasureItem::Emissivity)->click();
        // Distance is already hidden, so of 4 rows the two of the reflected temperature remain.
        QCOMPARE(fixture.expert->rowCount(), 2);
        // From partly the first click leads to ticked and brings back all 6 rows; the next one
        // leads to unticked and removes them. Both rely on the chooser reporting every id.
        chooser->showAllBox()->click();
        QCOMPARE(fixture.expert->rowCount(), 6);
        chooser->showAllBox()->click();
        QCOMPARE(fixture.expert->rowCount(), 0);
        chooser->itemBox(ExpertMeasureItem::ReflectedTemperature)->click();
        QCOMPARE(fixture.expert->rowCount(), 2);
        QCOMPARE(fixture.expert->rowVisibleMap(), (QMap<int, bool>{{0, false}, {1, true}, {2, false}}));
        // Emitting the signal directly tests the connection from the panel to the table without
        // depending on which button stands for 4.
        emit panel->alignSettingWidget()->signalAlignmentChanged(4);
        QCOMPARE(fixture.expert->textAlignment(), 4);
        // Taking the panel out also ends its widgets' use: the panel then returns null for the
        // chooser, and the pointer fetched earlier must not be used any more.
        container.setConfigUI(nullptr);
        QVERIFY(!panel->expertMeasureWgt());
    }

    void globalPanel()
    {
        MeasurePage fixture;
        fixture.linkPicture();
        fixture.global->setRowVisible(GlobalMeasureItem::Humidity, false);
        fixture.global->setRowVisible(GlobalMeasureItem::AmbientTemperature, false);
        // Taken before the panel exists and compared again after the fill. Comparing texts also
        // catches a changed value or order, which a row count would miss.
        const QStringList before = resultTables::tableRows(*fixture.global);
        QCOMPARE(before.size(), 3);
        ConfigUiContentWidget container;
        auto *panel = static_cast<GlobalMeasureConfigUI *>(fixture.global->configUI());
        panel->setPage(fixture.page);
        container.setConfigUI(panel);
        QCOMPARE(container.objectName(), QStringLiteral("GlobalMeasureConfigUI"));
        QCOMPARE(container.size(), QSize(400, 695));
        GlobalMeasureWgt *chooser = panel->globalMeasureWgt();
        QCOMPARE(chooser->objectName(), QStringLiteral("globalMeasureWgt"));
        // The two false entries are the two parameters hidden above. Here each parameter takes one
        // row, so five less two gives the 3 rows counted before.
        QCOMPARE(ticks(chooser), (QList<bool>{true, false, true, true, false}));
        QCOMPARE(chooser->showAllBox()->checkState(), Qt::PartiallyChecked);
        QCOMPARE(resultTables::tableRows(*fixture.global), before);

        chooser->itemBox(GlobalMeasureItem::AmbientTemperature)->click();
        // The three rows become four, and the returning parameter is looked for at index 3, the
        // last row, with its title in column 0.
        QCOMPARE(fixture.global->rowCount(), 4);
        QCOMPARE(fixture.global->cellData(3, 0, 6).toString(),
                 GlobalMeasureItem::parameterTitle(GlobalMeasureItem::AmbientTemperature));
        chooser->itemBox(GlobalMeasureItem::Humidity)->click();
        // Ticking the last missing box has to lift "All" from partly to ticked by itself.
        QCOMPARE(chooser->showAllBox()->checkState(), Qt::Checked);
        QCOMPARE(fixture.global->rowCount(), 5);
        // Unticking "All": five reports, no rows.
        QSignalSpy spy(chooser, &ParameterCheckWgt::signalItemStateChanged);
        chooser->showAllBox()->click();
        QCOMPARE(states(spy), every(5, false));
        QCOMPARE(fixture.global->rowCount(), 0);
        chooser->itemBox(GlobalMeasureItem::Emissivity)->click();
        // Starting from an empty table, one tick must bring back exactly one row, with the value
        // still read from the linked picture.
        QCOMPARE(resultTables::tableRows(*fixture.global),
                 QStringList{GlobalMeasureItem::parameterTitle(GlobalMeasureItem::Emissivity) + "=0.95"});
        container.setConfigUI(nullptr);
    }

    void choosingPictureRelinks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("expert") << "expert";
        QTest::newRow("global") << "global";
    }

    // Both kinds run through the same body by way of the shared panel base class; only the row
    // looked at and the expected text differ.
    void choosingPictureRelinks()
    {
        QFETCH(QString, kind);
        MeasurePage fixture;
        fixture.linkPicture();
        // A second radiometric cell with other parameters.
        resultTables::StubPicture other;
        // These values differ from those of the first picture, so the displayed text tells which
        // cell the table reads.
        setRuleParameters(other, 1, 0.7f, 40.0f, 3.0f);
        setRuleParameters(other, 2, 0.6f, 50.0f, 4.0f);
        setPictureParameters(other, 7.0f, 30.0f, 0.9f, 35.0f, 22.0f);
        auto *second = new RadiometricCellItem(32, 9);
        fixture.page->insertCell(second, 0, 3);
        second->setTakedMaterial(&other);
        // The casts give both branches one type; pointers to two different derived classes have no
        // common type in a conditional expression.
        TableUnitItem *table = kind == QLatin1String("expert") ? static_cast<TableUnitItem *>(fixture.expert)
                                                               : static_cast<TableUnitItem *>(fixture.global);
        auto *panel = static_cast<MeasureTableConfigUI *>(table->configUI());
        panel->setPage(fixture.page);
        ConfigUiContentWidget container;
        container.setConfigUI(panel);
        RelatedPicSelectWidget *selector = panel->picSelectWidget();
        QCOMPARE(selector->count(), 2);
        // With two entries listed, the selector must show the cell the table is linked to.
        QCOMPARE(selector->currentData().value<RadiometricCellItem *>(), fixture.radiometric);
        // An entry without a cell changes nothing.
        panel->onRelatedPicChanged(7);
        QCOMPARE(table->linkedPic(), fixture.radiometric);
        // The entry is looked up by its cell, so the test does not depend on the order of the
        // list. findData() returns -1 when nothing matches, hence the check before the index is
        // used.
        const int index = selector->findData(RelatedPicSelectWidget::cellData(second));
        QVERIFY(index >= 0);
        emit selector->signalPicSelected(index);
        QCOMPARE(table->linkedPic(), second);
        // Choosing a picture moves the page's current cell as well as the table's link.
        QCOMPARE(fixture.page->currentRadiometricCell(), second);
        // 40.0 was set for rule 1 of the second picture and 7.0 for the picture as a whole. Only
        // the start of the text is compared, which leaves out whatever follows the number.
        const QString expected = kind == QLatin1String("expert") ? "40.0" : "7.0";
        QVERIFY2(table->cellData(kind == QLatin1String("expert") ? 1 : 0, 1, 6).toString().startsWith(expected),
                 qPrintable(table->cellData(1, 1, 6).toString()));
        // Only the new picture is followed.
        setPictureParameters(fixture.picture, 1, 1, 1, 1, 1);
        setRuleParameters(fixture.picture, 1, 1, 1, 1);
        // The old cell announces its change by hand. A table still observing it and reading from
        // it would now start with 1 instead of 40.0 or 7.0.
        fixture.radiometric->notifyObservers();
        QVERIFY(table->cellData(kind == QLatin1String("expert") ? 1 : 0, 1, 6).toString().startsWith(expected));
        container.setConfigUI(nullptr);
    }

    void summaryPanel()
    {
        resultTables::StubPicture first;
        resultTables::StubPicture second;
        ContentPageItemObj content;
        auto *a = new RadiometricCellItem(32, 9);
        auto *b = new RadiometricCellItem(32, 9);
        content.insertCell(a, 0, 0);
        content.insertCell(b, 0, 1);
        a->setTakedMaterial(&first);
        b->setTakedMaterial(&second);
        QGraphicsScene scene;
        auto *page = new SummaryPageItemObj;
        scene.addItem(page);
        SummaryItem *table = page->summaryItem();
        page->setSummaryPictures({a, b});
        // One header row and one row for each of the two pictures, so row 2 belongs to b.
        QCOMPARE(table->rowCount(), 3);
        // A remark longer than its column shows whole, over as many lines
        // as it needs: its row grows to hold them.
        const QString full = QStringLiteral("Hot spot at the left clamp of phase L2, about 18 K above the other "
                                            "phases; tighten and measure again after one week of load");
        // Measured while the remark is still empty, as the yardstick for the growth checked below.
        const double oneLine = table->grid()->cellAt(2, 3)->height();
        table->setCellData(2, 3, full, TableUnitItem::DisplayTextRole);
        QCOMPARE(table->cellData(2, 3, 0).toString(), full);
        AbstractTableItem *remark = table->grid()->cellAt(2, 3);
        QVERIFY2(remark->height() > 2 * oneLine, qPrintable(QString::number(remark->height())));
        // Equal heights mean that no line is cut off and no space is left over. The first cell of
        // the row must grow along, or the row would come apart.
        QCOMPARE(remark->height(), remark->textBoundingRect().height());
        QCOMPARE(table->grid()->cellAt(2, 0)->height(), remark->height());

        auto *panel = static_cast<SummaryItemConfigUI *>(table->configUI());
        // The page is already known here without a call to setPage().
        QCOMPARE(panel->page(), page);
        ConfigUiContentWidget container;
        // A child of a hidden window counts as not visible, so without this the visibility checks
        // below could not tell the two states apart.
        container.show();
        container.setConfigUI(panel);
        QCOMPARE(container.objectName(), QStringLiteral("SummaryItemConfigUI"));
        QCOMPARE(container.size(), QSize(387, 541));
        UnitCellWidget *editor = panel->unitCellWidget();
        QVERIFY(editor);
        QVERIFY(!editor->isVisible());
        QVERIFY(panel->alignSettingWidget()->isVisible());

        // Pressing the remark of row 2: the column's header as caption and
        // the whole remark to edit.
        table->onCellPressed(table->grid()->cellAt(2, 3));
        // The press goes from the table to its panel, which fills and shows the editor and
        // remembers the cell for the edit that follows.
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("unitTitle"))->text(),
                 QCoreApplication::translate("QObject", "Remark"));
        QCOMPARE(editor->text(), full);
        // Finishing unchanged keeps the whole remark; an edit replaces it.
        emit editor->signalEditFinished(editor->text());
        QCOMPARE(table->cellData(2, 3, 6).toString(), full);
        emit editor->signalEditFinished(QStringLiteral("checked again"));
        QCOMPARE(table->cellData(2, 3, 6).toString(), QStringLiteral("checked again"));
        // The edit must land only in the pressed row 2; row 1 keeps its empty remark.
        QCOMPARE(table->cellData(1, 3, 6).toString(), QString());
        // The header row hides the editor.
        panel->onTableCellSelected(0, 3);
        QVERIFY(!editor->isVisible());
        emit panel->alignSettingWidget()->signalAlignmentChanged(2);
        QCOMPARE(table->textAlignment(), 2);
        // The new alignment must also reach cells that were never pressed.
        QCOMPARE(table->cellData(1, 0, 3).toInt(), 2);
        // The container outlives the page, so the panel is taken out before the page and the table
        // it edits are deleted.
        container.setConfigUI(nullptr);
        content.clearCells();
        // removeItem() hands ownership back to the caller, so the page has to be deleted by hand
        // afterwards.
        scene.removeItem(page);
        delete page;
    }

private:
    // As a member it outlives all slots; its destructor removes the directory.
    QTemporaryDir m_config;
};

// Creates the application object that widgets need, then runs the slots. The moc output is
// included after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestReportMeasurePanels)
#include "tst_report_measure_panels.moc"
