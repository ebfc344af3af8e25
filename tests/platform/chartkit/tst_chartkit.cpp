#include "platform/chartkit/ChartKit.h"
#include "platform/chartkit/DrawArea.h"
#include "platform/chartkit/QChartViewer.h"
#include "platform/chartkit/TTFText.h"
#include "platform/chartkit/XYChart.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(QMouseEvent *)

using namespace ChartKit;

class ChartKitTest : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void formatValue_data();
    void formatValue();
    void lineChartCoordinates();
    void emptyLineChart();
    void barAreasAndImageMap();
    void gradientStops();
    void pngInMemory();
    void markup();
    void viewerTracksPlotArea();
    void viewerImageMap();
};

void ChartKitTest::colours_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("opaque") << 0x282D36 << QColor(0x28, 0x2D, 0x36, 255);
    QTest::newRow("transparency 0x99") << int(0x99FFFFFF) << QColor(255, 255, 255, 0x66);
    QTest::newRow("transparent") << Transparent << QColor(0, 0, 0, 0);
    QTest::newRow("palette background") << BackgroundColor << QColor(Qt::white);
    QTest::newRow("palette text") << TextColor << QColor(Qt::black);
    QTest::newRow("default") << -1 << QColor(Qt::red);
}

void ChartKitTest::colours()
{
    QFETCH(int, colour);
    QFETCH(QColor, expected);
    QCOMPARE(toQColor(colour, Qt::red), expected);
}

void ChartKitTest::formatValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one decimal") << 36.24 << "{value|1}" << "36.2";
    QTest::newRow("rounds") << 36.25001 << "{value|1}" << "36.3";
    QTest::newRow("title attribute") << 100.0 / 3 << "title='{value}'" << "title='33.3333'";
    QTest::newRow("no field") << 1.0 << "plain" << "plain";
    QTest::newRow("two fields") << 2.4 << "{value|0}/{value|2}" << "2/2.40";
}

void ChartKitTest::formatValue()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    XYChart chart(100, 100);
    QCOMPARE(chart.formatValue(value, format), expected);
}

void ChartKitTest::lineChartCoordinates()
{
    XYChart chart(400, 300);
    chart.setPlotArea(40, 30, 310, 210);
    LineLayer *layer = chart.addLineLayer2();
    std::vector<double> values;
    for (int i = 0; i < 20; ++i)
        values.push_back(20 + i);
    layer->addDataSet(values, 0x4D69F4, "aaa");
    layer->setXData2(1, 20);

    QCOMPARE(chart.getXCoor(1), 40);
    QCOMPARE(chart.getXCoor(20), 350);
    const double step = 310.0 / 19;
    // Between samples 7 and 8, nearer to 8.
    QCOMPARE(chart.getNearestXValue(40 + step * 6.7), 8.0);
    QCOMPARE(chart.getNearestXValue(40 + step * 6.3), 7.0);
    QCOMPARE(chart.getNearestXValue(-100), 1.0);
    QCOMPARE(layer->getXIndexOf(8, 0), 7);
    QCOMPARE(layer->getXIndexOf(8.5, 0), -1);
    // The y scale holds every value inside the plot area.
    for (double v : values) {
        const int y = chart.getYCoor(v);
        QVERIFY2(y >= 30 && y <= 240, qPrintable(QString::number(y)));
    }
    QVERIFY(chart.getYCoor(39) < chart.getYCoor(20));
    QCOMPARE(chart.getLayerCount(), 1);
    QCOMPARE(chart.getLayerByZ(1), nullptr);
    QCOMPARE(layer->getDataSetByZ(0)->getValue(20), NoValue);
}

void ChartKitTest::emptyLineChart()
{
    XYChart chart(200, 150);
    chart.setPlotArea(40, 30, 110, 60);
    LineLayer *layer = chart.addLineLayer2();
    layer->addDataSet({}, 0x4D69F4, "aaa");
    layer->setXData2(1.0, 0.0);
    QCOMPARE(chart.getNearestXValue(60), 0.0);
    QCOMPARE(chart.makeImage().size(), QSize(200, 150));
}

void ChartKitTest::barAreasAndImageMap()
{
    XYChart chart(300, 200);
    chart.setPlotArea(30, 30, 200, 100);
    BarLayer *layer = chart.addBarLayer({50, 0, 25, NoValue}, 0x6661FF);
    layer->setBarGap(0.25, NoValue);
    const std::vector<XYChart::BarArea> areas = chart.barAreas();
    QCOMPARE(int(areas.size()), 3); // no bar for the no-value
    const double slot = 200.0 / 4;
    for (const auto &area : areas) {
        QVERIFY(qAbs(area.rect.width() - slot / 1.25) <= 1.0);
        QVERIFY(area.rect.bottom() <= 130);
        QVERIFY(area.rect.top() >= 30);
    }
    QVERIFY(areas[0].rect.height() > areas[2].rect.height());
    QVERIFY(areas[0].rect.right() < areas[2].rect.left());

    // Touching bars fill their slots.
    layer->setBarGap(Touch, NoValue);
    QVERIFY(qAbs(chart.barAreas()[0].rect.width() - slot) <= 1.0);

    const QString map = chart.getHTMLImageMap(QString(), QString(), "title='{value}'");
    QCOMPARE(map.count("<area"), 3);
    QVERIFY(map.contains("title='50'"));
    QVERIFY(!map.contains("href"));
}

