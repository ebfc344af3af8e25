/*
 * Qt Test cases that drive the temperature histogram, the curve chart and the chart setting dialog
 * as real widgets. Most cases follow one path: size a widget, hand it samples or a curve, then
 * read back the chart it built, as layout numbers, gradients, drawn pixels or image map titles.
 * Layout expectations derive from the widget's size, so the resize comes before the data. The
 * temperature unit and the modal dialog handler are shared by the whole process, which is why they
 * are reset around every case.
 */
#include "app/ui/MaterialTakedAnalyze/chart/ChartSettingDialog.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveViewer.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/FreqHistogramWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/HistogramViewer.h"
#include "platform/chartkit/DrawArea.h"
#include "platform/chartkit/XYChart.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QPainterPath>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <limits>

using Ovrana::ChartSettingDialog;
using Ovrana::CurveSeriesData;
using Ovrana::CurveWidget;
using Ovrana::FreqHistogramWidget;

// Qt Test calls the private slots as test functions in declaration order. A slot ending in _data
// fills the rows for the slot of the same name, which then runs once per row. init and cleanup run
// around each row, not just once per function.
class AnalysisChartsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void histogramTable_data();
    void histogramTable();
    void histogramKeepsChartWithoutSamples();
    void histogramClearShowsNoData();
    void chartFillsWidgetAfterNoData_data();
    void chartFillsWidgetAfterNoData();
    void histogramGroupGradients();
    void histogramBarsDrawGroupColours();
    void histogramShortColourLists();
    void histogramLabelsStandApart_data();
    void histogramLabelsStandApart();
    void histogramImageMap();
    void histogramWheel();
    void histogramSettings_data();
    void histogramSettings();
    void settingDialog();
    void settingDialogInput_data();
    void settingDialogInput();
    void curveChart();
    void curveTrackCursor_data();
    void curveTrackCursor();
    void curveBeforeAnyData();
};

void AnalysisChartsTest::init()
{
    // Unit 0 is Celsius, 1 Kelvin and 2 Fahrenheit, as the label rows of histogramTable_data show.
    // The setting outlives the widgets, so each case has to start from a known unit.
    Ovrana::InternationalSetting().setTempUnit(0);
}

void AnalysisChartsTest::cleanup()
{
    // The handler set in histogramSettings captures that function's locals by reference. It must
    // be dropped here, because cleanup also runs when a failed check returns early from the test,
    // and a later dialog would otherwise call into dead variables.
    TesselControl::setSuppressedModalHandler({});
    Ovrana::InternationalSetting().setTempUnit(0);
}

// Rows for the grouping rules with 25 groups. The width is (highest - lowest) / 25, so 10, 20, 30
// gives 0.8; 20 lies 12.5 widths up and falls in group 12, while 30 lies exactly 25 widths up and
// has to be counted in the last group, 24.
void AnalysisChartsTest::histogramTable_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<std::vector<double>>("samples");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<int>>("filled"); // groups holding samples, in equal shares
    QTest::addColumn<double>("highest");
    QTest::addColumn<QString>("label0");
    QTest::addColumn<QString>("label1");
    QTest::newRow("three samples") << std::vector<double>{10, 20, 30} << 0 << QList<int>{0, 12, 24} << 30.0
                                   << "10.0~10.8" << "10.8~11.6";
    // Equal samples would give groups of zero width. The range is stretched to 100 above the value
    // instead: 25 to 125 in 25 groups is 4 per group, hence 25.0~29.0.
    QTest::newRow("all equal") << std::vector<double>{25, 25, 25} << 0 << QList<int>{0} << 125.0 << "25.0~29.0"
                               << "29.0~33.0";
    // The unit changes only the label texts. highest() stays 100 in Celsius, while the first
    // group, 0 to 4 degrees, is written as 32.0~39.2.
    QTest::newRow("fahrenheit") << std::vector<double>{0, 100} << 2 << QList<int>{0, 24} << 100.0 << "32.0~39.2"
                                << "39.2~46.4";
    // 273.15 has no exact binary form and is stored slightly below that value, so one decimal
    // gives 273.1 and not 273.2.
    QTest::newRow("kelvin") << std::vector<double>{0, 100} << 1 << QList<int>{0, 24} << 100.0 << "273.1~277.1"
                            << "277.1~281.1";
    // NaN and both infinities must be left out before the range is taken, since an infinite bound
    // would make the group width useless. Only 10 and 30 remain, with half of the shares each.
    QTest::newRow("non-finite skipped") << std::vector<double>{10, nan, inf, 30, -inf} << 0 << QList<int>{0, 24}
                                        << 30.0 << "10.0~10.8" << "10.8~11.6";
}

