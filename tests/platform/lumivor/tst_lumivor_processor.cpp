#include <QtTest>

#include <algorithm>
#include <vector>

#include "lumivor.h"

namespace {

QByteArray defaultParams()
{
    QFile file(QString::fromLocal8Bit(qgetenv("KORVESSA_BIN_DIR")) + "/" IFR_ISP_PARAM_FILE_NAME);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One processor instance for a frame size, set up the way its callers do.
class Processor
{
public:
    // withFile false: the file is missing, so the defaults step gets size 0.
    Processor(uint32_t width, uint32_t height, bool withFile = true) : w(width), h(height)
    {
        if (withFile)
            params = defaultParams();
        create.width = width;
        create.height = height;
        if (params.size() >= IFR_ISP_PARAM_HEADER)
            IFR_ISP_GetAlgCapInfo(reinterpret_cast<const uint8_t *>(params.constData()), create.capability);
        rc = IFR_ISP_GetMemSize(&create, tab);
        if (rc == IFR_ISP_OK)
            rc = IFR_ISP_AllocMemTab(tab, IFR_ISP_MEMTAB_COUNT);
        if (rc == IFR_ISP_OK)
            rc = IFR_ISP_Create(&create, tab, &handle);
        if (rc == IFR_ISP_OK)
            rc = IFR_ISP_SetConfig(handle, IFR_ISP_CMD_DEFAULTS, params.constData(), uint32_t(params.size()));
    }
    ~Processor() { IFR_ISP_FreeMemTab(tab, IFR_ISP_MEMTAB_COUNT); }

    int32_t set(uint32_t key, int32_t value)
    {
        const IFR_ISP_KeyValue kv{key, value};
        return IFR_ISP_SetConfig(handle, IFR_ISP_CMD_KEY, &kv, sizeof kv);
    }

    int32_t get(uint32_t key)
    {
        IFR_ISP_KeyValue kv{key, -12345};
        return IFR_ISP_GetConfig(handle, IFR_ISP_CMD_KEY, &kv, sizeof kv) == IFR_ISP_OK ? kv.value : -99999;
    }

    int32_t process(const std::vector<uint16_t> &values)
    {
        const size_t pixels = size_t(w) * h;
        std::vector<uint16_t> zero(pixels, 0), bias(pixels, 0x8000);
        image.assign(pixels, 0);
        display.assign(pixels, 0);
        levels.assign(IFR_ISP_LEVEL_COUNT, 0);
        const IFR_ISP_Input input{w, h, values.data()};
        IFR_ISP_Output output{};
        output.image = image.data();
        output.displayImage = display.data();
        output.levels = levels.data();
        return IFR_ISP_Process(handle, &input, IFR_ISP_Planes{zero.data(), bias.data(), 1}, &output);
    }

    uint32_t w, h;
    QByteArray params;
    IFR_ISP_CreateParam create{};
    IFR_ISP_MemTab tab[IFR_ISP_MEMTAB_COUNT] = {};
    IFR_ISP_Handle handle = nullptr;
    int32_t rc = IFR_ISP_OK;
    std::vector<uint8_t> image, display, levels;
};

std::vector<uint16_t> spanFrame(uint32_t w, uint32_t h, uint16_t low, uint16_t high)
{
    std::vector<uint16_t> values(size_t(w) * h, uint16_t((low + high) / 2));
    values.front() = low | 0x4000;   // the top two bits are not part of the value
    values.back() = high;
    return values;
}

} // namespace

class TestLumivorProcessor : public QObject
{
    Q_OBJECT

private slots:
    void defaultParameterFile()
    {
        const QByteArray params = defaultParams();
        QVERIFY(params.size() >= IFR_ISP_PARAM_HEADER);
        QVERIFY(params.startsWith(IFR_ISP_PARAM_MAGIC));
        uint8_t capability[IFR_ISP_CAPABILITY_BYTES] = {};
        QCOMPARE(IFR_ISP_GetAlgCapInfo(reinterpret_cast<const uint8_t *>(params.constData()), capability),
                 IFR_ISP_OK);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(capability), IFR_ISP_CAPABILITY_BYTES),
                 params.left(IFR_ISP_CAPABILITY_BYTES));
        Processor p(64, 48);
        QCOMPARE(p.rc, IFR_ISP_OK);
        QCOMPARE(p.get(IFR_ISP_KEY_UPPER_LIMIT), 16383);
        QCOMPARE(p.get(IFR_ISP_KEY_RANGE_MODE), 0);
    }

    void defaultsLoaded_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("rc");
        QTest::newRow("empty file: built-in values") << "empty" << IFR_ISP_OK;
        QTest::newRow("null data of size 0: built-in values") << "null, size 0" << IFR_ISP_OK;
        QTest::newRow("null data with a size") << "null" << IFR_ISP_E_NULL;
        QTest::newRow("truncated by one byte") << "short" << IFR_ISP_E_FORMAT;
        QTest::newRow("foreign magic") << "magic" << IFR_ISP_E_FORMAT;
        QTest::newRow("count beyond the file") << "count" << IFR_ISP_E_FORMAT;
        QTest::newRow("entry out of range") << "range" << IFR_ISP_E_KEY;
    }
    void defaultsLoaded()
    {
        QFETCH(QString, fault);
        QFETCH(int, rc);
        Processor p(64, 48);
        QCOMPARE(p.set(IFR_ISP_KEY_UPPER_LIMIT, 4000), IFR_ISP_OK);
        QByteArray bytes = p.params;
        if (fault == "empty" || fault == "null, size 0")
            bytes.clear();
        if (fault == "short")
            bytes.chop(1);
        if (fault == "magic")
            bytes[0] = 'X';
        if (fault == "count")
            bytes[8] = char(bytes[8] + 1);
        if (fault == "range")
            bytes[16 + 8 + 4 + 1] = char(0x40);   // key 524 = 16384 + 255
        QCOMPARE(IFR_ISP_SetConfig(p.handle, IFR_ISP_CMD_DEFAULTS, fault.startsWith("null") ? nullptr : bytes.constData(),
                                   uint32_t(bytes.size())),
                 rc);
        if (rc != IFR_ISP_OK)
            return;
        // Nothing loaded: the values set stay, and the processor still runs.
        QCOMPARE(p.get(IFR_ISP_KEY_UPPER_LIMIT), 4000);
        QCOMPARE(p.process(spanFrame(64, 48, 1000, 2020)), IFR_ISP_OK);
        QCOMPARE(int(p.levels[2020]), 255);
    }

    void createdWithoutDefaultFile()
    {
        // The values of an instance that never got the file are the file's own.
        Processor withFile(32, 16);
        Processor bare(32, 16, false);
        QCOMPARE(bare.rc, IFR_ISP_OK);
        for (const uint32_t key : {uint32_t(IFR_ISP_KEY_RANGE_MODE), uint32_t(IFR_ISP_KEY_UPPER_LIMIT),
                                   uint32_t(IFR_ISP_KEY_LOWER_LIMIT)})
            QCOMPARE(bare.get(key), withFile.get(key));
        QCOMPARE(bare.get(IFR_ISP_KEY_UPPER_LIMIT), 16383);
    }

    void linearMapOverFrameSpan()
    {
        Processor p(32, 16);
        QCOMPARE(p.process(spanFrame(32, 16, 1000, 2020)), IFR_ISP_OK);
        QCOMPARE(int(p.levels[999]), 0);
        QCOMPARE(int(p.levels[1000]), 0);
        QCOMPARE(int(p.levels[1510]), 128);
        QCOMPARE(int(p.levels[2020]), 255);
        QCOMPARE(int(p.levels[16383]), 255);
        QCOMPARE(int(p.display.front()), 0);
        QCOMPARE(int(p.display.back()), 255);
        QCOMPARE(int(p.display[5]), int(p.levels[1510]));
        QCOMPARE(int(p.image.back()), 2020 >> 6);
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_LOW), 1000);
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_HIGH), 2020);
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_LOW_OUT), 1000);
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_HIGH_OUT), 2020);
    }

    // A frame with half its pixels at 1000, all but one of the rest at 1100
    // and one hot pixel at 9000: a linear span crowds nearly all of it into
    // the first levels, equalisation spreads it.
    void rangeModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("levelOf1100");
        QTest::newRow("0 linear over the frame") << 0 << 1000 << 9000 << 3;
        QTest::newRow("1 histogram equalisation") << 1 << 1000 << 9000 << 254;
        QTest::newRow("9 fixed 500..3050") << 9 << 500 << 3050 << 60;
        QTest::newRow("unknown 5: linear") << 5 << 1000 << 9000 << 3;
    }
    void rangeModes()
    {
        QFETCH(int, mode);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, levelOf1100);
        Processor p(32, 16);
        std::vector<uint16_t> values(32 * 16, 1100);
        std::fill(values.begin(), values.begin() + 256, uint16_t(1000));
        values[300] = 9000 | 0x8000;
        QCOMPARE(p.set(IFR_ISP_KEY_RANGE_MODE, mode), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_LOWER_LIMIT, 500), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_UPPER_LIMIT, 3050), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_ALARM_LOW, 1000), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_ALARM_HIGH, 1100), IFR_ISP_OK);
        QCOMPARE(p.process(values), IFR_ISP_OK);

        QCOMPARE(int(p.levels[1100]), levelOf1100);
        QCOMPARE(int(p.levels[low]), 0);
        QCOMPARE(int(p.levels[high]), 255);
        QVERIFY(std::is_sorted(p.levels.begin(), p.levels.end()));
        for (size_t i = 0; i < values.size(); ++i)
            QCOMPARE(p.display[i], p.levels[values[i] & 0x3FFF]);

        // Read-back: the greys the mapping ran between and their levels.
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_LOW_OUT), low);     // 1446
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_LOW), low);         // 533
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_HIGH_OUT), high);   // 1447
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_HIGH), high);       // 532
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_LOW_LEVEL), 0);
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_HIGH_LEVEL), 255);
        QCOMPARE(p.get(IFR_ISP_KEY_ALARM_LOW_LEVEL), int(p.levels[1000]));
        QCOMPARE(p.get(IFR_ISP_KEY_ALARM_HIGH_LEVEL), levelOf1100);
    }

    // Every level of a linear span, spans shorter and longer than 255 steps.
    void linearLevelsOfEveryValue_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("one step") << 0 << 1;
        QTest::newRow("two steps") << 7 << 9;
        QTest::newRow("17 steps") << 100 << 117;
        QTest::newRow("255 steps") << 1000 << 1255;
        QTest::newRow("256 steps") << 1000 << 1256;
        QTest::newRow("whole range") << 0 << 16383;
        QTest::newRow("to the top") << 3 << 16383;
    }
    void linearLevelsOfEveryValue()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        Processor p(5, 7);
        QCOMPARE(p.set(IFR_ISP_KEY_RANGE_MODE, IFR_ISP_RANGE_MODE_FIXED), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_LOWER_LIMIT, low), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_UPPER_LIMIT, high), IFR_ISP_OK);
        QCOMPARE(p.process(spanFrame(5, 7, 1000, 2020)), IFR_ISP_OK);
        for (int v = 0; v < IFR_ISP_LEVEL_COUNT; ++v) {
            const int expected = v <= low ? 0 : (v >= high ? 255 : ((v - low) * 255 + (high - low) / 2) / (high - low));
            if (p.levels[size_t(v)] != expected)
                QFAIL(qPrintable(QStringLiteral("level of %1 is %2, not %3").arg(v).arg(p.levels[size_t(v)]).arg(expected)));
        }
    }

    // The frame's span wherever its coldest and hottest pixels lie, and its
    // pictures, the pixel count no multiple of a vector's width.
    void spanFoundAnywhere_data()
    {
        QTest::addColumn<int>("coldAt");
        QTest::addColumn<int>("hotAt");
        QTest::newRow("first and last") << 0 << 36;
        QTest::newRow("last and first") << 36 << 0;
        QTest::newRow("both in the tail") << 33 << 34;
        QTest::newRow("both in the middle") << 9 << 17;
    }
    void spanFoundAnywhere()
    {
        QFETCH(int, coldAt);
        QFETCH(int, hotAt);
        Processor p(37, 1);
        std::vector<uint16_t> values(37, 5000);
        values[size_t(coldAt)] = 1200 | 0xC000;
        values[size_t(hotAt)] = 16000;
        QCOMPARE(p.process(values), IFR_ISP_OK);
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_LOW), 1200);
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_HIGH), 16000);
        for (size_t i = 0; i < values.size(); ++i) {
            QCOMPARE(int(p.image[i]), (values[i] & 0x3FFF) >> 6);
            QCOMPARE(p.display[i], p.levels[values[i] & 0x3FFF]);
        }
    }

    void fixedRangeAndThresholdLevels()
    {
        Processor p(32, 16);
        QCOMPARE(p.set(IFR_ISP_KEY_RANGE_MODE, IFR_ISP_RANGE_MODE_FIXED), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_LOWER_LIMIT, 0), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_UPPER_LIMIT, 2550), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_ALARM_LOW, 500), IFR_ISP_OK);
        QCOMPARE(p.set(IFR_ISP_KEY_ALARM_HIGH, 2000), IFR_ISP_OK);
        QCOMPARE(p.process(spanFrame(32, 16, 1000, 2020)), IFR_ISP_OK);
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_LOW), 0);
        QCOMPARE(p.get(IFR_ISP_KEY_SPAN_HIGH), 2550);
        QCOMPARE(p.get(IFR_ISP_KEY_ALARM_LOW_LEVEL), 50);
        QCOMPARE(p.get(IFR_ISP_KEY_ALARM_HIGH_LEVEL), 200);
    }

    void uniformFrameIsMidGrey_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("linear") << IFR_ISP_RANGE_MODE_LINEAR;
        QTest::newRow("histogram equalisation") << IFR_ISP_RANGE_MODE_EQUALISE;
    }
    void uniformFrameIsMidGrey()
    {
        QFETCH(int, mode);
        Processor p(32, 16);
        QCOMPARE(p.set(IFR_ISP_KEY_RANGE_MODE, mode), IFR_ISP_OK);
        QCOMPARE(p.process(std::vector<uint16_t>(32 * 16, 3000)), IFR_ISP_OK);
        QVERIFY(std::all_of(p.display.begin(), p.display.end(), [](uint8_t v) { return v == 128; }));
    }

    void keys_data()
    {
        QTest::addColumn<uint>("key");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("rc");
        QTest::newRow("plain key stored") << 164u << -77 << IFR_ISP_OK;
        QTest::newRow("upper limit 16384") << uint(IFR_ISP_KEY_UPPER_LIMIT) << 16384 << IFR_ISP_E_KEY;
        QTest::newRow("negative lower limit") << uint(IFR_ISP_KEY_LOWER_LIMIT) << -1 << IFR_ISP_E_KEY;
        QTest::newRow("range mode 256") << uint(IFR_ISP_KEY_RANGE_MODE) << 256 << IFR_ISP_E_KEY;
        QTest::newRow("key beyond the key space") << 0x10000u << 1 << IFR_ISP_E_KEY;
    }
    void keys()
    {
        QFETCH(uint, key);
        QFETCH(int, value);
        QFETCH(int, rc);
        Processor p(32, 16);
        const int32_t before = p.get(key);
        QCOMPARE(p.set(key, value), rc);
        QCOMPARE(p.get(key), rc == IFR_ISP_OK ? value : before);
    }

    void callsRefuseBadArguments()
    {
        Processor p(32, 16);
        const IFR_ISP_KeyValue kv{164, 1};
        QCOMPARE(IFR_ISP_SetConfig(p.handle, 2, &kv, sizeof kv), IFR_ISP_E_COMMAND);
        QCOMPARE(IFR_ISP_SetConfig(p.handle, IFR_ISP_CMD_KEY, &kv, 4), IFR_ISP_E_SIZE);
        QCOMPARE(IFR_ISP_SetConfig(nullptr, IFR_ISP_CMD_KEY, &kv, sizeof kv), IFR_ISP_E_NULL);
        QCOMPARE(IFR_ISP_GetConfig(p.handle, IFR_ISP_CMD_KEY, nullptr, 8), IFR_ISP_E_NULL);

        Processor wrong(40, 16);
        const std::vector<uint16_t> values(32 * 16, 100);
        const IFR_ISP_Input input{32, 16, values.data()};
        std::vector<uint8_t> a(40 * 16), b(40 * 16), levels(IFR_ISP_LEVEL_COUNT);
        IFR_ISP_Output out{};
        out.image = a.data();
        out.displayImage = b.data();
        out.levels = levels.data();
        QCOMPARE(IFR_ISP_Process(wrong.handle, &input, IFR_ISP_Planes{}, &out), IFR_ISP_E_SIZE);
        out.levels = nullptr;
        QCOMPARE(IFR_ISP_Process(wrong.handle, &input, IFR_ISP_Planes{}, &out), IFR_ISP_E_NULL);

        IFR_ISP_CreateParam create{};
        create.width = 0;
        create.height = 10;
        IFR_ISP_MemTab tab[IFR_ISP_MEMTAB_COUNT] = {};
        QCOMPARE(IFR_ISP_GetMemSize(&create, tab), IFR_ISP_E_SIZE);
        create.width = 10;
        QCOMPARE(IFR_ISP_GetMemSize(&create, tab), IFR_ISP_OK);
        IFR_ISP_Handle handle = nullptr;
        QCOMPARE(IFR_ISP_Create(&create, tab, &handle), IFR_ISP_E_MEMORY);   // blocks not allocated
        QVERIFY(handle == nullptr);
        QCOMPARE(IFR_ISP_AllocMemTab(tab, 3), IFR_ISP_E_SIZE);
    }
};

QTEST_APPLESS_MAIN(TestLumivorProcessor)
#include "tst_lumivor_processor.moc"
