// Rule measurement, point queries and conversions of the temperature
// algorithms of both picture kinds.
#include "ThermcalcFixture.h"

#include "app/control/algo/HotPicTempAnlyzAlgo.h"
#include "app/control/algo/OfflinePicTempAnlyzAlgo.h"
#include "app/control/algo/RuleRegion.h"
#include "senv/svc/cache/CommonFreeCache.h"

#include <QtTest>

#include <cmath>
#include <memory>

// Lets std::vector<int> travel as a column of a Qt Test data table. The macro has to stand outside
// any namespace, and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Width and height differ so that a mix-up of the two axes changes the expected pixels: 100 per
// mille is 64 across but 48 down.
constexpr std::uint32_t mapWidth = 640;
constexpr std::uint32_t mapHeight = 480;

// Pixel (x, y) holds y * 1000 + x degrees: every value tells its position.
Ovrana::HotTempInput rampInput()
{
    Ovrana::HotTempInput input;
    input.width = mapWidth;
    input.height = mapHeight;
    input.map.resize(mapWidth * mapHeight);
    // The largest value is 479 * 1000 + 639 = 479639, below 2^24, so a float holds each one
    // exactly and the tests can compare without a tolerance.
    for (std::uint32_t y = 0; y < mapHeight; ++y)
        for (std::uint32_t x = 0; x < mapWidth; ++x)
            input.map[y * mapWidth + x] = float(y * 1000 + x);
    return input;
}

// Builds an unmeasured record from a flat x, y, x, y list in per mille. The point count comes from
// the whole list, but at most 20 numbers, ten points, are copied. The result fields are left as
// the record's own constructor made them.
Ovrana::RuleMeasureRecord rule(int id, int shape, const std::vector<int> &points)
{
    Ovrana::RuleMeasureRecord record;
    record.ruleId = id;
    record.shapeType = shape;
    record.pointCount = int(points.size() / 2);
    for (size_t i = 0; i < points.size() && i < 20; ++i)
        record.points[i] = points[i];
    return record;
}

// The ramp's value at a pixel as a numerator over 100, the form in which results are reported:
// pixel (320, 240) holds 240320 degrees and gives 24032000. The largest, 47963900, still fits an
// int.
int valueAt(int x, int y)
{
    return (y * 1000 + x) * 100;
}

} // namespace

// Qt Test runs the private slots as tests and calls init() before each one, and again before each
// row of a data table. A slot ending in _data fills the table for the slot of the same name.
class TstAlgoTemperature : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void hotRules_data();
    void hotRules();
    void wholePictureReachesTheLastPixelAndHasACentre();
    void smallerRuleAfterWholePictureKeepsNothingOfIt();
    void circleCentreIsTheTruncatedMean();
    void measureRulesGoesOnPastFailures();
    void hotTemperatureAt_data();
    void hotTemperatureAt();
    void offlineRulesAndPoints();
    void offlineReleasedBlocksFail();
    void truncationRules();
    void offlineConversionsRoundTrip();
    void offlineWarningsStillConvert_data();
    void offlineWarningsStillConvert();

private:
    // The hot algorithms get this as a raw pointer, so it has to outlive them. They are locals of
    // a test function and are gone before the next init() replaces the cache.
    std::unique_ptr<Ovrana::CommonFreeCache> m_cache;
};

void TstAlgoTemperature::init()
{
    // A ramp map takes 640 * 480 * 4 = 1228800 bytes, so a budget of 64 MiB holds the two maps
    // that hotTemperatureAt keeps at once.
    m_cache = std::make_unique<Ovrana::CommonFreeCache>(64u << 20, 0u);
}

