#include "JpegPeer.h"

#include "codecs/jpegdec/JpegDecoder.h"
#include "codecs/jpegdec/jpegdec_internal.h"

#include <QTemporaryFile>
#include <QtTest>

#include <cstdlib>
#include <vector>

using JpegPeer::EncodeOptions;
using JpegPeer::Planes;

namespace {

struct Decoded
{
    JpegResult result = 0;
    Planes planes;
};

// The whole handle sequence on a copy of the picture, as a caller would run it.
Decoded decode(const QByteArray &jpeg, bool simd = true, int repeats = 1)
{
    Decoded out;
    JpegFormat format = {};
    JpegImageInfo info = {0, 0, &format};
    out.result = jpegDecGetImageInfo(reinterpret_cast<const uint8_t *>(jpeg.constData()), jpeg.size(), &info);
    if (out.result != JPEGDEC_OK)
        return out;
    JpegMemInfo mem = {nullptr, 0, info.width, info.height, &format};
    out.result = jpegDecGetMemSize(&mem);
    if (out.result != JPEGDEC_OK)
        return out;
    std::vector<uint8_t> memory(size_t(mem.size));
    mem.base = memory.data();
    JpegDecHandle decoder = nullptr;
    out.result = jpegDecCreate(&mem, &decoder);
    if (out.result != JPEGDEC_OK)
        return out;
    jpegDecUseSimd(decoder, simd ? 1 : 0);
    const int w = info.width & ~1, h = info.height & ~1;
    out.planes.width = w;
    out.planes.height = h;
    out.planes.y = QByteArray(w * h, char(7));
    out.planes.cb = QByteArray((w / 2) * (h / 2), char(7));
    out.planes.cr = out.planes.cb;
    for (int i = 0; i < repeats; ++i) {
        QByteArray copy = jpeg;
        JpegPlanes planes = {reinterpret_cast<uint8_t *>(out.planes.y.data()), reinterpret_cast<uint8_t *>(out.planes.cb.data()),
                             reinterpret_cast<uint8_t *>(out.planes.cr.data()), 0, 0,
                             reinterpret_cast<uint8_t *>(copy.data()), copy.size()};
        out.result = jpegDecDecode(decoder, &planes);
        if (out.result == JPEGDEC_OK && (planes.outputWidth != w || planes.outputHeight != h))
            out.result = 0;
    }
    return out;
}

EncodeOptions options(int w, int h, std::initializer_list<int> hv)
{
    EncodeOptions o;
    o.width = w;
    o.height = h;
    auto it = hv.begin();
    for (int i = 0; i < 3; ++i) {
        o.samplingH[i] = *it++;
        o.samplingV[i] = *it++;
    }
    return o;
}

// Index of the first byte of the first marker m (FF m).
int markerAt(const QByteArray &jpeg, quint8 m)
{
    for (int i = 0; i + 1 < jpeg.size(); ++i)
        if (quint8(jpeg[i]) == 0xFF && quint8(jpeg[i + 1]) == m)
            return i;
    return -1;
}

int segmentLength(const QByteArray &jpeg, int at)
{
    return (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
}

QByteArray withoutSegments(QByteArray jpeg, quint8 m)
{
    for (int at = markerAt(jpeg, m); at >= 0 && at < markerAt(jpeg, 0xDA); at = markerAt(jpeg, m))
        jpeg.remove(at, 2 + segmentLength(jpeg, at));
    return jpeg;
}

QByteArray insertAfterSoi(QByteArray jpeg, quint8 m, const QByteArray &payload)
{
    const int length = payload.size() + 2;
    return jpeg.insert(2, QByteArray("\xFF", 1) + char(m) + char(length >> 8) + char(length & 0xFF) + payload);
}

QByteArray baseline420()
{
    return JpegPeer::encode(options(96, 64, {2, 2, 1, 1, 1, 1}));
}

// Decodes jpeg in place with a decoder made for baseline420()'s size and
// format (progressive capable), so only the bytes decide the result.
JpegResult decodeInPlace96x64(QByteArray &jpeg)
{
    JpegFormat format = {JPEGDEC_420, 3, 1};
    JpegMemInfo mem = {nullptr, 0, 96, 64, &format};
    if (jpegDecGetMemSize(&mem) != JPEGDEC_OK)
        return 0;
    std::vector<uint8_t> memory(size_t(mem.size));
    mem.base = memory.data();
    JpegDecHandle decoder = nullptr;
    if (jpegDecCreate(&mem, &decoder) != JPEGDEC_OK)
        return 0;
    std::vector<uint8_t> y(96 * 64), cb(48 * 32), cr(48 * 32);
    JpegPlanes planes = {y.data(), cb.data(), cr.data(), 0, 0, reinterpret_cast<uint8_t *>(jpeg.data()), jpeg.size()};
    return jpegDecDecode(decoder, &planes);
}

// Writes entropy-coded bits MSB first with FF 00 stuffing.
class BitWriter
{
public:
    void put(quint32 bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = quint8((m_byte << 1) | ((bits >> i) & 1));
            if (++m_used == 8)
                flushByte();
        }
    }
    QByteArray finish()
    {
        while (m_used != 0)
            put(1, 1);
        return m_out;
    }

private:
    void flushByte()
    {
        m_out += char(m_byte);
        if (m_byte == 0xFF)
            m_out += char(0);
        m_byte = 0;
        m_used = 0;
    }
    QByteArray m_out;
    quint8 m_byte = 0;
    int m_used = 0;
};

QByteArray segment(quint8 marker, const QByteArray &payload)
{
    const int length = payload.size() + 2;
    return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

// A grey 256x128 picture built by hand: quantiser 255 everywhere, a DC
// table of one 1-bit code (symbol dcSymbol) and an AC table whose 1-bit
// code is acSymbol and 2-bit code an end of block. Each block carries the
// largest value its size allows, so sums and products leave 32 bits.
QByteArray extremeGreyStream(bool progressive, int ss, int se, int al, int dcSymbol, int acSymbol)
{
    const int w = 256, h = 128;
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg += segment(0xDB, char(0) + QByteArray(64, char(255)));
    jpeg += segment(progressive ? 0xC2 : 0xC0,
                    QByteArray(1, char(8)) + char(h >> 8) + char(h & 0xFF) + char(w >> 8) + char(w & 0xFF)
                        + QByteArray("\x01\x01\x11\x00", 4));
    QByteArray oneCode(16, char(0));
    oneCode[0] = 1;
    jpeg += segment(0xC4, char(0x00) + oneCode + char(dcSymbol));
    QByteArray twoCodes(16, char(0));
    twoCodes[0] = 1;
    twoCodes[1] = 1;
    jpeg += segment(0xC4, char(0x10) + twoCodes + char(acSymbol) + char(0x00));
    jpeg += segment(0xDA, QByteArray("\x01\x01\x00", 3) + char(ss) + char(se) + char(al));
    BitWriter bits;
    const int size = (ss == 0 ? dcSymbol : acSymbol) & 15;
    for (int block = 0; block < (w / 8) * (h / 8); ++block) {
        if (ss == 0) {
            bits.put(0, 1);
            bits.put((1u << size) - 1, size);
            if (!progressive)
                bits.put(2, 2); // end of block
        } else {
            bits.put(0, 1);
            bits.put((1u << size) - 1, size);
            bits.put(2, 2);
        }
    }
    jpeg += bits.finish();
    jpeg += QByteArray("\xFF\xD9", 2);
    return jpeg;
}

} // namespace

class TestJpegDecoder : public QObject
{
    Q_OBJECT

private slots:
    void memorySize_data();
    void memorySize();
    void matchesLibjpeg_data();
    void matchesLibjpeg();
    void progressiveEqualsBaseline_data();
    void progressiveEqualsBaseline();
    void dcOnlyProgressiveLeavesPlanes();
    void defaultHuffmanTables();
    void sharedSamplingAbove1x1_data();
    void sharedSamplingAbove1x1();
    void overflowingCoefficients_data();
    void overflowingCoefficients();
    void refusedStreams_data();
    void refusedStreams();
    void truncatedScanKeepsDecodedRows();
    void argumentErrors();
    void frameWithoutScan();
    void compactsCallerData();
    void mutatedInputs();
};

void TestJpegDecoder::memorySize_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("progressive");
    QTest::addColumn<quint32>("result");
    QTest::addColumn<int>("size");