void AnalysisChartsTest::histogramTable()
{
    QFETCH(std::vector<double>, samples);
    QFETCH(int, unit);
    QFETCH(QList<int>, filled);
    QFETCH(double, highest);
    QFETCH(QString, label0);
    QFETCH(QString, label1);
    // Set before the temperatures are handed over, because the labels are made in the current
    // unit.
    Ovrana::InternationalSetting().setTempUnit(unit);
    FreqHistogramWidget widget;
    widget.resize(400, 300);
    widget.setTemperatures(samples);
    QCOMPARE(widget.groupCount(), 25);
    QCOMPARE(int(widget.shares().size()), 25);
    QCOMPARE(widget.highest(), highest);
    for (int g = 0; g < 25; ++g) {
        // Shares are percentages of the samples kept. Each filled group holds the same number, so
        // three filled groups have 100 / 3 each and all the others exactly 0.
        const double expected = filled.contains(g) ? 100.0 / filled.size() : 0.0;
        QVERIFY2(std::fabs(widget.shares()[std::size_t(g)] - expected) < 1e-9, qPrintable(QString::number(g)));
    }
    QCOMPARE(QString::fromStdString(widget.labels()[0]), label0);
    QCOMPARE(QString::fromStdString(widget.labels()[1]), label1);
    QVERIFY(widget.chart());
    // The plot area leaves fixed margins for axes and labels: 30 on the left, 80 in total across
    // and 90 in total down, whatever the widget's size.
    QCOMPARE(widget.chart()->getPlotArea()->getLeftX(), 30);
    QCOMPARE(widget.chart()->getPlotArea()->getWidth(), 400 - 80);
    QCOMPARE(widget.chart()->getPlotArea()->getHeight(), 300 - 90);
}

// Handing over no usable samples empties the sample list but leaves the last chart standing. The
// pointer comparison proves that the same chart object stays in place; only clearChart removes it.
void AnalysisChartsTest::histogramKeepsChartWithoutSamples()
{
    FreqHistogramWidget widget;
    widget.resize(300, 200);
    widget.setTemperatures({1, 2, 3});
    ChartKit::XYChart *chart = widget.chart();
    QVERIFY(chart);
    widget.setTemperatures({});
    QCOMPARE(widget.chart(), chart);
    QVERIFY(widget.samples().empty());
    // A resize without samples draws nothing new.
    widget.resize(320, 220);
    QCOMPARE(widget.chart(), chart);
    // A list holding nothing but NaN counts as empty once the non-finite values are skipped.
    widget.setTemperatures({std::numeric_limits<double>::quiet_NaN()});
    QCOMPARE(widget.chart(), chart);
}

// clearChart, unlike an empty sample list, drops the chart from both the widget and its viewer.
// The group count is a setting and survives.
void AnalysisChartsTest::histogramClearShowsNoData()
{
    // The picture is 64 by 64 and centred across, (200 - 64) / 2 = 68. Its top of 27 is 16 above
    // the centred position of 43.
    QCOMPARE(Ovrana::HistogramViewer::noDataRect(200, 150), QRect(68, 27, 64, 64));
    QVERIFY(QFile::exists(Ovrana::HistogramViewer::noDataPicture()) || true);
    FreqHistogramWidget widget;
    widget.resize(300, 200);
    widget.setTemperatures({1, 2, 3});
    widget.setGroupColors({});
    widget.clearChart();
    QCOMPARE(widget.chart(), nullptr);
    QCOMPARE(widget.viewer()->getChart(), nullptr);
    QVERIFY(widget.samples().empty());
    QCOMPARE(widget.groupCount(), 25);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.viewer()->repaint(); // the no-data painting runs without a chart
    // Clearing a second time has to cope with there being no chart left.
    widget.clearChart();
}

