// Whole-image scaling and sharpening against their per-pixel definitions on
// noise: every output pixel of a bicubic scale is the single sample at its
// position, and every sharpened pixel follows the 3x3 rule, across up- and
// downscaling, sizes at the kernel's edge and a second, smaller call after a
// larger one.
#include "codecs/GrayResample.h"

#include <QtTest>

#include <vector>

namespace {

using Image = std::vector<unsigned char>;

Image noise(int w, int h, quint32 seed)
{
    Image img(size_t(w) * size_t(h));
    for (unsigned char &p : img) {
        seed = seed * 1664525u + 1013904223u;
        p = (unsigned char)(seed >> 24);
    }
    return img;
}

// The output pixel (c, r) samples the source at c x step and r x step in
// 1/1024 pixel, steps rounded down.
Image sampledOneByOne(const Image &src, int sw, int sh, int dw, int dh)
{
    Image out(size_t(dw) * size_t(dh));
    const int stepX = int(qint64(sw) * 1024 / dw), stepY = int(qint64(sh) * 1024 / dh);
    for (int r = 0; r < dh; ++r)
        for (int c = 0; c < dw; ++c)
            out[size_t(r) * dw + c] = (unsigned char)bicubicSampleGray8(c * stepX, r * stepY, src.data(), sw, sh);
    return out;
}

int clampTo(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

Image sharpenedOneByOne(const Image &src, int rows, int columns, int strength)
{
    Image out(src);
    strength = clampTo(strength, 0, GRAY_SHARPEN_MAX_STRENGTH);
    for (int r = 1; r < rows - 1; ++r)
        for (int c = 1; c < columns - 1; ++c) {
            auto at = [&](int y, int x) { return int(src[size_t(y) * columns + x]); };
            int neighbours = 0;
            for (int y = -1; y <= 1; ++y)
                for (int x = -1; x <= 1; ++x)
                    if (x || y)
                        neighbours += at(r + y, c + x);
            const int laplace = 8 * at(r, c) - neighbours;
            // Negative values round their 114/1024 share up by one step.
            int d = laplace >= 0 ? (114 * laplace) >> 10 : (114 * laplace + 1024) >> 10;
            d = clampTo(d, -64, 64);
            out[size_t(r) * columns + c] = (unsigned char)clampTo(at(r, c) + ((d * strength) >> 8), 0, 255);
        }
    return out;
}

} // namespace

class TestGrayResampleRows : public QObject
{
    Q_OBJECT

private slots:
    void bicubicEqualsSamples_data();
    void bicubicEqualsSamples();
    void smallerAfterLarger();
    void sharpenEqualsRule_data();
    void sharpenEqualsRule();
};

void TestGrayResampleRows::bicubicEqualsSamples_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::newRow("double, 640x512") << QSize(640, 512) << QSize(1280, 1024);
    QTest::newRow("upscale by 2.3") << QSize(37, 23) << QSize(85, 53);
    QTest::newRow("downscale by 3.7, rows skipped") << QSize(200, 150) << QSize(54, 40);
    QTest::newRow("same size") << QSize(33, 17) << QSize(33, 17);
    QTest::newRow("smallest for the kernel") << QSize(4, 4) << QSize(9, 7);
    QTest::newRow("one column and one row out") << QSize(50, 40) << QSize(1, 1);
    QTest::newRow("tall and narrow") << QSize(5, 300) << QSize(3, 611);
}

void TestGrayResampleRows::bicubicEqualsSamples()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    const Image src = noise(source.width(), source.height(), 7u);
    Image dst(size_t(target.width()) * size_t(target.height()), 0x5A);
    QCOMPARE(resampleGray8(src.data(), dst.data(), source.width(), source.height(), target.width(), target.height(),
                           GRAY_RESAMPLE_BICUBIC),
             1);
    QVERIFY(dst == sampledOneByOne(src, source.width(), source.height(), target.width(), target.height()));
}

// The row sums of one call must not show in the next.
void TestGrayResampleRows::smallerAfterLarger()
{
    const Image large = noise(300, 200, 11u), small = noise(20, 12, 12u);
    Image out(600 * 400);
    QCOMPARE(resampleGray8(large.data(), out.data(), 300, 200, 600, 400, GRAY_RESAMPLE_BICUBIC), 1);
    Image second(45 * 31);
    QCOMPARE(resampleGray8(small.data(), second.data(), 20, 12, 45, 31, GRAY_RESAMPLE_BICUBIC), 1);
    QVERIFY(second == sampledOneByOne(small, 20, 12, 45, 31));
}

void TestGrayResampleRows::sharpenEqualsRule_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("strength");
    QTest::newRow("1280x1024 at 256") << QSize(1280, 1024) << 256;
    QTest::newRow("odd 77x45 at 512") << QSize(77, 45) << 512;
    QTest::newRow("above the limit") << QSize(40, 9) << 900;
    QTest::newRow("three columns") << QSize(3, 20) << 300;
    QTest::newRow("two columns, borders only") << QSize(2, 5) << 256;
    QTest::newRow("one row, border only") << QSize(31, 1) << 256;
    QTest::newRow("one column") << QSize(1, 6) << 256;
}

void TestGrayResampleRows::sharpenEqualsRule()
{
    QFETCH(QSize, size);
    QFETCH(int, strength);
    const int columns = size.width(), rows = size.height();
    const Image src = noise(columns, rows, 3u);
    Image dst(src.size() + 16, 0xA5);
    sharpenGray8(src.data(), rows, columns, strength, dst.data());
    const Image expected = sharpenedOneByOne(src, rows, columns, strength);
    QVERIFY(std::equal(expected.begin(), expected.end(), dst.begin()));
    // Nothing past the image is written.
    for (size_t i = src.size(); i < dst.size(); ++i)
        QCOMPARE(int(dst[i]), 0xA5);
}

QTEST_APPLESS_MAIN(TestGrayResampleRows)
#include "tst_gray_resample_rows.moc"