// Each row gives a shape with its points and the pixels where the extremes must lie. The ramp
// grows by 1000 per row and by 1 per column, so the maximum is the rightmost pixel of the lowest
// row and the minimum the leftmost pixel of the highest.
void TstAlgoTemperature::hotRules_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<std::vector<int>>("points"); // per mille
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maxX"); // pixels
    QTest::addColumn<int>("maxY");
    QTest::addColumn<int>("minX");
    QTest::addColumn<int>("minY");

    // 500 per mille of 640 is pixel 320, of 480 pixel 240.
    QTest::newRow("point") << 2 << std::vector<int>{500, 500} << true << 1 << 320 << 240 << 320 << 240;
    // Both ends count: 100 per mille of 640 is 64, so the line covers columns 0 to 64, which are
    // 65 pixels.
    QTest::newRow("line") << 3 << std::vector<int>{0, 500, 100, 500} << true << 65 << 64 << 240 << 0 << 240;
    // Edges are inclusive on both axes: columns 64 to 128 are 65 and rows 48 to 96 are 49.
    QTest::newRow("rectangle") << 4 << std::vector<int>{100, 100, 200, 100, 200, 200, 100, 200} << true
                               << 65 * 49 << 128 << 96 << 64 << 48;
    // 990 per mille is 633.6 across and 475.2 down, cut to 633 and 475. 1000 per mille would be
    // 640 and 480, one past the map, and is pulled back to 639 and 479. That leaves 7 columns and
    // 5 rows.
    QTest::newRow("rectangle at 1000 clipped") << 4 << std::vector<int>{990, 990, 1000, 990, 1000, 1000, 990, 1000}
                                               << true << 7 * 5 << 639 << 479 << 633 << 475;
    QTest::newRow("point at 1000 stays on the map") << 2 << std::vector<int>{1000, 1000} << true << 1 << 639 << 479
                                                    << 639 << 479;
    // 10 per mille is 6.4 across and 4.8 down, cut to 6 and 4. The path (0,0) (6,0) (6,4) has 7
    // and 5 pixels, and the shared corner counts once, hence 11.
    QTest::newRow("polyline") << 8 << std::vector<int>{0, 0, 10, 0, 10, 10} << true << 11 << 6 << 4 << 0 << 0;
    // The area inside counts too: 7 * 5 = 35 pixels, where the border alone would be 20.
    QTest::newRow("last kind outlines a polygon") << 9 << std::vector<int>{0, 0, 10, 0, 10, 10, 0, 10} << true
                                                  << 7 * 5 << 6 << 4 << 0 << 0;
    // Right triangle (0,0) (48,0) (0,48): the pixels with x + y <= 48.
    QTest::newRow("polygon") << 5 << std::vector<int>{0, 0, 75, 0, 0, 100} << true << 49 * 50 / 2 << 0 << 48 << 0
                             << 0;
    // Box (64,48)-(128,96): centre (96,72), radii 32 and 24; the lattice
    // points of that ellipse, top and bottom on the centre column.
    QTest::newRow("ellipse") << 6 << std::vector<int>{100, 100, 200, 100, 200, 200, 100, 200} << true << 2397 << 96
                             << 96 << 96 << 48;
    // Centre (200,300) per mille is pixel (128,144); radii 64 and 48 in pixels.
    QTest::newRow("circle") << 7 << std::vector<int>{100, 200, 301, 200, 301, 401, 100, 401} << true << 9625 << 128
                            << 192 << 128 << 96;
    // In the rows that must fail, the numbers after the flag are placeholders: hotRules returns
    // before it reads them.
    QTest::newRow("no points") << 4 << std::vector<int>() << false << 0 << 0 << 0 << 0 << 0;
    // 22 numbers make eleven points, one more than the ten that rule() copies into a record.
    QTest::newRow("eleven points") << 5 << std::vector<int>(22, 10) << false << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("unknown shape") << 12 << std::vector<int>{10, 10} << false << 0 << 0 << 0 << 0 << 0;
    // The circle is derived from the corners of its box, and two points are too few for that.
    QTest::newRow("circle of two points") << 7 << std::vector<int>{10, 10, 20, 20} << false << 0 << 0 << 0 << 0
                                          << 0;
}

