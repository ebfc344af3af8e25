/*
 * Qt Test cases that drive AnalysisResultDock against a camera picture built by Fixture. A typical
 * case calls onUpdateWidget() with the picture's id and a rule id, then reads back what the dock
 * made of it: the rule and difference models, the charts, the selection and the signals. User
 * input is imitated with QTest mouse events, directly emitted signals and handlers that answer
 * suppressed menus and dialogs. Those handlers and the temperature unit are shared state outside
 * the dock, so init() and cleanup() put them back around each test.
 */
#include "ResultDockFixture.h"

#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveViewer.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/FreqHistogramWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/CustomTableView.h"
#include "platform/chartkit/XYChart.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QtTest>

#include <cmath>

using Ovrana::AnalysisResultDock;
using resultDockFixture::Fixture;

namespace {

// Looks the action up by its exact text, so callers must pass the translated caption. Gives null
// when none matches, which the menu handlers below then return as their choice.
QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The point is in viewport coordinates, so mouse events must be sent to view->viewport(), not to
// the view. It is the middle of the cell in column 0 and follows the current sort order, since the
// row is a position and not a rule id.
QPoint rowCentre(QTableView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

// The first Celsius value from `from` on whose display in `unit`, written
// from the float it would be cut to, names the other tenth than the value
// itself does; `from` when the unit has none (Celsius).
float roundsApartAsFloat(float from, int unit)
{
    // Steps through neighbouring floats so that no candidate is skipped. Near 61.45 they lie 2^-18
    // apart, while floats near 334 (the same temperature in Kelvin) lie 2^-15 apart, so a cut to
    // float can push a converted value across a rounding border. Celsius finds no such value and
    // walks the whole degree, about 262,000 steps.
    for (float celsius = from; celsius < from + 1; celsius = std::nextafter(celsius, 1000.0f)) {
        const double shown = Ovrana::convertTemperature(celsius, 0, unit, false);
        if (Ovrana::localeDoubleText(shown, 'f', 1) != Ovrana::localeFloatText(float(shown), 'f', 1))
            return celsius;
    }
    return from;
}

// The number of a shown temperature cell (" 334.7 K").
double shownNumber(const QStandardItem *cell)
{
    // The cell text begins with a blank, so it is trimmed before the split; otherwise the first
    // part would be empty. A text that does not parse in the default locale gives NaN, which
    // callers have to test for, because NaN would spoil the later subtraction unnoticed.
    const QStringList parts = cell->text().trimmed().split(QLatin1Char(' '));
    bool ok = false;
    const double value = QLocale().toDouble(parts.value(0), &ok);
    return ok ? value : std::nan("");
}

} // namespace

// Qt Test finds the cases through the private slots, so a test declared elsewhere in the class
// would never run. It calls init() before and cleanup() after each one, and once per row for those
// fed by data.
class ResultDockTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ruleRows();
    void differenceRows();
    void singleRuleAndNoDifference();
    void sortThenRefreshKeepsIdOrder();
    void unitChange();
    // Qt Test pairs a function with its data by name: the rows come from the slot of the same name
    // with _data appended. Renaming one without the other leaves QFETCH with nothing to read.
    void differenceAgreesWithShownOperands_data();
    void differenceAgreesWithShownOperands();
    void grades_data();
    void grades();
    void rectangleShowsHistogram();
    void histogramBarsShowPaletteColours();
    void histogramLabelsWholeAtDockHeight_data();
    void histogramLabelsWholeAtDockHeight();
    void lineShowsCurveFirst();
    void selectionById();
    void unknownRuleId();
    void clickEmitsRuleId();
    void differencePressTwiceDeselects();
    void deleteDifference();
    void editCancelled();
    void editAccepted();
    void otherPictureTypeEmpties();
    void reset();

private:
    // Kept out of the private slots so that Qt Test does not take this helper for a test case.
    void show(AnalysisResultDock &dock);
};

// Starts in Celsius whatever unit the settings held before; the expected texts such as " 36.2 "
// with the Celsius unit depend on it.
void ResultDockTest::init()
{
    Ovrana::InternationalSetting().setTempUnit(0);
}

// Runs after a failed test too, so a case that stops halfway does not leave its menu or dialog
// handler, or its unit, to the next one.
void ResultDockTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    TesselControl::setSuppressedMenuHandler({});
    Ovrana::InternationalSetting().setTempUnit(0);
}

// Needed by tests that check visibility, send mouse events or measure drawn charts. A failing
// QVERIFY leaves only this helper: the calling test is marked as failed but carries on with its
// next line.
void ResultDockTest::show(AnalysisResultDock &dock)
{
    dock.resize(400, 900);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
}

