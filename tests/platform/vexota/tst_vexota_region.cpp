// Region sizes and regional measurements of the measurement layer, on a
// 16 x 12 map whose pixel (x, y) holds y * 16 + x.
#include "vexota.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <vector>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

constexpr int mapWidth = 16;
constexpr int mapHeight = 12;

VEXOTA_MeasureRegion region(int type, const std::vector<int> &xy)
{
    VEXOTA_MeasureRegion r{};
    r.nType = type;
    r.nPointCount = int(xy.size() / 2);
    for (int i = 0; i < r.nPointCount; ++i)
        r.points[i] = {xy[2 * i], xy[2 * i + 1]};
    return r;
}

std::vector<float> floatMap()
{
    std::vector<float> map(mapWidth * mapHeight);
    for (int i = 0; i < int(map.size()); ++i)
        map[i] = float(i);
    return map;
}

std::vector<uint16_t> grayMap()
{
    std::vector<uint16_t> map(mapWidth * mapHeight);
    for (int i = 0; i < int(map.size()); ++i)
        map[i] = uint16_t(i);
    return map;
}

struct TempRun
{
    bool ok = false;
    VEXOTA_RegionTempResult result{};
    std::vector<float> values;
};

TempRun measureTemp(std::vector<float> &map, const VEXOTA_MeasureRegion &r, int capacity)
{
    TempRun run;
    run.values.assign(size_t(capacity), -1.0f);
    run.result.pValues = run.values.data();
    run.result.nCount = capacity;
    VEXOTA_MeasureFrame frame{map.data(), uint32_t(map.size() * 4), mapWidth, mapHeight, 4.0f};
    VEXOTA_MeasureRegion copy = r;
    VEXOTA_TempResultList results{1, &run.result};
    VEXOTA_RegionList regions{1, &copy};
    run.ok = VEXOTA_REGIONAL_TEMP_MEASUREMENT(&results, &frame, &regions);
    if (run.ok)
        run.values.resize(size_t(run.result.nCount));
    return run;
}

} // namespace

class TstVexotaRegion : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void grayMeasurementRoundsAverageHalfUp();
    void firstExtremeWinsOnTies();
    void floatMapsMeasureValueByValue_data();
    void floatMapsMeasureValueByValue();
    void grayMapsMeasureValueByValue_data();
    void grayMapsMeasureValueByValue();
    void refusals_data();
    void refusals();
};

void TstVexotaRegion::shapes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<std::vector<int>>("points");
    QTest::addColumn<int>("unclipped");
    QTest::addColumn<std::vector<int>>("values"); // every pixel value, in order
    QTest::addColumn<int>("maxX");
    QTest::addColumn<int>("maxY");
    QTest::addColumn<int>("minX");
    QTest::addColumn<int>("minY");

    QTest::newRow("point") << VEXOTA_REGION_POINT << std::vector<int>{3, 2} << 1 << std::vector<int>{35} << 3 << 2
                           << 3 << 2;
    QTest::newRow("rectangle row by row")
        << VEXOTA_REGION_RECTANGLE << std::vector<int>{2, 1, 4, 1, 4, 2, 2, 2} << 6
        << std::vector<int>{18, 19, 20, 34, 35, 36} << 4 << 2 << 2 << 1;
    QTest::newRow("whole picture")
        << VEXOTA_REGION_WHOLE << std::vector<int>{0, 0, 15, 0, 15, 11, 0, 11} << 192 << std::vector<int>() << 15
        << 11 << 0 << 0;
    QTest::newRow("line along its path from the end")
        << VEXOTA_REGION_LINE << std::vector<int>{5, 3, 1, 1} << 5 << std::vector<int>{53, 36, 35, 18, 17} << 5 << 3
        << 1 << 1;
    QTest::newRow("polyline joints once")
        << VEXOTA_REGION_POLYLINE << std::vector<int>{0, 0, 2, 0, 2, 2} << 5 << std::vector<int>{0, 1, 2, 18, 34}
        << 2 << 2 << 0 << 0;
    QTest::newRow("ellipse radii 2 and 1")
        << VEXOTA_REGION_ELLIPSE << std::vector<int>{5, 5, 3, 5, 5, 4} << 7
        << std::vector<int>{69, 83, 84, 85, 86, 87, 101} << 5 << 6 << 5 << 4;
    QTest::newRow("circle radius 1")
        << VEXOTA_REGION_CIRCLE << std::vector<int>{5, 5, 4, 5, 5, 4} << 5
        << std::vector<int>{69, 84, 85, 86, 101} << 5 << 6 << 5 << 4;
    QTest::newRow("polygon triangle")
        << VEXOTA_REGION_POLYGON << std::vector<int>{0, 0, 2, 0, 0, 2} << 6 << std::vector<int>{0, 1, 2, 16, 17, 32}
        << 0 << 2 << 0 << 0;
    QTest::newRow("rectangle clipped at the corner")
        << VEXOTA_REGION_RECTANGLE << std::vector<int>{14, 10, 16, 12} << 9 << std::vector<int>{174, 175, 190, 191}
        << 15 << 11 << 14 << 10;
    QTest::newRow("line clipped at the left edge")
        << VEXOTA_REGION_LINE << std::vector<int>{-2, 0, 1, 0} << 4 << std::vector<int>{0, 1} << 1 << 0 << 0 << 0;
}

