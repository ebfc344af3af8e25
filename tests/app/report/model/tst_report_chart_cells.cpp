// The curve and histogram cells: placeholder, bins, chart sizes and the
// report pixmap cache, unit redraw, rule kinds, payload and page round trip.
#include "app/report/model/ChartCellRenderer.h"
#include "app/report/model/ReportLineItemObj.h"
#include "platform/chartkit/XYChart.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/report/model/ChartCellFixtures.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QtTest>

// Registers the vector type with QVariant, which the histogramBins columns need because QTest
// stores and fetches table values as variants.
Q_DECLARE_METATYPE(std::vector<double>)

using namespace Ovrana;
using namespace chartCells;

namespace {

// The stream keeps its default version, so a reader has to open the bytes with a plain QDataStream
// too, as payloadLayout does.
QByteArray savedCell(ReportCellItem &cell)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    cell.save(stream);
    return bytes;
}

QByteArray savedPage(ReportPageItemObj &page)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    page.save(stream);
    return bytes;
}

// The picture the cell's painter draws, at the cell's size.
QImage paintedCell(ReportCellItem &cell)
{
    const QSize size = cell.entityGeometry().size().toSize();
    QImage image(size, QImage::Format_ARGB32);
    // A fresh QImage holds undefined pixels. The fill gives a known colour to places the painter
    // leaves untouched.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The entity is painted outside a scene, so it has to cope with a null style option and a null
    // widget.
    cell.shapeEntity()->paint(&painter, nullptr, nullptr);
    return image;
}

// Reads the first data set of the layer. A null layer or one without data sets gives an empty
// vector, so a missing curve shows up as a size mismatch in compareValues instead of a crash.
std::vector<double> dataSetValues(ChartKit::Layer *layer)
{
    return layer && layer->getDataSetCount() > 0 ? layer->getDataSetByZ(0)->values() : std::vector<double>();
}

// Converts with v * 1.8 + 32, so 10 becomes 50. fahrenheitRedraw uses the same formula directly
// for the histogram's axis range.
std::vector<double> fahrenheit(const std::vector<double> &celsius)
{
    std::vector<double> values;
    for (double v : celsius)
        values.push_back(v * 1.8 + 32);
    return values;
}

// Compares with an absolute tolerance of 1e-9, since converted values carry rounding errors. The
// sizes are compared first to keep the index inside both vectors. A failed check returns from this
// helper alone: the test is marked as failed, but the calling slot runs on.
void compareValues(const std::vector<double> &actual, const std::vector<double> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        QVERIFY2(std::fabs(actual[i] - expected[i]) < 1e-9, qPrintable(QString::number(i)));
}

// Waits until the cell's chart came back from the pool.
bool chartSettled(ChartCellItem &cell)
{
    // qWaitFor keeps the event loop running while it waits, so a result posted to this thread can
    // arrive. It returns as soon as the renderer is idle and gives false after ten seconds.
    return QTest::qWaitFor([&cell] { return !cell.renderer()->isBusy(); }, 10000);
}

// Decodes the picture stored under the id. A missing cache or an unknown id gives a null image,
// whose size fails the caller's comparison. chartSizesAndCache expects the cell to find the entry
// after this read, so reading must not use it up.
QImage cachedImage(int id)
{
    CommonFreeCache *cache = PixmapWithCacheEntity::reportCache();
    std::vector<char> bytes;
    if (!cache || !cache->takeResource(id, bytes))
        return QImage();
    return QImage::fromData(reinterpret_cast<const uchar *>(bytes.data()), int(bytes.size()));
}

} // namespace

