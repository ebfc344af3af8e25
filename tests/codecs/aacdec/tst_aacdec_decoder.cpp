/*
 * Tests the AAC decoder through its C interface, with recorded fixtures and with frames written
 * bit by bit. Decoder supplies the memory and the handle, decodeOne wraps a single call, and
 * decodeAll repeats it over a whole stream while collecting PCM. The fixture tests measure that
 * PCM against a reference decoder's output with AacCompare. BitWriter and the helpers after it
 * build small ADTS frames that each break one rule. Fixtures and codebook tables are found through
 * the KORVESSA_SOURCE_DIR environment variable, so it has to be set for the run.
 */
#include "AacCompare.h"

#include "codecs/aacdec/AacDecoder.h"

#include <QFile>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int kParams = 1; // the parameter record is only tested for presence

QString sourceDir()
{
    return qEnvironmentVariable("KORVESSA_SOURCE_DIR");
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QByteArray fixture(const QString &name)
{
    return readFile(sourceDir() + "/tests/fixtures/aac/" + name);
}

// unique_ptr cannot delete a void pointer by itself, and memory from aligned_alloc has to go back
// through free.
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};

// A decoder in its own aligned block, as a caller sets it up.
struct Decoder
{
    // Owns the block given to aacCreate, so handle is to be used only while this object lives.
    std::unique_ptr<void, FreeDeleter> memory;
    AacHandle handle = nullptr;

    // The decoder states its own size and alignment first. Rounding up 20656 bytes at alignment
    // 128 gives 162 * 128 = 20736. The result of aacCreate is not kept; handle stays null if it
    // sets none.
    Decoder()
    {
        AacMemInfo mem = {};
        aacGetMemSize(&kParams, &mem);
        // aligned_alloc wants a multiple of the alignment.
        const size_t rounded = (size_t(mem.size) + size_t(mem.alignment) - 1) / size_t(mem.alignment) * size_t(mem.alignment);
        memory.reset(std::aligned_alloc(size_t(mem.alignment), rounded));
        // A non-zero fill shows up a decoder that counts on cleared memory.
        std::memset(memory.get(), 0x5A, size_t(mem.size));
        mem.base = memory.get();
        aacCreate(&kParams, &mem, &handle);
    }
};

// What a single aacDecodeFrame call reported, copied out of its io structure.
struct Call
{
    AacResult result = 0;
    int consumed = 0;
    int pcmBytes = 0;
    int channels = 0;
    int rate = 0;
    int profile = 0;
};

// The output buffer holds 1024 samples of two channels at two bytes, 4096 in all. It starts as
// 0xEE so that stray writes can be seen. PCM is appended to pcm only when the call succeeds.
Call decodeOne(Decoder &d, const char *data, int size, std::vector<int16_t> *pcm = nullptr)
{
    std::vector<uint8_t> out(4096, 0xEE);
    AacFrameIo io = {reinterpret_cast<const uint8_t *>(data), out.data(), size, -1, -1, 0, 0, 0};
    Call c;
    c.result = aacDecodeFrame(d.handle, &io);
    c.consumed = io.bytesConsumed;
    c.pcmBytes = io.pcmBytes;
    c.channels = io.channels;
    c.rate = io.sampleRate;
    c.profile = io.profile;
    if (c.result != AAC_OK) {
        // An error writes no PCM.
        for (uint8_t b : out)
            if (b != 0xEE) {
                // Overwriting the error code makes a comparison with the expected error fail,
                // which is how a stray write reaches the tests.
                c.result = 0;
                break;
            }
    }
    // Samples are put together from little-endian bytes: 0x34, 0x12 becomes 0x1234.
    if (pcm && c.result == AAC_OK)
        for (int i = 0; i + 1 < c.pcmBytes; i += 2)
            pcm->push_back(int16_t(uint16_t(out[size_t(i)] | (out[size_t(i) + 1] << 8))));
    return c;
}

