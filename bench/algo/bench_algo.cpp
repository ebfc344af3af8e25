// Milliseconds per call of the analysis algorithms on a 640 x 512 picture,
// each beside a memcpy of the bytes the call reads, as the bandwidth floor.
#include "ThermcalcFixture.h"

#include "app/control/algo/AlgoImageOps.h"
#include "app/control/algo/HotPicTempAnlyzAlgo.h"
#include "app/control/algo/IspParamFile.h"
#include "app/control/algo/OfflinePicImgAnlyzAlgo.h"
#include "app/control/algo/OfflinePicTempAnlyzAlgo.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/util/ImageConversion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// The 327680 pixels of this size also set the byte counts passed to line() below, so both must be
// changed together with the sizes spelled out in the row titles.
constexpr int W = 640, H = 512;

// The median of five runs of `rounds` calls each, after one warm-up call.
double msPerCall(const std::function<void()> &call, int rounds)
{
    // This call stays outside the timer, so first-time work such as the growth of a buffer that is
    // later reused does not weigh on the first run.
    call();
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < rounds; ++i)
            call();
        // Nanoseconds over 1e6 are milliseconds: 20 calls in 30,000,000 ns give 30 / 20 = 1.5 ms
        // per call.
        runs.push_back(double(timer.nsecsElapsed()) / 1e6 / rounds);
    }
    std::sort(runs.begin(), runs.end());
    // With five sorted runs the index is 5 / 2 = 2, the middle one, so up to two disturbed runs
    // cannot shift the result to their own value.
    return runs[runs.size() / 2];
}

double memcpyMs(std::size_t bytes)
{
    // Both vectors are written when they are constructed, so the timed copies do not pay for the
    // first touch of fresh memory pages.
    std::vector<char> a(bytes, 1), b(bytes);
    return msPerCall([&] { std::memcpy(b.data(), a.data(), bytes); }, 50);
}

// A speed goal of the program: ours beside the time it must stay within.
void goal(const char *what, double ms, double limitMs)
{
    // A ratio of 1 or less is a met goal, so a time equal to the limit still counts as met.
    std::printf("goal  %-38s %9.4f ms of %.3f ms, ratio %6.3f (%s)\n", what, ms, limitMs, ms / limitMs,
                ms <= limitMs ? "met" : "MISSED");
}

void line(const char *what, double ms, std::size_t bytes)
{
    // The floor is measured anew for each row. The caller has already finished timing its own call
    // by then, so the copies do not disturb that figure.
    const double floor = memcpyMs(bytes);
    std::printf("%-44s %9.3f ms   (memcpy of %8zu bytes: %7.3f ms, ratio %6.2f)\n", what, ms, bytes, floor,
                ms / floor);
}