void TstAlgoTemperature::hotRules()
{
    QFETCH(int, shape);
    QFETCH(std::vector<int>, points);
    QFETCH(bool, ok);
    QFETCH(int, count);
    QFETCH(int, maxX);
    QFETCH(int, maxY);
    QFETCH(int, minX);
    QFETCH(int, minY);

    Ovrana::HotPicTempAnlyzAlgo algo(rampInput(), m_cache.get());
    Ovrana::RuleMeasureRecord record = rule(7, shape, points);
    if (points.size() > 20)
        record.pointCount = 11;
    QCOMPARE(algo.measureRule(record), ok);
    // A refused rule reads as id 0 with a denominator of 1. Returning here also keeps the division
    // by count below away from the rows where count is 0.
    if (!ok) {
        QCOMPARE(record.resultId, 0);
        QCOMPARE(record.maxDenominator, 1);
        return;
    }
    QCOMPARE(record.resultId, 7);
    QCOMPARE(int(record.pixelValues.size()), count);
    QCOMPARE(record.maxNumerator, valueAt(maxX, maxY));
    QCOMPARE(record.minNumerator, valueAt(minX, minY));
    QCOMPARE(record.differenceNumerator, valueAt(maxX, maxY) - valueAt(minX, minY));
    // Positions are reported in per mille, not pixels. The expected value goes through the same
    // helper, so this checks which pixel was found and not how the helper rounds.
    QCOMPARE(record.maxX, Ovrana::RuleRegion::pixelToPerMille(maxX, mapWidth));
    QCOMPARE(record.maxY, Ovrana::RuleRegion::pixelToPerMille(maxY, mapHeight));
    QCOMPARE(record.minX, Ovrana::RuleRegion::pixelToPerMille(minX, mapWidth));
    QCOMPARE(record.minY, Ovrana::RuleRegion::pixelToPerMille(minY, mapHeight));
    double sum = 0;
    for (double v : record.pixelValues)
        sum += v;
    // The mean is narrowed to float before it is scaled and cut to an int. The comparison is
    // exact, so the expected value has to take the same steps in the same order.
    QCOMPARE(record.averageNumerator, int(float(sum / count) * 100.0f));
    for (int d : {record.maxDenominator, record.minDenominator, record.averageDenominator,
                  record.differenceDenominator})
        QCOMPARE(d, 100);
    // Only the whole picture gets a centre.
    QCOMPARE(record.centreNumerator, 0);
    QCOMPARE(record.centreDenominator, 1);
    QCOMPARE(record.centreX, 0);
    QCOMPARE(record.centreY, 0);
}

void TstAlgoTemperature::wholePictureReachesTheLastPixelAndHasACentre()
{
    Ovrana::HotPicTempAnlyzAlgo algo(rampInput(), m_cache.get());
    // Shape 1 is the whole picture. Its far corner at 1000 per mille has to end on pixel (639,
    // 479), or the count and the maximum below come out wrong.
    Ovrana::RuleMeasureRecord record = rule(0, 1, {0, 0, 1000, 0, 1000, 1000, 0, 1000});
    QVERIFY(algo.measureRule(record));
    QCOMPARE(int(record.pixelValues.size()), int(mapWidth * mapHeight));
    QCOMPARE(record.maxNumerator, valueAt(639, 479));
    QCOMPARE(record.minNumerator, 0);
    // Pixel values are plain degrees, not hundredths, and run row by row, so the last entry
    // belongs to the bottom right pixel.
    QCOMPARE(record.pixelValues.back(), double(479 * 1000 + 639));
    // The centre is the pixel at half the width and half the height, (320, 240).
    QCOMPARE(record.centreNumerator, valueAt(320, 240));
    QCOMPARE(record.centreDenominator, 100);
    QCOMPARE(record.centreX, Ovrana::RuleRegion::pixelToPerMille(320, mapWidth));
    QCOMPARE(record.centreY, Ovrana::RuleRegion::pixelToPerMille(240, mapHeight));
}

// Value buffers are kept between measurements: a smaller rule measured next,
// into the same record, holds only its own pixels.
void TstAlgoTemperature::smallerRuleAfterWholePictureKeepsNothingOfIt()
{
    Ovrana::HotPicTempAnlyzAlgo algo(rampInput(), m_cache.get());
    Ovrana::RuleMeasureRecord record = rule(0, 1, {0, 0, 1000, 0, 1000, 1000, 0, 1000});
    QVERIFY(algo.measureRule(record));
    QCOMPARE(int(record.pixelValues.size()), int(mapWidth * mapHeight));

    // Measured into a fresh record first, to serve as the reference for the reused one.
    Ovrana::RuleMeasureRecord small = rule(3, 4, {990, 990, 1000, 990, 1000, 1000, 990, 1000});
    QVERIFY(algo.measureRule(small));
    // Only the shape and its points are replaced. The record keeps the 307200 values and the
    // results of the whole picture, so anything left over from them would show in the comparisons
    // below.
    record.shapeType = small.shapeType;
    record.pointCount = small.pointCount;
    std::copy(small.points, small.points + 20, record.points);
    QVERIFY(algo.measureRule(record));
    QCOMPARE(record.pixelValues, small.pixelValues);
    QCOMPARE(int(record.pixelValues.size()), 7 * 5);
    QCOMPARE(record.maxNumerator, small.maxNumerator);
    QCOMPARE(record.minNumerator, small.minNumerator);
    QCOMPARE(record.averageNumerator, small.averageNumerator);
    // A point query after the measurements still reads the map itself: pixel (2, 1) is 1002
    // degrees, given as 100200 over 100.
    std::pair<int, int> value;
    QVERIFY(algo.temperatureAt(value, 2, 1));
    QCOMPARE(value, std::make_pair(valueAt(2, 1), 100));
}

