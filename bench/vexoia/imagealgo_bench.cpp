// Timings of the image-algorithm exports at the program's frame sizes, each
// beside memcpy of the bytes it reads and writes and beside peer libraries.
// Run from the build tree: bench/imagealgo_bench [parameter file].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "VexoIA.h"
#include "lumivor.h"

#ifdef BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#ifdef BENCH_WITH_LIBYUV
#include <libyuv.h>
#endif

namespace {

constexpr double kMinSeconds = 0.1;
constexpr int kRuns = 5;

// Milliseconds per call of each: the median of kRuns runs, each repeating the
// call until kMinSeconds have passed. The calls take turns run by run, so a
// change in the machine's load meets them alike and their ratio holds.
std::vector<double> msPerCalls(const std::vector<std::function<bool()>> &calls)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> medians(calls.size(), -1.0);
    std::vector<std::vector<double>> runs(calls.size());
    for (int run = 0; run < kRuns; ++run) {
        for (std::size_t c = 0; c < calls.size(); ++c) {
            if (run == 0 && !calls[c]())   // also the warm-up call
                continue;
            if (run > 0 && runs[c].empty())
                continue;
            int count = 0;
            const auto start = Clock::now();
            double elapsed = 0.0;
            do {
                calls[c]();
                ++count;
                elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            } while (elapsed < kMinSeconds);
            runs[c].push_back(elapsed * 1000.0 / count);
        }
    }
    for (std::size_t c = 0; c < calls.size(); ++c) {
        if (runs[c].empty())
            continue;
        std::sort(runs[c].begin(), runs[c].end());
        medians[c] = runs[c][runs[c].size() / 2];
    }
    return medians;
}

double msPerCall(const std::function<bool()> &call)
{
    return msPerCalls({call})[0];
}

void ratio(const std::string &what, double ours, double peer)
{
    if (ours > 0 && peer > 0)
        std::printf("  ratio %-52s %7.2f (ours / peer time)\n", what.c_str(), ours / peer);
}

// A speed goal of the program: ours beside the time it must stay within.
void goal(const std::string &what, double ours, double limitMs)
{
    if (ours > 0)
        std::printf("  goal  %-52s %7.3f ms of %.0f ms, ratio %5.2f (%s)\n", what.c_str(), ours, limitMs,
                    ours / limitMs, ours <= limitMs ? "met" : "MISSED");
}

void report(const std::string &what, int w, int h, double ms, size_t bytes)
{
    if (ms < 0) {
        std::printf("  %-34s %4dx%-4d  FAILED\n", what.c_str(), w, h);
        return;
    }
    const double pixels = double(w) * h;
    std::printf("  %-34s %4dx%-4d %9.3f ms/call %9.1f Mpixel/s %7.2f GB/s\n", what.c_str(), w, h, ms,
                pixels / (ms * 1000.0), double(bytes) / (ms * 1e6));
}

double reportMemcpy(int w, int h, size_t bytes)
{
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    const double ms = msPerCall([&] {
        std::memcpy(b.data(), a.data(), bytes);
        return b[bytes / 2] == 1;
    });
    report("memcpy " + std::to_string(bytes) + " bytes (limit)", w, h, ms, bytes);
    return ms;
}

double peer(const char *what, int w, int h, size_t bytes, const std::function<void()> &run)
{
    const double ms = msPerCall([&] { run(); return true; });
    report(std::string("peer ") + what, w, h, ms, bytes);
    return ms;
}

[[maybe_unused]] void notBuilt(const char *what)
{
    std::printf("  peer %-29s not built (development files missing)\n", what);
}

VEXOIA_ImageFrameInfo frameOf(std::vector<uint8_t> &data, int w, int h, float bytesPerPixel)
{
    VEXOIA_ImageFrameInfo f{};
    f.uFrameLenth = uint32_t(data.size());
    f.uFrameW = uint16_t(w);
    f.uFrameH = uint16_t(h);
    f.fPixelBytes = bytesPerPixel;
    f.pFrame = data.data();
    return f;
}

std::vector<uint8_t> pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t((i * 2654435761u) >> 24);
    return v;
}

struct Output {
    explicit Output(size_t capacity) : data(capacity), bar(VEXOIA_BAR_BYTES) {}
    VEXOIA_ImageFrameInfo reset(size_t length)
    {
        VEXOIA_ImageFrameInfo f{};
        f.uFrameLenth = uint32_t(length);
        f.pFrame = data.data();
        f.pBar = bar.data();
        return f;
    }
    std::vector<uint8_t> data, bar;
};

