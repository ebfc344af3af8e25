// Image processor runs and colouring of both picture kinds, with the
// processor's default-parameter file made by the build.
#include "app/control/algo/AlgoImageOps.h"
#include "app/control/algo/BlendixFusion.h"
#include "app/control/algo/HotPicGrayScale.h"
#include "app/control/algo/HotPicImgAnlyzAlgo.h"
#include "app/control/algo/IspParamFile.h"
#include "app/control/algo/IspRun.h"
#include "app/control/algo/OfflinePicImgAnlyzAlgo.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/util/CodeTables.h"

#include "VexoIA.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

constexpr std::uint32_t hotWidth = 64;
constexpr std::uint32_t hotHeight = 48;
constexpr int displayWidth = 640;
constexpr int displayHeight = 480;
constexpr int rawWidth = 320;
constexpr int rawHeight = 240;

// 20 .. 40 degC across the picture.
Ovrana::HotImgInput hotInput()
{
    Ovrana::HotImgInput input;
    input.width = hotWidth;
    input.height = hotHeight;
    for (std::uint32_t y = 0; y < hotHeight; ++y)
        for (std::uint32_t x = 0; x < hotWidth; ++x)
            input.map.push_back(20.0f + 20.0f * float(y * hotWidth + x) / float(hotWidth * hotHeight - 1));
    input.maxTemperature = 40.0f;
    input.minTemperature = 20.0f;
    input.grayScale = 1.0f;
    return input;
}

std::shared_ptr<Ovrana::RawDataInfo> rawFrame()
{
    auto raw = std::make_shared<Ovrana::RawDataInfo>();
    raw->width = rawWidth;
    raw->height = rawHeight;
    raw->frame = std::make_shared<std::vector<char>>(rawWidth * rawHeight * 2);
    auto *words = reinterpret_cast<std::uint16_t *>(raw->frame->data());
    for (int i = 0; i < rawWidth * rawHeight; ++i)
        words[i] = std::uint16_t(0xC000 | (4000 + (i % rawWidth) * 10)); // top bits set: masked away
    return raw;
}

Ovrana::OfflineImgInput offlineInput(const std::shared_ptr<Ovrana::RawDataInfo> &raw)
{
    Ovrana::OfflineImgInput input;
    input.rawData = raw;
    input.visible.width = displayWidth;
    input.visible.height = displayHeight;
    input.visible.bytes.resize(displayWidth * displayHeight * 2);
    for (size_t i = 0; i < input.visible.bytes.size(); ++i)
        input.visible.bytes[i] = char(i < size_t(displayWidth * displayHeight) ? (i % 200) + 20 : 128);
    input.displayWidth = displayWidth;
    input.displayHeight = displayHeight;
    input.scaledWidth = 320;
    input.scaledHeight = 240;
    return input;
}

Ovrana::ColorizeRecord colorRecord(const Ovrana::IspRunRecord &run, int mode)
{
    Ovrana::ColorizeRecord record;
    record.displayMode = mode;
    record.width = std::uint16_t(run.width);
    record.height = std::uint16_t(run.height);
    record.grayImage = run.grayImage;
    record.paletteCode = 1;
    // Match the visible photo one to one.
    record.setMatchValue(2, 256);
    record.setMatchValue(3, 128);
    record.setMatchValue(4, 128);
    record.setMatchValue(7, 128);
    record.pipX = 100;
    record.pipY = 100;
    record.pipWidth = 200;
    record.pipHeight = 100;
    return record;
}

} // namespace

class TstAlgoImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void parameterFileMissingOrEmpty_data();
    void parameterFileMissingOrEmpty();
    void hotProcessGivesDisplayAndLookup_data();
    void hotProcessGivesDisplayAndLookup();
    void offlineProcessReadsBackItsGreys_data();
    void offlineProcessReadsBackItsGreys();
    void sameOutputsMatchesTheRuns_data();
    void sameOutputsMatchesTheRuns();
    void allZeroHotMapIsRefused();
    void processorRefusalFailsTheRun_data();
    void processorRefusalFailsTheRun();
    void flatHotMapGetsASpanOfOneDegree();
    void hotColourMatchesTheColourOfItsTemperature();
    void offlineModes_data();
    void offlineModes();
    void pictureInPictureClamp();
    void sameSizeResample_data();
    void sameSizeResample();
    void blendixConfiguration_data();
    void blendixConfiguration();
    void offlineRefusals();

private:
    std::unique_ptr<Ovrana::CommonFreeCache> m_cache;
};

void TstAlgoImage::initTestCase()
{
    Ovrana::IspParamFile::setFolder(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/");
    QVERIFY(Ovrana::IspParamFile::bytes());
}

void TstAlgoImage::init()
{
    m_cache = std::make_unique<Ovrana::CommonFreeCache>(64u << 20, 0u);
}

void TstAlgoImage::parameterFileMissingOrEmpty_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << false;
    QTest::newRow("empty") << true;
}