// The corner means are (100 + 301 + 301 + 100) / 4 = 200.5 and (200 + 200 + 401 + 401) / 4 =
// 300.5. Cutting gives (200, 300), while rounding would give (201, 301).
void TstAlgoTemperature::circleCentreIsTheTruncatedMean()
{
    VEXOTA_MeasureRegion region;
    // On a map of 1000 by 1000 a per mille is one pixel, so scaling adds no rounding of its own
    // and only the centre is tested.
    QVERIFY(Ovrana::RuleRegion::fromRecord(rule(3, 7, {100, 200, 301, 200, 301, 401, 100, 401}), 1000, 1000,
                                           region));
    QCOMPARE(region.nType, VEXOTA_REGION_CIRCLE);
    QCOMPARE(region.nPointCount, 3);
    QCOMPARE(region.points[0].x, 200); // centre (200, 300) per mille on a 1000 x 1000 map
    QCOMPARE(region.points[0].y, 300);
    QCOMPARE(region.points[1].x, 100); // left edge, centre row
    QCOMPARE(region.points[1].y, 300);
    QCOMPARE(region.points[2].x, 200); // centre column, top edge
    QCOMPARE(region.points[2].y, 200);
}

// The list call reports success only if every rule was measured, yet a bad rule does not stop
// those after it. Callers have to look at each resultId to learn which one failed.
void TstAlgoTemperature::measureRulesGoesOnPastFailures()
{
    Ovrana::HotPicTempAnlyzAlgo algo(rampInput(), m_cache.get());
    std::vector<Ovrana::RuleMeasureRecord> none;
    // An empty list counts as a failure, not as trivially done.
    QVERIFY(!algo.measureRules(none));

    std::vector<Ovrana::RuleMeasureRecord> records{rule(1, 2, {0, 0}), rule(2, 4, {}), rule(3, 2, {500, 500})};
    QVERIFY(!algo.measureRules(records));
    QCOMPARE(records[0].resultId, 1);
    QCOMPARE(records[1].resultId, 0);
    QCOMPARE(records[2].resultId, 3);
    QCOMPARE(records[2].maxNumerator, valueAt(320, 240));

    // Without the rule that has no points, the same records, already measured once, are measured
    // again and the call succeeds.
    records.erase(records.begin() + 1);
    QVERIFY(algo.measureRules(records));
}

void TstAlgoTemperature::hotTemperatureAt_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("inside") << 5 << 7 << true << valueAt(5, 7);
    // A coordinate equal to the size is accepted and pulled back to the last pixel; one more is
    // refused, as the next row shows.
    QTest::newRow("width and height read the last pixel") << int(mapWidth) << int(mapHeight) << true
                                                          << valueAt(639, 479);
    QTest::newRow("past the width") << int(mapWidth) + 1 << 0 << false << 0;
    QTest::newRow("negative x") << -1 << 0 << false << 0;
    QTest::newRow("negative y") << 0 << -1 << false << 0;
}

void TstAlgoTemperature::hotTemperatureAt()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, ok);
    QFETCH(int, value);
    Ovrana::HotPicTempAnlyzAlgo algo(rampInput(), m_cache.get());
    // A value no reading here can give, so that a refused query can be seen to leave the output
    // alone.
    std::pair<int, int> out{-7, -7};
    QCOMPARE(algo.temperatureAt(out, x, y), ok);
    if (ok)
        QCOMPARE(out, std::make_pair(value, 100));
    else
        QCOMPARE(out, std::make_pair(-7, -7));

    // A map shorter than its size is never read past its end.
    Ovrana::HotTempInput shortInput = rampInput();
    shortInput.map.resize(10);
    Ovrana::HotPicTempAnlyzAlgo shortAlgo(shortInput, m_cache.get());
    // Pixel (0, 0) is among the ten values present and is refused all the same: a map that does
    // not fill its stated size is not used in part.
    QVERIFY(!shortAlgo.temperatureAt(out, 0, 0));
    Ovrana::RuleMeasureRecord record = rule(1, 2, {0, 0});
    QVERIFY(!shortAlgo.measureRule(record));
}

