// Grey resampling and sharpening: the first bytes choose the sizes, the
// method and the strength, the rest is the source image (repeated to fill it).
#include "codecs/GrayResample.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 7)
        return 0;
    const int srcWidth = 1 + data[0] % 64, srcHeight = 1 + data[1] % 64;
    const int dstWidth = 1 + data[2] % 128, dstHeight = 1 + data[3] % 128;
    const int method = data[4] & 1;
    const int strength = (data[5] << 2) % (GRAY_SHARPEN_MAX_STRENGTH + 1);
    const uint8_t *pixels = data + 6;
    const size_t count = size - 6;
    std::vector<unsigned char> src(size_t(srcWidth) * size_t(srcHeight));
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = pixels[i % count];
    std::vector<unsigned char> dst(size_t(dstWidth) * size_t(dstHeight));
    resampleGray8(src.data(), dst.data(), srcWidth, srcHeight, dstWidth, dstHeight, method);
    std::vector<unsigned char> sharp(dst.size());
    sharpenGray8(dst.data(), dstHeight, dstWidth, strength, sharp.data());
    // Single samples anywhere near and outside the image, in 1/1024 pixel.
    const int x = (int(data[0]) - 32) * 1024 / 8, y = (int(data[1]) - 32) * 1024 / 8;
    bicubicSampleGray8(x, y, src.data(), srcWidth, srcHeight);
    bilinearSampleGray8(x, y, src.data(), srcWidth, srcHeight);
    return 0;
}