// Checks the rule table row by row: ids in rising order, texts, sort keys, alarm colours and row
// heights, then a refresh after the alarm is switched off. The same model pointer is read before
// and after, so a refresh has to refill the model and not replace it.
void ResultDockTest::ruleRows()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    QStandardItemModel *model = dock.resultModel();
    QCOMPARE(model->rowCount(), 3);
    const int ids[] = {0, 2, 3};
    const int types[] = {1, 4, 3};
    // Column 0 carries two numbers besides its text: the rule id, which identifies the row after
    // sorting, and a type number as sort key. They differ, as in row 1 with id 2 and key 4, so
    // neither can stand in for the other.
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(model->item(row, 0)->data(AnalysisResultDock::RuleIdRole).toInt(), ids[row]);
        QCOMPARE(model->item(row, 0)->data(AnalysisResultDock::SortKeyRole).toInt(), types[row]);
    }
    QCOMPARE(model->item(1, 0)->text(), QString("R1"));
    QCOMPARE(model->item(1, 1)->text(), QString(" 36.2 ") + Ovrana::AnalysisResultDock::tr("DegreeC"));
    QCOMPARE(model->item(1, 1)->toolTip(), model->item(1, 1)->text());
    // The text is rounded to one decimal but the sort key keeps 36.24, so two rules that both read
    // 36.2 can still be put in order.
    QCOMPARE(model->item(1, 1)->data(AnalysisResultDock::SortKeyRole).toFloat(), 36.24f);
    // The rectangle is in alarm: red with the alarm icon; the others white 178.
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(model->item(1, column)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(model->item(0, column)->foreground().color(), QColor(255, 255, 255, 178));
    }
    QVERIFY(!model->item(1, 0)->icon().isNull());
    QVERIFY(model->item(0, 0)->icon().isNull());
    QVERIFY(dock.resultView()->isSortingEnabled());
    // 32 pixels for each of the three rows plus a fixed 38, which makes 134. The same sum gives
    // the 70 expected for a single rule.
    QCOMPARE(dock.resultView()->minimumHeight(), 32 * 3 + 38);
    QCOMPARE(dock.resultView()->rowHeight(2), 32);

    // The alarm goes with the next refresh without it.
    Ovrana::Rule *rect = fixture.picture()->rule(2);
    // This is a local copy, so the changed alarm mode reaches the rule only through setSettings().
    Ovrana::RuleSettings settings = rect->getSettings();
    settings.alarmMode = 0;
    rect->setSettings(settings);
    rect->setResult(resultDockFixture::result("R1", 36.24f, 20.0f, 25.0f));
    dock.onUpdateWidget(fixture.takedId, 0);
    QVERIFY(model->item(1, 0)->icon().isNull());
    QCOMPARE(model->item(1, 3)->foreground().color(), QColor(255, 255, 255, 178));
}

void ResultDockTest::differenceRows()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    QStandardItemModel *model = dock.tempDiffModel();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(dock.tempDiffLabel()->text(), QString("Delta"));
    // 16777215 is Qt's default maximum widget size, meaning no limit. With no difference to show,
    // the caption is instead squeezed to a maximum height of 0.
    QCOMPARE(dock.tempDiffLabel()->maximumHeight(), 16777215);
    QCOMPARE(model->item(0, 0)->text(), QString("D1"));
    QCOMPARE(model->item(0, 0)->data(AnalysisResultDock::RuleIdRole).toInt(), 1);
    QCOMPARE(model->item(0, 1)->text(), QString(" 36.2 ") + Ovrana::AnalysisResultDock::tr("DegreeC"));
    // 36.24 lies above the fourth gear (30) and below the fifth (40).
    QCOMPARE(model->item(0, 0)->foreground().color(), QColor(250, 50, 57));
    QCOMPARE(model->item(0, 1)->foreground().color(), QColor(250, 50, 57));
    QCOMPARE(dock.tempDiffView()->minimumHeight(), 32 + 2);
}

// With one rule there is nothing to sort, so sorting is off, and the table needs 32 + 38 = 70
// pixels. With no difference row, caption and table are folded away through a maximum height of 0.
void ResultDockTest::singleRuleAndNoDifference()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(false, true); });
    AnalysisResultDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    QCOMPARE(dock.resultModel()->rowCount(), 1);
    QVERIFY(!dock.resultView()->isSortingEnabled());
    QCOMPARE(dock.resultView()->minimumHeight(), 70);
    QCOMPARE(dock.tempDiffModel()->rowCount(), 0);
    QCOMPARE(dock.tempDiffLabel()->maximumHeight(), 0);
    QCOMPARE(dock.tempDiffView()->maximumHeight(), 0);
}