namespace {

// A tenth of the 640 by 480 view in both directions, so view and grey coordinates are easy to tell
// apart.
constexpr std::uint32_t grayWidth = 64;
constexpr std::uint32_t grayHeight = 48;

// Owns the blocks that an offline algorithm works on. The algorithm does not keep them alive, as
// offlineReleasedBlocksFail shows, so this object has to be declared before the algorithm and
// outlive it.
struct OfflineData
{
    std::shared_ptr<std::vector<std::uint16_t>> grays = std::make_shared<std::vector<std::uint16_t>>();
    std::shared_ptr<std::vector<char>> calibration = std::make_shared<std::vector<char>>();
    // Stays empty, and the conversions work with it so; what they need is that the block exists.
    std::shared_ptr<std::vector<char>> parameters = std::make_shared<std::vector<char>>();

    OfflineData()
    {
        // 64 * 48 = 3072 pixels, more than the 2000 steps of the pattern, so both ends, 800 and
        // 2799, occur. The pattern starts again at pixel 2000, and the last pixel is 800 + 1071 =
        // 1871.
        grays->resize(grayWidth * grayHeight);
        for (std::uint32_t i = 0; i < grays->size(); ++i)
            (*grays)[i] = std::uint16_t(800 + i % 2000);
        const std::vector<unsigned char> record = thermcalc_test::workedRecordBytes();
        calibration->assign(record.begin(), record.end());
    }
    Ovrana::OfflineTempInput input() const
    {
        Ovrana::OfflineTempInput in;
        in.grayMap = grays;
        in.width = grayWidth;
        in.height = grayHeight;
        in.viewWidth = 640;
        in.viewHeight = 480;
        in.calibration = calibration;
        in.parameters = parameters;
        return in;
    }
};

// A template because the point, batch and reverse records are separate types that share these
// member names.
template<typename Record>
void setParameters(Record &record)
{
    // The 20 and 60 have to match the 20000 and 60000 given to the library in thermcalcGray. If
    // one side changes alone, the round trip compares two different conditions.
    record.p1 = 20.0f;
    record.p2 = 20.0f;
    record.p3 = 60.0f;
    record.p4 = 0.0f;
    record.p5 = 1.0f;
    record.flag = 7; // passed on as 0
    record.p6 = 1.0f;
}

// Grey of a temperature made by thermcalc itself, configured as the layer does.
int thermcalcGray(float temp)
{
    // Goes to the library directly and not through the algorithm class, so the greys used as test
    // input do not depend on the code under test.
    thermcalc_test::Instance inst(grayWidth, grayHeight);
    inst.set(MT_KEY_DEVICE_TYPE, 16);
    inst.set(MT_KEY_AMBIENT_TRACKING, 0);
    inst.load(thermcalc_test::workedRecord());
    inst.set(MT_KEY_ATM_TEMP, 20000);
    inst.set(MT_KEY_HUMIDITY, 60000);
    // One record carries the temperature in and the grey out.
    MT_PointRecord p = thermcalc_test::tempPoint(temp);
    MT_Process(inst.handle, MT_TEMP_TO_GRAY, &p, 1);
    return p.gray;
}

} // namespace