void TstVexotaRegion::shapes()
{
    QFETCH(int, type);
    QFETCH(std::vector<int>, points);
    QFETCH(int, unclipped);
    QFETCH(std::vector<int>, values);
    QFETCH(int, maxX);
    QFETCH(int, maxY);
    QFETCH(int, minX);
    QFETCH(int, minY);

    const VEXOTA_MeasureRegion r = region(type, points);
    int32_t count = -1;
    QVERIFY(VEXOTA_GET_MEMSIZE(&count, &r));
    QCOMPARE(count, unclipped);
    QCOMPARE(VEXOTA_GET_LAST_ERROR_CODE(), VEXOTA_STS_OK);

    std::vector<float> map = floatMap();
    TempRun run = measureTemp(map, r, count);
    QVERIFY(run.ok);
    if (values.empty()) { // the whole map
        for (int i = 0; i < mapWidth * mapHeight; ++i)
            values.push_back(i);
    }
    QCOMPARE(run.result.nCount, int(values.size()));
    double sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        QCOMPARE(run.values[i], float(values[i]));
        sum += values[i];
    }
    QCOMPARE(run.result.nMaxX, maxX);
    QCOMPARE(run.result.nMaxY, maxY);
    QCOMPARE(run.result.nMinX, minX);
    QCOMPARE(run.result.nMinY, minY);
    QCOMPARE(run.result.fMax, float(maxY * mapWidth + maxX));
    QCOMPARE(run.result.fMin, float(minY * mapWidth + minX));
    QCOMPARE(run.result.fAvg, float(sum / values.size()));
}

void TstVexotaRegion::grayMeasurementRoundsAverageHalfUp()
{
    std::vector<uint16_t> map = grayMap();
    // Pixels 0 and 1 average 0.5, which rounds up to 1.
    VEXOTA_MeasureRegion r = region(VEXOTA_REGION_LINE, {0, 0, 1, 0});
    std::vector<uint16_t> values(2);
    VEXOTA_RegionGrayResult result{};
    result.pValues = values.data();
    result.nCount = 2;
    VEXOTA_MeasureFrame frame{map.data(), uint32_t(map.size() * 2), mapWidth, mapHeight, 2.0f};
    VEXOTA_GrayResultList results{1, &result};
    VEXOTA_RegionList regions{1, &r};
    QVERIFY(VEXOTA_REGIONAL_GRAY_MEASUREMENT(&results, &frame, &regions));
    QCOMPARE(int(result.uAvg), 1);
    QCOMPARE(int(result.uMax), 1);
    QCOMPARE(int(result.uMin), 0);
    QCOMPARE(result.nCount, 2);
}

void TstVexotaRegion::firstExtremeWinsOnTies()
{
    std::vector<float> map(mapWidth * mapHeight, 7.0f);
    TempRun run = measureTemp(map, region(VEXOTA_REGION_RECTANGLE, {3, 4, 6, 8}), 20);
    QVERIFY(run.ok);
    QCOMPARE(run.result.nMaxX, 3);
    QCOMPARE(run.result.nMaxY, 4);
    QCOMPARE(run.result.nMinX, 3);
    QCOMPARE(run.result.nMinY, 4);
}

// Rows are measured four values at a time; the figures must stay those of
// visiting the values one by one: the average of the double sum added in
// order (which rounds here and there for these maps), extremes at their first place.
void TstVexotaRegion::floatMapsMeasureValueByValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("sum that rounds in another order") << "rounding";
    QTest::newRow("NaN in a row") << "nan";
    QTest::newRow("infinities") << "infinity";
    QTest::newRow("signed zeros and ties") << "zeros";
    QTest::newRow("subnormals and large values") << "subnormal";
}