// One call per raw data block until the input is used up.
struct Stream
{
    // Keeps AAC_OK for empty input, so a test has to check calls or pcm as well to know that
    // something was decoded.
    AacResult lastResult = AAC_OK;
    std::vector<Call> calls;
    std::vector<int16_t> pcm;
};

// Each call sees all the remaining input, and the position moves on by what it consumed. The loop
// therefore relies on a successful call consuming something. The first error ends it and is kept
// in lastResult but not in calls.
Stream decodeAll(const QByteArray &data)
{
    Decoder d;
    Stream s;
    int pos = 0;
    while (pos < data.size()) {
        const Call c = decodeOne(d, data.constData() + pos, data.size() - pos, &s.pcm);
        s.lastResult = c.result;
        if (c.result != AAC_OK)
            break;
        s.calls.push_back(c);
        pos += c.consumed;
    }
    return s;
}

// The bytes are copied in host order, and an odd last byte is dropped. A missing fixture gives an
// empty vector.
std::vector<int16_t> samples(const QByteArray &s16)
{
    std::vector<int16_t> v(size_t(s16.size() / 2));
    std::memcpy(v.data(), s16.constData(), v.size() * 2);
    return v;
}

using AacCompare::Error;
using AacCompare::bandEnergies;
using AacCompare::compare;

// MSB-first bit writer for hand-made streams.
struct BitWriter
{
    QByteArray bytes;
    int bits = 0;
    // Writes the low n bits of value, highest first: put(5, 3) appends 1, 0, 1. A zero byte is
    // added at each byte boundary, so only one bits need to be set. n may be up to 32.
    void put(uint32_t value, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            if (bits % 8 == 0)
                bytes.append(char(0));
            if ((value >> i) & 1u)
                bytes[bits / 8] = char(uint8_t(bytes[bits / 8]) | (0x80u >> (bits % 8)));
            ++bits;
        }
    }
    void align()
    {
        while (bits % 8)
            put(0, 1);
    }
};

// (length, codeword) of a codebook index, from the decoder's table files.
QPair<int, uint32_t> codeword(const QString &file, int index)
{
    // A table line has three fields separated by single spaces: index, length in bits and codeword
    // in hex. Other lines are passed over, and an index that is not found returns length 0.
    const QByteArray text = readFile(sourceDir() + "/codecs/aacdec/data/" + file);
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3 && f[0].toInt() == index)
            return {f[1].toInt(), f[2].toUInt(nullptr, 16)};
    }
    return {0, 0};
}

// On a missing codeword QVERIFY2 records a failure and returns from this helper only; the caller
// goes on building its frame.
void putCode(BitWriter &w, const QString &file, int index)
{
    const auto c = codeword(file, index);
    QVERIFY2(c.first > 0, qPrintable(file));
    w.put(c.second, c.first);
}

// ADTS frame (no CRC) around a raw data block: 32 kHz, the given profile
// field and channel configuration.
QByteArray adtsFrame(const QByteArray &block, int profile = 1, int config = 1, int sfIndex = 5)
{
    BitWriter w;
    // The length field counts the header too. The fields below add up to 56 bits, which are the 7
    // bytes added here, so the block starts on a byte boundary.
    const int length = 7 + block.size();
    w.put(0xFFF, 12);
    w.put(0, 1);
    w.put(0, 2);
    w.put(1, 1);
    w.put(uint32_t(profile), 2);
    w.put(uint32_t(sfIndex), 4);
    w.put(0, 1);
    w.put(uint32_t(config), 3);
    w.put(0, 4);
    w.put(uint32_t(length), 13);
    // All ones in the buffer fullness field stands for variable bit rate. The two zero bits after
    // it mean one raw data block.
    w.put(0x7FF, 11);
    w.put(0, 2);
    return w.bytes + block;
}