void ChartKitTest::gradientStops()
{
    XYChart chart(100, 100);
    const int gradient = chart.linearGradientColor2(10, 0, 40, 0, {0, 0xFF0000, 128, 0x00FF00, 256, 0x0000FF});
    QVERIFY(isSpecialColor(gradient));
    const QGradientStops stops = chart.gradientStops(gradient);
    QCOMPARE(stops.size(), 3);
    QCOMPARE(stops[1].first, 0.5);
    QCOMPARE(stops[2].second, QColor(0, 0, 255));
    QCOMPARE(chart.gradientLine(gradient), QLineF(10, 0, 40, 0));
    QVERIFY(chart.gradientStops(0x123456).isEmpty());
    QCOMPARE(chart.brushOf(gradient).style(), Qt::LinearGradientPattern);
}

void ChartKitTest::pngInMemory()
{
    XYChart chart(320, 200, BackgroundColor, Transparent);
    chart.setPlotArea(35, 30, 270, 140, Transparent, -1, Transparent, 0xCCCCCC, Transparent);
    chart.yAxis()->setTitle("(%)", "YaHei UI;simsun.ttc", 10, TextColor);
    chart.yAxis()->setTickDensity(40, -1);
    chart.xAxis()->setIndent(false);
    BarLayer *layer = chart.addBarLayer({10, 20, 70}, 0x4D69F4);
    layer->setBorderColor(0xCCCCCC, 0);
    layer->setBarGap(Touch, NoValue);
    const QByteArray png = chart.makeChart(0);
    QVERIFY(png.startsWith("\x89PNG"));
    QImage image;
    QVERIFY(image.loadFromData(png, "PNG"));
    QCOMPARE(image.size(), QSize(320, 200));
    QVERIFY(chart.makeChart(1).isEmpty());
}

void ChartKitTest::markup()
{
    const QVector<TTFText::Run> runs = TTFText::parseMarkup("<*font,bgColor=4d69f4*>36.2 <*font*>");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].text, QString("36.2 "));
    QVERIFY(runs[0].hasBackground);
    QCOMPARE(runs[0].background, QColor(0x4D, 0x69, 0xF4));
    const QVector<TTFText::Run> plain = TTFText::parseMarkup("a<*font*>b");
    QCOMPARE(plain.size(), 2);
    QVERIFY(!plain[1].hasBackground);

    XYChart chart(200, 100);
    DrawArea *area = chart.initDynamicLayer();
    TTFText *text = area->text3("<*font,bgColor=4d69f4*>1.0 <*font*>", "arialbd.ttf", 8);
    QVERIFY(text->getWidth() > 0);
    text->draw(100, 50, 0xFFFFFF, Right);
    text->destroy();
    QCOMPARE(area->shapeCount(), 1);
    QCOMPARE(chart.initDynamicLayer()->shapeCount(), 0);
}

void ChartKitTest::viewerTracksPlotArea()
{
    QChartViewer viewer;
    viewer.resize(300, 200);
    viewer.show();
    auto chart = std::make_unique<XYChart>(300, 200);
    chart->setPlotArea(40, 30, 200, 100);
    LineLayer *layer = chart->addLineLayer2();
    layer->addDataSet({1, 2, 3}, 0xFF0000, "a");
    viewer.setChart(chart.get());
    QCOMPARE(viewer.getChart(), chart.get());
    qRegisterMetaType<QMouseEvent *>();
    QSignalSpy moves(&viewer, &QChartViewer::mouseMovePlotArea);

    QTest::mouseMove(&viewer, QPoint(100, 80));
    QTRY_COMPARE(moves.count(), 1);
    QVERIFY(viewer.isMouseOnPlotArea());
    QCOMPARE(viewer.getPlotAreaMouseX(), 100);

    chart->initDynamicLayer()->vline(30, 130, 100, 0xFFFFFF);
    viewer.removeDynamicLayer("mouseLeavePlotArea");
    QTest::mouseMove(&viewer, QPoint(280, 80));
    QTRY_VERIFY(!viewer.isMouseOnPlotArea());
    QCOMPARE(moves.count(), 1);
    QCOMPARE(chart->dynamicLayer(), nullptr);
    QCOMPARE(viewer.getPlotAreaMouseX(), 240); // clamped to the right edge
    viewer.setChart(nullptr);
}

void ChartKitTest::viewerImageMap()
{
    QChartViewer viewer;
    viewer.resize(300, 200);
    XYChart chart(300, 200);
    chart.setPlotArea(30, 30, 200, 100);
    chart.addBarLayer({50, 25}, 0x6661FF)->setBarGap(0.25, NoValue);
    viewer.setChart(&chart);
    QVERIFY(!viewer.hasImageMap());
    viewer.setImageMap(chart.getHTMLImageMap(QString(), QString(), "title='{value}'"));
    QVERIFY(viewer.hasImageMap());
    const auto areas = chart.barAreas();
    QCOMPARE(viewer.imageMapTitleAt(areas[0].rect.center()), QString("50"));
    QCOMPARE(viewer.imageMapTitleAt(areas[1].rect.center()), QString("25"));
    QCOMPARE(viewer.imageMapTitleAt(QPoint(5, 5)), QString());
    // Showing a chart drops the old map.
    viewer.setChart(&chart);
    QVERIFY(!viewer.hasImageMap());
    viewer.setChart(nullptr);
}

QTEST_MAIN(ChartKitTest)
#include "tst_chartkit.moc"
