// The temperature-difference table's panel: its fill from the cell, the
// range bar writing the levels, the unit signal while built, and relinking.
#include "app/TServer.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/GearGroup.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/TempDiffTableConfigUI.h"
#include "app/report/editor/TempDiffWarnSettingWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/TempDiffTableItem.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/report/model/NoteCellFixtures.h"

#include <QDoubleSpinBox>
#include <QTranslator>
#include <QtTest>

#include <cmath>

using namespace Ovrana;
using namespace noteCells;

namespace {

// Follows the levels of a temperature-difference table between the cell, its panel and a linked
// picture. The cell keeps five levels in Celsius; the range bar shows the three inner ones in the
// display unit and converts an edit back. The tests build the panel through a
// ConfigUiContentWidget, act on a field, the picture selector or the application's unit signal,
// and compare the levels, the table texts and the fields. The display unit is a global setting, so
// it is reset before each test.
QStringList ranges(const TempDiffTableItem &table)
{
    QStringList texts;
    for (int column = 0; column < 4; ++column)
        texts << table.cellData(1, column, 6).toString();
    return texts;
}

// Returns the three editable levels as displayed, in the current unit. For the levels 0, 5, 10,
// 20, 50 in Celsius that is 5, 10, 20; the outer two have no field.
QList<double> fields(TempDiffWarnSettingWidget *bar)
{
    QList<double> values;
    for (GearGroup *group : bar->gearGroups())
        values << group->field()->value();
    return values;
}

// Levels that went to Fahrenheit and back may differ in the last digits, so they are compared with
// a tolerance. The sizes are compared first, which keeps the index valid for both lists.
bool sameLevels(const QList<double> &a, const QList<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (std::fabs(a.at(i) - b.at(i)) > 1e-9)
            return false;
    }
    return true;
}

// A content page with a difference table at row 1 and its panel's page set.
struct DiffPage : Page
{
    // The base constructor has already run, so page exists and the table can be inserted before
    // its panel is requested.
    DiffPage()
    {
        table = new TempDiffTableItem;
        page->insertCell(table, 0, 1);
        panel = static_cast<TempDiffTableConfigUI *>(table->configUI());
        panel->setPage(page);
    }
    TempDiffTableItem *table = nullptr;
    TempDiffTableConfigUI *panel = nullptr;
};

// Gives null if the application object is not a TServer, so a test checks the result before it
// emits a signal through it.
TServer *server()
{
    return qobject_cast<TServer *>(QCoreApplication::instance());
}

} // namespace

class TestReportDiffPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The unit label's wording carries the unit text.
        const QString qm = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm");
        QVERIFY2(m_translator.load(qm), qPrintable(qm));
        QCoreApplication::installTranslator(&m_translator);
    }

    // Needed because a test can end with Fahrenheit still set, as the second row of
    // choosingPicture does.
    void init() { InternationalSetting().setTempUnit(InternationalSetting::Celsius); }

    void defaultsWithoutLink()
    {
        DiffPage fixture;
        ConfigUiContentWidget container;
        // A widget counts as visible only if its window is shown, and the isVisible check below
        // relies on that.
        container.show();
        container.setConfigUI(fixture.panel);
        TempDiffWarnSettingWidget *bar = fixture.panel->rangeBar();
        QVERIFY(bar);
        QCOMPARE(container.findChild<QWidget *>(QStringLiteral("pTempDiffSettingWidget")), bar);
        QVERIFY(fixture.panel->sizeWidget()->isVisible());
        QCOMPARE(fixture.panel->sizeWidget()->item(), static_cast<ReportCellItem *>(fixture.table));
        QCOMPARE(fixture.panel->picSelectWidget()->count(), 1);
        // The page has a picture to offer, but the table is not linked to it, so no entry is
        // selected.
        QCOMPARE(fixture.panel->picSelectWidget()->comboBox()->currentIndex(), -1);
        QCOMPARE(fixture.panel->unitLabel()->text(),
                 QStringLiteral("Temperature difference (%1)").arg(temperatureUnitText(0)));
        QCOMPARE(fixture.table->criteria(), QList<double>({-20, 10, 40, 70, 100}));
        // Three inner levels make four ranges, with the first and last left open. The outer levels
        // -20 and 100 appear in no text.
        QCOMPARE(ranges(*fixture.table), QStringList({"<10.0", "10.0 - 40.0", "40.0 - 70.0", ">70.0"}));

        // Typing 15.0 into the first field and leaving it.
        QDoubleSpinBox *first = bar->gearGroups().at(0)->field();
        // setValue alone does not emit editingFinished, so leaving the field is imitated by the
        // next line.
        first->setValue(15.0);
        emit first->editingFinished();
        // One level bounds two ranges: 15 becomes the upper end of the first and the lower end of
        // the second. It is stored at index 1, because index 0 is the outer level.
        QCOMPARE(ranges(*fixture.table).mid(0, 2), QStringList({"<15.0", "15.0 - 40.0"}));
        QCOMPARE(fixture.table->criteria().at(1), 15.0);
        container.setConfigUI(nullptr);
    }

    void fillWritesNothingBack()
    {
        DiffPage fixture;
        fixture.table->setCriteria({0, 5, 10, 20, 50});
        // A text the cell's own refill replaces: re-applying the criteria.
        fixture.table->setCellData(1, 0, QStringLiteral("stale"), 0);
        ConfigUiContentWidget container;
        container.setConfigUI(fixture.panel);
        QCOMPARE(fields(fixture.panel->rangeBar()), QList<double>({5.0, 10.0, 20.0}));
        // Setting the fields while filling must not count as user input, or the bar would write
        // levels back into the cell.
        QCOMPARE(fixture.table->criteria(), QList<double>({0, 5, 10, 20, 50}));
        QCOMPARE(ranges(*fixture.table).first(), QStringLiteral("<5.0"));
        container.setConfigUI(nullptr);
    }

    void unitSignalWhileBuilt()
    {
        DiffPage fixture;
        fixture.table->setCriteria({0, 5, 10, 20, 50});
        ConfigUiContentWidget container;
        container.setConfigUI(fixture.panel);
        QVERIFY(server());
        // The setting is changed before the signal goes out, so code that reads the setting while
        // handling the signal already finds Fahrenheit.
        InternationalSetting().setTempUnit(InternationalSetting::Fahrenheit);
        emit server()->signalTempUnitChanged(InternationalSetting::Celsius, InternationalSetting::Fahrenheit);
        QCOMPARE(fixture.panel->unitLabel()->text(), TempDiffTableConfigUI::unitLabelText(2));
        QVERIFY(TempDiffTableConfigUI::unitLabelText(2) != TempDiffTableConfigUI::unitLabelText(0));
        // Differences are scaled by 1.8 without the offset of 32 used for temperatures, so 5, 10,
        // 20 become 9, 18, 36.
        QCOMPARE(fields(fixture.panel->rangeBar()), QList<double>({9.0, 18.0, 36.0}));
        // The cell follows through its page.
        QCOMPARE(ranges(*fixture.table).first(), QStringLiteral("<9.0"));
        // A field typed in Fahrenheit comes back to the cell in Celsius.
        QDoubleSpinBox *second = fixture.panel->rangeBar()->gearGroups().at(1)->field();
        second->setValue(27.0);
        emit second->editingFinished();
        // 27 divided by 1.8 is 15, which replaces the level at index 2 while the others keep their
        // values.
        QVERIFY(sameLevels(fixture.table->criteria(), {0, 5, 15, 20, 50}));
        QCOMPARE(ranges(*fixture.table).at(1), QStringLiteral("9.0 - 27.0"));

        // Released: the panel no longer listens.
        container.setConfigUI(nullptr);
        // disconnect returns false when there is no such connection, so the panel has dropped it
        // on release.
        QVERIFY(!QObject::disconnect(server(), &TServer::signalTempUnitChanged, fixture.panel,
                                     &TempDiffTableConfigUI::onTempUnitChanged));
        InternationalSetting().setTempUnit(InternationalSetting::Celsius);
        emit server()->signalTempUnitChanged(InternationalSetting::Fahrenheit, InternationalSetting::Celsius);
        // Built twice, one connection.
        container.setConfigUI(fixture.panel);
        container.setConfigUI(nullptr);
        container.setConfigUI(fixture.panel);
        // Returns true here because building the panel again has connected it again. The release
        // at the end of the test then runs with the connection already gone.
        QVERIFY(QObject::disconnect(server(), &TServer::signalTempUnitChanged, fixture.panel,
                                    &TempDiffTableConfigUI::onTempUnitChanged));
        QVERIFY(!QObject::disconnect(server(), &TServer::signalTempUnitChanged, fixture.panel,
                                     &TempDiffTableConfigUI::onTempUnitChanged));
        container.setConfigUI(nullptr);
    }

    void choosingPicture_data()
    {
        QTest::addColumn<int>("unit");
        // 0 and 2 are the numbers of Celsius and Fahrenheit in TempUnitEnum, to which the test
        // converts them.
        QTest::newRow("Celsius") << 0;
        QTest::newRow("Fahrenheit") << 2;
    }

    void choosingPicture()
    {
        QFETCH(int, unit);
        InternationalSetting().setTempUnit(InternationalSetting::TempUnitEnum(unit));
        // Both pictures are declared before the fixture, so they outlive the cells that point to
        // them. The second one has levels of its own but reports itself as not valid yet.
        StubPicture loaded, waiting;
        loaded.setLevels(0, 5, 10, 20, 50);
        waiting.setLevels(1, 2, 3, 4, 5);
        waiting.valid = false;
        DiffPage fixture;
        fixture.radiometric->setTakedMaterial(&loaded);
        auto *other = new RadiometricCellItem(32, 9);
        fixture.page->insertCell(other, 1, 0);
        other->setTakedMaterial(&waiting);
        ConfigUiContentWidget container;
        container.setConfigUI(fixture.panel);
        RelatedPicSelectWidget *selector = fixture.panel->picSelectWidget();
        QCOMPARE(selector->count(), 2);
        const int loadedEntry = selector->findData(RelatedPicSelectWidget::cellData(fixture.radiometric));
        const int waitingEntry = selector->findData(RelatedPicSelectWidget::cellData(other));

        // The chosen picture's levels pass through the bar on their way to the table. In
        // Fahrenheit, 5 is shown as 9 and comes back as 5, hence the comparison with a tolerance.
        fixture.panel->onRelatedPicSelected(loadedEntry);
        QCOMPARE(fixture.table->linkedPic(), fixture.radiometric);
        // Read back through the range bar, in either display unit.
        QVERIFY(sameLevels(fixture.table->criteria(), {0, 5, 10, 20, 50}));
        const QList<double> shown = unit == 2 ? QList<double>{9, 18, 36} : QList<double>{5, 10, 20};
        QCOMPARE(fields(fixture.panel->rangeBar()), shown);

        // A picture that is not loaded yet: linked, table and bar unchanged.
        fixture.panel->onRelatedPicSelected(waitingEntry);
        QCOMPARE(fixture.table->linkedPic(), other);
        QVERIFY(sameLevels(fixture.table->criteria(), {0, 5, 10, 20, 50}));
        QCOMPARE(fields(fixture.panel->rangeBar()), shown);
        // Once it is loaded the table takes its levels; the bar keeps its own.
        waiting.valid = true;
        // The flag is set before the observers are told, because the table looks at the picture
        // again when it is notified.
        other->notifyObservers();
        QCOMPARE(fixture.table->criteria(), QList<double>({1, 2, 3, 4, 5}));
        QCOMPARE(fields(fixture.panel->rangeBar()), shown);

        // An entry without a cell changes nothing.
        fixture.panel->onRelatedPicSelected(9);
        QCOMPARE(fixture.table->linkedPic(), other);
        container.setConfigUI(nullptr);
    }

private:
    // installTranslator does not take ownership, so the translator is a member and lives through
    // all the tests.
    QTranslator m_translator;
};

// The tests reach the TServer through the application instance, so they have to run inside this
// helper.
int main(int argc, char *argv[])
{
    TestReportDiffPanel test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_diff_panel.moc"