// SCE start with a long-window ICS information of max_sfb bands.
void putSceStart(BitWriter &w, int globalGain, int maxSfb)
{
    w.put(0, 3); // SCE
    w.put(0, 4);
    w.put(uint32_t(globalGain), 8);
    w.put(0, 1); // reserved
    w.put(0, 2); // only long
    w.put(0, 1); // sine
    w.put(uint32_t(maxSfb), 6);
    w.put(0, 1); // no predictor
}

// Element id 7 ends the raw data block. The padding makes the block whole bytes, as adtsFrame
// measures it in bytes.
void putEnd(BitWriter &w)
{
    w.put(7, 3);
    w.align();
}

} // namespace

// Slots ending in _data feed rows to the slot of the same name. The tests share no decoder, so
// they can run in any order.
class TestAacDecoder : public QObject
{
    Q_OBJECT

private slots:
    void handleInterface();
    void fixtures_data();
    void fixtures();
    void intensityStereo();
    void noiseSubstitution();
    void streamHandling();
    void adif();
    void errors_data();
    void errors();
    void rawFormatAndHeaderParse();
    void mutationReplay();
};

void TestAacDecoder::handleInterface()
{
    // A non-null base and zero sizes go in, so the checks below prove that the query itself writes
    // all three fields.
    AacMemInfo mem = {reinterpret_cast<void *>(1), 0, 0};
    QCOMPARE(aacGetMemSize(&kParams, &mem), AAC_OK);
    QCOMPARE(mem.size, 20656);
    QCOMPARE(mem.alignment, 128);
    QVERIFY(mem.base == nullptr);
    QCOMPARE(aacGetMemSize(nullptr, &mem), AAC_ERR_PARAMETER);
    QCOMPARE(aacGetMemSize(&kParams, nullptr), AAC_ERR_PARAMETER);

    AacHandle handle = nullptr;
    QCOMPARE(aacCreate(nullptr, &mem, &handle), AAC_ERR_PARAMETER);
    QCOMPARE(aacCreate(&kParams, nullptr, &handle), AAC_ERR_PARAMETER);
    QCOMPARE(aacCreate(&kParams, &mem, &handle), AAC_ERR_MEMORY); // base 0 after the query

    AacFrameIo io = {};
    QCOMPARE(aacDecodeFrame(nullptr, &io), AAC_ERR_HANDLE);
    // Memory that never went through aacCreate carries no decoder state.
    std::vector<uint64_t> raw(20656 / 8, 0);
    QCOMPARE(aacDecodeFrame(reinterpret_cast<AacHandle>(raw.data()), &io), AAC_ERR_NO_STATE);

    // Too little input on the first call.
    Decoder d;
    QVERIFY(d.handle);
    // These are the first three bytes of an ADTS header, which takes seven, so the call has to ask
    // for more data and consume nothing.
    const Call c = decodeOne(d, "\xFF\xF1\x50", 3);
    QCOMPARE(c.result, AAC_ERR_NEED_DATA);
    QCOMPARE(c.consumed, 0);
    QCOMPARE(c.pcmBytes, 0);
}

void TestAacDecoder::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");

    QTest::newRow("mono 32 kHz") << "mono32k.aac" << "mono32k.s16" << 1 << 32000;
    // The same reference as the row above: packing two blocks into a frame must not change the
    // audio.
    QTest::newRow("two blocks per frame") << "mono32k_2blocks.aac" << "mono32k.s16" << 1 << 32000;
    QTest::newRow("stereo M/S") << "stereo48k_ms.aac" << "stereo48k_ms.s16" << 2 << 48000;
    QTest::newRow("configuration 0 with PCE") << "pce48k.aac" << "pce48k.s16" << 2 << 48000;
    QTest::newRow("eight-short windows") << "transient44k.aac" << "transient44k.s16" << 1 << 44100;
    QTest::newRow("TNS") << "tns44k.aac" << "tns44k.s16" << 1 << 44100;
    for (int rate : {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 64000, 88200, 96000})
        QTest::newRow(qPrintable(QString("rate %1").arg(rate)))
            << QString("rate%1.aac").arg(rate) << QString("rate%1.s16").arg(rate) << 1 << rate;
}