// A sort by the user lasts only until the next refresh. Ascending by maximum puts rule 3 (35.0)
// ahead of rule 2 (36.24); updating the same picture brings back 0, 2, 3.
void ResultDockTest::sortThenRefreshKeepsIdOrder()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    dock.resultView()->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(dock.resultModel()->item(0, 0)->data(AnalysisResultDock::RuleIdRole).toInt(), 3); // 35.0 first
    dock.onUpdateWidget(fixture.takedId, 0);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(dock.resultModel()->item(row, 0)->data(AnalysisResultDock::RuleIdRole).toInt(),
                 QList<int>({0, 2, 3})[row]);
}

void ResultDockTest::unitChange()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    dock.onUpdateWidget(fixture.takedId, 2);
    // The setting changes before the dock is told. The difference is expected in the new unit as
    // well, and it comes from the picture, not from the arguments of this slot.
    Ovrana::InternationalSetting().setTempUnit(2);
    dock.onUpdateTempUnit(Ovrana::InternationalSetting::Celsius, Ovrana::InternationalSetting::Fahrenheit);
    QStandardItem *max = dock.resultModel()->item(1, 1);
    // 36.24 x 1.8 + 32 = 97.232, shown as 97.2. The sort key below stays at 36.24 Celsius, so a
    // change of unit does not touch the sorting values of the rule rows.
    QCOMPARE(max->text(), QString(" 97.2 ") + Ovrana::AnalysisResultDock::tr("DegreeF"));
    QCOMPARE(max->data(AnalysisResultDock::SortKeyRole).toFloat(), 36.24f);
    for (int row = 0; row < 3; ++row)
        for (int column = 1; column < 4; ++column)
            QVERIFY(dock.resultModel()->item(row, column)->text().endsWith(Ovrana::AnalysisResultDock::tr("DegreeF")));
    // The difference comes converted from the picture: 36.24 x 1.8 = 65.2,
    // graded against the gears x 1.8 (54 and 72): still grade 4.
    QCOMPARE(dock.tempDiffModel()->item(0, 1)->text(), QString(" 65.2 ") + Ovrana::AnalysisResultDock::tr("DegreeF"));
    // A difference is only scaled, without the 32 added to a temperature. With that offset it
    // would read 97.2 and pass the top gear of 72.
    QCOMPARE(dock.tempDiffModel()->item(0, 0)->foreground().color(), QColor(250, 50, 57));
}

// Celsius is the plain case, where the maximum stays at 61.45; Kelvin and Fahrenheit supply values
// that round differently once cut to a float.
void ResultDockTest::differenceAgreesWithShownOperands_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("Celsius") << 0;
    QTest::newRow("Kelvin") << 1;
    QTest::newRow("Fahrenheit") << 2;
}

// The difference row reads the difference of the two operands as their rows
// show them, also where an operand cut to a float would round to the other
// tenth.
void ResultDockTest::differenceAgreesWithShownOperands()
{
    QFETCH(int, unit);
    // Set before the fixture is built, so that picture and dock work in this unit from the start.
    Ovrana::InternationalSetting().setTempUnit(unit);
    const float maximum = roundsApartAsFloat(61.45f, unit);
    const float minimum = 29.75f;
    // Without a value that really rounds apart the comparison below would prove little, so the
    // test fails here if the search came back with its starting point.
    if (unit != 0)
        QVERIFY(maximum != 61.45f);
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    Ovrana::IRTakedMaterial *picture = fixture.picture();
    // D1 = R1's maximum - L1's minimum.
    picture->rule(2)->setResult(resultDockFixture::result("R1", maximum, 20.0f, 25.0f));
    picture->rule(3)->setResult(resultDockFixture::result("L1", 35.0f, minimum, 32.6f));
    // The fixture's D1 subtracts a constant. Pointing operand B at rule 3 with statistic 1 makes
    // it subtract L1's minimum, so both operands can be read from rows of the rule table.
    Ovrana::ArithmeticRule *difference = picture->arithmeticRule(1);
    Ovrana::ArithmeticRuleSettings settings = difference->getSettings();
    settings.operandB.ruleId = 3;
    settings.operandB.statistic = 1;
    difference->setSettings(settings);

    AnalysisResultDock dock;
    show(dock);
    dock.onUpdateWidget(fixture.takedId, 0);
    QStandardItemModel *rules = dock.resultModel();
    QCOMPARE(rules->item(1, 0)->text(), QStringLiteral("R1"));
    QCOMPARE(rules->item(2, 0)->text(), QStringLiteral("L1"));
    // Column 1 holds the maximum and column 2 the minimum, read back as rounded on screen.
    const double shownMaximum = shownNumber(rules->item(1, 1));
    const double shownMinimum = shownNumber(rules->item(2, 2));
    QVERIFY(!std::isnan(shownMaximum) && !std::isnan(shownMinimum));
    const QStandardItem *shownDifference = dock.tempDiffModel()->item(0, 1);
    // The expected text is worked out from the shown numbers, not the measured ones. Operands
    // reading 334.7 and 302.9 must give 31.8, even where the unrounded values would round to 31.7.
    QCOMPARE(shownDifference->text().trimmed(),
             Ovrana::localeDoubleText(shownMaximum - shownMinimum, 'f', 1) + QLatin1Char(' ')
                 + Ovrana::temperatureUnitText(unit));
}