void benchColouring(int w, int h, const char *params)
{
    const size_t pixels = size_t(w) * h;
    std::vector<uint8_t> grey = pattern(pixels);
    std::vector<uint8_t> raw(pixels * 2);
    for (size_t i = 0; i < pixels; ++i) {
        const uint16_t v = uint16_t(4000 + grey[i] * 16);
        raw[2 * i] = uint8_t(v);
        raw[2 * i + 1] = uint8_t(v >> 8);
    }
    Output out(pixels * 3);
    const size_t colourBytes = pixels + pixels * 3;

    VEXOIA_PSCParamInfo psc{};
    psc.InImageFrame = frameOf(grey, w, h, 1.0f);
    psc.uPalette = 1;
    psc.uPicType = VEXOIA_PIC_RGB;
    psc.pIspParamPath = params;
    report("pseudo colour _C", w, h, msPerCall([&] {
        auto f = out.reset(pixels * 3);
        return VEXOIA_COLOR_PSEUDO_COLOR_C(&f, &psc);
    }), colourBytes);
    report("pseudo colour _R", w, h, msPerCall([&] {
        auto f = out.reset(pixels * 3);
        return VEXOIA_COLOR_PSEUDO_COLOR_R(&f, &psc);
    }), colourBytes);

    std::vector<uint8_t> map = pattern(252);
    VEXOIA_CPCParamInfo cpc{};
    cpc.InImageFrame = psc.InImageFrame;
    cpc.uCMap = map.data();
    cpc.uMapLen = uint8_t(map.size());
    cpc.uPicType = VEXOIA_PIC_RGB;
    cpc.pIspParamPath = params;
    report("custom colour _C", w, h, msPerCall([&] {
        auto f = out.reset(pixels * 3);
        return VEXOIA_CUSTOM_PSEUDO_COLOR_C(&f, &cpc);
    }), colourBytes);
    report("custom colour _R", w, h, msPerCall([&] {
        auto f = out.reset(pixels * 3);
        return VEXOIA_CUSTOM_PSEUDO_COLOR_R(&f, &cpc);
    }), colourBytes);

    VEXOIA_HighLightParamInfo hl{};
    hl.In14BitsImageFrame = frameOf(raw, w, h, 2.0f);
    hl.In8BitsImageFrame = psc.InImageFrame;
    hl.uAlarmMode = 9;
    hl.uPicType = VEXOIA_PIC_RGB;
    hl.uAlarmHigh = 6000;
    hl.uAlarmColor1 = 0xFF0000;
    hl.pIspParamPath = params;
    const size_t highlightBytes = pixels * 3 + pixels * 3;
    report("colour highlight _C (mode 9)", w, h, msPerCall([&] {
        auto f = out.reset(pixels * 3);
        return VEXOIA_COLOR_COLORHIGHLIGHT_C(&f, &hl);
    }), highlightBytes);
    const std::function<bool()> highlightCall = [&] {
        auto f = out.reset(pixels * 3);
        return VEXOIA_COLOR_COLORHIGHLIGHT_R(&f, &hl);
    };
#ifdef BENCH_WITH_OPENCV
    // The goal's peer is timed in turns with ours, on the same frame.
    cv::Mat g(h, w, CV_8UC1, grey.data()), rgb(h, w, CV_8UC3, out.data.data());
    const std::vector<double> together = msPerCalls({highlightCall, [&] {
        cv::applyColorMap(g, rgb, cv::COLORMAP_JET);
        return true;
    }});
    const double highlight = together[0], colourMap = together[1];
#else
    const double highlight = msPerCall(highlightCall);
#endif
    report("colour highlight _R (mode 9)", w, h, highlight, highlightBytes);
    if (w == 640 && h == 512)
        goal("colour highlight _R (mode 9) at 640x512", highlight, 5.0);
    ratio("colour highlight _R / memcpy", highlight, reportMemcpy(w, h, colourBytes));

#ifdef BENCH_WITH_OPENCV
    cv::Mat lut(1, 256, CV_8UC3), grey3;
    cv::cvtColor(g, grey3, cv::COLOR_GRAY2BGR);
    report("peer applyColorMap", w, h, colourMap, colourBytes);
    ratio("colour highlight _R / peer applyColorMap", highlight, colourMap);
    if (highlight > 0 && colourMap > 0)
        std::printf("  goal  %-52s %7.2f of 3.00 (%s)\n", "colour highlight _R / applyColorMap", highlight / colourMap,
                    highlight <= 3.0 * colourMap ? "met" : "MISSED");
    // OpenCV spreads the map over its worker threads, ours its bands over a
    // few; the peer on one thread as well:
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    ratio("colour highlight _R / peer applyColorMap, one thread", highlight,
          peer("applyColorMap, one thread", w, h, colourBytes, [&] { cv::applyColorMap(g, rgb, cv::COLORMAP_JET); }));
    cv::setNumThreads(threads);
    peer("LUT (3 channels)", w, h, colourBytes + pixels * 2, [&] { cv::LUT(grey3, lut, rgb); });
    cv::Mat yuyv(h, w, CV_8UC2, raw.data());
    ratio("colour highlight _R / peer cvtColor YUYV to RGB", highlight,
          peer("cvtColor YUYV to RGB", w, h, highlightBytes, [&] { cv::cvtColor(yuyv, rgb, cv::COLOR_YUV2RGB_YUYV); }));
#else
    notBuilt("applyColorMap / LUT / cvtColor");
#endif
}

