// The fusion layer: the thermal picture in the matching window of the
// visible one, carrying the photo's detail over its colours in the whole
// window or in a rectangle, and its refusals.
#include "blendix.h"

#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int tw = 64, th = 48, vw = 256, vh = 192;

struct Instance
{
    NRVTVF_CreateParam limits{};
    std::vector<unsigned char> memory;
    NRVTVF_Handle handle = nullptr;
    int32_t created = 0;

    Instance(int maxVisibleW = 640, int maxVisibleH = 480)
    {
        limits.visibleWidth = maxVisibleW;
        limits.visibleHeight = maxVisibleH;
        limits.thermalWidth = 640;
        limits.thermalHeight = 512;
        NRVTVF_MemSize size{};
        NRVTVF_GetMemSize(&limits, &size);
        memory.resize(size.size + size.alignment);
        auto start = reinterpret_cast<std::uintptr_t>(memory.data());
        void *aligned = reinterpret_cast<void *>((start + size.alignment - 1) / size.alignment * size.alignment);
        created = NRVTVF_Create(&limits, aligned, size.size, &handle);
    }
    int32_t set(std::vector<std::pair<uint32_t, int32_t>> pairs)
    {
        NRVTVF_ConfigList list{};
        for (const auto &p : pairs)
            list.items[list.count++] = {p.first, p.second};
        return NRVTVF_SetConfig(handle, NRVTVF_CMD_LIST, &list, sizeof(list));
    }
};

// Thermal luma 120 and chroma 90; the photo's chroma 160 and its luma 40
// left of column 120 and 140 from there on: one upright edge.
std::vector<unsigned char> input()
{
    std::vector<unsigned char> in((tw * th + vw * vh) * 2);
    std::fill_n(in.begin(), tw * th, 120);
    std::fill_n(in.begin() + tw * th, tw * th, 90);
    for (int y = 0; y < vh; ++y) {
        for (int x = 0; x < vw; ++x)
            in[tw * th * 2 + y * vw + x] = x < 120 ? 40 : 140;
    }
    std::fill_n(in.begin() + tw * th * 2 + vw * vh, vw * vh, 160);
    return in;
}

} // namespace

class TstBlendixFusion : public QObject
{
    Q_OBJECT

private slots:
    void thermalFillsItsWindow_data();
    void thermalFillsItsWindow();
    void refusals();
};

void TstBlendixFusion::thermalFillsItsWindow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("detail");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("flat");      // luma at (40, 30): the photo flat around it
    QTest::addColumn<int>("brightEdge"); // at (120, 30), the bright side of the photo's edge
    QTest::addColumn<int>("darkEdge");   // at (119, 30), its dark side
    QTest::addColumn<int>("belowRect");  // at (120, 70): in the window, below the rectangle
    QTest::addColumn<int>("chromaBelowRect");
    // The box is 4 photo pixels each way (2 thermal pixels at twice the
    // size): 44 levels of detail beside the edge, limited to 32, then twice
    // that at a gain of 256 / 128.
    QTest::newRow("fuse the window") << 3 << 1 << 256 << 120 << 184 << 56 << 184 << 90;
    QTest::newRow("half the gain") << 3 << 1 << 128 << 120 << 152 << 88 << 152 << 90;
    QTest::newRow("thermal alone") << 3 << 0 << 256 << 120 << 120 << 120 << 120 << 90;
    QTest::newRow("fuse the rectangle") << 4 << 1 << 256 << 120 << 184 << 56 << 140 << 160;
}