// The grade is the number of gears reached, from 0 to 5. With gears 5, 10, 20, 30 and 40, the
// value 9.9995 counts as reaching 10 and gets 2, while 9.998 falls outside the tolerance and gets
// 1. In Fahrenheit the gears are scaled to 9, 18, 36, 54 and 72, so 18.0 gets 2 and 17.9 gets 1.
void ResultDockTest::grades_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("grade");
    QTest::newRow("below the first gear") << 4.0f << 0 << 0;
    QTest::newRow("negative") << -3.0f << 0 << 0;
    QTest::newRow("0.0005 below a gear reaches it") << 9.9995f << 0 << 2;
    QTest::newRow("0.002 below does not") << 9.998f << 0 << 1;
    QTest::newRow("third") << 20.0f << 0 << 3;
    QTest::newRow("above all") << 100.0f << 0 << 5;
    QTest::newRow("fahrenheit gear x 1.8") << 18.0f << 2 << 2;
    QTest::newRow("fahrenheit just below") << 17.9f << 2 << 1;
}

void ResultDockTest::grades()
{
    QFETCH(float, value);
    QFETCH(int, unit);
    QFETCH(int, grade);
    const float gears[5] = {5, 10, 20, 30, 40};
    QCOMPARE(AnalysisResultDock::differenceGrade(value, gears, unit), grade);
    // Indexed by grade, hence six entries for five gears. Grades 0 and 1 share a colour, and so do
    // 4 and 5.
    const QColor colours[] = {QColor(2, 191, 15), QColor(2, 191, 15), QColor(33, 150, 243), QColor(255, 204, 0),
                              QColor(250, 50, 57), QColor(250, 50, 57)};
    QCOMPARE(AnalysisResultDock::gradeColour(grade), colours[grade]);
}

// A rectangle offers the histogram as its only chart. The dock has to be on screen, because
// isVisible() on the name label is false while its parent is not shown.
void ResultDockTest::rectangleShowsHistogram()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    show(dock);
    dock.onUpdateWidget(fixture.takedId, 2);
    QCOMPARE(dock.ruleId(), 2);
    QCOMPARE(dock.chartComboBox()->count(), 1);
    QCOMPARE(dock.chartStack()->currentIndex(), 0);
    QVERIFY(dock.ruleNameLabel()->isVisible());
    Ovrana::FreqHistogramWidget *histogram = dock.histogramWidget();
    QCOMPARE(int(histogram->samples().size()), 50);
    QVERIFY(histogram->chart());
    // 10 colours per bar from the rule's minimum upward: gradients on every bar.
    for (int g = 0; g < histogram->groupCount(); ++g)
        QVERIFY(histogram->groupGradient(g) != 0);
    // Text width plus the box's own height plus 20. Minimum and maximum are both set to it, which
    // fixes the width to the current caption.
    const int width = QFontMetrics(dock.chartComboBox()->font()).horizontalAdvance(dock.chartComboBox()->itemText(0))
        + dock.chartComboBox()->height() + 20;
    QCOMPARE(dock.chartComboBox()->minimumWidth(), width);
    QCOMPARE(dock.chartComboBox()->maximumWidth(), width);
    QCOMPARE(dock.resultView()->selectionModel()->selectedRows().size(), 1);
    // Row 1 is rule 2, since the rows stand in the id order 0, 2, 3.
    QCOMPARE(dock.resultView()->selectionModel()->selectedRows().first().row(), 1);
}