void TstVexotaRegion::floatMapsMeasureValueByValue()
{
    QFETCH(QString, kind);
    std::vector<float> map(mapWidth * mapHeight);
    for (int i = 0; i < int(map.size()); ++i) {
        const int k = (i * 37) % 11;
        if (kind == "rounding")
            map[i] = k == 0 ? 3e20f : (k == 5 ? -3e20f : 1.0f + float(k) * 0.1f);
        else if (kind == "nan")
            map[i] = i == 40 ? NAN : float(k);
        else if (kind == "infinity")
            map[i] = i == 70 ? INFINITY : (i == 90 ? -INFINITY : float(k));
        else if (kind == "zeros")
            map[i] = k < 6 ? -0.0f : 0.0f;
        else
            map[i] = k == 3 ? 1e-42f : (k == 7 ? 1e25f : float(k));
    }
    TempRun run = measureTemp(map, region(VEXOTA_REGION_WHOLE, {0, 0, mapWidth - 1, mapHeight - 1}),
                              mapWidth * mapHeight);
    QVERIFY(run.ok);
    double max = map[0], min = map[0], sum = 0.0;
    int maxAt = 0, minAt = 0;
    for (int i = 0; i < int(map.size()); ++i) {
        const double v = map[i];
        if (v > max) {
            max = v;
            maxAt = i;
        }
        if (v < min) {
            min = v;
            minAt = i;
        }
        sum += v;
    }
    QVERIFY(run.values == map || kind == "nan");
    const auto bits = [](float f) { uint32_t b; std::memcpy(&b, &f, 4); return b; };
    QCOMPARE(bits(run.result.fMax), bits(float(max)));
    QCOMPARE(bits(run.result.fMin), bits(float(min)));
    QCOMPARE(bits(run.result.fAvg), bits(float(sum / double(map.size()))));
    QCOMPARE(run.result.nMaxY * mapWidth + run.result.nMaxX, maxAt);
    QCOMPARE(run.result.nMinY * mapWidth + run.result.nMinX, minAt);
}

// Grey rows are measured eight values at a time; the figures must stay those
// of visiting the values one by one, for greys on both sides of 0x8000, ties
// and rows of every length against the eight-value steps.
void TstVexotaRegion::grayMapsMeasureValueByValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<std::vector<int>>("box"); // left, top, right, bottom

    const std::vector<std::vector<int>> boxes = {{0, 0, 15, 11}, {3, 1, 14, 5}, {1, 2, 9, 3}, {2, 0, 8, 11}, {5, 4, 5, 9}};
    for (const QString kind : {"spread", "ties at the top", "flat"}) {
        for (const std::vector<int> &box : boxes)
            QTest::addRow("%s, %d wide", qPrintable(kind), box[2] - box[0] + 1) << kind << box;
    }
}

void TstVexotaRegion::grayMapsMeasureValueByValue()
{
    QFETCH(QString, kind);
    QFETCH(std::vector<int>, box);
    std::vector<uint16_t> map(mapWidth * mapHeight);
    for (int i = 0; i < int(map.size()); ++i) {
        if (kind == "spread")
            map[i] = uint16_t((i * 7919) % 65536);
        else if (kind == "ties at the top")
            map[i] = uint16_t(i % 5 == 2 ? 65535 : (i % 7 == 3 ? 0 : 32768 - (i * 37) % 11));
        else
            map[i] = 40000;
    }
    const int capacity = (box[2] - box[0] + 1) * (box[3] - box[1] + 1);
    std::vector<uint16_t> values(size_t(capacity) + 1, 12345);
    VEXOTA_RegionGrayResult result{};
    result.pValues = values.data();
    result.nCount = capacity;
    VEXOTA_MeasureRegion r = region(VEXOTA_REGION_RECTANGLE, {box[0], box[1], box[2], box[3]});
    VEXOTA_MeasureFrame frame{map.data(), uint32_t(map.size() * 2), mapWidth, mapHeight, 2.0f};
    VEXOTA_GrayResultList results{1, &result};
    VEXOTA_RegionList regions{1, &r};
    QVERIFY(VEXOTA_REGIONAL_GRAY_MEASUREMENT(&results, &frame, &regions));

    std::vector<uint16_t> expected;
    double max = 0, min = 0, sum = 0;
    int maxX = 0, maxY = 0, minX = 0, minY = 0;
    for (int y = box[1]; y <= box[3]; ++y) {
        for (int x = box[0]; x <= box[2]; ++x) {
            const double v = map[size_t(y * mapWidth + x)];
            if (expected.empty() || v > max) {
                max = v;
                maxX = x;
                maxY = y;
            }
            if (expected.empty() || v < min) {
                min = v;
                minX = x;
                minY = y;
            }
            sum += v;
            expected.push_back(map[size_t(y * mapWidth + x)]);
        }
    }
    QCOMPARE(result.nCount, capacity);
    QCOMPARE(int(values[size_t(capacity)]), 12345); // nothing written past the region
    values.resize(size_t(capacity));
    QVERIFY(values == expected);
    QCOMPARE(int(result.uMax), int(max));
    QCOMPARE(int(result.uMin), int(min));
    QCOMPARE(int(result.uAvg), int(std::floor(sum / capacity + 0.5)));
    QCOMPARE(result.nMaxX, maxX);
    QCOMPARE(result.nMaxY, maxY);
    QCOMPARE(result.nMinX, minX);
    QCOMPARE(result.nMinY, minY);
}