    QTest::newRow("4:2:0 640x480") << JPEGDEC_420 << 640 << 480 << 0 << JPEGDEC_OK << 1015552;
    QTest::newRow("4:2:0 642x480") << JPEGDEC_420 << 642 << 480 << 0 << JPEGDEC_OK << 1487872;
    QTest::newRow("progressive 4:2:0 640x480") << JPEGDEC_420 << 640 << 480 << 1 << JPEGDEC_OK << 1944384;
    QTest::newRow("grey 64x64") << JPEGDEC_GREY << 64 << 64 << 0 << JPEGDEC_OK << 1015552;
    QTest::newRow("grey 61x64") << JPEGDEC_GREY << 61 << 64 << 0 << JPEGDEC_OK << 1015552 + 64 * 64;
    QTest::newRow("4:4:4 100x50") << JPEGDEC_444 << 100 << 50 << 0 << JPEGDEC_OK << 1015552 + 3 * 112 * 64;
    QTest::newRow("4:2:2 100x50") << JPEGDEC_422 << 100 << 50 << 0 << JPEGDEC_OK << 1015552 + 2 * 112 * 64;
    QTest::newRow("unknown code") << 0x31111100u << 64 << 64 << 0 << JPEGDEC_ERR_SIZE << 0;
    QTest::newRow("wider than 16000") << JPEGDEC_420 << 16001 << 16 << 0 << JPEGDEC_ERR_UNSUPPORTED << 0;
    QTest::newRow("too large for the size field") << JPEGDEC_444 << 16000 << 16000 << 1 << JPEGDEC_ERR_UNSUPPORTED << 0;
}

