// Scales 640 x 512 to 1280 x 1024 (bicubic, then sharpening at strength 256)
// beside OpenCV's INTER_CUBIC resize on one thread when built with it, else
// beside a plain copy of the output size. Ours and the peer run in turns in
// one process; the median turn counts.
#include "codecs/GrayResample.h"

#include "bench/BenchMedian.h"

#include <cstdio>
#include <cstring>
#include <vector>

#ifdef KORVESSA_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

int main()
{
    const int sw = 640, sh = 512, dw = 1280, dh = 1024;
    std::vector<unsigned char> src(size_t(sw) * sh), scaled(size_t(dw) * dh), sharp(scaled.size()), copy(scaled.size());
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = (unsigned char)((i * 2654435761u) >> 24);
    const double mpix = double(dw) * dh / 1e6;
    auto ours = [&] {
        resampleGray8(src.data(), scaled.data(), sw, sh, dw, dh, GRAY_RESAMPLE_BICUBIC);
        sharpenGray8(scaled.data(), dh, dw, 256, sharp.data());
    };

#ifdef KORVESSA_BENCH_OPENCV
    cv::setNumThreads(1);
    cv::Mat in(sh, sw, CV_8UC1, src.data()), out;
    const char *peerName = "cv::resize INTER_CUBIC, 1 thread";
    auto peer = [&] { cv::resize(in, out, cv::Size(dw, dh), 0, 0, cv::INTER_CUBIC); };
#else
    std::printf("cv::resize (peer): not built, libopencv-dev not installed; beside memcpy\n");
    const char *peerName = "memcpy of the output";
    auto peer = [&] { std::memcpy(copy.data(), scaled.data(), copy.size()); };
#endif
    const BenchMedian::Pair t = BenchMedian::compare(5, 20, ours, peer);
    std::printf("640x512 -> 1280x1024, median of 5 turns in thread CPU time\n");
    std::printf("%-36s %8.2f ms %8.1f MP/s\n", "resampleGray8 + sharpenGray8", t.ours * 1e3, mpix / t.ours);
    std::printf("%-36s %8.2f ms %8.1f MP/s\n", peerName, t.peer * 1e3, mpix / t.peer);
    std::printf("ours takes %.2f x the peer's time (ratio peer/ours %.2f)\n", t.ours / t.peer, t.ratio());
    return 0;
}
