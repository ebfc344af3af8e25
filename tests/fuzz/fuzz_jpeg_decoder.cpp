// The own JPEG decoder through its handle sequence, as the picture reader
// runs it: size query, memory, creation, decoding with data extraction on.
#include "codecs/jpegdec/JpegDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    JpegFormat format = {};
    JpegImageInfo info = {0, 0, &format};
    if (jpegDecGetImageInfo(data, int32_t(size), &info) != JPEGDEC_OK)
        return 0;
    JpegMemInfo mem = {nullptr, 0, info.width, info.height, &format};
    // Large pictures only cost time here: every run clears its memory.
    if (jpegDecGetMemSize(&mem) != JPEGDEC_OK || mem.size > (4 << 20) || int64_t(info.width) * info.height > (1 << 18))
        return 0;
    std::vector<uint8_t> memory(size_t(mem.size));
    mem.base = memory.data();
    JpegDecHandle decoder = nullptr;
    if (jpegDecCreate(&mem, &decoder) != JPEGDEC_OK)
        return 0;
    jpegDecEnableDataExtraction(decoder, 1);
    const int32_t w = info.width & ~1, h = info.height & ~1;
    std::vector<uint8_t> y(size_t(w) * size_t(h) + 1), cb(size_t(w / 2) * size_t(h / 2) + 1), cr(cb.size());
    std::vector<uint8_t> copy(data, data + size); // the decoder compacts the scan data in place
    JpegPlanes planes = {y.data(), cb.data(), cr.data(), 0, 0, copy.data(), int32_t(copy.size())};
    jpegDecDecode(decoder, &planes);
    const uint8_t *extracted = nullptr;
    jpegDecGetExtractedData(decoder, &extracted);
    return 0;
}