// Either way the processor runs on its built-in values; only a missing file
// is reported, and it is looked for again on the next call.
void TstAlgoImage::parameterFileMissingOrEmpty()
{
    QFETCH(bool, present);
    QTemporaryDir folder;
    if (present) {
        QFile file(folder.filePath(Ovrana::IspParamFile::fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Ovrana::IspParamFile::setFolder(folder.path() + "/");
    Ovrana::HotPicImgAnlyzAlgo algo(hotInput(), m_cache.get());
    Ovrana::IspRunRecord run;
    if (!present)
        QTest::ignoreMessage(QtDebugMsg, "Read paramList error!!!\n");
    QVERIFY(algo.process(run));
    QCOMPARE(run.grayImage.size(), size_t(hotWidth * hotHeight));
    QCOMPARE(run.grayToLevel.size(), size_t(16384));
    QCOMPARE(int(*std::max_element(run.grayImage.begin(), run.grayImage.end())), 255);
    const auto kept = Ovrana::IspParamFile::bytes();
    QCOMPARE(bool(kept), present);
    if (kept)
        QVERIFY(kept->empty());

    Ovrana::IspParamFile::setFolder(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/");
    QVERIFY(Ovrana::IspParamFile::bytes());
    QVERIFY(algo.process(run));
}

void TstAlgoImage::hotProcessGivesDisplayAndLookup_data()
{
    QTest::addColumn<int>("rangeMode");
    QTest::addColumn<int>("ispMode");
    QTest::newRow("fixed range over the 14-bit scale") << 2 << 0;
    QTest::newRow("linear over the frame") << 1 << 0;
    QTest::newRow("histogram equalisation") << 1 << 1;
}

void TstAlgoImage::hotProcessGivesDisplayAndLookup()
{
    QFETCH(int, rangeMode);
    QFETCH(int, ispMode);
    Ovrana::HotPicImgAnlyzAlgo algo(hotInput(), m_cache.get());
    std::vector<std::uint16_t> gray;
    QVERIFY(algo.grayMap(gray));
    Ovrana::IspRunRecord run;
    run.rangeMode = std::uint8_t(rangeMode);
    run.ispMode = std::uint8_t(ispMode);
    run.upperLimit = 16383;
    run.lowerLimit = 0;
    QVERIFY(algo.process(run));
    QCOMPARE(run.width, hotWidth);
    QCOMPARE(run.height, hotHeight);
    QCOMPARE(run.grayImage.size(), size_t(hotWidth * hotHeight));
    QCOMPARE(run.grayToLevel.size(), size_t(16384));
    QCOMPARE(int(run.grayToLevel.begin()->first), 1);
    QCOMPARE(int(run.grayToLevel.rbegin()->first), 16384);
    // The table rises with the grey and ends at levels 0 and 255.
    QCOMPARE(int(run.grayToLevel.at(1)), 0);
    QCOMPARE(int(run.grayToLevel.at(16384)), 255);
    int previous = 0;
    for (const auto &entry : run.grayToLevel) {
        QVERIFY(entry.second >= previous);
        previous = entry.second;
    }
    // Each display pixel is the table's level of its grey (stored one key up).
    for (size_t i = 0; i < gray.size(); ++i)
        QCOMPARE(run.grayImage[i], run.grayToLevel.at(std::uint16_t(gray[i] + 1)));

    if (rangeMode == 2) {
        // The fixed range reads nothing back.
        QCOMPARE(run.ispOut1, 0);
        QCOMPARE(run.ispOut2, 0);
        return;
    }
    // The frame's own span: out1 is the low grey used, out2 the high one.
    const auto range = std::minmax_element(gray.begin(), gray.end());
    QCOMPARE(run.ispOut1, int(*range.first));
    QCOMPARE(run.ispOut2, int(*range.second));
    QCOMPARE(int(*std::min_element(run.grayImage.begin(), run.grayImage.end())), 0);
    QCOMPARE(int(*std::max_element(run.grayImage.begin(), run.grayImage.end())), 255);
}

void TstAlgoImage::offlineProcessReadsBackItsGreys_data()
{
    QTest::addColumn<int>("ispMode");
    QTest::newRow("linear over the frame") << 0;
    QTest::newRow("histogram equalisation") << 1;
}

void TstAlgoImage::offlineProcessReadsBackItsGreys()
{
    QFETCH(int, ispMode);
    const auto raw = rawFrame();
    Ovrana::OfflinePicImgAnlyzAlgo algo(offlineInput(raw), m_cache.get());
    Ovrana::IspRunRecord run;
    run.rangeMode = 1;
    run.ispMode = std::uint8_t(ispMode);
    QVERIFY(algo.process(run));
    // The raw frame runs from 4000 to 4000 + 319 x 10 across each row.
    QCOMPARE(run.ispOut1, 4000);
    QCOMPARE(run.ispOut2, 7190);
    QCOMPARE(int(run.grayToLevel.at(4000 + 1)), 0);
    QCOMPARE(int(run.grayToLevel.at(7190 + 1)), 255);
}

void TstAlgoImage::sameOutputsMatchesTheRuns_data()
{
    QTest::addColumn<int>("rangeMode");
    QTest::addColumn<int>("ispMode");
    QTest::addColumn<int>("secondUpper");
    QTest::addColumn<int>("secondLower");
    QTest::addColumn<bool>("same");
    // The first run's limits are 7000 and 4500, inside the frame's span.
    QTest::newRow("linear, other limits") << 1 << 0 << 9000 << 3000 << true;
    QTest::newRow("equalisation, other limits") << 1 << 1 << 6000 << 5000 << true;
    QTest::newRow("fixed range, same limits") << 2 << 0 << 7000 << 4500 << true;
    QTest::newRow("fixed range, other top") << 2 << 0 << 6500 << 4500 << false;
    QTest::newRow("fixed range, other bottom") << 2 << 0 << 7000 << 4200 << false;
    QTest::newRow("fixed by the processor mode, other limits") << 1 << 9 << 6500 << 4200 << false;
    QTest::newRow("linear, a limit refused") << 1 << 0 << 7000 << -1 << false;
}

// Runs the key calls the same give the same outputs; the others differ or
// one of them fails.
void TstAlgoImage::sameOutputsMatchesTheRuns()
{
    QFETCH(int, rangeMode);
    QFETCH(int, ispMode);
    QFETCH(int, secondUpper);
    QFETCH(int, secondLower);
    QFETCH(bool, same);
    const auto raw = rawFrame();
    Ovrana::OfflinePicImgAnlyzAlgo algo(offlineInput(raw), m_cache.get());
    Ovrana::IspRunRecord first;
    first.rangeMode = std::uint8_t(rangeMode);
    first.ispMode = std::uint8_t(ispMode);
    first.upperLimit = 7000;
    first.lowerLimit = 4500;
    Ovrana::IspRunRecord second = first;
    second.upperLimit = secondUpper;
    second.lowerLimit = secondLower;
    QCOMPARE(Ovrana::IspRun::sameOutputs(first, second), same);
    QCOMPARE(Ovrana::IspRun::sameOutputs(second, first), same);
    const bool firstRan = algo.process(first);
    const bool secondRan = algo.process(second);
    QVERIFY(firstRan);
    if (same) {
        QVERIFY(secondRan);
        QCOMPARE(second.grayImage, first.grayImage);
        QCOMPARE(second.ispOut1, first.ispOut1);
        QCOMPARE(second.ispOut2, first.ispOut2);
        QVERIFY(std::equal(first.grayToLevel.begin(), first.grayToLevel.end(), second.grayToLevel.begin(),
                           second.grayToLevel.end()));
    } else {
        QVERIFY(!secondRan || second.grayImage != first.grayImage);
    }
}

void TstAlgoImage::allZeroHotMapIsRefused()
{
    Ovrana::HotImgInput input = hotInput();
    std::fill(input.map.begin(), input.map.end(), 20.0f); // the low end of a 30 .. 50 scale
    input.maxTemperature = 50.0f;
    input.minTemperature = 30.0f;
    Ovrana::HotPicImgAnlyzAlgo algo(std::move(input), m_cache.get());
    Ovrana::IspRunRecord run;
    QTest::ignoreMessage(QtDebugMsg, "All img is zero.\n");
    QVERIFY(!algo.process(run));
    QVERIFY(run.grayToLevel.empty());
}

void TstAlgoImage::processorRefusalFailsTheRun_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("upper");
    QTest::addColumn<int>("lower");
    QTest::newRow("camera map, upper limit past 14 bits") << false << 16384 << 0;
    QTest::newRow("camera map, negative lower limit") << false << 16383 << -1;
    QTest::newRow("offline frame, upper limit past 14 bits") << true << 16384 << 0;
}

// A value the image processor refuses fails the run and leaves the record as it was.
void TstAlgoImage::processorRefusalFailsTheRun()
{
    QFETCH(bool, offline);
    QFETCH(int, upper);
    QFETCH(int, lower);
    const auto raw = rawFrame();
    std::unique_ptr<Ovrana::PicImgAnlyzAlgo> algo;
    if (offline)
        algo = std::make_unique<Ovrana::OfflinePicImgAnlyzAlgo>(offlineInput(raw), m_cache.get());
    else
        algo = std::make_unique<Ovrana::HotPicImgAnlyzAlgo>(hotInput(), m_cache.get());
    Ovrana::IspRunRecord run;
    run.rangeMode = 2;
    run.upperLimit = upper;
    run.lowerLimit = lower;
    run.ispOut1 = 11;
    run.ispOut2 = 22;
    QTest::ignoreMessage(QtDebugMsg, "ISP Set Config failed.\n");
    QVERIFY(!algo->process(run));
    QVERIFY(run.grayToLevel.empty());
    QVERIFY(run.grayImage.empty());
    QCOMPARE(run.width, 0u);
    QCOMPARE(run.ispOut1, 11);
    QCOMPARE(run.ispOut2, 22);
}

void TstAlgoImage::flatHotMapGetsASpanOfOneDegree()
{
    const Ovrana::HotPicGrayScale flat(25.0f, 25.0f);
    QCOMPARE(flat.low(), 24.5f);
    QCOMPARE(flat.factor(), 16384);
    QCOMPARE(flat.grayOf(25.0f, 0.1f), 819);
    // The picture's usual case: 20 .. 40 degC.
    const Ovrana::HotPicGrayScale ramp(40.0f, 20.0f);
    QCOMPARE(ramp.factor(), 409);
    QCOMPARE(ramp.grayOf(30.0f, 0.1f), 818);

    Ovrana::HotImgInput input = hotInput();
    std::fill(input.map.begin(), input.map.end(), 25.0f);
    input.maxTemperature = input.minTemperature = 25.0f;
    input.grayScale = 0.1f;
    Ovrana::HotPicImgAnlyzAlgo algo(std::move(input), m_cache.get());
    std::vector<std::uint16_t> gray;
    QVERIFY(algo.grayMap(gray));
    QCOMPARE(int(gray.front()), 819);
    Ovrana::IspRunRecord run;
    QVERIFY(algo.process(run));
}

void TstAlgoImage::hotColourMatchesTheColourOfItsTemperature()
{
    const Ovrana::HotImgInput input = hotInput();
    Ovrana::HotPicImgAnlyzAlgo algo(input, m_cache.get());
    Ovrana::IspRunRecord run;
    run.rangeMode = 2;
    run.upperLimit = 16383;
    QVERIFY(algo.process(run));
    Ovrana::ColorizeRecord record = colorRecord(run, 0);
    record.paletteCode = 4;
    QVERIFY(algo.colorize(record));
    QCOMPARE(record.colorImage.size(), size_t(hotWidth * hotHeight * 3));
    QCOMPARE(int(record.outWidth), int(hotWidth));
    QCOMPARE(int(record.bytesPerPixel), 3);
    QCOMPARE(record.pictureFormat, 3);
    QVERIFY(record.matchedVisible.bytes.empty());

    // The colour of a single temperature: its grey, that grey's level, the palette.
    const Ovrana::HotPicGrayScale scale(input.maxTemperature, input.minTemperature);
    int compared = 0;
    for (size_t i = 0; i < input.map.size(); ++i) {
        const int grey = scale.grayOf(input.map[i], input.grayScale);
        const std::uint8_t level = run.grayToLevel[std::uint16_t(grey)];
        if (level != run.grayToLevel[std::uint16_t(grey + 1)])
            continue; // a level edge, where the lookup's one-key offset shows
        std::uint32_t colour = 0;
        QVERIFY(VEXOIA_PSEUDO_COLOR_PERPIXEL(&colour, std::uint8_t(Ovrana::uiPaletteToIsp(4)), level));
        QCOMPARE(int(record.colorImage[3 * i]), int((colour >> 16) & 0xFF));
        QCOMPARE(int(record.colorImage[3 * i + 1]), int((colour >> 8) & 0xFF));
        QCOMPARE(int(record.colorImage[3 * i + 2]), int(colour & 0xFF));
        ++compared;
    }
    QVERIFY(compared > int(input.map.size()) * 9 / 10);

    Ovrana::ColorizeRecord empty;
    QVERIFY(!algo.colorize(empty));
}

void TstAlgoImage::offlineModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("rescale");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("matched");
    QTest::newRow("0 thermal") << 0 << 0 << displayWidth << displayHeight << false;
    QTest::newRow("0 rescaled") << 0 << 1 << 320 << 240 << false;
    QTest::newRow("1 fusion") << 1 << 0 << displayWidth << displayHeight << true;
    QTest::newRow("2 blended onto the photo") << 2 << 0 << displayWidth << displayHeight << false;
    QTest::newRow("3 picture in picture") << 3 << 0 << displayWidth << displayHeight << true;
    QTest::newRow("4 drawn onto the photo") << 4 << 0 << displayWidth << displayHeight << false;
    QTest::newRow("5 visible") << 5 << 0 << displayWidth << displayHeight << true;
    QTest::newRow("6 nothing") << 6 << 0 << 0 << 0 << false;
}

void TstAlgoImage::offlineModes()
{
    QFETCH(int, mode);
    QFETCH(int, rescale);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, matched);
    const auto raw = rawFrame();
    Ovrana::OfflinePicImgAnlyzAlgo algo(offlineInput(raw), m_cache.get());
    Ovrana::IspRunRecord run;
    QVERIFY(algo.process(run));
    QCOMPARE(int(run.width), displayWidth);
    QCOMPARE(run.grayImage.size(), size_t(displayWidth * displayHeight));

    Ovrana::ColorizeRecord record = colorRecord(run, mode);
    record.rescale = rescale;
    QVERIFY(algo.colorize(record));
    QCOMPARE(int(record.outWidth), width);
    QCOMPARE(int(record.outHeight), height);
    QCOMPARE(int(record.bytesPerPixel), mode > 5 ? 0 : 3);
    if (mode <= 5)
        QCOMPARE(record.colorImage.size(), size_t(width * height * 3));
    QCOMPARE(!record.matchedVisible.bytes.empty(), matched);
    if (mode == 4) {
        // Outside the rectangle the photo shows unchanged: grey, as its chroma is neutral.
        QVERIFY(std::abs(int(record.colorImage[0]) - int(record.colorImage[1])) <= 2);
        QVERIFY(std::abs(int(record.colorImage[2]) - int(record.colorImage[1])) <= 2);
    }
}

void TstAlgoImage::pictureInPictureClamp()
{
    Ovrana::ColorizeRecord record;
    record.pipX = -5;
    record.pipY = 3;
    record.pipWidth = 1;
    record.pipHeight = 1000;
    int rect[4];
    Ovrana::OfflinePicImgAnlyzAlgo::clampPipRect(record, displayWidth, displayHeight, rect);
    QCOMPARE(rect[0], 0); // columns 0 and 1
    QCOMPARE(rect[2], 2);
    QCOMPARE(rect[1], 2); // rows 2 to 477
    QCOMPARE(rect[3], 476);

    // Inside the rectangle the coloured thermal image shows, in its own
    // colours; outside, the photo itself.
    const auto raw = rawFrame();
    Ovrana::OfflinePicImgAnlyzAlgo algo(offlineInput(raw), m_cache.get());
    Ovrana::IspRunRecord run;
    QVERIFY(algo.process(run));
    Ovrana::ColorizeRecord pip = colorRecord(run, 3);
    QVERIFY(algo.colorize(pip));
    auto pixel = [](const Ovrana::ColorizeRecord &r, int x, int y) {
        const size_t at = size_t(y * displayWidth + x) * 3;
        return QColor(r.colorImage[at], r.colorImage[at + 1], r.colorImage[at + 2]);
    };
    std::uint32_t colour = 0;
    const std::uint8_t thermalGrey = run.grayImage[150 * displayWidth + 150];
    QVERIFY(VEXOIA_PSEUDO_COLOR_PERPIXEL(&colour, std::uint8_t(Ovrana::uiPaletteToIsp(pip.paletteCode)),
                                         thermalGrey));
    const QColor inside = pixel(pip, 150, 150), expected = QColor::fromRgb(colour);
    QVERIFY2(std::abs(inside.red() - expected.red()) <= 3 && std::abs(inside.green() - expected.green()) <= 3
                 && std::abs(inside.blue() - expected.blue()) <= 3,
             qPrintable(inside.name() + " " + expected.name()));
    const int outsideLuma = (20 * displayWidth + 20) % 200 + 20;
    QCOMPARE(pixel(pip, 20, 20), QColor(outsideLuma, outsideLuma, outsideLuma));
}

// Resampling to the source's own size keeps every pixel but the last row
// and column, which repeat the ones before them, in both sample widths.
void TstAlgoImage::sameSizeResample_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QVector<int>>("source");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("1x1") << 1 << 1 << QVector<int>{7} << QVector<int>{7};
    QTest::newRow("2x1") << 2 << 1 << QVector<int>{1, 2} << QVector<int>{1, 1};
    QTest::newRow("1x3") << 1 << 3 << QVector<int>{1, 2, 3} << QVector<int>{1, 2, 2};
    QTest::newRow("3x2") << 3 << 2 << QVector<int>{1, 2, 3, 4, 5, 6} << QVector<int>{1, 2, 2, 1, 2, 2};
    QTest::newRow("3x3") << 3 << 3 << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}
                         << QVector<int>{1, 2, 2, 4, 5, 5, 4, 5, 5};
    QTest::newRow("4x3, wide values") << 4 << 3 << QVector<int>{0, 255, 9, 200, 17, 3, 250, 1, 90, 91, 92, 93}
                                      << QVector<int>{0, 255, 9, 9, 17, 3, 250, 250, 17, 3, 250, 250};
}