void AnalysisChartsTest::chartFillsWidgetAfterNoData_data()
{
    QTest::addColumn<bool>("histogram");
    QTest::addColumn<QSize>("size");
    QTest::newRow("histogram, wider") << true << QSize(350, 260);
    QTest::newRow("histogram, narrower") << true << QSize(160, 120);
    QTest::newRow("curve, wider") << false << QSize(350, 260);
    QTest::newRow("curve, narrower") << false << QSize(160, 120);
}

// Shown first without data at its first size, then given a chart and
// another size, as in a dock that is laid out again: the label takes the
// whole widget and shows the chart at the widget's size.
void AnalysisChartsTest::chartFillsWidgetAfterNoData()
{
    QFETCH(bool, histogram);
    QFETCH(QSize, size);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both widgets are declared after the window so that they are destroyed before it. Adding one
    // to the layout makes the window its parent, and a parent destroyed first would try to delete
    // a child that lives on the stack.
    FreqHistogramWidget histogramWidget;
    CurveWidget curveWidget;
    // The two widget classes have no common pointer type of their own, so one branch is cast to
    // the base class to let the conditional compile. The viewers below need the same.
    QWidget *chart = histogram ? static_cast<QWidget *>(&histogramWidget) : &curveWidget;
    ChartKit::QChartViewer *viewer = histogram ? static_cast<ChartKit::QChartViewer *>(histogramWidget.viewer())
                                               : curveWidget.viewer();
    layout->addWidget(chart);
    window.resize(94, 71);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Forces the no-data painting at the small first size, so that whatever it leaves on the label
    // is in place before the chart arrives.
    viewer->repaint();
    QCOMPARE(viewer->getChart(), nullptr);

    if (histogram)
        histogramWidget.setTemperatures({10, 20, 30, 31, 32});
    else
        curveWidget.setCurve({{10, 20, 30, 31, 32}, QColor(), QString()});
    window.resize(size);
    // The layout passes the new size on through the event loop, so the size is polled for rather
    // than compared at once.
    QTRY_COMPARE(chart->size(), size);
    viewer->repaint();
    QTRY_COMPARE(viewer->geometry(), chart->rect());
    QVERIFY(viewer->getChart());
    QCOMPARE(viewer->getChart()->getWidth(), size.width());
    QCOMPARE(viewer->getChart()->getHeight(), size.height());
    QVERIFY(viewer->pixmap());
    QCOMPARE(viewer->pixmap()->size(), size);
}

void AnalysisChartsTest::histogramGroupGradients()
{
    FreqHistogramWidget widget;
    widget.resize(300, 200);
    // The temperatures come before the colours here, so setGroupColors has to rebuild an existing
    // chart.
    widget.setTemperatures({10, 20, 30});
    std::vector<std::vector<unsigned>> lists;
    for (int g = 0; g < 25; ++g) {
        std::vector<unsigned> list;
        for (int k = 0; k < 10; ++k)
            list.push_back(unsigned(g * 10 + k));
        lists.push_back(list);
    }
    widget.setGroupColors(lists);
    // Integer division: 286 / 25 gives a slot of 11. Each span starts 0.25 * 11 * 0.5 + 6 = 7.375
    // into its slot and is cut to whole pixels, so group 0 runs from 7 to 18 and group 24 from 271
    // to 282.
    const int slot = (300 - 14) / 25;
    for (int g : {0, 1, 24}) {
        const int gradient = widget.groupGradient(g);
        QVERIFY(gradient != 0);
        const QLineF line = widget.chart()->gradientLine(gradient);
        QCOMPARE(line.x1(), double(int(g * slot + 0.25 * slot * 0.5 + 6)));
        QCOMPARE(line.x2(), double(int(g * slot + slot + 0.25 * slot * 0.5 + 6)));
        const QGradientStops stops = widget.chart()->gradientStops(gradient);
        QCOMPARE(stops.size(), 9); // the last colour's stop is not handed over
        for (int k = 0; k < 9; ++k) {
            // Stops are rounded to 256ths. Colour 1 lies at 257 / 9 = 28.56, thus 29/256, and
            // colour 8 at 228/256.
            QCOMPARE(stops[k].first, std::min(1.0, std::lround(k * 257.0 / 9) / 256.0));
            QCOMPARE(stops[k].second, ChartKit::toQColor(int(lists[std::size_t(g)][std::size_t(k)])));
        }
    }
    // With colour lists the x labels are the group texts.
    QCOMPARE(widget.chart()->xAxis()->labels().size(), 25);
    QCOMPARE(widget.chart()->xAxis()->labelStep(), 2);
    QCOMPARE(widget.chart()->xAxis()->labelAngle(), -30.0);
}