Ovrana::RuleMeasureRecord wholePicture()
{
    Ovrana::RuleMeasureRecord r;
    r.shapeType = 1;
    r.pointCount = 4;
    // The values are x, y pairs running round the four corners. They are not pixels: the same 0 to
    // 1000 square is used for the 640 x 512 and the 640 x 480 map.
    const int points[8] = {0, 0, 1000, 0, 1000, 1000, 0, 1000};
    std::memcpy(r.points, points, sizeof(points));
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    // Declared first, so it is destroyed last: the folder is removed only after the cache and the
    // application object are gone.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit()); // spill files stay in a scratch folder
    QCoreApplication app(argc, argv);
    // applicationDirPath needs the application object to exist, so this cannot move above it. The
    // folder is found from the executable, not from the working directory.
    Ovrana::IspParamFile::setFolder(QCoreApplication::applicationDirPath() + "/../bin/");
    // The algorithm objects below take a pointer to this cache, so it has to be declared before
    // them and outlive them.
    Ovrana::CommonFreeCache cache(256u << 20, 0u);

    // Whole-picture measurement on a float map and on a grey map.
    Ovrana::HotTempInput hot;
    hot.width = W;
    hot.height = H;
    // The values run from 20.00 to 20 + 996 * 0.02 = 39.92. As 997 is not a multiple of the width,
    // the pattern shifts from row to row.
    for (int i = 0; i < W * H; ++i)
        hot.map.push_back(20.0f + float(i % 997) * 0.02f);
    Ovrana::HotPicTempAnlyzAlgo hotAlgo(hot, &cache);
    // The record is built inside the timed call, so each measurement starts from a fresh one and
    // the small cost of filling it is included.
    line("whole-picture rule, float map", msPerCall([&] {
             Ovrana::RuleMeasureRecord r = wholePicture();
             hotAlgo.measureRule(r);
         }, 20), std::size_t(W) * H * 4);

    // The goals: a whole-picture rule on a 640 x 480 float map, and a point
    // read that copies no map (beside a copy of the map, what it once cost).
    Ovrana::HotTempInput vga;
    vga.width = 640;
    vga.height = 480;
    vga.map.assign(std::size_t(640) * 480, 0.0f);
    for (std::size_t i = 0; i < vga.map.size(); ++i)
        vga.map[i] = 20.0f + float(i % 991) * 0.03f;
    Ovrana::HotPicTempAnlyzAlgo vgaAlgo(vga, &cache);
    // One record serves all calls here, so building it is not timed, and each call finds whatever
    // the previous one left in it.
    Ovrana::RuleMeasureRecord reused = wholePicture();
    // The result is kept because the row, the time goal and the memcpy goal must all judge the
    // same measurement.
    const double vgaRule = msPerCall([&] { vgaAlgo.measureRule(reused); }, 20);
    line("whole-picture rule, 640x480 float map", vgaRule, std::size_t(640) * 480 * 4);
    goal("whole-picture rule, 640x480 float map", vgaRule, 2.0);
    // This floor is measured separately from the one line() printed, so the two ratios can differ
    // slightly.
    const double mapCopy = memcpyMs(std::size_t(640) * 480 * 4);
    std::printf("goal  %-38s %9.2f of 10 memcpys of its map (%s)\n", "whole-picture rule / memcpy", vgaRule / mapCopy,
                vgaRule <= 10.0 * mapCopy ? "met" : "MISSED");
    std::pair<int, int> value;
    // A single read is too short to time alone, so each run spreads the timer's cost over 10000 of
    // them. The pixel is the centre of the map.
    const double point = msPerCall([&] { vgaAlgo.temperatureAt(value, 320, 240); }, 10000);
    line("temperatureAt of one pixel (memcpy: the map)", point, std::size_t(640) * 480 * 4);
    goal("temperatureAt of one pixel", point, 0.01);
    std::printf("\n");

    auto grays = std::make_shared<std::vector<std::uint16_t>>(W * H);
    // The greys repeat from 800 to 2799, so they fit in 16 bits.
    for (int i = 0; i < W * H; ++i)
        (*grays)[i] = std::uint16_t(800 + i % 2000);
    const std::vector<unsigned char> record = thermcalc_test::workedRecordBytes();
    auto calibration = std::make_shared<std::vector<char>>(record.begin(), record.end());
    auto parameters = std::make_shared<std::vector<char>>();
    Ovrana::OfflineTempInput offline;
    offline.grayMap = grays;
    offline.width = W;
    offline.height = H;
    offline.viewWidth = W;
    offline.viewHeight = H;
    offline.calibration = calibration;
    offline.parameters = parameters;
    Ovrana::OfflinePicTempAnlyzAlgo offlineAlgo(offline);
    line("whole-picture rule, grey map", msPerCall([&] {
             Ovrana::RuleMeasureRecord r = wholePicture();
             offlineAlgo.measureRule(r);
         }, 20), std::size_t(W) * H * 2);

    Ovrana::BatchConvertRecord batch;
    batch.grayValues.assign(grays->begin(), grays->end());
    batch.p1 = batch.p2 = 20.0f;
    batch.p3 = 60.0f;
    batch.p5 = batch.p6 = 1.0f;
    // All 26 calls, the warm-up and five runs of five, work on the same batch object, so its
    // set-up is not timed.
    line("batch conversion of 327680 greys", msPerCall([&] { offlineAlgo.batchPointTemperature(batch); }, 5),
         std::size_t(W) * H * 4);

    // Image processor and colouring of an offline picture.
    auto raw = std::make_shared<Ovrana::RawDataInfo>();
    raw->width = W;
    raw->height = H;
    raw->frame = std::make_shared<std::vector<char>>(std::size_t(W) * H * 2);
    auto *words = reinterpret_cast<std::uint16_t *>(raw->frame->data());
    // Each row is the same ramp, from 4000 at the left to 4000 + 639 * 8 = 9112 at the right. The
    // words are written in the byte order of the host.
    for (int i = 0; i < W * H; ++i)
        words[i] = std::uint16_t(4000 + (i % W) * 8);
    Ovrana::OfflineImgInput input;
    input.rawData = raw;
    input.visible.width = W;
    input.visible.height = H;
    input.visible.bytes.assign(std::size_t(W) * H * 2, char(100));
    input.displayWidth = W;
    input.displayHeight = H;
    Ovrana::OfflinePicImgAnlyzAlgo imageAlgo(input, &cache);
    Ovrana::IspRunRecord run;
    // This is more than a timing: run is passed to process here and its grayImage feeds every
    // colorize record below, so the row must stay ahead of the loop.
    line("process", msPerCall([&] { imageAlgo.process(run); }, 10), std::size_t(W) * H * 2);
    for (int mode : {0, 1, 3}) {
        Ovrana::ColorizeRecord colour;
        colour.displayMode = mode;
        colour.width = W;
        colour.height = H;
        colour.grayImage = run.grayImage;
        colour.paletteCode = 1;
        colour.setMatchValue(2, 256);
        colour.setMatchValue(3, 128);
        colour.setMatchValue(4, 128);
        colour.setMatchValue(7, 128);
        colour.pipWidth = 200;
        colour.pipHeight = 200;
        const std::string what = "colorize mode " + std::to_string(mode);
        line(what.c_str(), msPerCall([&] { imageAlgo.colorize(colour); }, 10), std::size_t(W) * H * 3);
    }

    // The building blocks: bilinear resampling and YUV to RGB.
    const std::vector<std::uint8_t> plane(std::size_t(W) * H, 90);
    // The byte count is that of the result, not of the source: 1280 * 1024 bytes equal W * H * 4.
    line("bilinear resampling 640x512 -> 1280x1024", msPerCall([&] {
             Ovrana::AlgoImageOps::resampleBilinear(plane.data(), W, H, 2 * W, 2 * H);
         }, 10), std::size_t(W) * H * 4);
    // Semi-planar 4:2:2 takes W * H luma bytes and as many interleaved chroma bytes, hence the
    // factor 2. The result takes three bytes per pixel, which is the size the memcpy beside it
    // copies.
    std::vector<std::uint8_t> yuv(std::size_t(W) * H * 2, 128), rgb(std::size_t(W) * H * 3);
    line("semi-planar 4:2:2 to RGB (integer)", msPerCall([&] {
             Ovrana::yuv420ToRgbFast(Ovrana::YuvPairUV, yuv.data(), rgb.data(), W, H);
         }, 20), std::size_t(W) * H * 3);
    // The exit code does not depend on the goals, so a missed one shows only in the printed text.
    return 0;
}