void ResultDockTest::histogramBarsShowPaletteColours()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    show(dock);
    // The picture carries the lookup of its processing stage.
    QVERIFY(!fixture.picture()->getPseudoColorSettings().grayToLevel.empty());
    dock.onUpdateWidget(fixture.takedId, 2);
    ChartKit::XYChart *chart = dock.histogramWidget()->chart();
    QVERIFY(chart);
    const int n = dock.histogramWidget()->groupCount();
    // The palette colours of the rule's 10 n samples, as the dock asks for them.
    std::vector<float> samples;
    // Ten samples per bar, spread evenly from the minimum 20.0 towards the maximum 36.24. With
    // five bars the step is 16.24 / 50 = 0.3248 and the last sample is about 35.92, so the maximum
    // itself is not among them.
    for (int i = 0; i < 10 * n; ++i)
        samples.push_back(float(20.0 + i * (36.24f - 20.0) / (10 * n)));
    std::vector<std::uint32_t> colours;
    fixture.picture()->colorsOfTemperatures(colours, samples);
    QCOMPARE(int(colours.size()), 10 * n);
    // Samples 10 g to 10 g + 9 belong to bar g; the last bar is compared with its first colour,
    // index 10 (n - 1). QColor::fromRgb() ignores the alpha byte and gives an opaque colour, which
    // matters because QColor's comparison includes alpha.
    const QColor first = QColor::fromRgb(QRgb(colours[8]));   // bar 0 shows its ninth colour
    const QColor last = QColor::fromRgb(QRgb(colours[std::size_t(10 * (n - 1))]));
    // If both ends had the same colour, the pixel checks below could not tell a palette from a
    // single fill.
    QVERIFY2(first != last, "the palette should spread over the rule's range");

    // The bar rectangles serve as pixel positions in this image, so image and rectangles must
    // belong to the same layout of the chart.
    const QImage image = chart->makeImage();
    const std::vector<ChartKit::XYChart::BarArea> bars = chart->barAreas();
    QCOMPARE(int(bars.size()), n);
    QSet<QRgb> drawn;
    for (const ChartKit::XYChart::BarArea &bar : bars) {
        const QColor colour = image.pixelColor(bar.rect.center());
        QVERIFY2(colour != QColor(Qt::white), qPrintable(QStringLiteral("bar %1 is white").arg(bar.index)));
        drawn.insert(colour.rgb());
    }
    QCOMPARE(image.pixelColor(bars.front().rect.center()), first);
    QCOMPARE(image.pixelColor(bars.back().rect.center()), last);
    QVERIFY(drawn.size() > 1);
}

// Heights from roomy to very small. A row below the dock's minimum height is raised to that
// minimum, which the test allows for when it waits for the size.
void ResultDockTest::histogramLabelsWholeAtDockHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("tall dock") << 900;
    QTest::newRow("half a laptop screen") << 420;
    QTest::newRow("short dock") << 260;
    QTest::newRow("least height") << 200;
}

// The dock resized as a user drags it: the histogram's group texts, scrolled
// to as a user scrolls to them, stand whole between the dock's top and
// bottom.
void ResultDockTest::histogramLabelsWholeAtDockHeight()
{
    QFETCH(int, height);
    // Without a shown difference rule: its caption takes no room.
    Fixture fixture([] { return resultDockFixture::makeCamera(false); });
    AnalysisResultDock dock;
    show(dock);
    dock.onUpdateWidget(fixture.takedId, 2);
    // Resized while out of sight, as when the window shrinks with the
    // library tab in front, then brought back.
    dock.hide();
    dock.resize(400, height);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QTRY_COMPARE(dock.height(), std::max(height, dock.minimumHeight()));
    Ovrana::FreqHistogramWidget *histogram = dock.histogramWidget();
    // Waits until the chart has been drawn again at the widget's new height. Outlines read earlier
    // would describe the old size, and only with equal sizes do chart and widget coordinates
    // agree.
    QTRY_VERIFY(histogram->chart() && histogram->chart()->getHeight() == histogram->height());
    QCOMPARE(histogram->chart()->getWidth(), histogram->width());

    auto *area = dock.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(area);
    // The group texts stand at the foot of the histogram, so the area is scrolled to its end. The
    // events are processed before mapTo(), so that the origin is taken from the scrolled position.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect viewport = area->viewport()->rect();
    const QPoint origin = histogram->mapTo(area->viewport(), QPoint(0, 0));
    const std::vector<QPolygonF> labels = histogram->chart()->xAxisLabelOutlines();
    // Keeps the loop below from passing with no labels to look at.
    QVERIFY(labels.size() >= 2);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QRectF label = labels[i].boundingRect();
        QVERIFY2(QRectF(histogram->rect()).contains(label), qPrintable(QStringLiteral("label %1 outside the chart").arg(i)));
        const QRectF shown = label.translated(origin);
        // QRect::bottom() is the last pixel row, one less than the true edge that QRectF uses. In
        // a viewport 300 high it is 299, and a label ending at 300.0 still fits, hence the + 1.
        // Only top and bottom are checked here.
        QVERIFY2(shown.top() >= viewport.top() && shown.bottom() <= viewport.bottom() + 1,
                 qPrintable(QStringLiteral("label %1 cut: %2,%3 to %4,%5 in a dock showing %6 x %7")
                                .arg(i)
                                .arg(shown.left())
                                .arg(shown.top())
                                .arg(shown.right())
                                .arg(shown.bottom())
                                .arg(viewport.width())
                                .arg(viewport.height())));
    }
}