void TstAlgoTemperature::offlineRulesAndPoints()
{
    OfflineData data;
    Ovrana::OfflinePicTempAnlyzAlgo algo(data.input());
    // Shape 4 with the corners of the whole picture: the far corner at 1000 per mille is pulled
    // back to the last grey pixel, so all 3072 are measured.
    Ovrana::RuleMeasureRecord record = rule(4, 4, {0, 0, 1000, 0, 1000, 1000, 0, 1000});
    QVERIFY(algo.measureRule(record));
    QCOMPARE(int(record.pixelValues.size()), int(grayWidth * grayHeight));
    // Offline rules report the greys themselves times 100; no temperature is worked out here.
    QCOMPARE(record.maxNumerator, 2799 * 100);
    QCOMPARE(record.minNumerator, 800 * 100);
    QCOMPARE(record.differenceNumerator, 1999 * 100);
    QCOMPARE(record.pixelValues[5], 805.0);
    // Every pixel is its grey, in the map's order.
    for (std::size_t i = 0; i < record.pixelValues.size(); ++i)
        QCOMPARE(record.pixelValues[i], double((*data.grays)[i]));

    // View coordinates: the 640 x 480 view is ten times the grey map.
    std::pair<int, int> out;
    // (55, 15) in the view is 5.5 and 1.5 on the grey map, cut to (5, 1). That is index 69, grey
    // 869, reported as 86900.
    QVERIFY(algo.temperatureAt(out, 55, 15));
    QCOMPARE(out, std::make_pair(int((*data.grays)[1 * grayWidth + 5]) * 100, 100));
    // The view's own size is still accepted and reads the last grey, 1871; 641 is refused.
    QVERIFY(algo.temperatureAt(out, 640, 480));
    QCOMPARE(out, std::make_pair(int(data.grays->back()) * 100, 100));
    QVERIFY(!algo.temperatureAt(out, 641, 0));
    QVERIFY(!algo.temperatureAt(out, -3, 0));

    // A grey map shorter than its size: clipped reads fail, nothing past its end.
    data.grays->resize(10);
    // The algorithm reads the shared block, so it sees the shortening. (600, 400) maps to (60,
    // 40), index 2620, far past the ten greys left.
    QVERIFY(!algo.temperatureAt(out, 600, 400));
    QVERIFY(!algo.measureRule(record));
}

void TstAlgoTemperature::offlineReleasedBlocksFail()
{
    OfflineData data;
    Ovrana::OfflinePicTempAnlyzAlgo algo(data.input());
    Ovrana::PointTempRecord point;
    setParameters(point);
    point.grayValue = 1000;
    // Has to succeed first, so that the failure below can only come from the released block.
    QVERIFY(algo.pointTemperature(point));

    data.parameters.reset();
    point.temperature = -99.0f;
    QVERIFY(!algo.pointTemperature(point));
    // A failed conversion leaves the caller's temperature as it was.
    QCOMPARE(point.temperature, -99.0f);
    Ovrana::BatchConvertRecord batch;
    setParameters(batch);
    batch.grayValues = {1000, 1100};
    QVERIFY(!algo.batchPointTemperature(batch));
    QVERIFY(batch.temperatures.empty());

    // Rules and point queries depend on the grey map, so they fail once it is gone.
    data.grays.reset();
    std::pair<int, int> out;
    Ovrana::RuleMeasureRecord record = rule(1, 2, {10, 10});
    QVERIFY(!algo.measureRule(record));
    QVERIFY(!algo.temperatureAt(out, 1, 1));
}

// Library temperatures are whole ten-thousandths of a degree. 254567 is 25.4567 and becomes 25.4;
// -12345 becomes -1.2, so the cut goes toward zero and not down. 25.00007 is 250000.7 in these
// units: cutting gives 250000, rounding 250001.
void TstAlgoTemperature::truncationRules()
{
    using Algo = Ovrana::OfflinePicTempAnlyzAlgo;
    QCOMPARE(Algo::truncatedToTenth(254567), 25.4f);
    QCOMPARE(Algo::truncatedToTenth(-12345), -1.2f);
    QCOMPARE(Algo::truncatedToTenth(250000), 25.0f);
    QCOMPARE(Algo::truncatedLibraryTemperature(25.00007f), 250000);
    QCOMPARE(Algo::roundedLibraryTemperature(25.00007f), 250001);
    QCOMPARE(Algo::truncatedLibraryTemperature(-1.23456f), -12345);
    QCOMPARE(Algo::roundedLibraryTemperature(-1.23456f), -12346);
}