void benchFusion(int w, int h)
{
    const size_t pixels = size_t(w) * h;
    std::vector<uint8_t> visible = pattern(pixels * 2), thermal = pattern(pixels);
    Output out(pixels * 3);
    const size_t bytes = pixels * 2 + pixels * 3 / 2;
    for (uint8_t mode : {uint8_t(1), uint8_t(2)}) {
        VEXOIA_TVFParamInfo tvf{};
        tvf.VisionImageFrame = frameOf(visible, w, h, 2.0f);
        tvf.ThermalImageFrame = frameOf(thermal, w, h, 1.0f);
        tvf.uFuseMode = mode;
        tvf.nFuseStrength = 15;
        const std::string name = "fusion mode " + std::to_string(mode);
        report(name + " _C", w, h, msPerCall([&] {
            auto f = out.reset(pixels * 3);
            return VEXOIA_TVF_THERMAL_VISIONG_FUSION_C(&f, &tvf);
        }), bytes);
        report(name + " _R", w, h, msPerCall([&] {
            auto f = out.reset(pixels * 3);
            return VEXOIA_TVF_THERMAL_VISIONG_FUSION_R(&f, &tvf);
        }), bytes);
    }
    reportMemcpy(w, h, bytes);
#ifdef BENCH_WITH_OPENCV
    cv::Mat a(h, w, CV_8UC1, visible.data()), b(h, w, CV_8UC1, thermal.data()), o(h, w, CV_8UC1);
    cv::Mat kernel = (cv::Mat_<float>(3, 3) << -1, -1, -1, -1, 8, -1, -1, -1, -1);
    peer("addWeighted", w, h, pixels * 3, [&] { cv::addWeighted(a, 0.5, b, 0.5, 0.0, o); });
    peer("filter2D 3x3", w, h, pixels * 2, [&] { cv::filter2D(a, o, -1, kernel); });
    peer("bilateralFilter d=5", w, h, pixels * 2, [&] { cv::bilateralFilter(a, o, 5, 8.0, 2.0); });
#else
    notBuilt("addWeighted / filter2D / bilateralFilter");
#endif
}