void TestJpegDecoder::memorySize()
{
    QFETCH(quint32, code);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, progressive);
    QFETCH(quint32, result);
    QFETCH(int, size);
    JpegFormat format = {code, code == JPEGDEC_GREY ? 1 : 3, progressive};
    JpegMemInfo mem = {nullptr, 0, width, height, &format};
    QCOMPARE(jpegDecGetMemSize(&mem), result);
    if (result == JPEGDEC_OK)
        QCOMPARE(mem.size, size);
    QCOMPARE(jpegDecGetVersion(), 0x08A624BDu);
}

void TestJpegDecoder::matchesLibjpeg_data()
{
    QTest::addColumn<QByteArray>("jpeg");

    QTest::newRow("4:2:0 640x480, caller planes") << JpegPeer::encode(options(640, 480, {2, 2, 1, 1, 1, 1}));
    QTest::newRow("4:2:0 642x480, internal planes") << JpegPeer::encode(options(642, 480, {2, 2, 1, 1, 1, 1}));
    QTest::newRow("4:2:0 odd 75x41") << JpegPeer::encode(options(75, 41, {2, 2, 1, 1, 1, 1}));
    // Rows as wide as the padded ones: the caller's planes take every block
    // row that fits, the internal planes the last ones.
    QTest::newRow("4:2:0 640x488, last MCU row internal") << JpegPeer::encode(options(640, 488, {2, 2, 1, 1, 1, 1}));
    QTest::newRow("4:4:4 96x72, last chroma rows internal") << JpegPeer::encode(options(96, 72, {1, 1, 1, 1, 1, 1}));
    QTest::newRow("4:2:2 96x40, last chroma rows internal") << JpegPeer::encode(options(96, 40, {2, 1, 1, 1, 1, 1}));
    QTest::newRow("4:4:4") << JpegPeer::encode(options(96, 64, {1, 1, 1, 1, 1, 1}));
    QTest::newRow("4:4:4 odd 51x27") << JpegPeer::encode(options(51, 27, {1, 1, 1, 1, 1, 1}));
    QTest::newRow("4:2:2") << JpegPeer::encode(options(96, 64, {2, 1, 1, 1, 1, 1}));
    QTest::newRow("4:4:0") << JpegPeer::encode(options(96, 64, {1, 2, 1, 1, 1, 1}));
    QTest::newRow("Y 2x2, Cb 1x2, Cr 2x1") << JpegPeer::encode(options(96, 64, {2, 2, 1, 2, 2, 1}));
    QTest::newRow("Y 2x2, Cb 2x1, Cr 1x2") << JpegPeer::encode(options(96, 64, {2, 2, 2, 1, 1, 2}));
    EncodeOptions grey = options(64, 48, {1, 1, 1, 1, 1, 1});
    grey.grey = true;
    QTest::newRow("grey") << JpegPeer::encode(grey);
    grey.height = 44;
    QTest::newRow("grey 64x44, last block row internal") << JpegPeer::encode(grey);
    grey.width = 37;
    grey.height = 21;
    QTest::newRow("grey 37x21") << JpegPeer::encode(grey);
    EncodeOptions restart = options(96, 64, {2, 2, 1, 1, 1, 1});
    restart.restartInterval = 2;
    QTest::newRow("restart interval") << JpegPeer::encode(restart);
    EncodeOptions optimised = options(96, 64, {2, 2, 1, 1, 1, 1});
    optimised.optimize = true;
    optimised.quality = 98;
    QTest::newRow("optimised tables, quality 98") << JpegPeer::encode(optimised);
    EncodeOptions low = options(96, 64, {2, 2, 1, 1, 1, 1});
    low.quality = 10;
    QTest::newRow("quality 10") << JpegPeer::encode(low);
    EncodeOptions progressive = options(96, 64, {2, 2, 1, 1, 1, 1});
    progressive.progressive = true;
    QTest::newRow("progressive 4:2:0") << JpegPeer::encode(progressive);
    progressive.height = 72;
    QTest::newRow("progressive 4:2:0 96x72, last MCU row internal") << JpegPeer::encode(progressive);
    EncodeOptions progressive444 = options(50, 30, {1, 1, 1, 1, 1, 1});
    progressive444.progressive = true;
    QTest::newRow("progressive 4:4:4 50x30") << JpegPeer::encode(progressive444);
    grey.progressive = true;
    QTest::newRow("progressive grey 37x21") << JpegPeer::encode(grey);
}

