// The integer YUV to RGB conversion against its defining arithmetic for
// every Y, U and V byte, in both pair orders, through the vector form and
// the pair-at-a-time form, and across the sizes where the vector groups
// end and the remaining pairs begin.
#include "senv/svc/util/ImageConversion.h"

#include <QtTest>

#include <cstring>
#include <vector>

namespace {

int clampByte(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// R, G and B of one pixel as the conversion defines them.
void expectedRgb(int y, int u, int v, uchar *rgb)
{
    const int ty = 11644 * y;
    const int r = clampByte((ty + 15938 * v - 2221300) / 10000);
    const int b = clampByte((ty + 20238 * u - 2771300) / 10000);
    const int g = clampByte((19837 * y - 311710 - 5094 * r - 1942 * b) / 10000);
    rgb[0] = uchar(r);
    rgb[1] = uchar(g);
    rgb[2] = uchar(b);
}

using Convert = int (*)(int, const uchar *, uchar *, int, int);

// Pictures of 512 x 256: row v, pair y holds lumas y and 255 - y with the
// chroma bytes (u, v) in the type's order, so 256 of them (one per u) hold
// every combination.
int mismatchesOverAllInputs(Convert convert, int type)
{
    const int width = 512, height = 256;
    const int pixels = width * height;
    std::vector<uchar> yuv(std::size_t(pixels) * 2), rgb(std::size_t(pixels) * 3), expected(rgb.size());
    int mismatches = 0;
    for (int u = 0; u < 256; ++u) {
        for (int v = 0; v < 256; ++v)
            for (int y = 0; y < 256; ++y) {
                const int at = v * width + 2 * y;
                yuv[std::size_t(at)] = uchar(y);
                yuv[std::size_t(at) + 1] = uchar(255 - y);
                uchar *pair = yuv.data() + pixels + at;
                pair[type == Ovrana::YuvPairUV ? 0 : 1] = uchar(u);
                pair[type == Ovrana::YuvPairUV ? 1 : 0] = uchar(v);
                expectedRgb(y, u, v, expected.data() + 3 * at);
                expectedRgb(255 - y, u, v, expected.data() + 3 * (at + 1));
            }
        if (convert(type, yuv.data(), rgb.data(), width, height) != type || rgb != expected)
            ++mismatches;
    }
    return mismatches;
}

} // namespace

class TestYuvRgbExhaustive : public QObject
{
    Q_OBJECT

private slots:
    void everyInput_data();
    void everyInput();
    void sizesAroundVectorGroups_data();
    void sizesAroundVectorGroups();
};

void TestYuvRgbExhaustive::everyInput_data()
{
    QTest::addColumn<bool>("vector");
    QTest::addColumn<int>("type");
    QTest::newRow("vector form, U first") << true << 1;
    QTest::newRow("vector form, V first") << true << 2;
    QTest::newRow("pair form, U first") << false << 1;
    QTest::newRow("pair form, V first") << false << 2;
}

void TestYuvRgbExhaustive::everyInput()
{
    QFETCH(bool, vector);
    QFETCH(int, type);
    QCOMPARE(mismatchesOverAllInputs(vector ? Ovrana::yuv420ToRgbFast : Ovrana::yuv420ToRgbFastPlain, type), 0);
}

void TestYuvRgbExhaustive::sizesAroundVectorGroups_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("type");
    // Eight pairs make a vector group.
    QTest::newRow("one group") << 16 << 1 << 1;
    QTest::newRow("one pair short of a group") << 14 << 1 << 2;
    QTest::newRow("a group and a pair") << 18 << 1 << 1;
    QTest::newRow("a group and an odd pixel") << 17 << 1 << 2;
    QTest::newRow("odd count over rows") << 33 << 3 << 1;
    QTest::newRow("one pixel") << 1 << 1 << 1;
    QTest::newRow("VGA") << 640 << 480 << 2;
}

void TestYuvRgbExhaustive::sizesAroundVectorGroups()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, type);
    const int pixels = width * height;
    std::vector<uchar> yuv(std::size_t(pixels) * 2);
    quint32 state = 12345u;
    for (uchar &byte : yuv) {
        state = state * 1664525u + 1013904223u;
        byte = uchar(state >> 24);
    }
    // A guard of 64 bytes past the picture shows any write beyond it.
    std::vector<uchar> rgb(std::size_t(pixels) * 3 + 64, 0xA5);
    std::vector<uchar> expected(rgb.size(), 0xA5);
    for (int k = 0; k < pixels / 2; ++k) {
        const uchar *pair = yuv.data() + pixels + 2 * k;
        const int u = pair[type == 1 ? 0 : 1], v = pair[type == 1 ? 1 : 0];
        expectedRgb(yuv[std::size_t(2 * k)], u, v, expected.data() + 6 * k);
        expectedRgb(yuv[std::size_t(2 * k + 1)], u, v, expected.data() + 6 * k + 3);
    }
    QCOMPARE(Ovrana::yuv420ToRgbFast(type, yuv.data(), rgb.data(), width, height), type);
    QVERIFY(rgb == expected);
}

QTEST_APPLESS_MAIN(TestYuvRgbExhaustive)
#include "tst_yuv_rgb_exhaustive.moc"