void TestAacDecoder::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, reference);
    QFETCH(int, channels);
    QFETCH(int, rate);
    const QByteArray data = fixture(file);
    const std::vector<int16_t> ref = samples(fixture(reference));
    QVERIFY2(!data.isEmpty() && !ref.empty(), "fixture missing");

    const Stream s = decodeAll(data);
    QCOMPARE(s.lastResult, AAC_OK);
    QVERIFY(!s.calls.empty());
    int total = 0;
    for (const Call &c : s.calls) {
        // Each block yields 1024 samples per channel, so 2048 bytes for mono and 4096 for stereo.
        QCOMPARE(c.pcmBytes, channels * 2048);
        QCOMPARE(c.channels, channels);
        QCOMPARE(c.rate, rate);
        QCOMPARE(c.profile, 1);
        total += c.consumed;
    }
    // The sum of all calls has to reach the file's end exactly, with no byte skipped or left over.
    QCOMPARE(total, data.size());
    // Channels are measured one at a time, so a good channel cannot hide a bad one in the average.
    for (int ch = 0; ch < channels; ++ch) {
        const Error e = compare(s.pcm, ref, channels, ch);
        qInfo("%s channel %d: offset %d, max %d, RMS %.3f LSB, SNR %.1f dB", qPrintable(file), ch, e.offset, e.maxAbs,
              e.rms, e.snr);
        QVERIFY2(e.rms <= 1.0, qPrintable(QString("RMS %1").arg(e.rms)));
        QVERIFY2(e.maxAbs <= 4, qPrintable(QString("max %1").arg(e.maxAbs)));
    }
}

void TestAacDecoder::intensityStereo()
{
    // The encoder marks every band M/S (ms_mask_present 2) and adds intensity
    // bands; intensity signs follow the per-band M/S flags only under
    // ms_mask_present 1, which the reference decoder does not do. The left
    // channel must match, the right one stays close in level and shape.
    const Stream s = decodeAll(fixture("stereo48k_is.aac"));
    const std::vector<int16_t> ref = samples(fixture("stereo48k_is.s16"));
    QCOMPARE(s.lastResult, AAC_OK);
    const Error left = compare(s.pcm, ref, 2, 0);
    const Error right = compare(s.pcm, ref, 2, 1);
    qInfo("left: max %d, RMS %.3f LSB; right: max %d, RMS %.3f LSB, SNR %.1f dB", left.maxAbs, left.rms, right.maxAbs,
          right.rms, right.snr);
    QVERIFY(left.rms <= 1.0);
    QVERIFY(left.maxAbs <= 4);
    // 40 dB allows an error of about a hundredth of the signal's amplitude.
    QVERIFY(right.snr >= 40.0);
}

// Substituted noise is random, so its samples cannot match the reference. The test compares length
// and the energy in each frequency band instead.
void TestAacDecoder::noiseSubstitution()
{
    const Stream s = decodeAll(fixture("pns32k.aac"));
    const std::vector<int16_t> ref = samples(fixture("pns32k.s16"));
    QCOMPARE(s.lastResult, AAC_OK);
    QCOMPARE(s.pcm.size(), ref.size());
    const std::vector<double> ours = bandEnergies(s.pcm), theirs = bandEnergies(ref);
    int compared = 0;
    for (size_t b = 0; b < ours.size(); ++b) {
        qInfo("band %d: %.2f dB, reference %.2f dB", int(b), ours[b], theirs[b]);
        if (theirs[b] < 60.0)
            continue; // empty band above the encoder's bandwidth
        ++compared;
        QVERIFY2(std::abs(ours[b] - theirs[b]) <= 1.0,
                 qPrintable(QString("band %1: %2 dB against %3 dB").arg(b).arg(ours[b]).arg(theirs[b])));
    }
    // Skipped bands do not count, so at least half of the 16 have to be compared for the test to
    // mean anything.
    QVERIFY(compared >= 8);
}