void TstVexotaRegion::refusals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<std::vector<int>>("points");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("frameBytes");
    QTest::addColumn<bool>("sizeOk");

    const int bytes = mapWidth * mapHeight * 4;
    QTest::newRow("no points") << VEXOTA_REGION_RECTANGLE << std::vector<int>() << 10 << bytes << false;
    QTest::newRow("unknown type") << 8 << std::vector<int>{1, 1} << 10 << bytes << false;
    QTest::newRow("ellipse of two points") << VEXOTA_REGION_ELLIPSE << std::vector<int>{1, 1, 2, 2} << 10 << bytes
                                           << false;
    QTest::newRow("far coordinates") << VEXOTA_REGION_POINT << std::vector<int>{1 << 20, 0} << 10 << bytes << false;
    QTest::newRow("entirely outside") << VEXOTA_REGION_RECTANGLE << std::vector<int>{20, 20, 30, 30} << 200 << bytes
                                      << true;
    QTest::newRow("buffer too small") << VEXOTA_REGION_RECTANGLE << std::vector<int>{0, 0, 3, 3} << 15 << bytes
                                      << true;
    QTest::newRow("short frame") << VEXOTA_REGION_POINT << std::vector<int>{1, 1} << 1 << bytes - 4 << true;
}

void TstVexotaRegion::refusals()
{
    QFETCH(int, type);
    QFETCH(std::vector<int>, points);
    QFETCH(int, capacity);
    QFETCH(int, frameBytes);
    QFETCH(bool, sizeOk);

    VEXOTA_MeasureRegion r = region(type, points);
    if (points.empty())
        r.nPointCount = 0;
    int32_t count = -1;
    QCOMPARE(VEXOTA_GET_MEMSIZE(&count, &r), sizeOk);
    if (!sizeOk) {
        QCOMPARE(count, -1);
        QCOMPARE(VEXOTA_GET_LAST_ERROR_CODE(), VEXOTA_STS_BAD_FRAME);
    }
    std::vector<float> map = floatMap();
    std::vector<float> values(size_t(capacity) + 1, -1.0f);
    VEXOTA_RegionTempResult result{};
    result.pValues = values.data();
    result.nCount = capacity;
    VEXOTA_MeasureFrame frame{map.data(), uint32_t(frameBytes), mapWidth, mapHeight, 4.0f};
    VEXOTA_TempResultList results{1, &result};
    VEXOTA_RegionList regions{1, &r};
    QVERIFY(!VEXOTA_REGIONAL_TEMP_MEASUREMENT(&results, &frame, &regions));
    QCOMPARE(VEXOTA_GET_LAST_ERROR_CODE(), VEXOTA_STS_BAD_FRAME);
    QCOMPARE(values[size_t(capacity)], -1.0f); // nothing written past the buffer
    QVERIFY(!VEXOTA_REGIONAL_TEMP_MEASUREMENT(nullptr, &frame, &regions));
    QCOMPARE(VEXOTA_GET_LAST_ERROR_CODE(), VEXOTA_STS_NULL);
}

QTEST_APPLESS_MAIN(TstVexotaRegion)
#include "tst_vexota_region.moc"