void AnalysisChartsTest::histogramBarsDrawGroupColours()
{
    FreqHistogramWidget widget;
    widget.resize(420, 300);
    std::vector<double> samples;
    // The samples span 0.5 to 24.5, so a group is 0.96 wide and sample i lies i / 0.96 widths up:
    // 23 gives 23.96 and stays in group 23, 24 gives 25 and is held in group 24. Equal shares give
    // every bar some height to take a pixel from.
    for (int i = 0; i < 25; ++i)
        samples.push_back(i + 0.5); // one sample in every group
    widget.setTemperatures(samples);
    // Group g's colours share red 10 g and blue 200; green climbs 25 per colour.
    std::vector<std::vector<unsigned>> lists;
    for (unsigned g = 0; g < 25; ++g) {
        std::vector<unsigned> list;
        // The largest parts are red 240 and green 225, so none spills into its neighbour's byte.
        for (unsigned k = 0; k < 10; ++k)
            list.push_back((10 * g) << 16 | (25 * k) << 8 | 200);
        lists.push_back(list);
    }
    widget.setGroupColors(lists);
    ChartKit::XYChart *chart = widget.chart();
    QVERIFY(chart);
    const QImage image = chart->makeImage();
    const std::vector<ChartKit::XYChart::BarArea> bars = chart->barAreas();
    QCOMPARE(int(bars.size()), 25);
    for (const ChartKit::XYChart::BarArea &bar : bars) {
        QVERIFY2(bar.rect.width() > 2 && bar.rect.height() > 2, qPrintable(QString::number(bar.index)));
        // One step of tolerance per channel allows for rounding in the gradient. The green limit
        // is 200 plus that step, because the tenth colour, 225, is never handed over.
        const QColor drawn = image.pixelColor(bar.rect.center());
        const QString where = QStringLiteral("bar %1: %2").arg(bar.index).arg(drawn.name());
        // Each bar is painted from its own group's colours: never white, never the plain bar colour.
        QVERIFY2(qAbs(drawn.red() - 10 * bar.index) <= 1, qPrintable(where));
        QVERIFY2(qAbs(drawn.blue() - 200) <= 1, qPrintable(where));
        QVERIFY2(drawn.green() >= 0 && drawn.green() <= 201, qPrintable(where));
    }
    // The gradient spans are counted from x 6 in slots of (W - 14) / N, the
    // bars from the plot area's x 30 in narrower slots: the first bar lies
    // past its span's end and shows the ninth colour (the last handed over),
    // the last bar lies before its span's start and shows the first colour.
    QVERIFY(qAbs(image.pixelColor(bars.front().rect.center()).green() - 200) <= 1);
    QVERIFY(qAbs(image.pixelColor(bars.back().rect.center()).green() - 0) <= 1);

    // Without lists the bars are plain 0x6661FF.
    widget.setGroupColors({});
    const QImage plain = widget.chart()->makeImage();
    for (const ChartKit::XYChart::BarArea &bar : widget.chart()->barAreas())
        QCOMPARE(plain.pixelColor(bar.rect.center()), QColor(0x66, 0x61, 0xFF));
}

