#include <QtTest>

#include <atomic>
#include <thread>

#include "VexoLog.h"
#include "VexoiaTestSupport.h"
#include "Yuv422ToRgb.h"

using namespace vexoiatest;

namespace {

struct PseudoColourCase {
    explicit PseudoColourCase(int w, int h, uint8_t picType, uint8_t palette = 13)
        : grey(greyRamp(w, h)), path(paramPath()), out(size_t(w) * h * 3)
    {
        rec.InImageFrame = frameOf(grey, w, h, 1.0f);
        rec.uPalette = palette;
        rec.uPicType = picType;
        rec.pIspParamPath = path.constData();
    }
    std::vector<uint8_t> grey;
    QByteArray path;
    VEXOIA_PSCParamInfo rec{};
    Output out;
};

struct HighlightCase {
    HighlightCase(uint8_t mode, int w = 20, int h = 10)
        : raw(rawRamp(w, h)), grey(greyRamp(w, h)), path(paramPath()), out(size_t(w) * h * 3)
    {
        rec.In14BitsImageFrame = frameOf(raw, w, h, 2.0f);
        rec.In8BitsImageFrame = frameOf(grey, w, h, 1.0f);
        rec.uAlarmMode = mode;
        rec.uPicType = VEXOIA_PIC_RGB;
        rec.uAlarmColor1 = 0xFF0000;
        rec.uAlarmColor2 = 0x0000FF;
        rec.uAlarmColor3 = 0xFFFF00;
        rec.pIspParamPath = path.constData();
    }
    std::vector<uint8_t> raw, grey;
    QByteArray path;
    VEXOIA_HighLightParamInfo rec{};
    Output out;
};

struct MatchCase {
    MatchCase(int vw, int vh, int tw, int th)
        : visible(size_t(vw) * vh * 2, 128), thermal(greyRamp(tw, th)), out(size_t(tw) * th * 2)
    {
        for (int i = 0; i < vw * vh; ++i)
            visible[size_t(i)] = uint8_t(i % 251);
        rec.VisionImageFrame = frameOf(visible, vw, vh, 2.0f);
        rec.ThermalImageFrame = frameOf(thermal, tw, th, 1.0f);
        const int32_t values[7] = {0, 256, 128, 128, 0, 0, 128};
        std::copy(values, values + 7, rec.nMatchValue);
    }
    std::vector<uint8_t> visible, thermal;
    VEXOIA_TVMParamInfo rec{};
    Output out;
};

struct FusionCase {
    FusionCase(int w, int h, int vw = -1)
        : visible(size_t(vw < 0 ? w : vw) * h * 2, 90), thermal(size_t(w) * h, 160), out(size_t(w) * h * 3)
    {
        rec.VisionImageFrame = frameOf(visible, vw < 0 ? w : vw, h, 2.0f);
        rec.ThermalImageFrame = frameOf(thermal, w, h, 1.0f);
        rec.uFuseMode = 1;
        rec.nFuseStrength = 15;
    }
    std::vector<uint8_t> visible, thermal;
    VEXOIA_TVFParamInfo rec{};
    Output out;
};

QStringList sinkLines;

uint8_t directSink(const int8_t *text, uint32_t length)
{
    sinkLines << QString::fromLatin1(reinterpret_cast<const char *>(text)) + QString::number(length);
    return 0;
}

} // namespace

class TestVexoiaSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LogCapture::instance().install(); }
    void init() { LogCapture::instance().clear(); }

    void pseudoColourKinds_data()
    {
        QTest::addColumn<int>("picType");
        QTest::addColumn<float>("pixelBytes");
        QTest::addColumn<uint>("length");
        QTest::newRow("RGB") << int(VEXOIA_PIC_RGB) << 3.0f << 600u;
        QTest::newRow("two-byte kind 11") << int(VEXOIA_PIC_COLOR16) << 2.0f << 400u;
    }
    void pseudoColourKinds()
    {
        QFETCH(int, picType);
        QFETCH(float, pixelBytes);
        QFETCH(uint, length);
        PseudoColourCase c{20, 10, uint8_t(picType)};
        QVERIFY(VEXOIA_COLOR_PSEUDO_COLOR_R(&c.out.frame, &c.rec));
        QCOMPARE(int(c.out.frame.uFramePicType), picType);
        QCOMPARE(c.out.frame.fPixelBytes, pixelBytes);
        QCOMPARE(c.out.frame.uFrameLenth, length);
        QCOMPARE(int(c.out.frame.uFrameW), 20);
        QCOMPARE(int(c.out.frame.uFrameH), 10);
        if (picType == VEXOIA_PIC_RGB) {
            // White hot: every grey level g becomes (g, g, g).
            for (size_t i = 0; i < c.grey.size(); ++i)
                for (int k = 0; k < 3; ++k)
                    QCOMPARE(c.out.data[i * 3 + k], c.grey[i]);
        } else {
            // Luma of a grey pixel follows the limited-range scale.
            QCOMPARE(int(c.out.data[0]), 16);
        }
    }

    void pseudoColourRefuses_data()
    {
        QTest::addColumn<int>("picType");
        QTest::addColumn<int>("palette");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stepLine");
        QTest::newRow("kind 9") << 9 << 1 << "ok" << "PC_Process failed:pInGrayImage->uPicType=9 is Unknow!\n";
        QTest::newRow("palette 15") << 8 << 15 << "ok" << "PC_GetMapColor failed:-7\n";
    }
    void pseudoColourRefuses()
    {
        QFETCH(int, picType);
        QFETCH(int, palette);
        QFETCH(QString, path);
        QFETCH(QString, stepLine);
        PseudoColourCase c(20, 10, uint8_t(picType), uint8_t(palette));
        const QByteArray missing = qgetenv("HOME") + "/none.bin";
        if (path == "null")
            c.rec.pIspParamPath = nullptr;
        if (path == "missing")
            c.rec.pIspParamPath = missing.constData();
        const VEXOIA_ImageFrameInfo before = c.out.frame;
        QVERIFY(!VEXOIA_COLOR_PSEUDO_COLOR_C(&c.out.frame, &c.rec));
        const QStringList lines = LogCapture::instance().messages();
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines[lines.size() - 2], stepLine);
        QCOMPARE(lines.last(), QStringLiteral("imagePseudoColorPSC() return false.\n"));
        QVERIFY(std::memcmp(&before, &c.out.frame, sizeof before) == 0);
    }

    // The image processor runs on its built-in values without its file.
    void pseudoColourWithoutParameterFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no parameter path") << "null";
        QTest::newRow("missing parameter file") << "missing";
    }
    void pseudoColourWithoutParameterFile()
    {
        QFETCH(QString, path);
        PseudoColourCase withFile(20, 10, VEXOIA_PIC_RGB, 1);
        QVERIFY(VEXOIA_COLOR_PSEUDO_COLOR_C(&withFile.out.frame, &withFile.rec));
        PseudoColourCase c(20, 10, VEXOIA_PIC_RGB, 1);
        const QByteArray missing = qgetenv("HOME") + "/none.bin";
        c.rec.pIspParamPath = path == "null" ? nullptr : missing.constData();
        QVERIFY(VEXOIA_COLOR_PSEUDO_COLOR_C(&c.out.frame, &c.rec));
        QCOMPARE(c.out.frame.uFrameLenth, withFile.out.frame.uFrameLenth);
        QVERIFY(c.out.data == withFile.out.data);
    }

    void customMapReachesLibraryPadded_data()
    {
        QTest::addColumn<bool>("constForm");
        QTest::newRow("const") << true;
        QTest::newRow("writable") << false;
    }
    void customMapReachesLibraryPadded()
    {
        QFETCH(bool, constForm);
        std::vector<uint8_t> grey = greyRamp(20, 10);
        std::vector<uint8_t> map(40, 0x11);
        const QByteArray path = paramPath();
        VEXOIA_CPCParamInfo rec{};
        rec.InImageFrame = frameOf(grey, 20, 10, 1.0f);
        rec.uCMap = map.data();
        rec.uMapLen = 40;
        rec.uPicType = VEXOIA_PIC_YUV422;
        rec.pIspParamPath = path.constData();
        Output out(600);
        CallRecorder recorder;
        QVERIFY(constForm ? VEXOIA_CUSTOM_PSEUDO_COLOR_C(&out.frame, &rec) : VEXOIA_CUSTOM_PSEUDO_COLOR_R(&out.frame, &rec));
        QCOMPARE(int(out.frame.uFramePicType), int(VEXOIA_PIC_YUV422));
        QCOMPARE(out.frame.uFrameLenth, 400u);
        const QList<Call> calls = recorder.named("PC_Process");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].data.size(), PC_MAP_BYTES);
        QCOMPARE(calls[0].data.left(40), QByteArray(40, 0x11));
        QCOMPARE(calls[0].data.mid(40), QByteArray(PC_MAP_BYTES - 40, 0));
        QVERIFY(recorder.named("PC_GetMapColor").isEmpty());

        rec.uPicType = VEXOIA_PIC_COLOR16;
        out.frame.uFrameLenth = 600;
        QVERIFY(!VEXOIA_CUSTOM_PSEUDO_COLOR_R(&out.frame, &rec));
        QVERIFY(LogCapture::instance().messages().contains(
            QStringLiteral("PC_Process failed:pInGrayImage->uPicType=11 is Unknow!\n")));
    }

    void perPixelColours()
    {
        std::vector<uint8_t> grey(300);
        for (size_t i = 0; i < grey.size(); ++i)
            grey[i] = uint8_t(i);
        std::vector<uint32_t> colours(301, 0xDEADBEEF);
        QVERIFY(VEXOIA_PSEUDO_COLOR_PERPIXELS(colours.data(), 13, grey.data(), 300));
        for (size_t i = 0; i < 300; ++i)
            QCOMPARE(colours[i], uint32_t(grey[i]) * 0x010101u);
        QCOMPARE(colours[300], 0xDEADBEEFu);

        uint32_t one = 0;
        QVERIFY(VEXOIA_PSEUDO_COLOR_PERPIXEL(&one, 0, 10));   // black hot
        QCOMPARE(one, 245u * 0x010101u);

        CallRecorder recorder;
        QVERIFY(VEXOIA_PSEUDO_COLOR_PERPIXELS(colours.data(), 2, nullptr, 0));
        QCOMPARE(recorder.named("PC_GetMapColor").size(), 1);
        QCOMPARE(recorder.named("PC_8bitToRGB").size(), 1);

        QVERIFY(!VEXOIA_PSEUDO_COLOR_PERPIXELS(colours.data(), 2, nullptr, 5));
        QVERIFY(!VEXOIA_PSEUDO_COLOR_PERPIXEL(nullptr, 2, 5));
        QCOMPARE(recorder.named("PC_GetMapColor").size(), 1);
        QVERIFY(!VEXOIA_PSEUDO_COLOR_PERPIXEL(&one, 15, 5));
        QCOMPARE(LogCapture::instance().messages().last(), QStringLiteral("PC_GetMapColor failed:-7\n"));
    }

    void yuv422ToRgb_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("cr");
        QTest::addColumn<int>("cb");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::newRow("black") << 16 << 128 << 128 << 0 << 0 << 0;
        QTest::newRow("mid grey") << 128 << 128 << 128 << 130 << 131 << 130;
        QTest::newRow("white") << 235 << 128 << 128 << 255 << 255 << 255;
        QTest::newRow("red") << 81 << 240 << 90 << 254 << 0 << 0;
    }
    void yuv422ToRgb()
    {
        QFETCH(int, y);
        QFETCH(int, cr);
        QFETCH(int, cb);
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        // A 3 x 1 picture: one pair and an odd last pixel that stays untouched.
        const uint8_t yuv[6] = {uint8_t(y), uint8_t(y), 0, uint8_t(cr), uint8_t(cb), 0};
        uint8_t rgb[9];
        std::memset(rgb, 0x5A, sizeof rgb);
        vexoia::yuv422ToRgb(yuv, rgb, 3, 1);
        for (int p = 0; p < 2; ++p) {
            QCOMPARE(int(rgb[3 * p]), r);
            QCOMPARE(int(rgb[3 * p + 1]), g);
            QCOMPARE(int(rgb[3 * p + 2]), b);
        }
        QCOMPARE(rgb[6], uint8_t(0x5A));
        QCOMPARE(rgb[8], uint8_t(0x5A));
    }

    // Every luma and chroma combination, through the wide path as well.
    void yuv422ToRgbEveryValue()
    {
        const auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
        std::vector<uint8_t> yuv(256 * 256 * 2), rgb(256 * 256 * 3);
        int wrong = 0;
        for (int cr = 0; cr < 256; ++cr) {
            for (int cb = 0; cb < 256; ++cb)
                for (int y = 0; y < 256; ++y) {
                    yuv[size_t(cb) * 256 + size_t(y)] = uint8_t(y);
                    yuv[65536 + size_t(cb) * 256 + size_t(y)] = uint8_t(y % 2 ? cb : cr);
                }
            vexoia::yuv422ToRgb(yuv.data(), rgb.data(), 256, 256);
            for (int cb = 0; cb < 256; ++cb)
                for (int y = 0; y < 256; ++y) {
                    const int r = clamp((11644 * y + 15938 * cr - 2221300) / 10000);
                    const int b = clamp((11644 * y + 20238 * cb - 2771300) / 10000);
                    const int g = clamp((19837 * y - 311710 - 5094 * r - 1942 * b) / 10000);
                    const uint8_t *p = rgb.data() + (size_t(cb) * 256 + size_t(y)) * 3;
                    wrong += p[0] != r || p[1] != g || p[2] != b;
                }
        }
        QCOMPARE(wrong, 0);
    }

    void logLineIsCutAndCounted()
    {
        vexoia::setLogSink(&directSink);
        sinkLines.clear();
        const QByteArray longText(2000, 'x');
        vexoia::writeLog("VEXOIA_ERROR", "VexoIA", 42, "%s", longText.constData());
        const QString prefix = QStringLiteral("[VEXOIA_ERROR][VexoIA][42]");
        QCOMPARE(sinkLines.size(), 1);
        QCOMPARE(sinkLines[0], prefix + QString(1023, 'x') + QString::number(prefix.size() + 1023 + 1));
    }

    void highlightBar_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("bar");
        QTest::newRow("mode 9 draws the bar") << 9 << true;
        QTest::newRow("mode 11 draws the bar") << 11 << true;
        QTest::newRow("mode 1 leaves pBar alone") << 1 << false;
        QTest::newRow("mode 8 leaves pBar alone") << 8 << false;
    }
    void highlightBar()
    {
        QFETCH(int, mode);
        QFETCH(bool, bar);
        HighlightCase c{uint8_t(mode)};
        c.rec.uAlarmHigh = 1200;
        c.rec.uAlarmLow = 1100;
        c.rec.uBandHigh = 1250;
        c.rec.uBandLow = 1150;
        QVERIFY(VEXOIA_COLOR_COLORHIGHLIGHT_C(&c.out.frame, &c.rec));
        QCOMPARE(int(c.out.frame.uFramePicType), int(VEXOIA_PIC_RGB));
        QCOMPARE(c.out.frame.fPixelBytes, 3.0f);
        QCOMPARE(c.out.frame.uFrameLenth, 600u);
        QCOMPARE(int(c.out.frame.uBarW), bar ? 20 : 0);
        QCOMPARE(int(c.out.frame.uBarH), bar ? 256 : 0);
        QCOMPARE(c.out.frame.fBarPixelBytes, bar ? 3.0f : 0.0f);
        QCOMPARE(int(c.out.frame.uBarPicType), bar ? 8 : 0);
        const bool barUntouched = std::all_of(c.out.bar.begin(), c.out.bar.end(), [](uint8_t v) { return v == 0xEE; });
        QCOMPARE(barUntouched, !bar);
    }

    void highlightPaintsAboveThreshold()
    {
        // Raw values are 1000 + 40 x row + column: rows 6 and up lie above 1230.
        HighlightCase c(1);
        c.rec.uAlarmHigh = 1230;
        QVERIFY(VEXOIA_COLOR_COLORHIGHLIGHT_R(&c.out.frame, &c.rec));
        const uint8_t *row8 = c.out.data.data() + 8 * 20 * 3;
        QVERIFY(row8[0] > 200 && row8[1] < 60 && row8[2] < 60);
        const uint8_t *row0 = c.out.data.data();
        QVERIFY(std::abs(int(row0[30]) - int(row0[31])) < 4);   // grey where no alarm
    }

    void highlightRoutesLevels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("ispLow");
        QTest::addColumn<int>("ispHigh");
        QTest::addColumn<int>("bandUpper");
        QTest::addColumn<int>("bandLower");
        QTest::newRow("mode 9: alarm levels") << 9 << 1100 << 1200 << 0 << 0;
        QTest::newRow("mode 11: band levels") << 11 << 1150 << 1250 << 1250 << 1150;
        QTest::newRow("mode 8: band repeats the alarm") << 8 << -1 << -1 << 1200 << 1100;
        QTest::newRow("mode 3: band") << 3 << -1 << -1 << 1250 << 1150;
    }
    void highlightRoutesLevels()
    {
        QFETCH(int, mode);
        QFETCH(int, ispLow);
        QFETCH(int, ispHigh);
        QFETCH(int, bandUpper);
        QFETCH(int, bandLower);
        HighlightCase c{uint8_t(mode)};
        c.rec.uAlarmHigh = 1200;
        c.rec.uAlarmLow = 1100;
        c.rec.uBandHigh = 1250;
        c.rec.uBandLow = 1150;
        for (int i = 0; i < 10; ++i)
            c.rec.nIspValue[i] = 100 + i;
        CallRecorder recorder;
        QVERIFY(VEXOIA_COLOR_COLORHIGHLIGHT_C(&c.out.frame, &c.rec));

        QList<uint32_t> caKeys;
        for (const Call &call : recorder.named("CA_SetConfig"))
            caKeys << call.key();
        QCOMPARE(caKeys, (QList<uint32_t>{19, 16, 17, 18, 20, 21}));
        QCOMPARE(recorder.named("CA_SetConfig")[0].value(), mode);
        QCOMPARE(recorder.named("CA_SetConfig")[5].value(), mode >= 9 ? 1 : 0);

        const QList<Call> ispKeys = recorder.named("IFR_ISP_SetConfig");
        if (ispLow < 0) {
            QVERIFY(ispKeys.isEmpty());
        } else {
            const QList<uint32_t> expected{0x20C, 0x20D, 0x529, 0x0A4, 0x306, 0x307, 0x308, 0x302, 0x300, 0x301,
                                           0x20E, 0x20F};
            QCOMPARE(ispKeys.size(), expected.size());
            for (int i = 0; i < expected.size(); ++i)
                QCOMPARE(ispKeys[i].key(), expected[i]);
            QCOMPARE(ispKeys[0].value(), 100);
            QCOMPARE(ispKeys[9].value(), 109);
            QCOMPARE(ispKeys[10].value(), ispLow);
            QCOMPARE(ispKeys[11].value(), ispHigh);
            QList<uint32_t> reads;
            for (const Call &call : recorder.named("IFR_ISP_GetConfig"))
                reads << call.key();
            QCOMPARE(reads, (QList<uint32_t>{0x211, 0x210, 0x212, 0x213, 0x214, 0x215, 0x5A6, 0x5A7}));
        }

        const QList<Call> process = recorder.named("CA_Process");
        QCOMPARE(process.size(), 1);
        const Call &input = process[0];
        QCOMPARE(input.data.size(), CA_ALARM_INPUT_BYTES);
        QCOMPARE(input.u16At(6), 1200u);
        QCOMPARE(input.u16At(8), 1100u);
        QCOMPARE(input.u16At(10), uint32_t(bandUpper));
        QCOMPARE(input.u16At(12), uint32_t(bandLower));
        if (mode >= 9) {
            // Levels of the thresholds on the frame's span 1000..1379.
            QCOMPARE(input.data.at(2), input.data.at(4));
            QCOMPARE(input.data.at(3), input.data.at(5));
            QCOMPARE(input.u16At(14), 1379u);   // key 0x214: the high grey
            QCOMPARE(input.u16At(16), 1000u);   // key 0x215: the low grey
            QCOMPARE(int(uint8_t(input.data.at(3))), ((ispLow - 1000) * 255 + 189) / 379);
        }
    }

    void highlightRefusesMismatchedFrames_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("grey frame narrower") << "width";
        QTest::newRow("raw frame at 1.0 byte per pixel") << "rawBytes";
        QTest::newRow("kind 7 asked") << "kind";
    }
    void highlightRefusesMismatchedFrames()
    {
        QFETCH(QString, fault);
        HighlightCase c(9);
        std::vector<uint8_t> narrow = greyRamp(10, 20);
        if (fault == "width")
            c.rec.In8BitsImageFrame = frameOf(narrow, 10, 20, 1.0f);
        if (fault == "rawBytes")
            c.rec.In14BitsImageFrame = frameOf(c.raw, 20, 20, 1.0f);
        if (fault == "kind")
            c.rec.uPicType = VEXOIA_PIC_YUV422;
        QVERIFY(!VEXOIA_COLOR_COLORHIGHLIGHT_C(&c.out.frame, &c.rec));
        QCOMPARE(LogCapture::instance().messages().last(), QStringLiteral("imageColorHighlightCH() return false.\n"));
    }

    void highlightWithoutBarBuffer()
    {
        HighlightCase c(9);
        c.out.frame.pBar = nullptr;
        QVERIFY(VEXOIA_COLOR_COLORHIGHLIGHT_C(&c.out.frame, &c.rec));
        QCOMPARE(int(c.out.frame.uBarW), 0);
        QCOMPARE(int(c.out.frame.uBarPicType), 0);
    }

    void highlightGreyKind()
    {
        HighlightCase c(1);
        c.rec.uPicType = VEXOIA_PIC_GRAY8;
        QVERIFY(VEXOIA_COLOR_COLORHIGHLIGHT_C(&c.out.frame, &c.rec));
        QCOMPARE(int(c.out.frame.uFramePicType), int(VEXOIA_PIC_GRAY8));
        QCOMPARE(c.out.frame.uFrameLenth, 200u);
        QCOMPARE(c.out.frame.fPixelBytes, 1.0f);
    }

    // Whole pictures of every alarm mode and output kind, pinned by a hash of
    // their bytes (picture, then bar): a faster path must paint the same.
    void highlightPicturesArePinned_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("picType");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<quint64>("hash");
        const struct {
            int mode, picType, width, height;
            quint64 hash;
        } rows[] = {
            {1, VEXOIA_PIC_RGB, 640, 512, 4190677540206934006ull},
            {2, VEXOIA_PIC_RGB, 640, 512, 8058499978305568419ull},
            {3, VEXOIA_PIC_RGB, 640, 512, 9191197101824597052ull},
            {8, VEXOIA_PIC_RGB, 640, 512, 8896515516490436393ull},
            {9, VEXOIA_PIC_RGB, 640, 512, 14485640861952787317ull},
            {10, VEXOIA_PIC_RGB, 640, 512, 4347038228259291634ull},
            {11, VEXOIA_PIC_RGB, 640, 512, 11951236415377093424ull},
            {9, VEXOIA_PIC_GRAY8, 640, 512, 1737278436933406862ull},
            {3, VEXOIA_PIC_GRAY8, 640, 512, 16512867872258582239ull},
            {9, VEXOIA_PIC_RGB, 384, 288, 12407524472047783165ull},
            {9, VEXOIA_PIC_RGB, 641, 33, 7759019938319285860ull},
            {8, VEXOIA_PIC_RGB, 641, 33, 195906272779058987ull},
            {11, VEXOIA_PIC_GRAY8, 641, 33, 1427035307283862104ull},
            {10, VEXOIA_PIC_RGB, 7, 3, 12144938194912371392ull},
        };
        for (const auto &r : rows)
            QTest::addRow("mode %d, %s, %dx%d", r.mode, r.picType == VEXOIA_PIC_RGB ? "RGB" : "grey", r.width,
                          r.height)
                << r.mode << r.picType << r.width << r.height << quint64(r.hash);
    }
    void highlightPicturesArePinned()
    {
        QFETCH(int, mode);
        QFETCH(int, picType);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(quint64, hash);
        HighlightCase c(uint8_t(mode), width, height);
        // Raw values over 2000..9999 with a few outliers, grey levels spread.
        uint32_t seed = 12345;
        for (size_t i = 0; i < c.grey.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            const uint16_t v = uint16_t(i % 97 == 0 ? (seed >> 8) & 0xFFFF : 2000 + (seed >> 12) % 8000);
            c.raw[2 * i] = uint8_t(v);
            c.raw[2 * i + 1] = uint8_t(v >> 8);
            c.grey[i] = uint8_t(seed >> 23);
        }
        c.rec.uPicType = uint8_t(picType);
        c.rec.uAlarmHigh = 6000;
        c.rec.uAlarmLow = 3000;
        c.rec.uBandHigh = 7000;
        c.rec.uBandLow = 4000;
        c.rec.uAlarmColor1 = 0xF0A512;
        c.rec.uAlarmColor2 = 0x3377CC;
        c.rec.uAlarmColor3 = 0x20C0E0;
        QVERIFY(VEXOIA_COLOR_COLORHIGHLIGHT_R(&c.out.frame, &c.rec));
        quint64 fnv = 14695981039346656037ull;
        const auto add = [&fnv](const uint8_t *bytes, size_t n) {
            for (size_t i = 0; i < n; ++i)
                fnv = (fnv ^ bytes[i]) * 1099511628211ull;
        };
        add(c.out.data.data(), c.out.frame.uFrameLenth);
        add(c.out.bar.data(), c.out.bar.size());
        QCOMPARE(fnv, hash);
    }

    void matching()
    {
        MatchCase c(176, 144, 64, 48);
        QVERIFY(VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(&c.out.frame, &c.rec));
        QCOMPARE(int(c.out.frame.uFramePicType), int(VEXOIA_PIC_YUV422));
        QCOMPARE(int(c.out.frame.uFrameW), 64);
        QCOMPARE(int(c.out.frame.uFrameH), 48);
        QCOMPARE(c.out.frame.fPixelBytes, 2.0f);
        QCOMPARE(c.out.frame.uFrameLenth, 64u * 48u * 2u);
        // Scale 128 over a 64-wide thermal frame takes the visible picture's corner.
        QCOMPARE(c.out.data[1], c.visible[1]);
        QCOMPARE(c.out.data[64 * 48], uint8_t(128));
    }

    // Working memory is kept between calls: a call must see nothing of the
    // call before it, also when that one was larger.
    void matchingAfterLargerCallStartsClean()
    {
        MatchCase large(640, 480, 320, 240);
        for (size_t i = 0; i < large.visible.size(); ++i)
            large.visible[i] = uint8_t(200 + i % 7);
        QVERIFY(VEXOIA_TVM_THERMAL_VISIONG_MATCH_R(&large.out.frame, &large.rec));
        QVERIFY(std::any_of(large.out.data.begin(), large.out.data.end(), [](uint8_t v) { return v != 0; }));

        // A crop past the largest visible width leaves the fresh instance's
        // output as it was: all zero, never the larger call's picture.
        MatchCase past(176, 144, 800, 48);
        const int32_t values[7] = {0, 256, 160, 160, 0, 0, 1000};
        std::copy(values, values + 7, past.rec.nMatchValue);
        QVERIFY(VEXOIA_TVM_THERMAL_VISIONG_MATCH_R(&past.out.frame, &past.rec));
        QVERIFY(std::all_of(past.out.data.begin(), past.out.data.end(), [](uint8_t v) { return v == 0; }));

        MatchCase small(176, 144, 64, 48);
        QVERIFY(VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(&small.out.frame, &small.rec));
        const std::vector<uint8_t> first = small.out.data;
        QVERIFY(VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(&large.out.frame, &large.rec));
        QVERIFY(VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(&small.out.frame, &small.rec));
        QCOMPARE(small.out.data, first);
    }

    // The matching instance is kept for calls of the same sizes: a window
    // that cannot be served must still come back as a fresh instance's
    // cleared output, never as the picture of the call before.
    void unservedWindowAfterMatchOfSameSizesIsCleared_data()
    {
        QTest::addColumn<int>("visibleWidth");
        QTest::addColumn<int>("visibleHeight");
        QTest::addColumn<int>("thermalWidth");
        QTest::addColumn<int>("thermalHeight");
        QTest::newRow("window inside the picture") << 640 << 480 << 320 << 240;
        QTest::newRow("window past the picture's edge") << 176 << 144 << 800 << 48;
    }
    void unservedWindowAfterMatchOfSameSizesIsCleared()
    {
        QFETCH(int, visibleWidth);
        QFETCH(int, visibleHeight);
        QFETCH(int, thermalWidth);
        QFETCH(int, thermalHeight);
        MatchCase served(visibleWidth, visibleHeight, thermalWidth, thermalHeight);
        QVERIFY(VEXOIA_TVM_THERMAL_VISIONG_MATCH_R(&served.out.frame, &served.rec));
        QVERIFY(std::any_of(served.out.data.begin(), served.out.data.end(), [](uint8_t v) { return v != 0; }));
        const std::vector<uint8_t> picture = served.out.data;

        MatchCase unserved(visibleWidth, visibleHeight, thermalWidth, thermalHeight);
        const int32_t tooWide[7] = {0, 256, 160, 160, 0, 0, 1000};
        std::copy(tooWide, tooWide + 7, unserved.rec.nMatchValue);
        std::fill(unserved.out.data.begin(), unserved.out.data.end(), uint8_t(0x5A));
        QVERIFY(VEXOIA_TVM_THERMAL_VISIONG_MATCH_R(&unserved.out.frame, &unserved.rec));
        QVERIFY(std::all_of(unserved.out.data.begin(), unserved.out.data.end(), [](uint8_t v) { return v == 0; }));

        // and the next served call is the first one again
        MatchCase again(visibleWidth, visibleHeight, thermalWidth, thermalHeight);
        QVERIFY(VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(&again.out.frame, &again.rec));
        QCOMPARE(again.out.data, picture);
    }

    // The parameter file is read again once it changed, also when it kept
    // its size or its name.
    void changedParameterFileIsReadAgain_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("rewritten in place, new modification time") << false;
        QTest::newRow("replaced by another file") << true;
    }
    void changedParameterFileIsReadAgain()
    {
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The shipped file with its range mode changed.
        const auto writeParams = [](const QString &path, int32_t rangeMode) {
            QFile shipped(QFile::decodeName(paramPath()));
            if (!shipped.open(QIODevice::ReadOnly))
                return false;
            QByteArray bytes = shipped.readAll();
            bool changed = false;
            for (int at = IFR_ISP_PARAM_HEADER; at + 8 <= bytes.size(); at += 8) {
                uint32_t key = 0;
                std::memcpy(&key, bytes.constData() + at, 4);
                if (key == IFR_ISP_KEY_RANGE_MODE) {
                    std::memcpy(bytes.data() + at + 4, &rangeMode, 4);
                    changed = true;
                }
            }
            QFile file(path);
            return changed && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
        };
        const auto highlight = [](const QByteArray &path) {
            HighlightCase c(9, 40, 30);
            c.rec.uAlarmHigh = 1800;
            c.rec.uAlarmLow = 1200;
            c.rec.pIspParamPath = path.constData();
            std::vector<uint8_t> result;
            if (VEXOIA_COLOR_COLORHIGHLIGHT_R(&c.out.frame, &c.rec)) {
                result = c.out.data;
                result.insert(result.end(), c.out.bar.begin(), c.out.bar.end());
            }
            return result;
        };
        const QString used = dir.filePath("params.bin"), other = dir.filePath("other.bin");
        QVERIFY(writeParams(other, IFR_ISP_RANGE_MODE_FIXED));
        const std::vector<uint8_t> fixed = highlight(QFile::encodeName(other));
        QVERIFY(writeParams(used, IFR_ISP_RANGE_MODE_LINEAR));
        const std::vector<uint8_t> linear = highlight(QFile::encodeName(used));
        QVERIFY(!linear.empty() && !fixed.empty());
        QVERIFY(linear != fixed);

        if (replaced) {
            QVERIFY(QFile::remove(used));
            QVERIFY(QFile::rename(other, used));
        } else {
            QVERIFY(writeParams(used, IFR_ISP_RANGE_MODE_FIXED));
            QFile file(used);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        QVERIFY(highlight(QFile::encodeName(used)) == fixed);
    }

    void colouringAfterLargerCallIsUnchanged_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("pseudo colour") << 0;
        QTest::newRow("highlight mode 9") << 9;
        QTest::newRow("highlight mode 1, grey") << 1;
    }
    void colouringAfterLargerCallIsUnchanged()
    {
        QFETCH(int, mode);
        const auto run = [mode](int w, int h, uint8_t shift) {
            if (mode == 0) {
                PseudoColourCase c(w, h, VEXOIA_PIC_COLOR16);
                for (uint8_t &v : c.grey)
                    v = uint8_t(v + shift);
                const bool ok = VEXOIA_COLOR_PSEUDO_COLOR_C(&c.out.frame, &c.rec);
                return ok ? c.out.data : std::vector<uint8_t>();
            }
            HighlightCase c(uint8_t(mode), w, h);
            c.rec.uPicType = mode == 1 ? VEXOIA_PIC_GRAY8 : VEXOIA_PIC_RGB;
            c.rec.uAlarmHigh = uint16_t(1200 + shift);
            c.rec.uAlarmLow = 1100;
            for (uint8_t &v : c.grey)
                v = uint8_t(v + shift);
            const bool ok = VEXOIA_COLOR_COLORHIGHLIGHT_C(&c.out.frame, &c.rec);
            std::vector<uint8_t> result = c.out.data;
            result.insert(result.end(), c.out.bar.begin(), c.out.bar.end());
            return ok ? result : std::vector<uint8_t>();
        };
        const std::vector<uint8_t> alone = run(20, 10, 0);
        QVERIFY(!alone.empty());
        QVERIFY(!run(320, 256, 97).empty());
        QCOMPARE(run(20, 10, 0), alone);
    }

    // Calls on two threads at once each get working memory of their own.
    void concurrentCallsKeepTheirOwnResults()
    {
        const auto highlight = [](int w, int h, uint8_t shift) {
            HighlightCase c(9, w, h);
            c.rec.uAlarmHigh = uint16_t(1150 + shift);
            c.rec.uAlarmLow = 1100;
            for (uint8_t &v : c.grey)
                v = uint8_t(v + shift);
            return VEXOIA_COLOR_COLORHIGHLIGHT_R(&c.out.frame, &c.rec) ? c.out.data : std::vector<uint8_t>();
        };
        const auto match = [](int vw, int vh, uint8_t shift) {
            MatchCase c(vw, vh, 64, 48);
            for (uint8_t &v : c.visible)
                v = uint8_t(v + shift);
            return VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(&c.out.frame, &c.rec) ? c.out.data : std::vector<uint8_t>();
        };
        const std::vector<uint8_t> highlightA = highlight(40, 30, 0), highlightB = highlight(64, 48, 31);
        const std::vector<uint8_t> matchA = match(176, 144, 0), matchB = match(352, 288, 77);
        QVERIFY(!highlightA.empty() && !highlightB.empty() && !matchA.empty() && !matchB.empty());
        // Big enough to be highlighted in bands: both threads share the band workers.
        const std::vector<uint8_t> banded = highlight(201, 100, 57);
        QVERIFY(!banded.empty());

        std::atomic<int> mismatches{0};
        const auto worker = [&](bool first) {
            for (int i = 0; i < 40; ++i) {
                if (highlight(first ? 40 : 64, first ? 30 : 48, first ? 0 : 31) != (first ? highlightA : highlightB))
                    ++mismatches;
                if (match(first ? 176 : 352, first ? 144 : 288, first ? 0 : 77) != (first ? matchA : matchB))
                    ++mismatches;
                if (highlight(201, 100, 57) != banded)
                    ++mismatches;
            }
        };
        std::thread a(worker, true), b(worker, false);
        a.join();
        b.join();
        QCOMPARE(mismatches.load(), 0);
    }

    void matchingRefuses_data()
    {
        QTest::addColumn<int>("visibleWidth");
        QTest::addColumn<int>("extraOutput");
        QTest::addColumn<float>("visibleBytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("visible width 175") << 175 << 0 << 2.0f
            << QStringList{"MP_GetMemSize Error:-2147483644\n", "MP_SetConfig failed:-2147483647\n",
                           "imageThermalVisionMatchTVM() return false.\n"};
        QTest::newRow("output longer than the picture") << 176 << 2 << 2.0f
            << QStringList{"initTVMatchLib is OK\n", "Match_Process failed:-2147483645\n",
                           "imageThermalVisionMatchTVM() return false.\n"};
        QTest::newRow("visible at 3 bytes per pixel") << 176 << 0 << 3.0f
            << QStringList{"initTVMatchLib is OK\n", "Match_Process failed:-2147483645\n",
                           "imageThermalVisionMatchTVM() return false.\n"};
    }
    void matchingRefuses()
    {
        QFETCH(int, visibleWidth);
        QFETCH(int, extraOutput);
        QFETCH(float, visibleBytes);
        QFETCH(QStringList, lines);
        MatchCase c(visibleWidth, 144, 64, 48);
        if (visibleBytes != 2.0f) {
            c.visible.resize(size_t(visibleWidth) * 144 * 3, 128);
            c.rec.VisionImageFrame = frameOf(c.visible, visibleWidth, 144, visibleBytes);
        }
        c.out.data.resize(c.out.data.size() + size_t(extraOutput));
        c.out.frame.pFrame = c.out.data.data();
        c.out.frame.uFrameLenth += uint32_t(extraOutput);
        QVERIFY(!VEXOIA_TVM_THERMAL_VISIONG_MATCH_R(&c.out.frame, &c.rec));
        QCOMPARE(LogCapture::instance().messages(), lines);
    }

    void fusion_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("visibleWidth");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("line");
        QTest::newRow("640x480") << 640 << 480 << 640 << true << "";
        QTest::newRow("33x33 has no whole length") << 33 << 33 << 33 << false
                                                   << "pOutGrayImage->uFrameLenth!=uFrameH*uFrameW*fPixelBytes.\n";
        QTest::newRow("visible of another size") << 64 << 48 << 66 << false << "SPT CF_Process failed.\n";
        QTest::newRow("thermal narrower than 32") << 30 << 48 << 30 << false << "SPT Set Config failed.\n";
    }
    void fusion()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, visibleWidth);
        QFETCH(bool, ok);
        QFETCH(QString, line);
        FusionCase c(width, height, visibleWidth);
        QCOMPARE(bool(VEXOIA_TVF_THERMAL_VISIONG_FUSION_C(&c.out.frame, &c.rec)), ok);
        const QStringList lines = LogCapture::instance().messages();
        if (!ok) {
            QVERIFY2(lines.contains(line), qPrintable(lines.join('|')));
            return;
        }
        QCOMPARE(int(c.out.frame.uFramePicType), int(VEXOIA_PIC_YUV420));
        QCOMPARE(c.out.frame.fPixelBytes, 1.5f);
        QCOMPARE(c.out.frame.uFrameLenth, uint32_t(width * height * 3 / 2));
        QCOMPARE(c.out.data[size_t(width) * height * 3 / 2], uint8_t(0xCD));
    }
};

QTEST_GUILESS_MAIN(TestVexoiaSteps)
#include "tst_vexoia_steps.moc"
