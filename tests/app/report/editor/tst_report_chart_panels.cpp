// Panels of the curve and histogram cells: form, filling from the cell,
// choosing picture and rule, and the bin-count input.
#include "app/report/editor/CurveChartItemConfigUI.h"
#include "app/report/editor/HistogramChartConfigUI.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/RelatedTempRuleSelectWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/ChartCellRenderer.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CDoubleSpinBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/report/model/ChartCellFixtures.h"

#include <QLayout>
#include <QtTest>

using namespace Ovrana;
using namespace chartCells;

namespace {

// Drives the configuration panels of a curve cell and a histogram cell directly. A test takes a
// chart cell, asks it for its panel, builds the panel's widgets into a plain QWidget with
// buildInto, acts through a signal, a slot or a widget, and then compares panel and cell. It ends
// with releaseBuilt, so the panel lets go of its widgets before the container is destroyed.
// Drawing goes on after a change has returned, so tests that look at the renderer wait for it with
// settled. Data rows with a histogram flag run one test body over both kinds of cell.
ChartCellConfigUI *panelOf(ReportCellItem *cell)
{
    return static_cast<ChartCellConfigUI *>(cell->configUI());
}

// Reads the rule id kept as item data of each combo box entry, in display order, so a comparison
// covers both which rules are offered and their order.
QList<int> ruleEntries(RelatedTempRuleSelectWidget *selector)
{
    QList<int> ids;
    for (int i = 0; i < selector->comboBox()->count(); ++i)
        ids << selector->itemData(i).toInt();
    return ids;
}

// Compares by rule id and not by index, because the panels offer different lists: entry 0 is
// LineRule for the curve but WholeRule for the histogram.
int currentRule(RelatedTempRuleSelectWidget *selector)
{
    return selector->itemData(selector->comboBox()->currentIndex()).toInt();
}

// qWaitFor keeps processing events while it polls, so work that finishes through the event loop
// can complete. It returns false if the renderer is still busy after 10 seconds; callers wrap it
// in QVERIFY so that a timeout fails the test.
bool settled(ChartCellItem *cell)
{
    return QTest::qWaitFor([cell] { return !cell->renderer()->isBusy(); }, 10000);
}

} // namespace