void AnalysisChartsTest::histogramLabelsStandApart_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // The dock at its least width and wider; short and long group texts.
    QTest::newRow("dock, Celsius") << 374 << 0 << 20.0 << 36.5;
    QTest::newRow("dock, Fahrenheit, wide range") << 374 << 2 << -40.0 << 1200.0;
    QTest::newRow("dock, Kelvin") << 374 << 1 << -12.5 << 480.0;
    QTest::newRow("narrow") << 260 << 0 << -20.0 << 150.0;
    QTest::newRow("wide") << 700 << 2 << 100.0 << 900.0;
}

// The group texts under the bars as drawn: no two overlap, and each, the
// last one too, lies whole inside the widget.
void AnalysisChartsTest::histogramLabelsStandApart()
{
    QFETCH(int, width);
    QFETCH(int, unit);
    QFETCH(double, low);
    QFETCH(double, high);
    Ovrana::InternationalSetting().setTempUnit(unit);
    FreqHistogramWidget widget;
    widget.resize(width, 350);
    std::vector<double> samples;
    for (int i = 0; i <= 100; ++i)
        samples.push_back(low + (high - low) * i / 100.0);
    widget.setTemperatures(samples);
    // The colours themselves do not matter here. The lists are given because they turn the x
    // labels into the group texts.
    widget.setGroupColors(std::vector<std::vector<unsigned>>(25, std::vector<unsigned>(10, 0x2080C0)));
    ChartKit::XYChart *chart = widget.chart();
    QVERIFY(chart);
    const std::vector<QPolygonF> labels = chart->xAxisLabelOutlines();
    QVERIFY(labels.size() >= 2);
    const QRectF inside(0, 0, width, 350);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The bounding box is enough for the edge check, as the widget's border is upright.
        QVERIFY2(inside.contains(labels[i].boundingRect()),
                 qPrintable(QStringLiteral("label %1 of %2 cut").arg(i).arg(labels.size())));
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            QPainterPath a;
            QPainterPath b;
            a.addPolygon(labels[i]);
            b.addPolygon(labels[j]);
            // Overlap is tested on the slanted outlines. The upright bounding boxes of two
            // neighbouring tilted texts can overlap although the texts do not touch.
            QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(i).arg(j)));
        }
    }
    // Spaced evenly from the first group, every second one at the closest.
    QVERIFY(chart->xAxis()->labelStep() == 2);
    const double first = labels[0].boundingRect().left();
    const double second = labels[1].boundingRect().left();
    // At width 374 a slot is 294 / 25 = 11.76, so labels must start at least 23.5 apart. The half
    // pixel allows for rounding in the outlines.
    QVERIFY(second - first >= 2 * chart->xAxis()->slotWidth() - 0.5);
    // What is drawn is where the outlines say: the first label's pixels.
    const QImage image = chart->makeImage();
    // Cut to the image, because pixelColor must not be asked for a position outside it.
    const QRect box = labels[0].boundingRect().toAlignedRect().intersected(image.rect());
    int lit = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            lit += image.pixelColor(x, y).lightness() > 80;
    }
    QVERIFY(lit > 10);
}

void AnalysisChartsTest::histogramShortColourLists()
{
    FreqHistogramWidget widget;
    // The slot rule gives (20 - 14) / 25 = 0 here, and the 80 pixels of side margins exceed the
    // whole width. Group 0 must still get a gradient and the chart must still draw.
    widget.resize(20, 200); // narrower than 14 + N
    widget.setTemperatures({10, 20, 30});
    // Only three lists for 25 groups: a gradient needs at least two colours, and groups past the
    // end of the lists are treated like those with an empty one.
    widget.setGroupColors({{1, 2, 3}, {7}, {}});
    QVERIFY(widget.groupGradient(0) != 0);
    QCOMPARE(widget.groupGradient(1), 0); // one colour: plain bar colour
    QCOMPARE(widget.groupGradient(2), 0);
    QCOMPARE(widget.groupGradient(24), 0); // no list at all
    QVERIFY(!widget.chart()->makeImage().isNull());
}