void TestJpegDecoder::matchesLibjpeg()
{
    QFETCH(QByteArray, jpeg);
    const Planes reference = JpegPeer::decodeReference(jpeg);
    const Decoded ours = decode(jpeg, true);
    QCOMPARE(ours.result, JPEGDEC_OK);
    QCOMPARE(ours.planes.width, reference.width);
    QCOMPARE(ours.planes.height, reference.height);
    const double py = JpegPeer::psnr(ours.planes.y, reference.y);
    const double pcb = JpegPeer::psnr(ours.planes.cb, reference.cb);
    const double pcr = JpegPeer::psnr(ours.planes.cr, reference.cr);
    QVERIFY2(py >= 40.0 && pcb >= 40.0 && pcr >= 40.0,
             qPrintable(QStringLiteral("PSNR Y %1 Cb %2 Cr %3").arg(py).arg(pcb).arg(pcr)));

    // The SSE2 block routines compute exactly what the scalar ones do.
    const Decoded scalar = decode(jpeg, false);
    QCOMPARE(scalar.result, JPEGDEC_OK);
    QVERIFY(scalar.planes.y == ours.planes.y);
    QVERIFY(scalar.planes.cb == ours.planes.cb);
    QVERIFY(scalar.planes.cr == ours.planes.cr);
}

void TestJpegDecoder::progressiveEqualsBaseline_data()
{
    QTest::addColumn<QByteArray>("baseline");
    QTest::addColumn<int>("restartInterval");
    QTest::newRow("4:2:0") << baseline420() << 0;
    QTest::newRow("4:2:0 with restarts") << baseline420() << 3;
    QTest::newRow("4:4:4 odd size") << JpegPeer::encode(options(45, 33, {1, 1, 1, 1, 1, 1})) << 0;
    QTest::newRow("4:2:2") << JpegPeer::encode(options(80, 48, {2, 1, 1, 1, 1, 1})) << 1;
    // Baseline scans of 1024 blocks and more look 11 bits ahead; the
    // progressive scans read the same coefficients through other tables.
    EncodeOptions large = options(320, 240, {2, 2, 1, 1, 1, 1});
    large.optimize = true;
    large.quality = 98;
    QTest::newRow("4:2:0 320x240, optimised tables, quality 98") << JpegPeer::encode(large) << 0;
    large.optimize = false;
    large.quality = 50;
    large.restartInterval = 7;
    QTest::newRow("4:2:0 320x240 with restarts") << JpegPeer::encode(large) << 5;
    EncodeOptions grey = options(336, 256, {1, 1, 1, 1, 1, 1});
    grey.grey = true;
    QTest::newRow("grey 336x256, one component") << JpegPeer::encode(grey) << 0;
}