void TestAacDecoder::streamHandling()
{
    const QByteArray mono = fixture("mono32k.aac");
    // The 13-bit frame length is spread over three bytes: 2 bits, 8 bits and 3 bits. A length of
    // 300 is stored as 0, 37 and 4, and 37 * 8 + 4 gives 300 again.
    const int firstFrame = ((uint8_t(mono[3]) & 3) << 11) | (uint8_t(mono[4]) << 3) | (uint8_t(mono[5]) >> 5);

    // Bytes before the first sync word are skipped and counted.
    {
        Decoder d;
        // The explicit length is needed because of the zero bytes. The 0xFF followed by 0x00 looks
        // like the start of a sync word but is none.
        const QByteArray garbage("\x00\x12\xFF\x00\x7E", 5);
        const QByteArray data = garbage + mono;
        const Call c = decodeOne(d, data.constData(), data.size());
        QCOMPARE(c.result, AAC_OK);
        QCOMPARE(c.consumed, garbage.size() + firstFrame);
    }
    // Two raw blocks in one frame: two calls, the second reads no header.
    {
        const QByteArray two = fixture("mono32k_2blocks.aac");
        const int frame = ((uint8_t(two[3]) & 3) << 11) | (uint8_t(two[4]) << 3) | (uint8_t(two[5]) >> 5);
        // The header stores the number of raw blocks minus one, so 1 confirms that the fixture has
        // two.
        QCOMPARE(uint8_t(two[6]) & 3, 1);
        Decoder d;
        const Call first = decodeOne(d, two.constData(), two.size());
        QCOMPARE(first.result, AAC_OK);
        // The first call takes the 7-byte header and one block, so it has to end inside the frame;
        // the second takes the rest.
        QVERIFY(first.consumed > 7 && first.consumed < frame);
        const Call second = decodeOne(d, two.constData() + first.consumed, two.size() - first.consumed);
        QCOMPARE(second.result, AAC_OK);
        QCOMPARE(first.consumed + second.consumed, frame);
    }
    // A cut last frame: not enough data, nothing consumed, and the whole
    // frame decodes once the rest arrives.
    {
        Decoder d;
        const Call c = decodeOne(d, mono.constData(), firstFrame - 1);
        QCOMPARE(c.result, AAC_ERR_NEED_DATA);
        QCOMPARE(c.consumed, 0);
        // The same decoder is used again on purpose: the failed call must leave no state behind
        // that spoils the retry.
        QCOMPARE(decodeOne(d, mono.constData(), firstFrame).result, AAC_OK);
    }
}

void TestAacDecoder::adif()
{
    const QByteArray adif = fixture("mono32k.adif");
    const std::vector<int16_t> ref = samples(fixture("mono32k.s16"));
    const Stream s = decodeAll(adif);
    QCOMPARE(s.lastResult, AAC_OK);
    QCOMPARE(s.pcm.size(), ref.size());
    const Error e = compare(s.pcm, ref, 1, 0);
    QVERIFY(e.rms <= 1.0 && e.maxAbs <= 4);

    // A cut block fails without consuming; the header is read again with it.
    Decoder d;
    // 30 bytes end inside the first block. The next call starts again from the first byte, since
    // nothing was consumed.
    QCOMPARE(decodeOne(d, adif.constData(), 30).result, AAC_ERR_NEED_DATA);
    const Call first = decodeOne(d, adif.constData(), adif.size());
    QCOMPARE(first.result, AAC_OK);
    QCOMPARE(first.channels, 1);
    QCOMPARE(first.rate, 32000);
    // The stream stays ADIF: ADTS bytes now read as a raw block, whose first
    // element (the sync word's leading ones) is the end element.
    const QByteArray adts = fixture("mono32k.aac");
    const Call later = decodeOne(d, adts.constData(), adts.size());
    QCOMPARE(later.result, AAC_OK);
    // The end element takes three bits, and the block is then rounded up to a whole byte.
    QCOMPARE(later.consumed, 1);
}

