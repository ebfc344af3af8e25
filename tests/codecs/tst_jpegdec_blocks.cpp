// The SSE2 and AVX2 transforms and block routines against the scalar ones on
// sparse and full blocks;
// blocks without AC coefficients, which the decoder places as one value
// without the transform, against the block routines for every DC value; and
// a decoder handle that failed inside a block decoding its next picture as a
// fresh handle does.
#include "codecs/jpegdec/jpegdec_internal.h"

#include <QtTest>

#include <cstring>
#include <vector>

namespace {

// A grey 8 x 8 baseline picture with the decoder's default Huffman tables
// (no DHT) and a flat quantisation table of 16; scan holds the entropy-coded
// bytes, stuffing included.
QByteArray greyPicture(const QByteArray &scan)
{
    QByteArray j("\xFF\xD8", 2);
    j += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, char(16));
    j += QByteArray("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);
    j += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    j += scan;
    j += QByteArray("\xFF\xD9", 2);
    return j;
}

// Reproducible coefficients for the comparisons of vector and scalar code.
struct Coefficients
{
    quint32 state;

    quint32 next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int16_t value(int magnitude) { return int16_t(int(next() % quint32(2 * magnitude + 1)) - magnitude); }
};

// The routines leave every coefficient of the blocks they consumed at zero.
int uncleared(const int16_t *a, const int16_t *b)
{
    int count = 0;
    for (int i = 0; i < 64; ++i)
        if (a[i] != 0 || b[i] != 0)
            ++count;
    return count;
}

struct Handle
{
    Handle()
    {
        JpegMemInfo mem = {nullptr, 0, 8, 8, &format};
        format.samplingCode = JPEGDEC_GREY;
        format.componentCount = 1;
        if (jpegDecGetMemSize(&mem) != JPEGDEC_OK)
            return;
        memory.resize(size_t(mem.size));
        mem.base = memory.data();
        jpegDecCreate(&mem, &decoder);
    }

    JpegResult decode(QByteArray jpeg, QByteArray *y)
    {
        *y = QByteArray(64, char(1));
        QByteArray chroma(16, char(1));
        QByteArray chroma2(16, char(1));
        JpegPlanes planes = {reinterpret_cast<uint8_t *>(y->data()), reinterpret_cast<uint8_t *>(chroma.data()),
                             reinterpret_cast<uint8_t *>(chroma2.data()), 0, 0,
                             reinterpret_cast<uint8_t *>(jpeg.data()), jpeg.size()};
        return jpegDecDecode(decoder, &planes);
    }

    JpegFormat format = {};
    std::vector<uint8_t> memory;
    JpegDecHandle decoder = nullptr;
};

} // namespace

class TestJpegDecoderBlocks : public QObject
{
    Q_OBJECT

private slots:
    void vectorTransformEqualsScalar_data();
    void vectorTransformEqualsScalar();
    void vectorRoutinesEqualScalar_data();
    void vectorRoutinesEqualScalar();
    void flatBlocksMatchTransform_data();
    void flatBlocksMatchTransform();
    void failedBlockLeavesNothingBehind();
};

// The vector levels of jpegSelectBlockRoutines, each with its transform.
struct VectorLevel
{
    const char *name;
    int level;
    int (*available)();
    void (*transform)(int16_t *, uint8_t *);
};
const VectorLevel kVectorLevels[] = {{"SSE2", 1, jpegIdctSse2Available, jpegIdctSse2},
                                     {"AVX2", 2, jpegIdctAvx2Available, jpegIdctAvx2}};

void TestJpegDecoderBlocks::vectorTransformEqualsScalar_data()
{
    // Which coefficients may be non-zero: the vector forms skip the products
    // of zero rows and columns.
    QTest::addColumn<int>("vector");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("magnitude");
    for (int v = 0; v < 2; ++v) {
        const QByteArray name(kVectorLevels[v].name);
        QTest::newRow(name + ", whole block") << v << 8 << 8 << 1024;
        QTest::newRow(name + ", upper left quarter") << v << 4 << 4 << 1024;
        QTest::newRow(name + ", upper rows") << v << 4 << 8 << 1024;
        QTest::newRow(name + ", left columns") << v << 8 << 4 << 1024;
        QTest::newRow(name + ", first row only") << v << 1 << 8 << 1024;
        QTest::newRow(name + ", whole block, extreme values") << v << 8 << 8 << 32767;
        QTest::newRow(name + ", upper left quarter, extreme values") << v << 4 << 4 << 32767;
    }
}

void TestJpegDecoderBlocks::vectorTransformEqualsScalar()
{
    QFETCH(int, vector);
    const VectorLevel &level = kVectorLevels[vector];
    if (!level.available())
        QSKIP("the processor lacks this vector level");
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, magnitude);
    Coefficients random{2024u};
    int mismatches = 0;
    for (int n = 0; n < 20000; ++n) {
        int16_t a[64] = {}, b[64];
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                // Mostly zeros, as in coded blocks.
                if (random.next() % 3 == 0)
                    a[8 * r + c] = random.value(magnitude);
        std::memcpy(b, a, sizeof(a));
        uint8_t scalar[64], vectored[64];
        jpegIdctScalar(a, scalar);
        level.transform(b, vectored);
        if (std::memcmp(scalar, vectored, 64) != 0)
            ++mismatches;
        mismatches += uncleared(a, b);
    }
    QCOMPARE(mismatches, 0);
}