void TestJpegDecoder::progressiveEqualsBaseline()
{
    QFETCH(QByteArray, baseline);
    QFETCH(int, restartInterval);
    const QByteArray progressive = JpegPeer::toProgressive(baseline, false, restartInterval);
    QCOMPARE(quint8(progressive[markerAt(progressive, 0xC2) + 1]), quint8(0xC2));
    const Decoded a = decode(baseline);
    const Decoded b = decode(progressive, true, 2); // the store is cleared for every picture
    QCOMPARE(a.result, JPEGDEC_OK);
    QCOMPARE(b.result, JPEGDEC_OK);
    QVERIFY(a.planes.y == b.planes.y);
    QVERIFY(a.planes.cb == b.planes.cb);
    QVERIFY(a.planes.cr == b.planes.cr);
}

void TestJpegDecoder::dcOnlyProgressiveLeavesPlanes()
{
    const Decoded d = decode(JpegPeer::toProgressive(baseline420(), true));
    QCOMPARE(d.result, JPEGDEC_OK);
    QVERIFY(d.planes.y == QByteArray(d.planes.y.size(), char(7)));
}

void TestJpegDecoder::defaultHuffmanTables()
{
    const QByteArray jpeg = baseline420();
    const QByteArray bare = withoutSegments(jpeg, 0xC4);
    QCOMPARE(markerAt(bare, 0xC4), -1);
    const Decoded withTables = decode(jpeg);
    const Decoded withDefaults = decode(bare);
    QCOMPARE(withDefaults.result, JPEGDEC_OK);
    QVERIFY(withDefaults.planes.y == withTables.planes.y);
    QVERIFY(withDefaults.planes.cr == withTables.planes.cr);
}

void TestJpegDecoder::sharedSamplingAbove1x1_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("each 2x1") << JpegPeer::encode(options(96, 64, {2, 1, 2, 1, 2, 1})) << 96 << 64;
    QTest::newRow("each 2x1, odd 51x27") << JpegPeer::encode(options(51, 27, {2, 1, 2, 1, 2, 1})) << 51 << 27;
    QTest::newRow("each 1x2, odd 45x33") << JpegPeer::encode(options(45, 33, {1, 2, 1, 2, 1, 2})) << 45 << 33;
    // Three 2x2 components make 12 blocks, more than an interleaved scan
    // may hold: such pictures come with a scan per component.
    EncodeOptions square = options(96, 64, {2, 2, 2, 2, 2, 2});
    square.scanPerComponent = true;
    QTest::newRow("each 2x2, a scan each") << JpegPeer::encode(square) << 96 << 64;
    square.width = 75;
    square.height = 41;
    QTest::newRow("each 2x2, a scan each, odd 75x41") << JpegPeer::encode(square) << 75 << 41;
    EncodeOptions progressive = options(45, 33, {2, 1, 2, 1, 2, 1});
    progressive.progressive = true;
    QTest::newRow("progressive each 2x1, odd 45x33") << JpegPeer::encode(progressive) << 45 << 33;
    EncodeOptions restarts = options(51, 27, {1, 2, 1, 2, 1, 2});
    restarts.restartInterval = 2;
    QTest::newRow("each 1x2, restart interval 2") << JpegPeer::encode(restarts) << 51 << 27;
}