// Each row spoils a field of a good stream's first header or builds a small frame by hand, so the
// expected code has a single cause. The plain silent frame shows that the hand-made frames are
// accepted when nothing is wrong.
void TestAacDecoder::errors_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<uint>("expected");

    const QByteArray mono = fixture("mono32k.aac");
    QByteArray main = mono;
    main[2] = char(uint8_t(main[2]) & 0x3F); // profile field 0: Main
    QTest::newRow("main profile") << main << uint(AAC_ERR_ADTS_HEADER);
    QByteArray ssr = mono;
    // The profile is the top two bits of the third byte; 0x80 sets it to 2.
    ssr[2] = char((uint8_t(ssr[2]) & 0x3F) | 0x80);
    QTest::newRow("SSR profile") << ssr << uint(AAC_ERR_ADTS_HEADER);
    QByteArray layer = mono;
    layer[1] = char(uint8_t(layer[1]) | 0x02);
    QTest::newRow("layer 1") << layer << uint(AAC_ERR_ADTS_HEADER);
    QByteArray rate = mono;
    // 0xC3 keeps the neighbouring fields and clears the four bits of the sampling index, where 12
    // is then written.
    rate[2] = char((uint8_t(rate[2]) & 0xC3) | (12 << 2));
    QTest::newRow("sampling index 12") << rate << uint(AAC_ERR_ADTS_HEADER);
    QByteArray three = mono;
    // The configuration's high bit is in the byte before and is 0 in a mono stream, so setting
    // both bits here gives 3.
    three[3] = char((uint8_t(three[3]) & 0x3F) | 0xC0); // configuration 3
    QTest::newRow("channel configuration 3") << three << uint(AAC_ERR_CHANNELS);
    QTest::newRow("no sync word") << QByteArray(64, char(0x11)) << uint(AAC_ERR_NEED_DATA);

    {
        BitWriter w;
        putSceStart(w, 100, 0);
        // Start, flags and end come to 26 + 3 + 3 = 32 bits, so the frame is 7 + 4 = 11 bytes, and
        // errors() expects all 11 to be consumed.
        w.put(0, 3); // no pulse, TNS, gain control
        putEnd(w);
        QTest::newRow("valid silent frame") << adtsFrame(w.bytes) << uint(AAC_OK);
    }
    {
        BitWriter w;
        putSceStart(w, 100, 52); // 51 bands at 32 kHz
        putEnd(w);
        QTest::newRow("max_sfb above the band count") << adtsFrame(w.bytes) << uint(AAC_ERR_SYNTAX);
    }
    {
        BitWriter w;
        putSceStart(w, 100, 0);
        w.put(0, 1); // no pulse
        w.put(1, 1); // TNS
        w.put(1, 2); // one filter
        w.put(0, 1); // coefficient resolution
        w.put(10, 6);
        w.put(13, 5); // order 13 > 12
        w.put(0, 2);
        // Filler, so that the input does not run out before the order is checked.
        w.put(0, 32);
        putEnd(w);
        QTest::newRow("TNS order above the maximum") << adtsFrame(w.bytes) << uint(AAC_ERR_SYNTAX);
    }
    {
        BitWriter w;
        putSceStart(w, 255, 1);
        w.put(1, 4); // codebook 1 over one band
        w.put(1, 5);
        // Index 60 stands for a difference of 0, so 61 raises the gain of 255 to 256, one past the
        // 8-bit range.
        putCode(w, "scalefactor.txt", 61); // 255 + 1
        w.put(0, 3);
        // Codebook 1 holds four values from -1 to 1, each stored plus one as a base-3 digit: 27 +
        // 9 + 3 + 1 = 40 is four zeros.
        putCode(w, "spectrum-01.txt", 40); // (0, 0, 0, 0)
        putEnd(w);
        QTest::newRow("scale factor out of range") << adtsFrame(w.bytes) << uint(AAC_ERR_DEQUANT);
    }
    {
        BitWriter w;
        putSceStart(w, 100, 1);
        w.put(11, 4);
        w.put(1, 5);
        putCode(w, "scalefactor.txt", 60);
        w.put(0, 3);
        // Codebook 11 pairs values from 0 to 16, with the first one multiplied by 17. A 16
        // announces an escape sequence, and only the non-zero value has a sign bit.
        putCode(w, "spectrum-11.txt", 16 * 17); // (16, 0): escape
        w.put(0, 1);                            // sign
        // A prefix of n ones starts at 2^(n + 4). Eight ones reach 4096 to 8191, and nine would
        // already start at 8192.
        w.put(0x3FF, 10);                       // escape prefix of more than 8 ones
        w.put(0, 32);
        putEnd(w);
        QTest::newRow("quantised value above 8191") << adtsFrame(w.bytes) << uint(AAC_ERR_DEQUANT);
    }
    {
        BitWriter w;
        putSceStart(w, 100, 0);
        w.put(1, 1);  // pulse data
        w.put(0, 2);  // one pulse
        w.put(51, 6); // start band 51: line 1024
        w.put(5, 5);
        w.put(1, 4);
        w.put(0, 2);
        putEnd(w);
        QTest::newRow("pulse past line 1023") << adtsFrame(w.bytes) << uint(AAC_ERR_INCONSISTENT);
    }
    {
        BitWriter w;
        putSceStart(w, 100, 2);
        w.put(1, 4);
        w.put(3, 5); // a section of 3 bands in 2
        putEnd(w);
        QTest::newRow("sections past max_sfb") << adtsFrame(w.bytes) << uint(AAC_ERR_INCONSISTENT);
    }
    {
        BitWriter w;
        w.put(1, 3); // CPE in a mono stream
        w.put(0, 4);
        w.put(0, 1);
        putEnd(w);
        QTest::newRow("channel pair in a mono stream") << adtsFrame(w.bytes) << uint(AAC_ERR_CHANNELS);
    }
    {
        BitWriter w;
        putSceStart(w, 100, 0);
        putEnd(w);
        QByteArray frame = adtsFrame(w.bytes);
        // The header still announces 11 bytes while only 10 are given.
        frame.chop(1);
        QTest::newRow("frame shorter than its length") << frame << uint(AAC_ERR_NEED_DATA);
    }
}