void TestJpegDecoderBlocks::vectorRoutinesEqualScalar_data()
{
    // The vector routines average the transformed samples in registers; the
    // extreme values make samples clamp to 0 and 255 before averaging.
    QTest::addColumn<int>("vector");
    QTest::addColumn<int>("routine");
    QTest::addColumn<int>("magnitude");
    const char *routines[] = {"", "whole", "horizontal pairs", "vertical pairs", "2x2"};
    for (int v = 0; v < 2; ++v)
        for (int routine = 1; routine <= 4; ++routine)
            for (const int magnitude : {1024, 32767})
                QTest::addRow("%s, %s, magnitude %d", kVectorLevels[v].name, routines[routine], magnitude)
                    << v << routine << magnitude;
}

void TestJpegDecoderBlocks::vectorRoutinesEqualScalar()
{
    QFETCH(int, vector);
    const VectorLevel &level = kVectorLevels[vector];
    if (!level.available())
        QSKIP("the processor lacks this vector level");
    QFETCH(int, routine);
    QFETCH(int, magnitude);
    JpegBlockRoutine simd[5], scalar[5];
    jpegSelectBlockRoutines(simd, level.level);
    jpegSelectBlockRoutines(scalar, 0);
    Coefficients random{77u};
    const int stride = 24;
    int mismatches = 0;
    for (int n = 0; n < 20000; ++n) {
        int16_t a[64] = {}, b[64];
        const int spread = 1 + int(random.next() % 64);
        for (int i = 0; i < 64; ++i)
            if (int(random.next() % 64) < spread)
                a[i] = random.value(magnitude);
        std::memcpy(b, a, sizeof(a));
        const int halfX = n & 1, halfY = (n >> 1) & 1;
        // The plane around the area must stay as it was.
        uint8_t bySimd[10 * stride], byScalar[10 * stride];
        std::memset(bySimd, 0x5A, sizeof(bySimd));
        std::memset(byScalar, 0x5A, sizeof(byScalar));
        simd[routine](a, bySimd + stride + 4, stride, halfX, halfY);
        scalar[routine](b, byScalar + stride + 4, stride, halfX, halfY);
        if (std::memcmp(bySimd, byScalar, sizeof(bySimd)) != 0)
            ++mismatches;
        mismatches += uncleared(a, b);
    }
    QCOMPARE(mismatches, 0);
}

void TestJpegDecoderBlocks::flatBlocksMatchTransform_data()
{
    QTest::addColumn<int>("simd");
    QTest::newRow("AVX2 routines") << 2;
    QTest::newRow("SSE2 routines") << 1;
    QTest::newRow("scalar routines") << 0;
}

void TestJpegDecoderBlocks::flatBlocksMatchTransform()
{
    QFETCH(int, simd);
    JpegBlockRoutine routine[5];
    jpegSelectBlockRoutines(routine, simd);
    const int stride = 16;
    int mismatches = 0;
    for (int dc = -32768; dc <= 32767; ++dc)
        for (int index = 1; index <= 4; ++index) {
            const int reduceH = (index - 1) & 1, reduceV = (index - 1) >> 1;
            for (int half = 0; half < 4; ++half) {
                const int halfX = half & 1, halfY = half >> 1;
                uint8_t byRoutine[8 * stride], flat[8 * stride];
                std::memset(byRoutine, 0x5A, sizeof(byRoutine));
                std::memset(flat, 0x5A, sizeof(flat));
                int16_t block[64] = {}, flatBlock[64] = {};
                block[0] = flatBlock[0] = int16_t(dc);
                routine[index](block, byRoutine, stride, halfX, halfY);
                jpegFlatBlock(flatBlock, flat, stride, reduceH, reduceV, halfX, halfY);
                if (std::memcmp(byRoutine, flat, sizeof(flat)) != 0 || flatBlock[0] != 0)
                    ++mismatches;
            }
        }
    QCOMPARE(mismatches, 0);
}

void TestJpegDecoderBlocks::failedBlockLeavesNothingBehind()
{
    // DC difference 0 ("00"), AC run 0 size 1 ("00") with value +1 ("1"),
    // then sixteen ones, which no code of the default table starts with.
    const QByteArray failing = greyPicture(QByteArray("\x0F\xFF\x00\xFF\x00", 5));
    // DC difference 0, run 1 size 1 ("1100") with value +1, end of block
    // ("1010"), padding ones: the coefficient left at position 1 would show.
    const QByteArray good = greyPicture(QByteArray("\x33\x5F", 2));

    Handle fresh;
    QVERIFY(fresh.decoder);
    QByteArray expected;
    QCOMPARE(fresh.decode(good, &expected), JPEGDEC_OK);

    Handle reused;
    QVERIFY(reused.decoder);
    QByteArray y;
    QCOMPARE(reused.decode(failing, &y), JPEGDEC_ERR_STREAM);
    QCOMPARE(reused.decode(good, &y), JPEGDEC_OK);
    QCOMPARE(y, expected);
}

QTEST_APPLESS_MAIN(TestJpegDecoderBlocks)
#include "tst_jpegdec_blocks.moc"