// A line rule offers two charts and opens on the curve, page 1 of the stack. The choice of the
// histogram belongs to the rule and not to the dock, so it must survive a visit to another rule.
void ResultDockTest::lineShowsCurveFirst()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    show(dock);
    dock.onUpdateWidget(fixture.takedId, 3);
    QCOMPARE(dock.chartComboBox()->count(), 2);
    QCOMPARE(dock.chartStack()->currentIndex(), 1);
    QVERIFY(dock.curveWidget()->viewer()->getChart());
    // Choosing the histogram is kept in the rule.
    dock.chartComboBox()->setCurrentIndex(0);
    // QComboBox emits activated() only for a choice by the user, not for setCurrentIndex(), so the
    // test emits it itself.
    emit dock.chartComboBox()->activated(0);
    QVERIFY(!fixture.picture()->rule(3)->isLineRule());
    QCOMPARE(dock.chartStack()->currentIndex(), 0);
    dock.onUpdateWidget(fixture.takedId, 2);
    // Page 0 here has to come from the rule's stored choice, since a line rule without one opens
    // on page 1.
    dock.onUpdateWidget(fixture.takedId, 3);
    QCOMPARE(dock.chartStack()->currentIndex(), 0);
    QCOMPARE(dock.chartComboBox()->currentIndex(), 0);
}

void ResultDockTest::selectionById()
{
    // Two rules named alike: the one with the id is selected.
    Fixture fixture([] {
        Ovrana::HotPicTakedMaterialRecord rec = resultDockFixture::record();
        rec.rules[3]->setSettings(irFixtures::shape("R1", {{100, 100}, {600, 100}}));
        Ovrana::HotPicTakedMaterial *picture = irFixtures::cameraPicture(std::move(rec));
        resultDockFixture::measure(picture);
        // Set after measure(), so that this is the result rule 3 ends up with and both rows carry
        // the name R1.
        picture->rule(3)->setResult(resultDockFixture::result("R1", 35.0f, 30.25f, 32.6f));
        return picture;
    });
    AnalysisResultDock dock;
    dock.onUpdateWidget(fixture.takedId, 3);
    const QModelIndexList rows = dock.resultView()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().data(AnalysisResultDock::RuleIdRole).toInt(), 3);
}

// An id the picture does not have clears the selection in the table, yet the dock keeps its
// previous rule id. The two can therefore disagree after such a call.
void ResultDockTest::unknownRuleId()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    dock.onUpdateWidget(fixture.takedId, 2);
    dock.onUpdateWidget(fixture.takedId, 77);
    QCOMPARE(dock.ruleId(), 2);
    QVERIFY(dock.resultView()->selectionModel()->selectedRows().isEmpty());
}

void ResultDockTest::clickEmitsRuleId()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    show(dock);
    dock.onUpdateWidget(fixture.takedId, 0);
    // Sorting first makes row and rule order differ. Row 0 now holds rule 3, so a signal built
    // from the unsorted order would report 0 and be caught.
    dock.resultView()->sortByColumn(1, Qt::AscendingOrder); // line (35.0) first
    QSignalSpy selected(&dock, &AnalysisResultDock::signalSelectRule);
    QTest::mouseClick(dock.resultView()->viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(dock.resultView(), 0));
    QTRY_COMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().toInt(), 3);
}