// Three components with one sampling above 1x1 are 4:4:4, in larger MCUs
// when interleaved: the same planes and the same memory as 1x1 factors.
void TestJpegDecoder::sharedSamplingAbove1x1()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(int, width);
    QFETCH(int, height);
    JpegFormat format = {};
    JpegImageInfo info = {0, 0, &format};
    QCOMPARE(jpegDecGetImageInfo(reinterpret_cast<const uint8_t *>(jpeg.constData()), jpeg.size(), &info), JPEGDEC_OK);
    QCOMPARE(format.samplingCode, JPEGDEC_444);
    JpegMemInfo mem = {nullptr, 0, width, height, &format};
    QCOMPARE(jpegDecGetMemSize(&mem), JPEGDEC_OK);
    JpegFormat plain = {JPEGDEC_444, 3, format.progressive};
    JpegMemInfo plainMem = {nullptr, 0, width, height, &plain};
    QCOMPARE(jpegDecGetMemSize(&plainMem), JPEGDEC_OK);
    QCOMPARE(mem.size, plainMem.size);

    const Planes reference = JpegPeer::decodeReference(jpeg);
    const Decoded ours = decode(jpeg);
    QCOMPARE(ours.result, JPEGDEC_OK);
    const double py = JpegPeer::psnr(ours.planes.y, reference.y);
    const double pcb = JpegPeer::psnr(ours.planes.cb, reference.cb);
    const double pcr = JpegPeer::psnr(ours.planes.cr, reference.cr);
    QVERIFY2(py >= 40.0 && pcb >= 40.0 && pcr >= 40.0,
             qPrintable(QStringLiteral("PSNR Y %1 Cb %2 Cr %3").arg(py).arg(pcb).arg(pcr)));
}

void TestJpegDecoder::overflowingCoefficients_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    // 512 DC differences of +32767 x 255 leave 32 bits after 257 blocks.
    QTest::newRow("baseline DC predictor") << extremeGreyStream(false, 0, 63, 0, 15, 0);
    QTest::newRow("progressive DC first, Al 13") << extremeGreyStream(true, 0, 0, 13, 15, 0);
    QTest::newRow("progressive AC first, Al 13") << extremeGreyStream(true, 1, 63, 13, 15, 0x0F);
}

// Built under the sanitizers this fails on any undefined arithmetic; the
// answer itself only has to be a clean one.
void TestJpegDecoder::overflowingCoefficients()
{
    QFETCH(QByteArray, jpeg);
    const Decoded d = decode(jpeg);
    QVERIFY2(d.result == JPEGDEC_OK || d.result == JPEGDEC_ERR_STREAM, qPrintable(QString::number(d.result, 16)));
}

