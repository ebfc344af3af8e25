// libFuzzer entry for the AAC decoder: the input is a stream, decoded one
// raw data block per call as the voice-remark player does, with every
// stream kind (ADTS, ADIF) reachable from the first bytes.
// fuzz-links: korvessa_aacdec
#include "codecs/aacdec/AacDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const int params = 1;
    AacMemInfo mem = {};
    if (aacGetMemSize(&params, &mem) != AAC_OK)
        return 0;
    const size_t rounded = (size_t(mem.size) + size_t(mem.alignment) - 1) / size_t(mem.alignment) * size_t(mem.alignment);
    void *memory = std::aligned_alloc(size_t(mem.alignment), rounded);
    if (!memory)
        return 0;
    mem.base = memory;
    AacHandle handle = nullptr;
    if (aacCreate(&params, &mem, &handle) == AAC_OK) {
        std::vector<uint8_t> pcm(2 * 2048);
        size_t pos = 0;
        for (int guard = 0; pos < size && guard < 4096; ++guard) {
            AacFrameIo io = {data + pos, pcm.data(), int32_t(size - pos), 0, 0, 0, 0, 0};
            const AacResult r = aacDecodeFrame(handle, &io);
            if (io.bytesConsumed < 0 || size_t(io.bytesConsumed) > size - pos || io.pcmBytes > int32_t(pcm.size()))
                std::abort();
            pos += r == AAC_OK && io.bytesConsumed > 0 ? size_t(io.bytesConsumed) : 1;
        }
    }
    std::free(memory);
    return 0;
}
