// A picture's data block read by the format it states: packed RGB, semi-
// planar YUV 4:2:2 and JPEG file bytes give the picture they hold; a block
// that states no image, or is too short for what it states, gives none.
#include "app/control/takedMaterial/TakedBlockImage.h"
#include "app/control/takedMaterial/TakedDataBlock.h"

#include <QBuffer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace Ovrana;

namespace {

const QSize Size(32, 32);

// Top left red, top right blue, the bottom half green: a picture whose
// channels, halves and rows a swapped or misread block gives away. Its
// parts lie on the JPEG encoder's 16-pixel blocks, which keeps them clean.
QImage sample()
{
    QImage image(Size, QImage::Format_RGB888);
    for (int y = 0; y < Size.height(); ++y) {
        for (int x = 0; x < Size.width(); ++x) {
            const QColor colour = y >= 16 ? QColor(40, 200, 60)
                                  : x < Size.width() / 2 ? QColor(210, 50, 40)
                                                         : QColor(30, 60, 220);
            image.setPixelColor(x, y, colour);
        }
    }
    return image;
}

TakedDataBlock decodedBlock(std::uint8_t format)
{
    TakedDataBlock block;
    block.kind = TakedDataBlock::DecodedImage;
    block.width = std::uint16_t(Size.width());
    block.height = std::uint16_t(Size.height());
    block.formatBytes[0] = format;
    return block;
}

TakedDataBlock rgbBlock(const QImage &image)
{
    TakedDataBlock block = decodedBlock(TakedDataBlock::ThreeBytesPerPixel);
    for (int y = 0; y < image.height(); ++y) {
        const char *row = reinterpret_cast<const char *>(image.constScanLine(y));
        block.bytes.insert(block.bytes.end(), row, row + image.width() * 3);
    }
    return block;
}

std::uint8_t byte(double value)
{
    return std::uint8_t(std::clamp(value + 0.5, 0.0, 255.0));
}

// Studio-range BT.601, as the cameras' decoders write it: a plane of Y,
// then per row one (Cb, Cr) pair for every two pixels.
TakedDataBlock yuvBlock(const QImage &image)
{
    TakedDataBlock block = decodedBlock(TakedDataBlock::TwoBytesPerPixel);
    const int w = image.width(), h = image.height();
    block.bytes.resize(std::size_t(w) * h * 2);
    char *luma = block.bytes.data();
    char *chroma = luma + std::size_t(w) * h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QColor c = image.pixelColor(x, y);
            const double r = c.red(), g = c.green(), b = c.blue();
            luma[y * w + x] = char(byte(16 + 0.257 * r + 0.504 * g + 0.098 * b));
            const int pair = y * w + (x & ~1);
            if (x % 2 == 0)
                chroma[pair] = char(byte(128 - 0.148 * r - 0.291 * g + 0.439 * b));
            else
                chroma[pair + 1] = char(byte(128 + 0.439 * r - 0.368 * g - 0.071 * b));
        }
    }
    return block;
}

TakedDataBlock jpegBlock(const QImage &image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    TakedDataBlock block;
    block.kind = TakedDataBlock::FileBytes;
    block.bytes.assign(jpeg.constData(), jpeg.constData() + jpeg.size());
    return block;
}

// The mean difference of a colour channel over the whole picture; -1 for
// another size.
double meanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

Q_DECLARE_METATYPE(TakedDataBlock)

class TstTakedBlockImage : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatTheBlockStates_data();
    void readsWhatTheBlockStates();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
};

void TstTakedBlockImage::readsWhatTheBlockStates_data()
{
    QTest::addColumn<TakedDataBlock>("block");
    QTest::addColumn<double>("tolerance");
    const QImage picture = sample();
    QTest::newRow("RGB") << rgbBlock(picture) << 0.0;
    // The studio range and the encoder's rounding cost a step or two.
    QTest::newRow("YUV 4:2:2") << yuvBlock(picture) << 3.0;
    TakedDataBlock longer = rgbBlock(picture);
    longer.bytes.resize(longer.bytes.size() + 100, char(0x7f));
    QTest::newRow("RGB with bytes to spare") << longer << 0.0;
    QTest::newRow("JPEG file bytes") << jpegBlock(picture) << 6.0;
}

// Each format gives the picture it was made from; read as any other
// format, none of these blocks would come near it.
void TstTakedBlockImage::readsWhatTheBlockStates()
{
    QFETCH(TakedDataBlock, block);
    QFETCH(double, tolerance);
    const QImage image = TakedBlockImage::read(block);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), Size);
    const double difference = meanDifference(image, sample());
    QVERIFY2(difference >= 0 && difference <= tolerance,
             qPrintable(QStringLiteral("a channel differs by %1 on average").arg(difference)));
}

void TstTakedBlockImage::refusesWhatItCannotRead_data()
{
    QTest::addColumn<TakedDataBlock>("block");
    const QImage picture = sample();
    TakedDataBlock shortRgb = rgbBlock(picture);
    shortRgb.bytes.resize(shortRgb.bytes.size() - 1);
    QTest::newRow("RGB a byte short") << shortRgb;
    // Two bytes a pixel where three are stated: an RGB header over the
    // matched photo's bytes.
    TakedDataBlock yuvAsRgb = yuvBlock(picture);
    yuvAsRgb.formatBytes[0] = TakedDataBlock::ThreeBytesPerPixel;
    QTest::newRow("YUV bytes stated as RGB") << yuvAsRgb;
    TakedDataBlock shortYuv = yuvBlock(picture);
    shortYuv.bytes.resize(std::size_t(Size.width()) * Size.height() * 3 / 2);
    QTest::newRow("YUV with a 4:2:0 length") << shortYuv;
    TakedDataBlock empty = decodedBlock(TakedDataBlock::ThreeBytesPerPixel);
    QTest::newRow("no bytes") << empty;
    TakedDataBlock noSize = rgbBlock(picture);
    noSize.width = 0;
    noSize.height = 0;
    QTest::newRow("no size") << noSize;
    TakedDataBlock unstated = rgbBlock(picture);
    unstated.formatBytes[0] = 0;
    QTest::newRow("decoded image of no format") << unstated;
    TakedDataBlock floats = rgbBlock(picture);
    floats.formatBytes[0] = TakedDataBlock::FourBytesPerValue;
    QTest::newRow("four bytes a value") << floats;
    TakedDataBlock noKind = rgbBlock(picture);
    noKind.kind = 0;
    QTest::newRow("no kind") << noKind;
    TakedDataBlock map = rgbBlock(picture);
    map.kind = TakedDataBlock::TemperatureMap;
    QTest::newRow("temperature map") << map;
    TakedDataBlock cutJpeg = jpegBlock(picture);
    cutJpeg.bytes.resize(20);
    QTest::newRow("JPEG cut short") << cutJpeg;
    TakedDataBlock noJpeg;
    noJpeg.kind = TakedDataBlock::FileBytes;
    QTest::newRow("JPEG without bytes") << noJpeg;
}

void TstTakedBlockImage::refusesWhatItCannotRead()
{
    QFETCH(TakedDataBlock, block);
    QVERIFY(TakedBlockImage::read(block).isNull());
}

QTEST_MAIN(TstTakedBlockImage)

#include "tst_taked_block_image.moc"