void TestJpegDecoder::refusedStreams_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<quint32>("result");

    const QByteArray good = baseline420();
    const int sof = markerAt(good, 0xC0);
    const int dqt = markerAt(good, 0xDB);
    const int dht = markerAt(good, 0xC4);
    const int sos = markerAt(good, 0xDA);

    QByteArray sof3 = good;
    sof3[sof + 1] = char(0xC3);
    QTest::newRow("lossless SOF3") << sof3 << JPEGDEC_ERR_UNSUPPORTED;
    QByteArray sof9 = good;
    sof9[sof + 1] = char(0xC9);
    QTest::newRow("arithmetic SOF9") << sof9 << JPEGDEC_ERR_UNSUPPORTED;
    QByteArray twelve = good;
    twelve[sof + 4] = 12;
    QTest::newRow("12-bit samples") << twelve << JPEGDEC_ERR_UNSUPPORTED;
    const QByteArray adobe = QByteArray("Adobe\0\x64\0\0\0\0", 11);
    QTest::newRow("Adobe transform 0") << insertAfterSoi(good, 0xEE, adobe + char(0)) << JPEGDEC_ERR_UNSUPPORTED;
    QTest::newRow("Adobe transform 1") << insertAfterSoi(good, 0xEE, adobe + char(1)) << JPEGDEC_OK;
    QTest::newRow("other APP14 skipped") << insertAfterSoi(good, 0xEE, QByteArray("Other\0\0\0\0\0\0\0", 12)) << JPEGDEC_OK;

    QByteArray truncated = good.left(sos + (good.size() - sos) / 2);
    QTest::newRow("truncated scan") << truncated << JPEGDEC_ERR_STREAM;
    QByteArray quant16 = good;
    quant16[dqt + 4] = char(0x10);
    QTest::newRow("16-bit DQT") << quant16 << JPEGDEC_ERR_STREAM;
    QByteArray overfull = good;
    overfull[dht + 5 + 15] = char(0xFF); // 16-bit codes of the first table: count past 256
    QTest::newRow("overfull DHT") << overfull << JPEGDEC_ERR_STREAM;
    QByteArray dcSymbol = good;
    dcSymbol[dht + 5 + 16] = char(16); // first symbol of the DC table
    QTest::newRow("DC symbol above 15") << dcSymbol << JPEGDEC_ERR_STREAM;
    QByteArray zeroWidth = good;
    zeroWidth[sof + 7] = 0;
    zeroWidth[sof + 8] = 0;
    QTest::newRow("width 0") << zeroWidth << JPEGDEC_ERR_STREAM;
    QByteArray zeroHeight = good;
    zeroHeight[sof + 5] = 0;
    zeroHeight[sof + 6] = 0;
    QTest::newRow("height 0") << zeroHeight << JPEGDEC_ERR_STREAM;
    // Every luma AC code decodes as run 3, size 1: the 16th coefficient of
    // the first block lands past position 63.
    QByteArray acRun = good;
    for (int at = markerAt(acRun, 0xC4); at >= 0 && at < sos; at += 2 + segmentLength(acRun, at)) {
        if (quint8(acRun[at + 1]) != 0xC4 || quint8(acRun[at + 4]) != 0x10)
            continue;
        int symbols = 0;
        for (int l = 0; l < 16; ++l)
            symbols += quint8(acRun[at + 5 + l]);
        for (int i = 0; i < symbols; ++i)
            acRun[at + 21 + i] = char(0x31);
    }
    QVERIFY(acRun != good);
    QTest::newRow("AC position past 63") << acRun << JPEGDEC_ERR_STREAM;
    QByteArray bigger = good;
    bigger[sof + 8] = char(96 + 16); // pads to 112 instead of 96
    QTest::newRow("padded size differs") << bigger << JPEGDEC_ERR_SIZE;
    QByteArray noFrame = good;
    noFrame[sof + 1] = char(0xE5); // becomes an application segment
    QTest::newRow("no frame header") << noFrame << JPEGDEC_ERR_STREAM;
    QByteArray badSpectrum = JpegPeer::toProgressive(good);
    const int pscan = markerAt(badSpectrum, 0xDA);
    const int ns = quint8(badSpectrum[pscan + 4]);
    badSpectrum[pscan + 5 + 2 * ns] = char(5); // Ss 5 > Se 0
    QTest::newRow("Ss above Se") << badSpectrum << JPEGDEC_ERR_STREAM;
    QByteArray farSpectrum = JpegPeer::toProgressive(good);
    farSpectrum[pscan + 5 + 2 * ns + 1] = char(64); // Se past the last position
    QTest::newRow("Se above 63") << farSpectrum << JPEGDEC_ERR_STREAM;
}

void TestJpegDecoder::refusedStreams()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(quint32, result);
    QCOMPARE(decodeInPlace96x64(jpeg), result);
}

void TestJpegDecoder::truncatedScanKeepsDecodedRows()
{
    const QByteArray good = baseline420();
    const int sos = markerAt(good, 0xDA);
    const Decoded cut = decode(good.left(sos + (good.size() - sos) / 2));
    QCOMPARE(cut.result, JPEGDEC_ERR_STREAM);
    // The MCU rows decoded before the data ran out stay in the planes; the
    // last row is never reached.
    const Decoded whole = decode(good);
    QCOMPARE(whole.result, JPEGDEC_OK);
    QVERIFY(cut.planes.y.left(96 * 16) == whole.planes.y.left(96 * 16));
    QVERIFY(cut.planes.y.right(96 * 16) == QByteArray(96 * 16, char(7)));
}