class TestReportChartPanels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so no result depends on the
    // temperature unit that was set before.
    void init() { InternationalSetting().setTempUnit(InternationalSetting::Celsius); }

    void form_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("layoutName");
        QTest::addColumn<QString>("title");
        // The expected title is looked up with translate and not written out, so the row follows
        // whatever translator is installed. The size and the layout name differ between the two
        // panels; spacing and margins are shared and stand in the test body.
        QTest::newRow("curve") << false << "CurveChartItemConfig" << QSize(400, 300) << "verticalLayout"
                               << QCoreApplication::translate("CurveChartItemConfig", "LineTemperatureChartCanOSjJE");
        QTest::newRow("histogram") << true << "HistogramChartConfigUI" << QSize(341, 348) << "verticalLayout_2"
                                   << QCoreApplication::translate("HistogramChartConfigUI",
                                                                  "TemperatureHistogramlLMXYwZN");
    }

    void form()
    {
        QFETCH(bool, histogram);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QString, layoutName);
        QFETCH(QString, title);
        ChartPage fixture;
        // The two cells have different pointer types, and the conditional operator needs a common
        // one. Casting one side to the base class supplies it; the other side then converts by
        // itself.
        ReportCellItem *cell = histogram ? static_cast<ReportCellItem *>(fixture.histogram) : fixture.curve;
        ChartCellConfigUI *panel = panelOf(cell);
        QWidget container;
        panel->buildInto(&container);
        QCOMPARE(container.objectName(), name);
        QCOMPARE(container.size(), size);
        // The panel's name serves both as translation context and as source text, and it is the
        // container's object name too.
        QCOMPARE(container.windowTitle(), QCoreApplication::translate(qPrintable(name), qPrintable(name)));
        QCOMPARE(container.layout()->objectName(), layoutName);
        QCOMPARE(container.layout()->spacing(), 20);
        QCOMPARE(container.layout()->contentsMargins(), QMargins(8, 11, 8, 11));
        QCOMPARE(panel->titleLabel()->objectName(), QStringLiteral("pTitleLabel"));
        QCOMPARE(panel->titleLabel()->text(), title);
        QCOMPARE(panel->sizeWidget()->objectName(), QStringLiteral("pWidthHeightSettingWidget"));
        QCOMPARE(panel->sizeWidget()->maximumHeight(), 60);
        QCOMPARE(panel->picSelectWidget()->objectName(), QStringLiteral("pRelatedPicSelectWidget"));
        QCOMPARE(panel->ruleSelectWidget()->objectName(), QStringLiteral("pRalatedRuleSelectWidget"));
        // findChildren searches the whole widget tree, so the count also covers the size and
        // selector widgets. The bin-count input is the histogram panel's single CDoubleSpinBox,
        // and the curve panel has none.
        QCOMPARE(container.findChildren<TesselControl::CDoubleSpinBox *>().size(), histogram ? 1 : 0);
        if (histogram) {
            auto *hist = static_cast<HistogramChartConfigUI *>(panel);
            QCOMPARE(hist->binCountLabel()->objectName(), QStringLiteral("label"));
            QCOMPARE(hist->binCountLabel()->text(),
                     QCoreApplication::translate("HistogramChartConfigUI", "GroupNumberiTRqXMomM"));
            TesselControl::CDoubleSpinBox *edit = hist->binCountEdit();
            QCOMPARE(edit->objectName(), QStringLiteral("pGroupNumEidt"));
            QCOMPARE(edit->buttonSymbols(), QAbstractSpinBox::NoButtons);
            // No decimals and limits of 2 to 64 make the field accept whole bin counts only. The
            // same limits hold in onBinCountChanged, which binCountInput checks separately.
            QCOMPARE(edit->decimals(), 0);
            QCOMPARE(edit->minimum(), 2.0);
            QCOMPARE(edit->maximum(), 64.0);
            QCOMPARE(edit->value(), 25.0);
        }
        // After the release the accessors return null, so a widget pointer fetched earlier must
        // not be used past this call.
        panel->releaseBuilt();
        QVERIFY(!panel->sizeWidget());
        // A null container builds nothing.
        panel->buildPanel(nullptr);
        QVERIFY(!panel->titleLabel());
    }

    void fillFromLinkedCell_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<int>("current");
        // The curve is offered line and polyline rules only, while the histogram takes all five
        // kinds. The last column is the rule each cell already has once the fixture has linked its
        // picture.
        QTest::newRow("curve: line rules") << false << QList<int>{LineRule, PolylineRule} << int(LineRule);
        QTest::newRow("histogram: every rule")
            << true << QList<int>{WholeRule, PointRule, RectangleRule, LineRule, PolylineRule} << int(WholeRule);
    }

    void fillFromLinkedCell()
    {
        QFETCH(bool, histogram);
        QFETCH(QList<int>, entries);
        QFETCH(int, current);
        ChartPage fixture;
        fixture.linkPicture();
        ReportCellItem *cell = histogram ? static_cast<ReportCellItem *>(fixture.histogram) : fixture.curve;
        // Saves the cell to bytes before its panel is even requested. Comparing whole streams
        // catches a change in any field that save writes, without naming the fields here, so a
        // field added to save later is covered as well.
        const QByteArray before = [cell] {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            cell->save(stream);
            return bytes;
        }();
        ChartCellConfigUI *panel = panelOf(cell);
        QWidget container;
        panel->buildInto(&container);
        // The page also holds the two chart cells, yet only the radiometric cell is offered as a
        // picture.
        QCOMPARE(panel->picSelectWidget()->count(), 1);
        QCOMPARE(panel->picSelectWidget()->comboBox()->currentIndex(), 0);
        QVERIFY(panel->ruleSelectWidget()->isEnabled());
        QCOMPARE(ruleEntries(panel->ruleSelectWidget()), entries);
        QCOMPARE(currentRule(panel->ruleSelectWidget()), current);
        // Filling wrote nothing back into the cell.
        QByteArray after;
        QDataStream stream(&after, QIODevice::WriteOnly);
        cell->save(stream);
        QCOMPARE(after, before);
        panel->releaseBuilt();
    }

    void pageWithoutPictures()
    {
        ContentPageItemObj page;
        auto *histogram = new HistogramChartItem(32, 10);
        QVERIFY(page.insertCell(histogram, 0, 0));
        ChartCellConfigUI *panel = panelOf(histogram);
        panel->setPage(&page);
        QWidget container;
        panel->buildInto(&container);
        QCOMPARE(panel->picSelectWidget()->count(), 0);
        // An empty rule list alone does not disable the selector; compare
        // curvePictureWithoutLineRules, where choosing a picture does.
        QVERIFY(panel->ruleSelectWidget()->isEnabled());
        QCOMPARE(panel->ruleSelectWidget()->comboBox()->count(), 0);
        // Both selectors are empty, so index 0 names no entry. The slots have to cope with that
        // and leave the cell unlinked, with rule id 0.
        panel->onRelatePicSelected(0);
        panel->onRelateRuleSelected(0);
        QVERIFY(!histogram->linkedPic());
        QCOMPARE(histogram->ruleId(), 0);
        panel->releaseBuilt();
    }

    void choosePicture_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::addColumn<int>("ruleAfter");
        QTest::newRow("curve takes entry 0") << false << int(LineRule);
        QTest::newRow("histogram keeps its rule") << true << int(WholeRule);
    }

    void choosePicture()
    {
        QFETCH(bool, histogram);
        QFETCH(int, ruleAfter);
        ChartPage fixture;
        // The picture goes into the radiometric cell but is not linked to the chart, so the link
        // checked below can only come from the selection.
        fixture.radiometric->setTakedMaterial(&fixture.picture);
        ReportCellItem *cell = histogram ? static_cast<ReportCellItem *>(fixture.histogram) : fixture.curve;
        ChartCellConfigUI *panel = panelOf(cell);
        QWidget container;
        panel->buildInto(&container);
        // Emitting the selector's signal, and not calling the slot, also covers the connection
        // made while the panel was built.
        emit panel->picSelectWidget()->signalPicSelected(0);
        auto *linked = static_cast<ChartCellItem *>(cell)->linkedPic();
        QCOMPARE(linked, fixture.radiometric);
        QVERIFY(panel->ruleSelectWidget()->isEnabled());
        // The selector and the cell are checked against the same id, since a rule shown in the
        // panel but not stored in the cell would otherwise go unnoticed.
        QCOMPARE(currentRule(panel->ruleSelectWidget()), ruleAfter);
        const int cellRule = histogram ? fixture.histogram->ruleId() : fixture.curve->ruleId();
        QCOMPARE(cellRule, ruleAfter);
        panel->releaseBuilt();
    }

    void curvePictureWithoutLineRules()
    {
        ChartPage fixture;
        fixture.linkPicture();
        ChartPicture plain(false);
        auto *other = new RadiometricCellItem(32, 9);
        QVERIFY(fixture.page->insertCell(other, 0, 2));
        other->setTakedMaterial(&plain);
        ChartCellConfigUI *panel = panelOf(fixture.curve);
        QWidget container;
        panel->buildInto(&container);
        // The entry is found by its cell data, so the test does not depend on the order in which
        // the page's pictures are listed.
        const int entry = panel->picSelectWidget()->findData(RelatedPicSelectWidget::cellData(other));
        QVERIFY(entry >= 0);
        panel->onRelatePicSelected(entry);
        QCOMPARE(fixture.curve->linkedPic(), other);
        // The link itself goes through, but this picture has no rule the curve could use, so there
        // is nothing to choose from.
        QVERIFY(!panel->ruleSelectWidget()->isEnabled());
        // The curve keeps what it had.
        QCOMPARE(fixture.curve->ruleId(), int(LineRule));
        panel->releaseBuilt();
    }

    void chooseRule()
    {
        ChartPage fixture;
        fixture.linkPicture();
        auto *panel = static_cast<HistogramChartConfigUI *>(panelOf(fixture.histogram));
        QWidget container;
        panel->buildInto(&container);
        RelatedTempRuleSelectWidget *rules = panel->ruleSelectWidget();
        rules->activateIndex(rules->findRule(RectangleRule));
        QCOMPARE(fixture.histogram->ruleId(), int(RectangleRule));
        // The values are replaced before activateIndex returns; only the drawing is still under
        // way.
        QCOMPARE(fixture.histogram->values(), rectanglePixels());
        // This has to be read before settled runs the event loop, which lets the drawing finish
        // and clears the busy state.
        QVERIFY(fixture.histogram->renderer()->isBusy());
        QVERIFY(settled(fixture.histogram));
        panel->releaseBuilt();

        auto *curvePanel = panelOf(fixture.curve);
        // The same container is used again, which works because the histogram panel has been
        // released from it first.
        curvePanel->buildInto(&container);
        curvePanel->ruleSelectWidget()->activateIndex(curvePanel->ruleSelectWidget()->findRule(PolylineRule));
        QCOMPARE(fixture.curve->ruleId(), int(PolylineRule));
        curvePanel->releaseBuilt();
    }

    void binCountInput_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<int>("count");
        // 1 and 65 lie just outside the limits of 2 and 64, so the count stays at 25. Rejected
        // input is dropped, not moved to the nearest limit. 2.5 is inside and is rounded up to 3.
        QTest::newRow("1 ignored") << 1.0 << 25;
        QTest::newRow("65 ignored") << 65.0 << 25;
        QTest::newRow("2.5 gives 3") << 2.5 << 3;
        QTest::newRow("2") << 2.0 << 2;
        QTest::newRow("64") << 64.0 << 64;
    }

    void binCountInput()
    {
        QFETCH(double, typed);
        QFETCH(int, count);
        ChartPage fixture;
        fixture.linkPicture();
        auto *panel = static_cast<HistogramChartConfigUI *>(panelOf(fixture.histogram));
        QWidget container;
        panel->buildInto(&container);
        // Calls the slot directly because the field would alter these inputs first: a spin box
        // limited to 2 to 64 without decimals clamps 1 and 65 and rounds 2.5 before reporting a
        // value.
        panel->onBinCountChanged(typed);
        QCOMPARE(fixture.histogram->binCount(), count);
        QCOMPARE(int(fixture.histogram->bins().size()), count);
        panel->releaseBuilt();
    }

    void sameBinCountRecomputesOnce()
    {
        ChartPage fixture;
        fixture.linkPicture();
        auto *panel = static_cast<HistogramChartConfigUI *>(panelOf(fixture.histogram));
        QWidget container;
        panel->buildInto(&container);
        // Linking the picture has started a drawing of its own. It must be over here, or the busy
        // state checked below would not prove that the new bin count caused it.
        QVERIFY(settled(fixture.histogram));
        // Typing sends valueChanged, leaving the field editingFinished.
        panel->binCountEdit()->setValue(10);
        QCOMPARE(fixture.histogram->binCount(), 10);
        QVERIFY(fixture.histogram->renderer()->isBusy());
        QVERIFY(settled(fixture.histogram));
        // Leaving the field reports 10 a second time. The count is already 10, so no new drawing
        // may start; the direct call below checks the same for the slot.
        emit panel->binCountEdit()->editingFinished();
        QVERIFY(!fixture.histogram->renderer()->isBusy());
        panel->onBinCountChanged(10);
        QVERIFY(!fixture.histogram->renderer()->isBusy());
        QCOMPARE(fixture.histogram->binCount(), 10);
        panel->releaseBuilt();
    }
};

// No application object exists yet when the test object is constructed, so set-up that needs one
// belongs in the test slots and not in a constructor.
int main(int argc, char *argv[])
{
    TestReportChartPanels test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_chart_panels.moc"
