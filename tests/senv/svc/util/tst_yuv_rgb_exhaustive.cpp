// The YUV to RGB conversions against their defining arithmetic for every Y,
// U and V byte: the integer one in both pair orders, through the vector form
// and the pair-at-a-time form, the full-range one row by row; and across the
// sizes where the vector groups end and the remaining pixels begin.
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

// The full-range pixel: each channel truncated toward zero, then clamped.
void expectedFullRange(int y, int u, int v, uchar *rgb)
{
    const double uc = double(u) - 128.0, vc = double(v) - 128.0;
    rgb[0] = uchar(clampByte(int(y + 1.402 * vc)));
    rgb[1] = uchar(clampByte(int(y - 0.34414 * uc - 0.71414 * vc)));
    rgb[2] = uchar(clampByte(int(y + 1.772 * uc)));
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
    void fullRangeEveryInput();
    void fullRangeOddWidths_data();
    void fullRangeOddWidths();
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

// Pictures laid out as for the integer form, type 1 order.
void TestYuvRgbExhaustive::fullRangeEveryInput()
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
                yuv[std::size_t(pixels + at)] = uchar(u);
                yuv[std::size_t(pixels + at) + 1] = uchar(v);
                expectedFullRange(y, u, v, expected.data() + 3 * at);
                expectedFullRange(255 - y, u, v, expected.data() + 3 * (at + 1));
            }
        Ovrana::yuv420ToRgb(rgb.data(), yuv.data(), width, height);
        if (rgb != expected)
            ++mismatches;
    }
    QCOMPARE(mismatches, 0);
}

void TestYuvRgbExhaustive::fullRangeOddWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Sixteen columns make a vector group; pairs start at every row's start.
    QTest::newRow("one group") << 16 << 2;
    QTest::newRow("a group and an odd column") << 17 << 3;
    QTest::newRow("two groups and a pair") << 34 << 2;
    QTest::newRow("odd width over rows") << 49 << 5;
    QTest::newRow("narrower than a group") << 7 << 4;
}

void TestYuvRgbExhaustive::fullRangeOddWidths()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const int pixels = width * height;
    std::vector<uchar> yuv(std::size_t(pixels) * 2);
    quint32 state = 99u;
    for (uchar &byte : yuv) {
        state = state * 1664525u + 1013904223u;
        byte = uchar(state >> 24);
    }
    std::vector<uchar> rgb(std::size_t(pixels) * 3 + 64, 0xA5), expected(rgb.size(), 0xA5);
    const uchar *chroma = yuv.data() + pixels;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const int u = row * width + (column & ~1);
            // The last pixel of an odd-sized picture has no V byte of its own.
            const int v = u + 1 < pixels ? chroma[u + 1] : 128;
            expectedFullRange(yuv[std::size_t(row * width + column)], chroma[u], v,
                              expected.data() + 3 * (row * width + column));
        }
    Ovrana::yuv420ToRgb(rgb.data(), yuv.data(), width, height);
    QVERIFY(rgb == expected);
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