// Charts are drawn in the background, so the slots call chartSettled before they look at cached
// pictures, and before an action that has to make the renderer busy. Chart contents are checked
// without waiting, by building the chart directly from chartInput.
class TestReportChartCells : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so the Fahrenheit setting left behind by
    // fahrenheitRedraw does not reach the next test.
    void init() { InternationalSetting().setTempUnit(InternationalSetting::Celsius); }

    // In both rows the type is 65792 plus the cell code: 13 gives 65805 and 7 gives 65799. The two
    // kinds mark "no rule" differently, the curve with -1 and the histogram with 0.
    void newCellsShowPlaceholder_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("ruleId");
        QTest::newRow("curve") << 13 << 65805 << -1;
        QTest::newRow("histogram") << 7 << 65799 << 0;
    }

    void newCellsShowPlaceholder()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(int, ruleId);
        ContentPageItemObj page;
        ReportCellItem *made = page.lineAt(0)->createCell(code);
        QVERIFY(made);
        QCOMPARE(made->type(), type);
        QCOMPARE(made->itemTypeCode(), code);
        QCOMPARE(made->savedItemTypeCode(), code);
        QCOMPARE(made->gridSize(), QSize(32, 10));
        // A grid of 32 by 10 comes to 832 by 580, which is 26 units a column and 58 a row.
        QCOMPARE(made->entityGeometry().size(), QSizeF(832, 580));
        for (int base : {type, 65794, 65792, 65731, 65728})
            QVERIFY(made->isTypeOf(base));
        QVERIFY(!made->isTypeOf(65795));
        auto *chart = static_cast<ChartCellItem *>(made);
        // static_cast checks nothing at run time, so the cast relies on the type comparison above
        // having passed. A wrong type would have left the slot there.
        const int id = type == 65805 ? static_cast<CurveChartItem *>(made)->ruleId()
                                     : static_cast<HistogramChartItem *>(made)->ruleId();
        QCOMPARE(id, ruleId);
        QVERIFY(chart->outputPixmap().isNull());
        QVERIFY(!chart->outputPixmapOrPlaceholder().isNull());
        // The painter's grey placeholder, and no chart behind it once drawn.
        QCOMPARE(paintedCell(*made).pixelColor(3, 3), QColor(230, 230, 230));
        // Waiting before the second look gives a late drawing the chance to arrive; the cell
        // without data has to stay grey even then.
        QVERIFY(chartSettled(*chart));
        QCOMPARE(paintedCell(*made).pixelColor(3, 3), QColor(230, 230, 230));
    }

    void histogramBins_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<int>("binCount");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<std::vector<double>>("bins");
        std::vector<double> single(25, 0.0);
        single[0] = 100;
        // Bins hold percentages, not counts. A single value has no range of its own, so the
        // maximum becomes the value plus 100, here 30 to 130, and the first bin gets the full 100.
        QTest::newRow("one value") << std::vector<double>{30.0} << 25 << 30.0 << 130.0 << single;
        // The bin width is (40 - 10) / 4 = 7.5. 10 falls into bin 0, 20 into bin 1 and 30 into bin
        // 2; 40 would be bin 4 and is counted in bin 3, giving 25 percent each.
        QTest::newRow("four values") << std::vector<double>{10, 20, 30, 40} << 4 << 10.0 << 40.0
                                     << std::vector<double>{25, 25, 25, 25};
        // Several equal values keep a range of zero width, unlike the single value, and the bins
        // then stay at zero.
        QTest::newRow("equal values") << std::vector<double>{5, 5, 5} << 25 << 5.0 << 5.0
                                      << std::vector<double>(25, 0.0);
        QTest::newRow("two equal") << std::vector<double>{7.5, 7.5} << 2 << 7.5 << 7.5
                                   << std::vector<double>{0, 0};
        // The width is 5, so the three zeros make 75 percent in bin 0. The 10 lands exactly on the
        // upper edge, index 2, and is counted in bin 1.
        QTest::newRow("top folds into last") << std::vector<double>{0, 0, 0, 10} << 2 << 0.0 << 10.0
                                             << std::vector<double>{75, 25};
    }

    void histogramBins()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(int, binCount);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(std::vector<double>, bins);
        HistogramChartItem cell(32, 10);
        QVERIFY(cell.setBinCount(binCount));
        cell.setValues(values);
        QCOMPARE(cell.minimum(), minimum);
        QCOMPARE(cell.maximum(), maximum);
        compareValues(cell.bins(), bins);
        // A division by a range of zero width would show up here as NaN or infinity.
        for (double bin : cell.bins())
            QVERIFY(std::isfinite(bin));
    }

    // With 25 bins, the first values put one of four into the first bin, 25 percent, and the
    // second set puts three of four there, 75 percent. The differing front bins tell whether the
    // bins were recomputed.
    void hiddenHistogramKeepsBins()
    {
        HistogramChartItem cell(32, 10);
        cell.setValues({10, 20, 30, 40});
        const std::vector<double> before = cell.bins();
        cell.hide();
        // While the cell is hidden the new values are stored but the bins stay as they were. The
        // computeHistogram call after show works from these stored values.
        cell.setValues({1, 1, 1, 99});
        QCOMPARE(cell.bins(), before);
        cell.show();
        cell.computeHistogram();
        QCOMPARE(cell.bins().front(), 75.0);
    }

    // Both limits are included: 2 and 64 are taken, while 1 and 65 just outside them are refused.
    void binCountRange_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("taken");
        QTest::newRow("negative") << -3 << false;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
        QTest::newRow("sixty-four") << 64 << true;
        QTest::newRow("sixty-five") << 65 << false;
    }

    void binCountRange()
    {
        QFETCH(int, count);
        QFETCH(bool, taken);
        HistogramChartItem cell(32, 10);
        cell.setValues({1, 2, 3});
        QCOMPARE(cell.setBinCount(count), taken);
        // A refused count leaves the default of 25 in place.
        const int expected = taken ? count : 25;
        QCOMPARE(cell.binCount(), expected);
        // The values were set before the count, so an accepted count has to rebuild the bins at
        // once for their number to match.
        QCOMPARE(int(cell.bins().size()), expected);
    }

    void chartSizesAndCache()
    {
        ChartPage fixture;
        fixture.linkPicture();
        HistogramChartItem &cell = *fixture.histogram;
        QCOMPARE(cell.entityGeometry().size(), QSizeF(832, 580));
        // drawChart is called directly with the cell's input and returns its image here, without a
        // trip through the pool.
        const QImage chart = ChartCellRenderer::drawChart(cell.chartInput());
        // Half the cell on both sides: as wide for its height as the cell.
        QCOMPARE(chart.size(), QSize(416, 290));
        // The cell's own pixmap has half the cell's size, whereas the picture in the cache,
        // checked below, has the full 832 by 580.
        QCOMPARE(cell.outputPixmap().size(), QSize(416, 290));

        QVERIFY(chartSettled(cell));
        const int id = cell.pixmapCacheId();
        QVERIFY(id != 0);
        QCOMPARE(cachedImage(id).size(), QSize(832, 580));
        QCOMPARE(cell.cachedOutputPixmap().size(), QSize(832, 580));
        // The painter shows the chart: the white chart background, not grey.
        QCOMPARE(paintedCell(cell).pixelColor(3, 3), QColor(Qt::white));

        // A new drawing replaces the bytes under the same id.
        QVERIFY(cell.setBinCount(10));
        // The id is compared after the new drawing has settled; before that, an unchanged id would
        // say nothing about the replacement.
        QVERIFY(chartSettled(cell));
        QCOMPARE(cell.pixmapCacheId(), id);

        // A resize draws the chart at the new size.
        cell.setItemRect(QRectF(cell.entityGeometry().topLeft(), QSizeF(520, 348)));
        QVERIFY(chartSettled(cell));
        QCOMPARE(cachedImage(cell.pixmapCacheId()).size(), QSize(520, 348));

        // Bytes lost from the cache: the placeholder, then the chart again.
        PixmapWithCacheEntity::reportCache()->remove(cell.pixmapCacheId());
        // The test asks for no redraw itself after removing the bytes, yet expects a chart after
        // the wait. The cell has to notice the loss and start the drawing on its own.
        QVERIFY(cell.cachedOutputPixmap().isNull());
        QVERIFY(chartSettled(cell));
        QCOMPARE(cell.cachedOutputPixmap().size(), QSize(520, 348));
    }

    void curveRedrawnOnPlacement()
    {
        ChartPage fixture;
        fixture.linkPicture();
        // The drawing started by linking must be finished first, otherwise the busy state checked
        // below could still come from it and not from the move.
        QVERIFY(chartSettled(*fixture.curve));
        // A move alone draws the curve again; a histogram only on resizes.
        fixture.curve->setItemRect(fixture.curve->entityGeometry().translated(5, 0));
        // Checked directly after the move, before events are processed, because the drawing could
        // already be over once the event loop has run.
        QVERIFY(fixture.curve->renderer()->isBusy());
        QVERIFY(chartSettled(*fixture.curve));
    }

    void fahrenheitRedraw()
    {
        ChartPage fixture;
        fixture.linkPicture();
        QCOMPARE(fixture.curve->ruleId(), int(LineRule));
        std::unique_ptr<ChartKit::XYChart> chart = ChartCellRenderer::buildChart(fixture.curve->chartInput());
        QVERIFY(chart);
        // The chart's bottom layer carries the line's profile, unconverted while the unit is
        // Celsius.
        compareValues(dataSetValues(chart->getLayerByZ(0)), lineProfile());
        QCOMPARE(chart->yAxis()->title(), QStringLiteral("(%1)").arg(temperatureUnitText(0)));

        QVERIFY(chartSettled(*fixture.curve));
        // The setting changes before the page is told, so a redraw started by the call already
        // finds the new unit. The unit codes used for the axis titles are 0 for Celsius and 2 for
        // Fahrenheit.
        QVERIFY(InternationalSetting().setTempUnit(InternationalSetting::Fahrenheit));
        fixture.page->onTempUnitChanged(InternationalSetting::Celsius, InternationalSetting::Fahrenheit);
        QVERIFY(fixture.curve->renderer()->isBusy());
        QVERIFY(fixture.histogram->renderer()->isBusy());
        // Conversion happens on the way from the series to the chart. If the stored series were
        // converted instead, a second unit change would convert already converted numbers.
        chart = ChartCellRenderer::buildChart(fixture.curve->chartInput());
        compareValues(dataSetValues(chart->getLayerByZ(0)), fahrenheit(lineProfile()));
        QCOMPARE(chart->yAxis()->title(), QStringLiteral("(%1)").arg(temperatureUnitText(2)));
        // The stored values stay Celsius.
        compareValues(fixture.curve->series().value(LineRule).values, lineProfile());

        // The histogram's x axis runs over the converted range.
        HistogramChartItem &histogram = *fixture.histogram;
        chart = ChartCellRenderer::buildChart(histogram.chartInput());
        QCOMPARE(chart->xAxis()->title(), QStringLiteral("(%1)").arg(temperatureUnitText(2)));
        QCOMPARE(chart->yAxis()->title(), QStringLiteral("(%)"));
        // The axis limits are read after layout, the step that settles the range the axis runs
        // over.
        chart->layout();
        QCOMPARE(chart->xAxis()->minValue(), histogram.minimum() * 1.8 + 32);
        QCOMPARE(chart->xAxis()->maxValue(), histogram.maximum() * 1.8 + 32);
        QVERIFY(chartSettled(*fixture.curve));
        QVERIFY(chartSettled(histogram));
    }

    // Of the rule kinds tried here, lines and polylines have a profile a curve can show. The
    // others, and an id the picture does not have, end up as -1.
    void curveRuleKinds_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("shown");
        QTest::newRow("line") << int(LineRule) << int(LineRule);
        QTest::newRow("polyline") << int(PolylineRule) << int(PolylineRule);
        QTest::newRow("rectangle") << int(RectangleRule) << -1;
        QTest::newRow("point") << int(PointRule) << -1;
        QTest::newRow("whole picture") << int(WholeRule) << -1;
        QTest::newRow("missing") << 99 << -1;
    }

    void curveRuleKinds()
    {
        QFETCH(int, rule);
        QFETCH(int, shown);
        ChartPage fixture;
        fixture.linkPicture();
        fixture.curve->setRuleId(rule);
        QCOMPARE(fixture.curve->ruleId(), shown);
        // Linking had already chosen the line, so an unsuitable rule has to remove that curve and
        // not just be ignored. The histogram behaves differently: it keeps its rule when given an
        // unknown id.
        QCOMPARE(fixture.curve->series().size(), shown == -1 ? 0 : 1);
        // addRuleCurve of another kind leaves the curve as it is.
        fixture.curve->setRuleId(PolylineRule);
        fixture.curve->addRuleCurve(RectangleRule);
        // The polyline is the sole key left, so choosing a rule replaces the earlier curve and
        // does not add a second one.
        QCOMPARE(fixture.curve->series().keys(), QList<int>{PolylineRule});
        compareValues(fixture.curve->series().value(PolylineRule).values, polylineProfile());
    }

    void curveWithoutLineRules()
    {
        ChartPage fixture;
        fixture.linkPicture();
        QCOMPARE(fixture.curve->ruleId(), int(LineRule));
        // A second picture without line rules keeps the curve at linking...
        ChartPicture plain(false);
        auto *other = new RadiometricCellItem(32, 9);
        // The page takes the new cell in here, and it is removed again through deleteCell, not
        // with delete.
        QVERIFY(fixture.page->insertCell(other, 0, 2));
        other->setTakedMaterial(&plain);
        fixture.curve->setLinkedPic(other);
        QCOMPARE(fixture.curve->linkedPic(), other);
        QCOMPARE(fixture.curve->ruleId(), int(LineRule));
        // ...and drops it when the picture reports a change.
        other->notifyObservers();
        QCOMPARE(fixture.curve->ruleId(), -1);
        // Null never unlinks.
        fixture.curve->setLinkedPic(nullptr);
        QCOMPARE(fixture.curve->linkedPic(), other);
        // Deleting the picture's cell clears the curve's link. The pointer must not be used after
        // this line.
        fixture.page->deleteCell(other);
        QVERIFY(!fixture.curve->linkedPic());
    }

    void histogramFollowsPicture()
    {
        ChartPage fixture;
        fixture.linkPicture();
        HistogramChartItem &cell = *fixture.histogram;
        // Linking selects the picture's first rule, which is also the fallback used further down
        // when the chosen rule has gone.
        QCOMPARE(cell.ruleId(), int(WholeRule));
        cell.setRuleId(RectangleRule);
        QCOMPARE(cell.ruleId(), int(RectangleRule));
        QCOMPARE(cell.values(), rectanglePixels());
        // A rule id the picture lacks changes nothing.
        cell.setRuleId(42);
        QCOMPARE(cell.ruleId(), int(RectangleRule));
        // A change report keeps the rule while the picture has it.
        fixture.picture.setPixels(RectangleRule, {1, 2});
        // Changing the picture's pixels does not reach the cell by itself. The notification makes
        // it fetch the values again.
        fixture.radiometric->notifyObservers();
        QCOMPARE(cell.ruleId(), int(RectangleRule));
        QCOMPARE(cell.values(), (std::vector<double>{1, 2}));
        // Without it, the first rule.
        QVERIFY(fixture.picture.removeRule(RectangleRule));
        fixture.radiometric->notifyObservers();
        QCOMPARE(cell.ruleId(), int(WholeRule));

        // The picture's cell goes: data emptied, placeholder.
        fixture.page->deleteCell(fixture.radiometric);
        // The page has deleted the cell, so the fixture's pointer to it is cleared as well.
        fixture.radiometric = nullptr;
        QVERIFY(!cell.linkedPic());
        QCOMPARE(cell.ruleId(), 0);
        QVERIFY(cell.values().empty());
        // With no values the bins are an empty vector, unlike the row of zeros that equal values
        // give.
        QVERIFY(cell.bins().empty());
        QVERIFY(cell.outputPixmap().isNull());
        QVERIFY(fixture.curve->series().isEmpty());
    }

    void emptyRuleMaps()
    {
        ChartPage fixture;
        ChartPicture bare(false, false);
        fixture.linkPicture(&bare);
        // Linking to a picture without rules leaves both cells at their "no rule" ids, -1 for the
        // curve and 0 for the histogram.
        QCOMPARE(fixture.curve->ruleId(), -1);
        QCOMPARE(fixture.histogram->ruleId(), 0);
        QVERIFY(fixture.histogram->values().empty());
        // Without rules only the id is kept.
        fixture.histogram->setRuleId(5);
        QCOMPARE(fixture.histogram->ruleId(), 5);
        fixture.radiometric->notifyObservers();
        QVERIFY(fixture.histogram->values().empty());
        QVERIFY(fixture.curve->series().isEmpty());
        QVERIFY(fixture.histogram->outputPixmap().isNull());
        QVERIFY(chartSettled(*fixture.histogram));
        QVERIFY(chartSettled(*fixture.curve));
    }

    void payloadLayout_data()
    {
        QTest::addColumn<bool>("histogram");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("ruleId");
        QTest::newRow("curve without series") << false << false << -1;
        QTest::newRow("curve of the line") << false << true << int(LineRule);
        QTest::newRow("histogram unlinked") << true << false << 0;
        QTest::newRow("histogram of the polyline") << true << true << int(PolylineRule);
    }

    // The payload is two sizes of 8 bytes, a rectangle of 32 and three 4-byte integers: the link's
    // row, its index in the row, and the rule id. That makes 60 bytes.
    void payloadLayout()
    {
        QFETCH(bool, histogram);
        QFETCH(bool, linked);
        QFETCH(int, ruleId);
        ChartPage fixture;
        if (linked) {
            fixture.linkPicture();
            fixture.histogram->setRuleId(PolylineRule);
        }
        ChartCellItem &cell = histogram ? static_cast<ChartCellItem &>(*fixture.histogram)
                                        : static_cast<ChartCellItem &>(*fixture.curve);
        // A maximum other than the usual 64 by 64 shows that the cell's own value is written.
        QVERIFY(cell.setMaximumGridSize(60, 50));
        const QByteArray bytes = savedCell(cell);
        QDataStream in(bytes);
        QSize maximum, minimum;
        QRectF rect;
        qint32 row = 0, index = 0, rule = 0;
        in >> maximum >> minimum >> rect >> row >> index >> rule;
        QCOMPARE(in.status(), QDataStream::Ok);
        // Nothing follows the rule id; the bin count is not stored, and a loaded histogram has 25
        // bins.
        QVERIFY(in.atEnd());
        QCOMPARE(maximum, QSize(60, 50));
        QCOMPARE(minimum, QSize(1, 1));
        QCOMPARE(rect, cell.entityGeometry());
        // The link is stored as the picture cell's place on the page. -1 in both fields stands for
        // no link.
        QCOMPARE(row, linked ? 0 : -1);
        QCOMPARE(index, linked ? 0 : -1);
        QCOMPARE(rule, ruleId);
    }

    void pageRoundTrip()
    {
        QByteArray bytes;
        {
            ChartPage fixture;
            fixture.linkPicture();
            fixture.histogram->setRuleId(RectangleRule);
            // 700 by 500 differs from the 832 by 580 of the grid, so the loaded size can come from
            // nowhere but the stored rectangle.
            fixture.histogram->setItemRect(QRectF(fixture.histogram->entityGeometry().topLeft(), QSizeF(700, 500)));
            bytes = savedPage(*fixture.page);
        }
        // The source page is already destroyed at this point, so the links of the loaded cells
        // have to lead to cells of this page.
        ContentPageItemObj copy;
        QDataStream in(bytes);
        copy.load(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        const QList<ReportCellItem *> row = copy.lineAt(1)->cells();
        QCOMPARE(row.size(), 2);
        QCOMPARE(row[0]->type(), int(CurveChartItem::Type));
        QCOMPARE(row[1]->type(), int(HistogramChartItem::Type));
        auto *curve = static_cast<CurveChartItem *>(row[0]);
        auto *histogram = static_cast<HistogramChartItem *>(row[1]);
        QCOMPARE(static_cast<ReportCellItem *>(curve->linkedPic()), copy.cellAt(0, 0));
        QCOMPARE(static_cast<ReportCellItem *>(histogram->linkedPic()), copy.cellAt(0, 0));
        QCOMPARE(histogram->entityGeometry().size(), QSizeF(700, 500));
        // The picture is not saved; without it the histogram keeps the id.
        QCOMPARE(histogram->ruleId(), int(RectangleRule));
        QCOMPARE(histogram->binCount(), 25);
        // The curve needs line rules from a picture and has none after loading, so it falls back
        // to -1.
        QCOMPARE(curve->ruleId(), -1);
    }

    void loadedCurveDropsLinkedChoice()
    {
        ChartPage fixture;
        // Saved before linking, so both the link and the rule in these bytes are -1.
        QByteArray bytes = savedCell(*fixture.curve);
        fixture.linkPicture();
        QCOMPARE(fixture.curve->ruleId(), int(LineRule));
        // The payload's rule -1 (and link -1) empties the series again.
        QDataStream in(bytes);
        fixture.curve->load(in);
        QCOMPARE(fixture.curve->ruleId(), -1);
        // A stored link of -1 does not undo an existing link, just as setLinkedPic ignores null.
        QCOMPARE(fixture.curve->linkedPic(), fixture.radiometric);
    }

    // 0 and 16 are the number of bytes kept; 16 covers the two sizes. 4 is a special case and
    // removes that many bytes from the end, which is the rule id.
    void damagedPayload_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("empty") << 0;
        QTest::newRow("sizes only") << 16;
        QTest::newRow("no rule id") << 4;
    }

    void damagedPayload()
    {
        QFETCH(int, cut);
        ChartPage fixture;
        fixture.linkPicture();
        fixture.histogram->setRuleId(RectangleRule);
        QVERIFY(fixture.histogram->setMaximumGridSize(50, 50));
        QByteArray bytes = savedCell(*fixture.histogram);
        // The payload holds 50 by 50 while the cell now has 64 by 64. If load applied the sizes
        // before finding the data too short, the cell would show 50.
        QVERIFY(fixture.histogram->setMaximumGridSize(64, 64));
        bytes = cut == 4 ? bytes.left(bytes.size() - 4) : bytes.left(cut);
        QDataStream in(bytes);
        fixture.histogram->load(in);
        QCOMPARE(fixture.histogram->maximumGridSize(), QSize(64, 64));
        QCOMPARE(fixture.histogram->ruleId(), int(RectangleRule));
    }

    void factoryCodesOnALine()
    {
        ContentPageItemObj page;
        ReportLineItemObj *line = page.lineAt(0);
        QVERIFY(line->createCell(7));
        QVERIFY(line->createCell(13));
        QCOMPARE(line->cells().size(), 2);
        // A row without page creates nothing.
        ReportLineItemObj orphan(0, nullptr);
        QVERIFY(!orphan.createCell(7));
    }
};

int main(int argc, char *argv[])
{
    TestReportChartCells test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_chart_cells.moc"