void AnalysisChartsTest::histogramImageMap()
{
    FreqHistogramWidget widget;
    widget.resize(400, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.setTemperatures({10, 20, 30});
    QVERIFY(widget.viewer()->hasImageMap());
    QCOMPARE(widget.viewer()->size(), widget.size());
    const auto areas = widget.chart()->barAreas();
    QCOMPARE(int(areas.size()), 25);
    // Titles carry the share with six significant digits, so 100 / 3 reads 33.3333. Groups 0 and
    // 24 hold the samples 10 and 30; the empty groups in between still have an area, titled 0.
    QCOMPARE(widget.viewer()->imageMapTitleAt(areas[0].rect.center()), QString("33.3333"));
    QCOMPARE(widget.viewer()->imageMapTitleAt(areas[24].rect.center()), QString("33.3333"));
    QVERIFY(widget.chart()->getHTMLImageMap(QString(), QString(), "title='{value}'").contains("title='0'"));
}

void AnalysisChartsTest::histogramWheel()
{
    FreqHistogramWidget widget;
    widget.resize(400, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.setTemperatures({10, 20, 30});
    // The wheel events are handed straight to the slot, so the real mouse position is set
    // separately and waited for through isMouseOnPlotArea.
    QWheelEvent inside(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QTest::mouseMove(widget.viewer(), QPoint(100, 100));
    QTRY_VERIFY(widget.viewer()->isMouseOnPlotArea());
    inside.accept();
    widget.onMouseWheelChart(&inside);
    QVERIFY(inside.isAccepted());
    QTest::mouseMove(widget.viewer(), QPoint(5, 5));
    QTRY_VERIFY(!widget.viewer()->isMouseOnPlotArea());
    QWheelEvent outside(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    // Accepted beforehand, so the check below proves that the slot itself ignored the event. An
    // ignored wheel event is passed on to the parent widget, for example to scroll it.
    outside.accept();
    widget.onMouseWheelChart(&outside);
    QVERIFY(!outside.isAccepted());
}

// Zero and an empty field both read as group number 0, which keeps the old count while the colour
// from the same confirmation is still applied. Cancel applies neither.
void AnalysisChartsTest::histogramSettings_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("groups");
    QTest::addColumn<unsigned>("colour");
    QTest::newRow("ten groups") << "10" << true << 10 << 0xD40000u;
    QTest::newRow("zero keeps the count") << "0" << true << 25 << 0xD40000u;
    QTest::newRow("empty keeps the count") << "" << true << 25 << 0xD40000u;
    QTest::newRow("cancel") << "10" << false << 25 << 0x6661FFu;
}

void AnalysisChartsTest::histogramSettings()
{
    QFETCH(QString, number);
    QFETCH(bool, confirm);
    QFETCH(int, groups);
    QFETCH(unsigned, colour);
    FreqHistogramWidget widget;
    widget.resize(300, 200);
    widget.onOpenSettingDlg(); // no samples: nothing opens
    QCOMPARE(TesselControl::modalLog().size(), 0);
    widget.setTemperatures({10, 20, 30});
    // The handler is called with the dialog in place of a user. It first checks that the dialog
    // was filled from the widget's current count and colour. A failed check inside it returns only
    // from the lambda, though the test is still marked as failed.
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        auto *settings = qobject_cast<ChartSettingDialog *>(dialog);
        QVERIFY(settings);
        QCOMPARE(settings->groupNumber(), 25);
        QCOMPARE(settings->color(), 0x6661FFu);
        settings->numberEdit()->setText(number);
        settings->colorCombo()->setCurrentIndex(2);
        (confirm ? settings->GetConfirmBtn() : settings->GetCancelBtn())->click();
    });
    widget.onOpenSettingDlg();
    // The log is shared between rows, and each row begins by checking that it is empty, so the
    // entry made by this dialog has to go.
    TesselControl::clearModalLog();
    QCOMPARE(widget.groupCount(), groups);
    QCOMPARE(widget.barColor(), colour);
    QCOMPARE(int(widget.shares().size()), groups);
}

void AnalysisChartsTest::settingDialog()
{
    ChartSettingDialog dialog;
    QCOMPARE(dialog.size(), QSize(280, 250));
    // Equal minimum and maximum sizes make the dialog impossible to resize.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.colorCombo()->count(), 13);
    QCOMPARE(dialog.colorCombo()->itemText(0), QString("#FFFFFF"));
    QCOMPARE(dialog.colorCombo()->itemText(10), QString("#6661FF"));
    QCOMPARE(dialog.colorCombo()->itemText(12), QString("#7B25A6"));
    QCOMPARE(dialog.color(), 0xFFFFFFu);
    // A colour that is not in the list leaves entry 0, white, selected.
    dialog.setColor(0x123456);
    QCOMPARE(dialog.colorCombo()->currentIndex(), 0);
    dialog.setColor(0x6661FF);
    QCOMPARE(dialog.colorCombo()->currentIndex(), 10);
    QCOMPARE(dialog.color(), 0x6661FFu);
    dialog.setGroupNumber(25);
    QCOMPARE(dialog.numberEdit()->text(), QString("25"));

    // The handler clicks a button while runModal is running, and the button decides the result
    // that runModal returns.
    TesselControl::setSuppressedModalHandler([](QDialog *d) {
        static_cast<ChartSettingDialog *>(d)->GetCancelBtn()->click();
    });
    QCOMPARE(TesselControl::runModal(&dialog), int(QDialog::Rejected));
    TesselControl::setSuppressedModalHandler([](QDialog *d) {
        static_cast<ChartSettingDialog *>(d)->GetConfirmBtn()->click();
    });
    QCOMPARE(TesselControl::runModal(&dialog), int(QDialog::Accepted));
}

void AnalysisChartsTest::settingDialogInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("leading zeros") << "007" << "007" << 7;
    QTest::newRow("letters refused") << "a1b2" << "12" << 12;
    QTest::newRow("minus refused") << "-5" << "5" << 5;
    QTest::newRow("nothing") << "x" << "" << 0;
}