void benchMatching(int vw, int vh, int tw, int th, int32_t denominator, int32_t sx, int32_t sy, double limitMs = 0)
{
    std::vector<uint8_t> visible = pattern(size_t(vw) * vh * 2), thermal = pattern(size_t(tw) * th);
    Output out(size_t(tw) * th * 2);
    VEXOIA_TVMParamInfo tvm{};
    tvm.VisionImageFrame = frameOf(visible, vw, vh, 2.0f);
    tvm.ThermalImageFrame = frameOf(thermal, tw, th, 1.0f);
    const int32_t values[7] = {0, 256, sx, sy, 0, 0, denominator};
    std::memcpy(tvm.nMatchValue, values, sizeof values);
    const size_t bytes = visible.size() + size_t(tw) * th * 2;
    const std::string name = "matching from " + std::to_string(vw) + "x" + std::to_string(vh);
    report(name + " _C", tw, th, msPerCall([&] {
        auto f = out.reset(size_t(tw) * th * 2);
        return VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(&f, &tvm);
    }), bytes);
    const double matching = msPerCall([&] {
        auto f = out.reset(size_t(tw) * th * 2);
        return VEXOIA_TVM_THERMAL_VISIONG_MATCH_R(&f, &tvm);
    });
    report(name + " _R", tw, th, matching, bytes);
    if (limitMs > 0)
        goal(name + " to " + std::to_string(tw) + "x" + std::to_string(th) + " _R", matching, limitMs);
    ratio(name + " _R / memcpy", matching, reportMemcpy(tw, th, bytes));
#ifdef BENCH_WITH_OPENCV
    cv::Mat src(vh, vw, CV_8UC1, visible.data()), dst(th, tw, CV_8UC1);
    ratio(name + " _R / peer resize", matching, peer("resize INTER_LINEAR_EXACT (luma)", tw, th, size_t(vw) * vh, [&] {
        cv::resize(src, dst, cv::Size(tw, th), 0, 0, cv::INTER_LINEAR_EXACT);
    }));
    cv::Mat mapX(th, tw, CV_32FC1), mapY(th, tw, CV_32FC1);
    for (int r = 0; r < th; ++r)
        for (int c = 0; c < tw; ++c) {
            mapX.at<float>(r, c) = float(c) * vw / tw;
            mapY.at<float>(r, c) = float(r) * vh / th;
        }
    peer("remap bilinear (luma)", tw, th, size_t(tw) * th * 9, [&] { cv::remap(src, dst, mapX, mapY, cv::INTER_LINEAR); });
#else
    notBuilt("resize / remap");
#endif
#ifdef BENCH_WITH_LIBYUV
    // The goal's peer: libyuv scaling the same picture as I420 (its quarter
    // chroma planes make it 1.5 bytes a pixel against our 2).
    std::vector<uint8_t> i420(size_t(vw) * vh * 3 / 2), scaledI420(size_t(tw) * th * 3 / 2);
    const uint8_t *srcU = i420.data() + size_t(vw) * vh, *srcV = srcU + size_t(vw / 2) * (vh / 2);
    uint8_t *dstU = scaledI420.data() + size_t(tw) * th, *dstV = dstU + size_t(tw / 2) * (th / 2);
    const double i420Scale = peer("libyuv I420Scale bilinear", tw, th, i420.size() + scaledI420.size(), [&] {
        libyuv::I420Scale(i420.data(), vw, srcU, vw / 2, srcV, vw / 2, vw, vh, scaledI420.data(), tw, dstU, tw / 2,
                          dstV, tw / 2, tw, th, libyuv::kFilterBilinear);
    });
    ratio(name + " _R / peer I420Scale", matching, i420Scale);
    if (matching > 0 && i420Scale > 0)
        std::printf("  goal  %-52s %7.2f of 4.00 (%s)\n", (name + " _R / I420Scale").c_str(), matching / i420Scale,
                    matching <= 4.0 * i420Scale ? "met" : "MISSED");
    // The same semi-planar 4:2:2 layout: luma plane plus interleaved chroma.
    std::vector<uint8_t> scaled(size_t(tw) * th * 2);
    ratio(name + " _R / peer ScalePlane + UVScale", matching,
          peer("libyuv ScalePlane + UVScale (4:2:2)", tw, th, visible.size() + scaled.size(), [&] {
              libyuv::ScalePlane(visible.data(), vw, vw, vh, scaled.data(), tw, tw, th, libyuv::kFilterBilinear);
              libyuv::UVScale(visible.data() + size_t(vw) * vh, vw, vw / 2, vh, scaled.data() + size_t(tw) * th, tw,
                              tw / 2, th, libyuv::kFilterBilinear);
          }));
#else
    notBuilt("libyuv I420Scale");
#endif
}

} // namespace

int main(int argc, char **argv)
{
    std::string params = argc > 1 ? argv[1] : std::string("bin/") + IFR_ISP_PARAM_FILE_NAME;
    if (std::FILE *f = std::fopen(params.c_str(), "rb")) {
        std::fclose(f);
    } else {
        std::fprintf(stderr, "parameter file %s not found; pass its path\n", params.c_str());
        return 1;
    }
    std::printf("Image algorithms, per call (bytes = input + output)\n");
    for (const auto &size : {std::pair<int, int>{640, 512}, std::pair<int, int>{384, 288}}) {
        std::printf("\n%dx%d colouring\n", size.first, size.second);
        benchColouring(size.first, size.second, params.c_str());
        std::printf("\n%dx%d fusion\n", size.first, size.second);
        benchFusion(size.first, size.second);
    }
    std::printf("\nmatching\n");
    benchMatching(4000, 3000, 640, 512, 1000, 160, 171, 30.0);
    benchMatching(4000, 3000, 384, 288, 128, 12, 12);
    return 0;
}