// A failed call has to report nothing consumed and no PCM, so that a caller can retry or skip. A
// good call has to take the whole frame.
void TestAacDecoder::errors()
{
    QFETCH(QByteArray, stream);
    QFETCH(uint, expected);
    Decoder d;
    const Call c = decodeOne(d, stream.constData(), stream.size());
    QCOMPARE(uint(c.result), expected);
    if (expected != AAC_OK) {
        QCOMPARE(c.consumed, 0);
        QCOMPARE(c.pcmBytes, 0);
    } else {
        QCOMPARE(c.consumed, stream.size());
    }
}

void TestAacDecoder::rawFormatAndHeaderParse()
{
    Decoder d;
    QCOMPARE(aacSetRawFormat(nullptr, 0, 1, 32000, 1), AAC_ERR_HANDLE);
    QCOMPARE(aacSetRawFormat(d.handle, 0, 1, 32000, 1), AAC_OK);
    QCOMPARE(aacSetRawFormat(d.handle, 0, 1, 12345, 1), AAC_ERR_SAMPLE_RATE);
    QCOMPARE(aacSetRawFormat(d.handle, 0, 1, 32000, 2), AAC_ERR_RAW_FORMAT);
    QCOMPARE(aacSetRawFormat(d.handle, 0, 1, 32000, 1), AAC_OK);
    QCOMPARE(aacSetRawFormat(d.handle, 1, 2, 99, 7), AAC_OK); // kept as it was

    // Three bytes before the sync word make the parser search. It has to leave data just after the
    // 7-byte header and take the skipped bytes off bits as well.
    const QByteArray mono = QByteArray("\x01\x02\x03", 3) + fixture("mono32k.aac");
    const uint8_t *data = reinterpret_cast<const uint8_t *>(mono.constData());
    int32_t offset = 0, bits = int32_t(mono.size()) * 8;
    Decoder h;
    QCOMPARE(aacParseAdtsHeader(h.handle, &data, &offset, &bits), AAC_OK);
    QCOMPARE(data - reinterpret_cast<const uint8_t *>(mono.constData()), 3 + 7);
    QCOMPARE(offset, 0);
    QCOMPARE(bits, (mono.size() - 10) * 8);
    // The block after the header decodes without another header.
    const Call c = decodeOne(h, reinterpret_cast<const char *>(data), bits / 8);
    QCOMPARE(c.result, AAC_OK);
    QCOMPARE(c.rate, 32000);
}