// Pressing the row that is already pressed clears it, and pressedDiffRow() goes back to -1,
// meaning none. The closing click shows that the row can be chosen again afterwards.
void ResultDockTest::differencePressTwiceDeselects()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    show(dock);
    dock.onUpdateWidget(fixture.takedId, 0);
    QTableView *view = dock.tempDiffView();
    const QPoint pos = rowCentre(view, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(dock.pressedDiffRow(), 0);
    QVERIFY(view->selectionModel()->isSelected(view->model()->index(0, 0)));
    // The selected row keeps its grade colour: 36.24 is grade 4, the same red as the unselected
    // text.
    QVERIFY(view->styleSheet().contains("selection-color:rgb(250,50,57)"));
    // A press without its release, to show that deselecting happens on the press already.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(dock.pressedDiffRow(), -1);
    QVERIFY(!view->selectionModel()->isSelected(view->model()->index(0, 0)));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(dock.pressedDiffRow(), 0);
}

// Deleting removes the rule from the picture itself, empties and folds away the difference table,
// and reports the picture's id once through signalRefreshOSDShow.
void ResultDockTest::deleteDifference()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    show(dock);
    dock.onUpdateWidget(fixture.takedId, 0);
    QSignalSpy refresh(&dock, &AnalysisResultDock::signalRefreshOSDShow);
    // Plays the user: the handler receives the menu that would have popped up and returns the
    // action to be taken as chosen.
    TesselControl::setSuppressedMenuHandler(
        [](QMenu *menu) { return menuAction(menu, Ovrana::AnalysisResultDock::tr("Delete")); });
    emit dock.tempDiffView()->customContextMenuRequested(rowCentre(dock.tempDiffView(), 0));
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(refresh.first().first().toInt(), fixture.takedId);
    QCOMPARE(fixture.picture()->arithmeticRule(1), nullptr);
    QCOMPARE(dock.tempDiffModel()->rowCount(), 0);
    QCOMPARE(dock.tempDiffLabel()->maximumHeight(), 0);
    QCOMPARE(dock.tempDiffView()->maximumHeight(), 0);
    // Outside every row: no menu, no change.
    emit dock.tempDiffView()->customContextMenuRequested(QPoint(5, 500));
    QCOMPARE(refresh.count(), 1);
}

// No dialog handler is installed, so the suppressed dialog is merely logged and ends without being
// accepted. The rule must stay as it was and no refresh may be signalled.
void ResultDockTest::editCancelled()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    show(dock);
    dock.onUpdateWidget(fixture.takedId, 0);
    QSignalSpy refresh(&dock, &AnalysisResultDock::signalRefreshOSDShow);
    TesselControl::setSuppressedMenuHandler(
        [](QMenu *menu) { return menuAction(menu, Ovrana::AnalysisResultDock::tr("Edit")); });
    // The log is not tied to this dock, so earlier entries are dropped before counting.
    TesselControl::clearModalLog();
    emit dock.tempDiffView()->customContextMenuRequested(rowCentre(dock.tempDiffView(), 0));
    QCOMPARE(TesselControl::modalLog().size(), 1);
    QCOMPARE(TesselControl::modalLog().first().className, QString("Ovrana::TempDiffDialog"));
    QCOMPARE(refresh.count(), 0);
    QCOMPARE(fixture.picture()->arithmeticRule(1)->getSettings().name, std::string("D1"));
}

