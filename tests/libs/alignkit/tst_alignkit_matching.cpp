#include <QtTest>

#include <algorithm>
#include <vector>

#include "alignkit.h"

namespace {

constexpr size_t kGuard = 4096;
constexpr uint8_t kGuardByte = 0xAB;

// A matching instance in a caller block followed by a guard area.
class MatchFixture
{
public:
    MatchFixture(int vw, int vh, int tw, int th)
    {
        param = MP_Param{vw, vh, tw, th};
        rc = MP_GetMemSize(&param, &mem);
        if (rc != MP_OK)
            return;
        storage.assign(size_t(mem.size) + mem.alignment + kGuard, kGuardByte);
        const auto raw = reinterpret_cast<uintptr_t>(storage.data());
        mem.base = reinterpret_cast<void *>((raw + mem.alignment - 1) / mem.alignment * mem.alignment);
        rc = MP_Create(&param, &mem, &handle);
    }

    int32_t set(int32_t key, int32_t value)
    {
        const MP_ConfigItem item{key, value};
        return MP_SetConfig(handle, MP_CONFIG_ITEM, &item, sizeof item);
    }

    int32_t get(int32_t key, int32_t *value)
    {
        MP_ConfigItem item{key, -1};
        const int32_t result = MP_GetConfig(handle, MP_CONFIG_ITEM, &item, sizeof item);
        *value = item.value;
        return result;
    }

    int32_t setSizes(int vw, int vh, int tw, int th)
    {
        MP_ConfigList list{};
        list.count = 4;
        list.items[0] = {MP_KEY_VISIBLE_WIDTH, vw};
        list.items[1] = {MP_KEY_VISIBLE_HEIGHT, vh};
        list.items[2] = {MP_KEY_THERMAL_WIDTH, tw};
        list.items[3] = {MP_KEY_THERMAL_HEIGHT, th};
        return MP_SetConfig(handle, MP_CONFIG_LIST, &list, sizeof list);
    }

    bool guardIntact() const
    {
        const auto *end = static_cast<const uint8_t *>(mem.base) + mem.size;
        return std::all_of(end, end + kGuard / 2, [](uint8_t v) { return v == kGuardByte; });
    }

    MP_Param param{};
    MP_MemRecord mem{};
    MP_Handle handle = nullptr;
    int32_t rc = MP_OK;
    std::vector<uint8_t> storage;
};

// Visible picture plus the zeroed room for the thermal frame, as the caller packs it.
std::vector<uint8_t> packInput(const std::vector<uint8_t> &visible, int tw, int th)
{
    std::vector<uint8_t> input(visible);
    input.resize(visible.size() + size_t(tw) * th * 2, 0);
    return input;
}

std::vector<uint8_t> patternPicture(int w, int h)
{
    std::vector<uint8_t> pic(size_t(w) * h * 2);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            pic[size_t(r) * w + c] = uint8_t((r * 13 + c * 7) & 0xFF);
            pic[size_t(w) * h + size_t(r) * w + c] = uint8_t((r * 5 + c * 11 + 40) & 0xFF);
        }
    return pic;
}

} // namespace

class TestAlignkitMatching : public QObject
{
    Q_OBJECT

private slots:
    void version() { QCOMPARE(MP_GetVersion(), 201534257); }