void TstAlgoTemperature::offlineConversionsRoundTrip()
{
    OfflineData data;
    Ovrana::OfflinePicTempAnlyzAlgo algo(data.input());
    Ovrana::BatchConvertRecord batch;
    setParameters(batch);
    std::vector<float> known;
    // Eleven temperatures from -20 to 150. Whole numbers are exact in a float, so the last step
    // lands on 150 and is included.
    for (float t = -20.0f; t <= 150.0f; t += 17.0f) {
        known.push_back(t);
        batch.grayValues.push_back(std::uint16_t(thermcalcGray(t)));
    }
    QVERIFY(algo.batchPointTemperature(batch));
    QCOMPARE(batch.temperatures.size(), known.size());
    for (size_t i = 0; i < known.size(); ++i) {
        Ovrana::PointTempRecord point;
        setParameters(point);
        point.grayValue = batch.grayValues[i];
        QVERIFY(algo.pointTemperature(point));
        // A grey is a whole number and cannot carry every temperature exactly, so the way back
        // only has to come close.
        QVERIFY2(std::fabs(point.temperature - known[i]) <= 0.15f,
                 qPrintable(QStringLiteral("%1 for %2").arg(point.temperature).arg(known[i])));
        // The batch and the single call have to give the same answer for the same grey.
        QCOMPARE(batch.temperatures[i], point.temperature);

        Ovrana::TempGrayRecord back;
        setParameters(back);
        back.temperature = known[i];
        QVERIFY(algo.temperatureToGray(back));
        // The way back to grey may miss by one step.
        QVERIFY(std::abs(int(back.grayValue) - int(batch.grayValues[i])) <= 1);
    }

    Ovrana::BatchConvertRecord reverse;
    setParameters(reverse);
    reverse.temperatures = known;
    QVERIFY(algo.batchTemperatureToGray(reverse));
    QCOMPARE(reverse.grayValues.size(), known.size());
    for (size_t i = 0; i < known.size(); ++i)
        QVERIFY(std::abs(int(reverse.grayValues[i]) - int(batch.grayValues[i])) <= 1);

    // A lower emissivity reads the same grey hotter.
    Ovrana::PointTempRecord black, grey;
    setParameters(black);
    setParameters(grey);
    // Both records get the grey of 80 degrees and differ only in p5, so the gap in the results
    // comes from that alone.
    black.grayValue = grey.grayValue = std::uint16_t(thermcalcGray(80.0f));
    grey.p5 = 0.5f;
    QVERIFY(algo.pointTemperature(black) && algo.pointTemperature(grey));
    QVERIFY(grey.temperature > black.temperature + 10.0f);
}

// Greys at the far ends still give a temperature, with a warning in the log. Grey 0 fails, and its
// expected -99 is the value the test puts in beforehand, which has to survive.
void TstAlgoTemperature::offlineWarningsStillConvert_data()
{
    QTest::addColumn<int>("gray");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("temp");
    QTest::newRow("above the range (12)") << 16383 << true << 177.1f;
    QTest::newRow("below the range (13)") << 1 << true << -37.4f;
    QTest::newRow("not convertible") << 0 << false << -99.0f;
}

void TstAlgoTemperature::offlineWarningsStillConvert()
{
    QFETCH(int, gray);
    QFETCH(bool, ok);
    QFETCH(float, temp);
    OfflineData data;
    Ovrana::OfflinePicTempAnlyzAlgo algo(data.input());
    Ovrana::PointTempRecord point;
    setParameters(point);
    point.grayValue = std::uint16_t(gray);
    point.temperature = -99.0f;
    // Has to be announced before the call. Qt Test compares the text exactly and fails the test if
    // the message never comes, so this also proves that the warning is logged.
    if (ok)
        QTest::ignoreMessage(QtDebugMsg,
                             "VEXOTA_POINT_TEMP_MEASUREMENT ERROR:VEXOTA_STS_WARNING_MAX or VEXOTA_STS_WARNING_MIN");
    QCOMPARE(algo.pointTemperature(point), ok);
    QCOMPARE(point.temperature, temp);

    Ovrana::BatchConvertRecord batch;
    setParameters(batch);
    // An ordinary grey goes first: one that cannot be converted makes the whole batch fail, while
    // one that only warns does not.
    batch.grayValues = {1000, std::uint16_t(gray)};
    if (ok)
        QTest::ignoreMessage(QtDebugMsg,
                             "VEXOTA_BATCH_POINT_MEASUREMENT ERROR: VEXOTA_STS_WARNING_MAX or VEXOTA_STS_WARNING_MIN");
    QCOMPARE(algo.batchPointTemperature(batch), ok);
    // Read only after success, since a failed batch may hold no temperatures and back() needs at
    // least one.
    if (ok)
        QCOMPARE(batch.temperatures.back(), temp);
}

// Runs the tests without a GUI application, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstAlgoTemperature)
#include "tst_algo_temperature.moc"