// Bit flips and cuts of a few frames of each kind of stream: every call
// returns, and under the sanitizer build no access leaves the input.
void TestAacDecoder::mutationReplay()
{
    const QStringList files = {"mono32k.aac", "stereo48k_is.aac", "transient44k.aac", "tns44k.aac",
                               "pns32k.aac",  "pce48k.aac",       "mono32k.adif",     "mono32k_2blocks.aac"};
    // A fixed seed gives the same mutations on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are dropped before
        // the modulo is taken.
        return seed >> 8;
    };
    int calls = 0;
    for (const QString &name : files) {
        const QByteArray whole = fixture(name);
        QVERIFY(!whole.isEmpty());
        // 1200 bytes at most keep the number of cuts and the run time bounded.
        const int span = std::min<int>(whole.size(), 1200);
        auto run = [&calls](const QByteArray &bytes) {
            Decoder d;
            // An exact-size copy, so any read past it is caught.
            std::vector<char> copy(bytes.begin(), bytes.end());
            int pos = 0, guard = 0;
            // The guard limits an input to 200 calls, as damaged data may otherwise be walked byte
            // by byte.
            while (pos < int(copy.size()) && guard++ < 200) {
                const Call c = decodeOne(d, copy.data() + pos, int(copy.size()) - pos);
                ++calls;
                QVERIFY(c.consumed >= 0 && c.consumed <= int(copy.size()) - pos);
                // After an error, or a success that consumed nothing, the position moves on by one
                // byte. The loop therefore always advances, and the decoder is tried at new
                // positions with the state it has by then.
                pos += c.result == AAC_OK && c.consumed > 0 ? c.consumed : 1;
            }
        };
        // Every prefix length is tried, from empty input, which makes no call, up to the full
        // span.
        for (int cut = 0; cut <= span; ++cut)
            run(whole.left(cut));
        for (int i = 0; i < 300; ++i) {
            QByteArray m = whole.left(span);
            // One to four bits are flipped. The same bit can be drawn twice, which undoes the
            // flip.
            const int flips = 1 + int(next() % 4);
            for (int f = 0; f < flips; ++f) {
                const int bit = int(next() % uint32_t(span * 8));
                m[bit / 8] = char(uint8_t(m[bit / 8]) ^ (1u << (bit % 8)));
            }
            run(m);
        }
    }
    QVERIFY(calls > 0);
}

// The tests need no event loop, so this main creates no application object.
QTEST_APPLESS_MAIN(TestAacDecoder)
#include "tst_aacdec_decoder.moc"
