// Speed of the YUV to RGB conversions beside libswscale (NV16, the same
// semi-planar layout, to RGB24; NV12 where NV16 is not read), or beside a
// plain copy of the output size where libswscale is missing. Ours and the
// peer run in turns in one process; the median turn counts.
#include "senv/svc/util/ImageConversion.h"

#include "bench/BenchMedian.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#ifdef KORVESSA_HAVE_SWSCALE
extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#endif

namespace {

void report(const char *name, const char *peerName, int width, int height, const std::function<void()> &ours,
            const std::function<void()> &peer)
{
    // Large frames get fewer calls per turn to keep the run short: 1920 x 1080 is 2073600 pixels
    // and gets 20 calls, 640 x 480 is 307200 and gets 100.
    const int calls = width * height > 1000000 ? 20 : 100;
    const BenchMedian::Pair t = BenchMedian::compare(5, calls, ours, peer);
    // The times are seconds per call, so 0.3072 megapixels in 1 ms come out as 307.2 MP/s.
    const double megapixels = double(width) * height / 1e6;
    std::printf("  %-24s %8.3f ms %7.1f MP/s | %-26s %8.3f ms %7.1f MP/s | ratio %.2f\n", name, t.ours * 1e3,
                megapixels / t.ours, peerName, t.peer * 1e3, megapixels / t.peer, t.ratio());
}

void runSize(int width, int height)
{
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // Two bytes per pixel: a full luma plane, then an interleaved chroma plane of the same size as
    // NV16 has it. NV12 reads just the first half of that chroma plane.
    std::vector<uchar> yuv(pixels * 2);
    // The fixed seed gives the same picture bytes in every run, so runs can be compared.
    std::mt19937 random(42);
    for (uchar &byte : yuv)
        byte = uchar(random());
    std::vector<uchar> rgb(pixels * 3);
    std::vector<uchar> peerRgb(pixels * 3);

    std::printf("%d x %d\n", width, height);
    // Stays the peer when libswscale is not built in or gives no context; it copies the same
    // number of bytes as the RGB output has.
    std::function<void()> peer = [&] { std::memcpy(peerRgb.data(), rgb.data(), peerRgb.size()); };
    const char *peerName = "memcpy (no libswscale)";
#ifdef KORVESSA_HAVE_SWSCALE
    const bool nv16 = sws_isSupportedInput(AV_PIX_FMT_NV16) > 0;
    SwsContext *context = sws_getContext(width, height, nv16 ? AV_PIX_FMT_NV16 : AV_PIX_FMT_NV12, width, height,
                                         AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    // Chroma starts right after the luma plane. Its stride is also width, because half as many U
    // and V pairs take two bytes each.
    const uint8_t *planes[] = {yuv.data(), yuv.data() + pixels, nullptr, nullptr};
    const int strides[] = {width, width, 0, 0};
    uint8_t *outPlanes[] = {peerRgb.data(), nullptr, nullptr, nullptr};
    const int outStrides[] = {width * 3, 0, 0, 0};
    if (context) {
        // The lambda holds references to the context and the local plane arrays, so it may run
        // only inside this function and before the context is freed.
        peer = [&] { sws_scale(context, planes, strides, 0, height, outPlanes, outStrides); };
        peerName = nv16 ? "libswscale NV16 -> RGB24" : "libswscale NV12 -> RGB24";
    } else {
        std::printf("  libswscale: no YUV -> RGB24 context\n");
    }
#else
    std::printf("  libswscale: not built in (install libswscale-dev)\n");
#endif

    report("yuv420ToRgbFast type 1", peerName, width, height,
           [&] { Ovrana::yuv420ToRgbFast(1, yuv.data(), rgb.data(), width, height); }, peer);
    report("yuv420ToRgbFast type 2", peerName, width, height,
           [&] { Ovrana::yuv420ToRgbFast(2, yuv.data(), rgb.data(), width, height); }, peer);
    report("yuv420ToRgb", peerName, width, height, [&] { Ovrana::yuv420ToRgb(rgb.data(), yuv.data(), width, height); },
           peer);

#ifdef KORVESSA_HAVE_SWSCALE
    // Freed after the last report, since each of the three reports calls the peer again.
    if (context)
        sws_freeContext(context);
#endif
}

} // namespace

int main()
{
    std::printf("YUV -> RGB24, median of 5 turns in thread CPU time; ratio = peer time / our time\n");
    runSize(640, 480);
    runSize(1920, 1080);
    return 0;
}