void ResultDockTest::editAccepted()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    show(dock);
    dock.onUpdateWidget(fixture.takedId, 2);
    QCOMPARE(dock.tempDiffModel()->item(0, 0)->text(), QString("D1"));
    QCOMPARE(dock.tempDiffModel()->item(0, 1)->text(), QString(" 36.2 ") + Ovrana::AnalysisResultDock::tr("DegreeC"));
    QSignalSpy refresh(&dock, &AnalysisResultDock::signalRefreshOSDShow);
    TesselControl::setSuppressedMenuHandler(
        [](QMenu *menu) { return menuAction(menu, Ovrana::AnalysisResultDock::tr("Edit")); });
    // The user renames the rule and subtracts 10 degrees instead of 0.
    TesselControl::setSuppressedModalHandler([](QDialog *shown) {
        // Inside the lambda a failing check leaves only the handler, not the test. The dialog then
        // stays unconfirmed and the later comparisons fail as well.
        QCOMPARE(shown->metaObject()->className(), "Ovrana::TempDiffDialog");
        shown->findChild<QLineEdit *>(QStringLiteral("secondConstTempLineEdit"))->setText(QStringLiteral("10"));
        shown->findChild<QLineEdit *>(QStringLiteral("ruleNameLineEdit"))->setText(QStringLiteral(" Hot spot "));
        qobject_cast<TesselControl::CBaseDialogWithBottom *>(shown)->GetConfirmBtn()->click();
    });
    // Menu, dialog and saving all run within this emit, so the results can be checked straight
    // after it without waiting.
    emit dock.tempDiffView()->customContextMenuRequested(rowCentre(dock.tempDiffView(), 0));

    // The edited rule is still found under id 1, and the table still has one row: an edit does not
    // add a second rule. The name was typed with blanks around it and is stored trimmed.
    const Ovrana::ArithmeticRule *rule = fixture.picture()->arithmeticRule(1);
    QVERIFY(rule);
    const Ovrana::ArithmeticRuleSettings settings = rule->getSettings();
    QCOMPARE(settings.name, std::string("Hot spot"));
    QCOMPARE(settings.operandA.ruleId, 2);
    QCOMPARE(settings.operandA.statistic, 0);
    QCOMPARE(settings.operandB.ruleId, int(Ovrana::ArithmeticOperand::ConstantRuleId));
    QCOMPARE(settings.operandB.constant, 10.0f);
    QVERIFY(settings.showInOverlay);
    QCOMPARE(rule->getResult().text, std::string("Hot spot"));
    // The dock refreshed itself from the picture: new name, value measured
    // again (36.24 - 10, to one decimal), the selected rule kept, and the
    // overlay told.
    QCOMPARE(dock.tempDiffModel()->rowCount(), 1);
    QCOMPARE(dock.tempDiffModel()->item(0, 0)->text(), QString("Hot spot"));
    QCOMPARE(dock.tempDiffModel()->item(0, 1)->text(), QString(" 26.2 ") + Ovrana::AnalysisResultDock::tr("DegreeC"));
    // Unlike the rule rows, which sort by the full 36.24, a difference carries the rounded value:
    // 36.24 - 10 = 26.24 is kept as 26.2.
    QCOMPARE(dock.tempDiffModel()->item(0, 1)->data(AnalysisResultDock::SortKeyRole).toFloat(), 26.2f);
    QCOMPARE(dock.ruleId(), 2);
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(refresh.first().first().toInt(), fixture.takedId);
}

// Tells two cases apart: an id unknown to the working collection leaves the dock untouched, while
// a known picture of another type becomes the current one and empties tables and chart.
void ResultDockTest::otherPictureTypeEmpties()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    dock.onUpdateWidget(fixture.takedId, 2);
    QVERIFY(dock.histogramWidget()->chart());
    // Not in the working collection: the dock keeps its content.
    dock.onUpdateWidget(fixture.takedId + 100, 0);
    QCOMPARE(dock.resultModel()->rowCount(), 3);
    QCOMPARE(dock.materiaIndex(), fixture.takedId);

    // Filled in by addTakedMaterial() with the id of the new picture.
    int plainId = -1;
    QVERIFY(fixture.collections->getWorkCollection()->addTakedMaterial(plainId, "/pictures/plain.jpg"));
    dock.onUpdateWidget(plainId, 0);
    QCOMPARE(dock.materiaIndex(), plainId);
    QCOMPARE(dock.resultModel()->rowCount(), 0);
    QCOMPARE(dock.tempDiffModel()->rowCount(), 0);
    QCOMPARE(dock.histogramWidget()->chart(), nullptr);
    // The dock is not shown in this test, so isVisible() would be false for its children in any
    // case. isHidden() tells that the box itself has been hidden.
    QVERIFY(dock.chartComboBox()->isHidden());
}

// A reset drops the picture, leaving index -1, and empties the tables and the chart, but the rule
// id 2 is kept.
void ResultDockTest::reset()
{
    Fixture fixture([] { return resultDockFixture::makeCamera(); });
    AnalysisResultDock dock;
    dock.onUpdateWidget(fixture.takedId, 2);
    dock.onResetWidget();
    QCOMPARE(dock.resultModel()->rowCount(), 0);
    QCOMPARE(dock.tempDiffModel()->rowCount(), 0);
    QCOMPARE(dock.materiaIndex(), -1);
    QCOMPARE(dock.histogramWidget()->chart(), nullptr);
    QCOMPARE(dock.chartStack()->currentIndex(), 0);
    QVERIFY(!dock.resultView()->isSortingEnabled());
    QCOMPARE(dock.ruleId(), 2);
    // A unit change after the reset finds no picture and changes nothing.
    dock.onUpdateTempUnit(Ovrana::InternationalSetting::Celsius, Ovrana::InternationalSetting::Kelvin);
    QCOMPARE(dock.resultModel()->rowCount(), 0);
}

// The test class is declared in a .cpp, so its moc output has to be included here, after the
// class; without it the meta-object behind the test slots would be missing when linking.
QTEST_MAIN(ResultDockTest)
#include "tst_result_dock.moc"