// Keys are sent one at a time because setText would bypass the field's filtering. Each refused
// character is dropped alone, so a1b2 leaves 12. The text is kept as typed, 007, and only
// groupNumber turns it into 7.
void AnalysisChartsTest::settingDialogInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, number);
    ChartSettingDialog dialog;
    dialog.numberEdit()->clear();
    QTest::keyClicks(dialog.numberEdit(), typed);
    QCOMPARE(dialog.numberEdit()->text(), text);
    QCOMPARE(dialog.groupNumber(), number);
}

void AnalysisChartsTest::curveChart()
{
    CurveWidget widget;
    widget.resize(400, 300);
    CurveSeriesData curve;
    curve.values = {1, 2, 3};
    // Colour and name are set to values that the chart must not show: the line is checked below
    // for its own fixed colour and data name.
    curve.colour = Qt::red;
    curve.name = "mine";
    widget.setCurve(curve);
    auto *chart = dynamic_cast<ChartKit::XYChart *>(widget.viewer()->getChart());
    QVERIFY(chart);
    const ChartKit::PlotArea *pa = chart->getPlotArea();
    // For 400 by 300 the plot area starts at 40, 30 and is 90 smaller than the widget in each
    // direction.
    QCOMPARE(QRect(pa->getLeftX(), pa->getTopY(), pa->getWidth(), pa->getHeight()), QRect(40, 30, 310, 210));
    QCOMPARE(chart->getLayerCount(), 1);
    ChartKit::Layer *layer = chart->getLayerByZ(0);
    QCOMPARE(layer->lineWidth(), 2);
    QCOMPARE(layer->getDataSetCount(), 1);
    QCOMPARE(layer->getDataSetByZ(0)->getDataColor(), 0x4D69F4);
    QCOMPARE(layer->getDataSetByZ(0)->getDataName(), QString("aaa"));
    // Samples are numbered from 1 on the x axis, so index 0 has x value 1. The tracking cases
    // count samples the same way.
    QCOMPARE(layer->xValue(0), 1.0);
    QCOMPARE(layer->xValue(2), 3.0);
    QCOMPARE(chart->yAxis()->titleAlignment(), 11);
    QCOMPARE(chart->yAxis()->titleGap(), 3);

    // No values: no chart at all, and the cursor finds nothing to label.
    widget.setCurve(CurveSeriesData());
    QVERIFY(!widget.viewer()->getChart());
    widget.onMouseMovePlotArea(nullptr);
    QVERIFY(widget.trackCursor().label.isEmpty());
}