    void memorySize_data()
    {
        QTest::addColumn<int>("vw");
        QTest::addColumn<int>("vh");
        QTest::addColumn<int>("tw");
        QTest::addColumn<int>("th");
        QTest::addColumn<int>("rc");
        QTest::addColumn<int>("size");
        QTest::newRow("640x480 / 384x288") << 640 << 480 << 384 << 288 << MP_OK << 1671344;
        QTest::newRow("smallest, 16-byte rounding") << 176 << 144 << 65 << 49 << MP_OK << 50688 + 57072 + 6384 + 176;
        QTest::newRow("visible width 175") << 175 << 480 << 384 << 288 << MP_E_DIMENSION << 0;
        QTest::newRow("visible height 3185") << 640 << 3185 << 384 << 288 << MP_E_DIMENSION << 0;
        QTest::newRow("thermal width 1601") << 640 << 480 << 1601 << 288 << MP_E_DIMENSION << 0;
        QTest::newRow("thermal height 47") << 640 << 480 << 384 << 47 << MP_E_DIMENSION << 0;
    }
    void memorySize()
    {
        QFETCH(int, vw);
        QFETCH(int, vh);
        QFETCH(int, tw);
        QFETCH(int, th);
        QFETCH(int, rc);
        QFETCH(int, size);
        const MP_Param param{vw, vh, tw, th};
        MP_MemRecord mem{0, 0, &mem};
        QCOMPARE(MP_GetMemSize(&param, &mem), rc);
        if (rc != MP_OK)
            return;
        QCOMPARE(mem.size, size);
        QCOMPARE(mem.alignment, 128);
        QVERIFY(mem.base == nullptr);
        QCOMPARE(MP_GetMemSize(nullptr, &mem), MP_E_NULL);
    }

    void createChecksBlock()
    {
        const MP_Param param{640, 480, 384, 288};
        MP_MemRecord mem{};
        QCOMPARE(MP_GetMemSize(&param, &mem), MP_OK);
        MP_Handle handle = nullptr;
        QCOMPARE(MP_Create(&param, &mem, &handle), MP_E_NULL);   // no base yet
        std::vector<uint8_t> block(size_t(mem.size));
        mem.base = block.data();
        mem.size -= 1;
        QCOMPARE(MP_Create(&param, &mem, &handle), MP_E_MEMORY);
        QVERIFY(handle == nullptr);
        mem.size += 1;
        QCOMPARE(MP_Create(&param, &mem, &handle), MP_OK);
        MP_ConfigItem item{MP_KEY_VISIBLE_WIDTH, 0};
        QCOMPARE(MP_GetConfig(handle, MP_CONFIG_ITEM, &item, sizeof item), MP_OK);
        QCOMPARE(item.value, 176);
    }