void TstBlendixFusion::thermalFillsItsWindow()
{
    QFETCH(int, mode);
    QFETCH(int, detail);
    QFETCH(int, gain);
    QFETCH(int, flat);
    QFETCH(int, brightEdge);
    QFETCH(int, darkEdge);
    QFETCH(int, belowRect);
    QFETCH(int, chromaBelowRect);
    Instance inst;
    QCOMPARE(inst.created, NRVTVF_OK);
    // sx = sy = 64 with D 128: the window is twice the thermal size, from (20, 10).
    QCOMPARE(inst.set({{NRVTVF_KEY_MODE, mode}, {0x20000003, 64}, {0x20000004, 64}, {0x20000005, 10},
                       {0x20000006, 5}, {0x20000007, 128}, {NRVTVF_KEY_DETAIL, detail},
                       {NRVTVF_KEY_DETAIL_GAIN, gain}, {NRVTVF_KEY_DETAIL_CORE, 0}, {NRVTVF_KEY_DETAIL_BOX, 2},
                       {NRVTVF_KEY_DETAIL_MAX, 32}, {0x4000000A, 0}, {0x4000000B, 0}, {0x4000000C, 64},
                       {0x4000000D, 20}}),
             NRVTVF_OK);
    QCOMPARE(inst.set({{1, tw}, {2, th}, {3, vw}, {4, vh}}), NRVTVF_OK);
    std::vector<unsigned char> in = input();
    std::vector<unsigned char> out(vw * vh * 2, 0);
    QCOMPARE(NRVTVF_Process(inst.handle, 1, in.data(), int(in.size()), out.data(), int(out.size())), NRVTVF_OK);
    QCOMPARE(int(out[30 * vw + 40]), flat);
    QCOMPARE(int(out[30 * vw + 120]), brightEdge);
    QCOMPARE(int(out[30 * vw + 119]), darkEdge);
    QCOMPARE(int(out[70 * vw + 120]), belowRect);
    // The colours are the thermal picture's where it is fused.
    QCOMPARE(int(out[vw * vh + 30 * vw + 40]), 90);
    QCOMPARE(int(out[vw * vh + 30 * vw + 121]), 90);
    QCOMPARE(int(out[vw * vh + 70 * vw + 120]), chromaBelowRect);
    // Around the window the photo is unchanged.
    QCOMPARE(int(out[5 * vw + 5]), 40);              // left of and above the window
    QCOMPARE(int(out[10 * vw + 19]), 40);
    QCOMPARE(int(out[30 * vw + 150]), 140);          // right of it
    QCOMPARE(int(out[(10 + 96) * vw + 60]), 40);     // below it
    QCOMPARE(int(out[vw * vh + 5 * vw + 5]), 160);
}

void TstBlendixFusion::refusals()
{
    Instance inst(256, 192);
    QCOMPARE(inst.set({{3, 257}}), NRVTVF_E_DIMENSION); // above the create limit
    QCOMPARE(inst.set({{NRVTVF_KEY_MODE, 5}}), NRVTVF_E_KEY);
    QCOMPARE(inst.set({{0x20000007, 500}}), NRVTVF_E_KEY);
    QCOMPARE(inst.set({{0x50000000, 1}}), NRVTVF_E_KEY);
    QCOMPARE(inst.set({{NRVTVF_KEY_DETAIL_GAIN, 1025}}), NRVTVF_E_KEY);
    QCOMPARE(inst.set({{NRVTVF_KEY_DETAIL_BOX, 0}}), NRVTVF_E_KEY);
    QCOMPARE(inst.set({{NRVTVF_KEY_DETAIL, 2}}), NRVTVF_E_KEY);
    NRVTVF_ConfigList tooMany{};
    tooMany.count = NRVTVF_LIST_MAX + 1;
    QCOMPARE(NRVTVF_SetConfig(inst.handle, NRVTVF_CMD_LIST, &tooMany, sizeof(tooMany)), NRVTVF_E_KEY);
    QCOMPARE(NRVTVF_SetConfig(inst.handle, NRVTVF_CMD_LIST, &tooMany, 8), NRVTVF_E_SIZE);

    QCOMPARE(inst.set({{1, tw}, {2, th}, {3, vw}, {4, vh}}), NRVTVF_OK);
    std::vector<unsigned char> in = input();
    std::vector<unsigned char> out(vw * vh * 2, 7);
    QCOMPARE(NRVTVF_Process(inst.handle, 1, in.data(), int(in.size()) - 1, out.data(), int(out.size())),
             NRVTVF_E_SIZE);
    QCOMPARE(int(out[0]), 7); // nothing written
    QCOMPARE(NRVTVF_Process(nullptr, 1, in.data(), int(in.size()), out.data(), int(out.size())), NRVTVF_E_NULL);

    NRVTVF_CreateParam huge{};
    huge.visibleWidth = 9000;
    huge.visibleHeight = 100;
    huge.thermalWidth = 64;
    huge.thermalHeight = 48;
    NRVTVF_MemSize size{};
    QCOMPARE(NRVTVF_GetMemSize(&huge, &size), NRVTVF_E_DIMENSION);

    // The memory holds a running sum for every photo column besides the
    // instance; less of it is refused.
    NRVTVF_CreateParam wide = inst.limits;
    QCOMPARE(NRVTVF_GetMemSize(&wide, &size), NRVTVF_OK);
    QVERIFY(size.size >= unsigned(wide.visibleWidth) * 4);
    std::vector<unsigned char> memory(size.size + size.alignment);
    auto start = reinterpret_cast<std::uintptr_t>(memory.data());
    void *aligned = reinterpret_cast<void *>((start + size.alignment - 1) / size.alignment * size.alignment);
    NRVTVF_Handle handle = nullptr;
    QCOMPARE(NRVTVF_Create(&wide, aligned, size.size - 1, &handle), NRVTVF_E_MEMORY);
}

QTEST_APPLESS_MAIN(TstBlendixFusion)
#include "tst_blendix_fusion.moc"