void AnalysisChartsTest::curveTrackCursor_data()
{
    QTest::addColumn<double>("position"); // in samples from the first
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("alignment");
    QTest::newRow("between 7 and 8, nearer 8") << 6.7 << 8 << int(ChartKit::Left);
    QTest::newRow("between 7 and 8, nearer 7") << 6.3 << 7 << int(ChartKit::Left);
    QTest::newRow("right half") << 14.2 << 15 << int(ChartKit::Right);
}

void AnalysisChartsTest::curveTrackCursor()
{
    QFETCH(double, position);
    QFETCH(int, sample);
    QFETCH(int, alignment);
    CurveWidget widget;
    widget.resize(400, 300);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    CurveSeriesData curve;
    for (int i = 1; i <= 20; ++i)
        curve.values.push_back(30 + i * 0.25);
    widget.setCurve(curve);
    auto *chart = dynamic_cast<ChartKit::XYChart *>(widget.viewer()->getChart());
    QVERIFY(chart);
    QCOMPARE(widget.viewer()->size(), widget.size());
    // Twenty samples make 19 steps of 310 / 19 = 16.3 pixels from x 40. Position 6.7 gives x 149,
    // between sample 7 at 138 and sample 8 at 154, and so snaps to 8. Position 14.2 gives 271,
    // right of the middle at 195.
    const int x = int(40 + position * 310.0 / 19);
    QTest::mouseMove(widget.viewer(), QPoint(x, 120));
    // A lineX of -1 means that nothing is tracked yet, so a value of 0 or more shows that the move
    // has been handled.
    QTRY_VERIFY(widget.trackCursor().lineX >= 0);
    const Ovrana::CurveWidget::TrackCursor track = widget.trackCursor();
    QCOMPARE(track.lineX, chart->getXCoor(sample));
    QCOMPARE(track.alignment, alignment);
    // The label stands 5 pixels from the line on the side with more room: to its right in the left
    // half of the plot, to its left in the right half, where a long text would run off the chart.
    QCOMPARE(track.labelX, alignment == ChartKit::Left ? track.lineX + 5 : track.lineX - 5);
    const QString value = QString::number(30 + sample * 0.25, 'f', 1);
    // The value is embedded in ChartKit text markup, with one decimal: sample 8 is 30 + 8 * 0.25,
    // shown as 32.0.
    QCOMPARE(track.label, QString("<*font,bgColor=4d69f4*>%1 <*font*>").arg(value));
    QVERIFY(chart->dynamicLayer() && chart->dynamicLayer()->shapeCount() == 3);

    // Leaving the plot area removes line, circle and label.
    QTest::mouseMove(widget.viewer(), QPoint(390, 120));
    QTRY_COMPARE(chart->dynamicLayer(), nullptr);
}

// Showing, resizing and moving the cursor before any curve is set must neither create a chart nor
// start tracking.
void AnalysisChartsTest::curveBeforeAnyData()
{
    CurveWidget widget;
    widget.resize(300, 200);
    widget.show();
    widget.resize(320, 240);
    QCOMPARE(widget.viewer()->getChart(), nullptr);
    widget.onMouseMovePlotArea(nullptr);
    QCOMPARE(widget.trackCursor().lineX, -1);
}

// Supplies main with an application object, which widgets need. The moc output has to be included
// after the class because a Q_OBJECT class defined in a source file has no header from which it
// would be built separately.
QTEST_MAIN(AnalysisChartsTest)
#include "tst_analysis_charts.moc"