void TestJpegDecoder::argumentErrors()
{
    JpegFormat format = {JPEGDEC_420, 3, 0};
    JpegMemInfo mem = {nullptr, 0, 32, 32, &format};
    JpegDecHandle decoder = nullptr;
    QCOMPARE(jpegDecGetMemSize(nullptr), JPEGDEC_ERR_ARGUMENT);
    QCOMPARE(jpegDecCreate(&mem, nullptr), JPEGDEC_ERR_ARGUMENT);
    QCOMPARE(jpegDecCreate(&mem, &decoder), JPEGDEC_ERR_MEMORY);
    format.samplingCode = 0x41111100u;
    mem.base = &format;
    QCOMPARE(jpegDecCreate(&mem, &decoder), JPEGDEC_ERR_UNSUPPORTED);

    JpegPlanes planes = {};
    QCOMPARE(jpegDecDecode(nullptr, &planes), JPEGDEC_ERR_ARGUMENT);
    QCOMPARE(jpegDecEnableDataExtraction(nullptr, 1), JPEGDEC_ERR_ARGUMENT);

    format.samplingCode = JPEGDEC_420;
    QCOMPARE(jpegDecGetMemSize(&mem), JPEGDEC_OK);
    std::vector<uint8_t> memory(size_t(mem.size));
    mem.base = memory.data();
    QCOMPARE(jpegDecCreate(&mem, &decoder), JPEGDEC_OK);
    QCOMPARE(jpegDecDecode(decoder, &planes), JPEGDEC_ERR_ARGUMENT); // length 0
    uint8_t byte = 0;
    planes.data = &byte;
    planes.length = 1;
    QCOMPARE(jpegDecDecode(decoder, &planes), JPEGDEC_ERR_MEMORY); // no planes
}

void TestJpegDecoder::frameWithoutScan()
{
    const QByteArray good = baseline420();
    const int sos = markerAt(good, 0xDA);
    const QByteArray headerOnly = good.left(sos) + QByteArray("\xFF\xD9", 2);
    const Decoded d = decode(headerOnly);
    QCOMPARE(d.result, JPEGDEC_OK);
    QVERIFY(d.planes.y == QByteArray(d.planes.y.size(), char(7)));
}

void TestJpegDecoder::compactsCallerData()
{
    // jpegDecDecode works in place on the buffer it is given.
    QByteArray jpeg = baseline420();
    QVERIFY(jpeg.indexOf(QByteArray("\xFF\x00", 2), markerAt(jpeg, 0xDA)) > 0); // has stuffed bytes
    const QByteArray before = jpeg;
    QCOMPARE(decodeInPlace96x64(jpeg), JPEGDEC_OK);
    QVERIFY(jpeg != before);
}

void TestJpegDecoder::mutatedInputs()
{
    // Damaged pictures end in an error code, never outside the buffers;
    // an AddressSanitizer build turns any stray access into a failure.
    const QByteArray seeds[] = {baseline420(), JpegPeer::toProgressive(baseline420()),
                                JpegPeer::encode(options(40, 24, {1, 1, 1, 1, 1, 1}))};
    quint32 random = 99;
    int decoded = 0;
    for (const QByteArray &seed : seeds) {
        std::vector<uint8_t> output(size_t(96 * 64 * 2));
        for (int round = 0; round < 300; ++round) {
            QByteArray mutated = seed;
            const int flips = 1 + round % 4;
            for (int f = 0; f < flips; ++f) {
                random = random * 1664525u + 1013904223u;
                const int at = int((random >> 8) % quint32(mutated.size()));
                mutated[at] = char(random >> 24);
            }
            if (round % 7 == 0)
                mutated.truncate(int((random >> 4) % quint32(mutated.size())));
            JpegFormat format = {};
            JpegImageInfo info = {0, 0, &format};
            if (jpegDecGetImageInfo(reinterpret_cast<const uint8_t *>(mutated.constData()), mutated.size(), &info) != JPEGDEC_OK)
                continue;
            output.resize(size_t(qMax(0, info.width)) * size_t(qMax(0, info.height)) * 2);
            if (info.width > 0 && info.height > 0 && info.width * info.height <= 4096 * 4096)
                decoded += decodeJpegToYuv(reinterpret_cast<const uint8_t *>(mutated.constData()), mutated.size(),
                                           output.data(), int32_t(output.size())) == 1;
        }
    }
    QVERIFY(decoded > 0);
}

QTEST_GUILESS_MAIN(TestJpegDecoder)
#include "tst_jpegdec_decoder.moc"