    void configuration_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("setRc");
        QTest::addColumn<int>("getRc");
        QTest::newRow("denominator 500") << MP_KEY_DENOMINATOR << 500 << MP_E_CONFIG << MP_E_CONFIG;
        QTest::newRow("denominator 1000, write only") << MP_KEY_DENOMINATOR << 1000 << MP_OK << MP_E_CONFIG;
        QTest::newRow("scale 11") << MP_KEY_SCALE_X << 11 << MP_E_CONFIG << MP_OK;
        QTest::newRow("scale 1500") << MP_KEY_SCALE_Y << 1500 << MP_OK << MP_OK;
        QTest::newRow("parameter A 101") << MP_KEY_PARAM_A << 101 << MP_E_CONFIG << MP_OK;
        QTest::newRow("parameter B 256") << MP_KEY_PARAM_B << 256 << MP_OK << MP_OK;
        QTest::newRow("offset y 3185") << MP_KEY_OFFSET_Y << 3185 << MP_E_CONFIG << MP_OK;
        QTest::newRow("visible width 4864") << MP_KEY_VISIBLE_WIDTH << 4864 << MP_OK << MP_OK;
        QTest::newRow("unknown key") << 0x20000008 << 1 << MP_E_CONFIG << MP_E_CONFIG;
    }
    void configuration()
    {
        QFETCH(int, key);
        QFETCH(int, value);
        QFETCH(int, setRc);
        QFETCH(int, getRc);
        MatchFixture f(640, 480, 384, 288);
        QCOMPARE(f.rc, MP_OK);
        int32_t before = 0;
        f.get(key, &before);
        QCOMPARE(f.set(key, value), setRc);
        int32_t after = -1;
        QCOMPARE(f.get(key, &after), getRc);
        if (getRc == MP_OK)
            QCOMPARE(after, setRc == MP_OK ? value : before);
    }

    void configurationCalls()
    {
        MatchFixture f(640, 480, 384, 288);
        MP_ConfigList list{};
        list.count = 201;
        QCOMPARE(MP_SetConfig(f.handle, MP_CONFIG_LIST, &list, sizeof list), MP_E_CONFIG);
        QCOMPARE(MP_GetConfig(f.handle, MP_CONFIG_LIST, &list, sizeof list), MP_E_CONFIG);

        // Items before the failing one stay applied.
        list.count = 3;
        list.items[0] = {MP_KEY_SCALE_X, 64};
        list.items[1] = {MP_KEY_SCALE_Y, 5};
        list.items[2] = {MP_KEY_OFFSET_X, 10};
        QCOMPARE(MP_SetConfig(f.handle, MP_CONFIG_LIST, &list, sizeof list), MP_E_CONFIG);
        int32_t v = 0;
        QCOMPARE(f.get(MP_KEY_SCALE_X, &v), MP_OK);
        QCOMPARE(v, 64);
        QCOMPARE(f.get(MP_KEY_OFFSET_X, &v), MP_OK);
        QCOMPARE(v, 0);

        // Types 3 and 4 restore the mapping defaults without reading data.
        QCOMPARE(MP_SetConfig(f.handle, MP_CONFIG_RESET, nullptr, 0), MP_OK);
        QCOMPARE(f.get(MP_KEY_SCALE_X, &v), MP_OK);
        QCOMPARE(v, 128);

        const MP_ConfigItem item{MP_KEY_SCALE_X, 64};
        QCOMPARE(MP_SetConfig(f.handle, 5, &item, sizeof item), MP_E_CONFIG);
        QCOMPARE(MP_SetConfig(f.handle, MP_CONFIG_ITEM, &item, 4), MP_E_SIZE);
        QCOMPARE(MP_SetConfig(f.handle, MP_CONFIG_ITEM, nullptr, 8), MP_E_NULL);
        QCOMPARE(MP_SetConfig(nullptr, MP_CONFIG_ITEM, &item, 8), MP_E_NULL);
        QCOMPARE(MP_GetConfig(f.handle, MP_CONFIG_LIST, &list, 8), MP_E_SIZE);
    }

    void processRefuses_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("rc");
        QTest::newRow("fresh instance, 640x480 input") << "fresh" << MP_E_SIZE;
        QTest::newRow("input one byte short") << "input" << MP_E_SIZE;
        QTest::newRow("output one byte long") << "output" << MP_E_SIZE;
        QTest::newRow("visible wider than created") << "wider" << MP_E_DIMENSION;
        QTest::newRow("scale 641 with denominator 128") << "scale128" << MP_E_CONFIG;
        QTest::newRow("scale 159 with denominator 1000") << "scale1000" << MP_E_CONFIG;
        QTest::newRow("null input") << "null" << MP_E_NULL;
    }
    void processRefuses()
    {
        QFETCH(QString, fault);
        QFETCH(int, rc);
        MatchFixture f(640, 480, 384, 288);
        int inputSize = (640 * 480 + 384 * 288) * 2;
        int outputSize = 384 * 288 * 2;
        if (fault != "fresh")
            QCOMPARE(f.setSizes(640, 480, 384, 288), MP_OK);
        if (fault == "input")
            inputSize -= 1;
        if (fault == "output")
            outputSize += 1;
        if (fault == "wider")
            QCOMPARE(f.set(MP_KEY_VISIBLE_WIDTH, 800), MP_OK);
        if (fault == "scale128")
            QCOMPARE(f.set(MP_KEY_SCALE_X, 641), MP_OK);
        if (fault == "scale1000") {
            QCOMPARE(f.set(MP_KEY_DENOMINATOR, 1000), MP_OK);
            QCOMPARE(f.set(MP_KEY_SCALE_X, 1000), MP_OK);
            QCOMPARE(f.set(MP_KEY_SCALE_Y, 159), MP_OK);
        }
        std::vector<uint8_t> input(size_t(inputSize) + 1, 9), output(size_t(outputSize) + 1, 0x5A);
        QCOMPARE(Match_Process(f.handle, fault == "null" ? nullptr : input.data(), inputSize, output.data(),
                               outputSize),
                 rc);
        QVERIFY(std::all_of(output.begin(), output.end(), [](uint8_t v) { return v == 0x5A; }));
    }

    void identityCopiesAllButLastColumnAndRow()
    {
        const int w = 176, h = 144;
        MatchFixture f(w, h, w, h);
        QCOMPARE(f.setSizes(w, h, w, h), MP_OK);
        const auto visible = patternPicture(w, h);
        const auto input = packInput(visible, w, h);
        std::vector<uint8_t> out(size_t(w) * h * 2);
        QCOMPARE(Match_Process(f.handle, input.data(), int(input.size()), out.data(), int(out.size())), MP_OK);

        // Luma repeats column w - 2; chroma repeats the pair before the last.
        const auto lumaColumn = [w](int c) { return std::min(c, w - 2); };
        const auto chromaColumn = [w](int c) { return std::min(c / 2, w / 2 - 2) * 2 + c % 2; };
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const size_t sr = size_t(std::min(r, h - 2));
                QCOMPARE(out[size_t(r) * w + c], visible[sr * w + lumaColumn(c)]);
                QCOMPARE(out[size_t(w) * h + size_t(r) * w + c], visible[size_t(w) * h + sr * w + chromaColumn(c)]);
            }
    }

    void halvesWithBilinearWeights()
    {
        const int vw = 176, vh = 144, tw = 88, th = 72;
        MatchFixture f(vw, vh, tw, th);
        QCOMPARE(f.setSizes(vw, vh, tw, th), MP_OK);
        QCOMPARE(f.set(MP_KEY_SCALE_X, 64), MP_OK);
        QCOMPARE(f.set(MP_KEY_SCALE_Y, 64), MP_OK);
        std::vector<uint8_t> visible(size_t(vw) * vh * 2, 128);
        for (int r = 0; r < vh; ++r)
            for (int c = 0; c < vw; ++c)
                visible[size_t(r) * vw + c] = (c % 2) ? 254 : 0;
        const auto input = packInput(visible, tw, th);
        std::vector<uint8_t> out(size_t(tw) * th * 2);
        QCOMPARE(Match_Process(f.handle, input.data(), int(input.size()), out.data(), int(out.size())), MP_OK);
        for (int i = 0; i < tw * th; ++i)
            QCOMPARE(int(out[size_t(i)]), 127);
        for (int i = tw * th; i < tw * th * 2; ++i)
            QCOMPARE(int(out[size_t(i)]), 128);
    }

    void windowBeyondVisibleFillsBlackAndNeutral()
    {
        // An offset pushes the window past the picture's right edge.
        const int w = 176, h = 144;
        MatchFixture f(w, h, w, h);
        QCOMPARE(f.setSizes(w, h, w, h), MP_OK);
        QCOMPARE(f.set(MP_KEY_OFFSET_X, 100), MP_OK);
        const auto visible = patternPicture(w, h);
        const auto input = packInput(visible, w, h);
        std::vector<uint8_t> out(size_t(w) * h * 2);
        QCOMPARE(Match_Process(f.handle, input.data(), int(input.size()), out.data(), int(out.size())), MP_OK);
        QCOMPARE(int(out[0]), int(visible[100]));
        QCOMPARE(int(out[size_t(w) - 10]), 0);
        QCOMPARE(int(out[size_t(w) * h + w - 10]), 128);
    }

    void oddCropAndOddThermalSize()
    {
        const int vw = 176, vh = 144, tw = 65, th = 49;
        MatchFixture f(vw, vh, tw, th);
        QCOMPARE(f.setSizes(vw, vh, tw, th), MP_OK);
        const auto visible = patternPicture(vw, vh);
        const auto input = packInput(visible, tw, th);
        std::vector<uint8_t> out(size_t(tw) * th * 2 + 16, 0xEE);
        QCOMPARE(Match_Process(f.handle, input.data(), int(input.size()), out.data(), tw * th * 2), MP_OK);
        // The picture is laid out at the even size 64 x 48; the bytes up to
        // 65 x 49 x 2 come from the untouched part of the instance's buffer.
        QVERIFY(std::any_of(out.begin(), out.begin() + 64 * 48, [](uint8_t v) { return v != 0; }));
        QVERIFY(std::all_of(out.begin() + 64 * 48 * 2, out.begin() + tw * th * 2, [](uint8_t v) { return v == 0; }));
        QVERIFY(std::all_of(out.end() - 16, out.end(), [](uint8_t v) { return v == 0xEE; }));
        QVERIFY(f.guardIntact());
    }

    void windowLargerThanWorkBuffersStops()
    {
        // 683 x 512 window on an instance made for 176 x 144 pictures.
        MatchFixture f(176, 144, 64, 48);
        QCOMPARE(f.set(MP_KEY_SCALE_X, 12), MP_OK);
        QCOMPARE(f.set(MP_KEY_SCALE_Y, 12), MP_OK);
        const auto visible = patternPicture(176, 144);
        const auto input = packInput(visible, 64, 48);
        std::vector<uint8_t> out(64 * 48 * 2, 0x77);
        QCOMPARE(Match_Process(f.handle, input.data(), int(input.size()), out.data(), int(out.size())), MP_OK);
        QVERIFY(std::all_of(out.begin(), out.end(), [](uint8_t v) { return v == 0; }));
        QVERIFY(f.guardIntact());
    }

    // The in-place entry reads only the visible picture and gives the packed
    // entry's bytes, also where the window reaches past the picture and
    // only the rows the resampling reads are padded.
    void visibleInPlaceGivesPackedResult_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("offsetX");
        QTest::addColumn<int>("offsetY");
        QTest::newRow("window inside") << 64 << 10 << 6;
        QTest::newRow("window past the right and bottom edges") << 128 << 100 << 70;
        QTest::newRow("window three times the picture") << 40 << 0 << 0;
        QTest::newRow("window larger, offset") << 24 << 30 << 50;
    }
    void visibleInPlaceGivesPackedResult()
    {
        QFETCH(int, scale);
        QFETCH(int, offsetX);
        QFETCH(int, offsetY);
        const int vw = 176, vh = 144, tw = 96, th = 72;
        MatchFixture packed(vw, vh, tw, th), inPlace(vw, vh, tw, th);
        for (MatchFixture *f : {&packed, &inPlace}) {
            QCOMPARE(f->setSizes(vw, vh, tw, th), MP_OK);
            QCOMPARE(f->set(MP_KEY_SCALE_X, scale), MP_OK);
            QCOMPARE(f->set(MP_KEY_SCALE_Y, scale + 8), MP_OK);
            QCOMPARE(f->set(MP_KEY_OFFSET_X, offsetX), MP_OK);
            QCOMPARE(f->set(MP_KEY_OFFSET_Y, offsetY), MP_OK);
        }
        const auto visible = patternPicture(vw, vh);
        const auto input = packInput(visible, tw, th);
        std::vector<uint8_t> expected(size_t(tw) * th * 2), out(expected.size(), 0x77);
        QCOMPARE(Match_Process(packed.handle, input.data(), int(input.size()), expected.data(), int(expected.size())),
                 MP_OK);
        QCOMPARE(Match_ProcessVisible(inPlace.handle, visible.data(), int(visible.size()), out.data(), int(out.size())),
                 MP_OK);
        QVERIFY(out == expected);
        QVERIFY(inPlace.guardIntact());

        std::vector<uint8_t> untouched(out.size(), 0x5A);
        QCOMPARE(Match_ProcessVisible(inPlace.handle, visible.data(), int(input.size()), untouched.data(),
                                      int(untouched.size())),
                 MP_E_SIZE);
        QCOMPARE(Match_ProcessVisible(inPlace.handle, visible.data(), int(visible.size()), untouched.data(),
                                      int(untouched.size()) - 1),
                 MP_E_SIZE);
        QCOMPARE(Match_ProcessVisible(inPlace.handle, nullptr, int(visible.size()), untouched.data(),
                                      int(untouched.size())),
                 MP_E_NULL);
        QVERIFY(std::all_of(untouched.begin(), untouched.end(), [](uint8_t v) { return v == 0x5A; }));
    }
};

QTEST_APPLESS_MAIN(TestAlignkitMatching)
#include "tst_alignkit_matching.moc"