void TstAlgoImage::sameSizeResample()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QVector<int>, source);
    QFETCH(QVector<int>, expected);
    const std::vector<std::uint8_t> bytes(source.begin(), source.end());
    const std::vector<std::uint8_t> scaled = Ovrana::AlgoImageOps::resampleBilinear(bytes.data(), width, height,
                                                                                     width, height);
    QCOMPARE(QVector<int>(scaled.begin(), scaled.end()), expected);
    std::vector<std::uint16_t> wide;
    for (int v : source)
        wide.push_back(std::uint16_t(v * 64 + 1));
    const std::vector<std::uint16_t> scaledWide = Ovrana::AlgoImageOps::resampleBilinear(wide.data(), width, height,
                                                                                          width, height);
    QVector<int> expectedWide;
    for (int v : expected)
        expectedWide.push_back(v * 64 + 1);
    QCOMPARE(QVector<int>(scaledWide.begin(), scaledWide.end()), expectedWide);
}

void TstAlgoImage::blendixConfiguration_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("fusionMode");
    QTest::newRow("mode 2") << 2 << 3;
    QTest::newRow("mode 4") << 4 << 4;
}

void TstAlgoImage::blendixConfiguration()
{
    QFETCH(int, mode);
    QFETCH(int, fusionMode);
    Ovrana::ColorizeRecord record;
    for (int m = 1; m <= 7; ++m)
        record.setMatchValue(m, 10 * m);
    record.pipX = 1;
    record.pipY = 2;
    record.pipWidth = 3;
    record.pipHeight = 4;
    const NRVTVF_ConfigList list = Ovrana::BlendixFusion::configList(record, mode);
    QCOMPARE(int(sizeof(list)), 1604);
    QCOMPARE(list.count, 26);
    QCOMPARE(list.items[0].key, 0x10000001u);
    QCOMPARE(list.items[0].value, fusionMode);
    for (int m = 1; m <= 6; ++m) {
        QCOMPARE(list.items[m].key, 0x20000000u + unsigned(m));
        QCOMPARE(list.items[m].value, 10 * m);
    }
    QCOMPARE(list.items[8].key, 0x30000002u);
    QCOMPARE(list.items[8].value, 256);
    QCOMPARE(list.items[20].key, 0x4000000Au);
    QCOMPARE(list.items[23].value, 4);
    QCOMPARE(list.items[24].key, 0x40000001u);
    QCOMPARE(list.items[25].key, 0x20000007u);
    QCOMPARE(list.items[25].value, 70);
}

void TstAlgoImage::offlineRefusals()
{
    auto raw = rawFrame();
    Ovrana::OfflinePicImgAnlyzAlgo algo(offlineInput(raw), m_cache.get());
    Ovrana::IspRunRecord run;
    QVERIFY(algo.process(run));
    Ovrana::ColorizeRecord negative = colorRecord(run, -1);
    QVERIFY(!algo.colorize(negative));

    // The visible photo comes back from its spill file once the cache dropped it.
    m_cache->remove(algo.visibleCacheId());
    Ovrana::ColorizeRecord visible = colorRecord(run, 5);
    QVERIFY(algo.colorize(visible));

    // A short raw frame, then a released one.
    raw->frame->resize(100);
    Ovrana::IspRunRecord shortRun;
    QVERIFY(!algo.process(shortRun));
    raw.reset();
    Ovrana::ColorizeRecord thermal = colorRecord(run, 0);
    QVERIFY(!algo.process(shortRun));
    QVERIFY(!algo.colorize(thermal));
    QVERIFY(thermal.colorImage.empty());
}

QTEST_GUILESS_MAIN(TstAlgoImage)
#include "tst_algo_image.moc"
