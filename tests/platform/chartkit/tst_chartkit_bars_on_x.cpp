// Bar layers at x values on a linear x axis, as the report histogram draws
// them, beside the category axis of bars without x values.
#include "platform/chartkit/XYChart.h"

#include <QtTest>

using namespace ChartKit;

class ChartKitBarsOnXTest : public QObject
{
    Q_OBJECT

private slots:
    void axisSpan_data();
    void axisSpan();
    void barsStandAtTheirValues();
    void barsWithoutXStayCategories();
    void pngOfTheGivenSize();
};

namespace {

// Four touching bins over 10..40, as a histogram of 10, 20, 30, 40 draws them.
XYChart *histogram(bool indent, bool rangeLayer)
{
    auto *chart = new XYChart(400, 300, BackgroundColor, Transparent, 0);
    chart->setPlotArea(40, 30, 300, 200, Transparent, -1, Transparent, 0xCCCCCC, Transparent);
    chart->xAxis()->setIndent(indent);
    BarLayer *bars = chart->addBarLayer({25, 25, 25, 25}, 0x4D69F4, QString(), 0);
    bars->setBorderColor(0xCCCCCC, 0);
    bars->setBarGap(Touch, NoValue);
    bars->setXData2(13.75, 36.25);
    if (rangeLayer)
        chart->addLineLayer2(0, 0)->setXData2(10, 40);
    return chart;
}

} // namespace

void ChartKitBarsOnXTest::axisSpan_data()
{
    QTest::addColumn<bool>("indent");
    QTest::addColumn<bool>("rangeLayer");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("no indent, range layer") << false << true << 10.0 << 40.0;
    QTest::newRow("no indent, bars only") << false << false << 13.75 << 36.25;
    QTest::newRow("indent, bars only") << true << false << 10.0 << 40.0;
}

void ChartKitBarsOnXTest::axisSpan()
{
    QFETCH(bool, indent);
    QFETCH(bool, rangeLayer);
    QFETCH(double, low);
    QFETCH(double, high);
    std::unique_ptr<XYChart> chart(histogram(indent, rangeLayer));
    chart->layout();
    QVERIFY(!chart->xAxis()->isCategory());
    QCOMPARE(chart->xAxis()->minValue(), low);
    QCOMPARE(chart->xAxis()->maxValue(), high);
    // Ticks on the axis's own values, labelled as numbers.
    QVERIFY(!chart->xAxis()->tickValues().empty());
}

void ChartKitBarsOnXTest::barsStandAtTheirValues()
{
    std::unique_ptr<XYChart> chart(histogram(false, true));
    const std::vector<XYChart::BarArea> areas = chart->barAreas();
    QCOMPARE(int(areas.size()), 4);
    // 300 pixels for 30 degrees: each 7.5-wide bin takes 75 pixels, and the
    // bins fill the plot area from edge to edge without gaps.
    QCOMPARE(areas.front().rect.left(), 40);
    QCOMPARE(areas.back().rect.right(), 339);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        QCOMPARE(areas[i].rect.width(), 75);
        QCOMPARE(areas[i].rect.bottom(), 229);
        if (i > 0)
            QCOMPARE(areas[i].rect.left(), areas[i - 1].rect.right() + 1);
    }
    QCOMPARE(chart->getXCoor(25.0), 190);
}

void ChartKitBarsOnXTest::barsWithoutXStayCategories()
{
    XYChart chart(400, 300);
    chart.setPlotArea(40, 30, 300, 200);
    chart.addBarLayer({1, 2, 3}, 0x4D69F4);
    // An x range elsewhere does not turn the bars' axis linear.
    chart.addLineLayer2()->setXData2(10, 40);
    chart.layout();
    QVERIFY(chart.xAxis()->isCategory());
    QCOMPARE(chart.xAxis()->categoryCount(), 3);
}

void ChartKitBarsOnXTest::pngOfTheGivenSize()
{
    std::unique_ptr<XYChart> chart(histogram(false, true));
    chart->yAxis()->setTitle(QStringLiteral("(%)"), QStringLiteral("YaHei UI;simsun.ttc"), 10, TextColor);
    chart->yAxis()->setTitlePos(TopRight2, 3);
    chart->xAxis()->setTitle(QStringLiteral("(C)"), QStringLiteral("YaHei UI;simsun.ttc"), 10, TextColor);
    chart->xAxis()->setTitlePos(TopRight, 3);
    const QByteArray png = chart->makeChart(0);
    QVERIFY(png.startsWith("\x89PNG"));
    const QImage image = QImage::fromData(png, "PNG");
    QCOMPARE(image.size(), QSize(400, 300));
    // A bar's fill in the middle of the first bin.
    QCOMPARE(image.pixelColor(77, 200), QColor(0x4D, 0x69, 0xF4));
    // The chart's white background outside the plot area.
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
}

QTEST_MAIN(ChartKitBarsOnXTest)
#include "tst_chartkit_bars_on_x.moc"
