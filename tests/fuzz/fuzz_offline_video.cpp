// The offline video file: its load information, frame count, play time,
// digest and first frames read through a stream over the bytes.
#include "app/control/offlinePic/Offline_Engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t Capacity = 1u << 16;

struct Buffers
{
    std::vector<unsigned char> calibration = std::vector<unsigned char>(Capacity);
    std::vector<unsigned char> text = std::vector<unsigned char>(Capacity);
    std::vector<unsigned char> audio = std::vector<unsigned char>(Capacity);
    std::vector<unsigned char> thumbnail = std::vector<unsigned char>(Capacity);

    void lend(OFFLINE_VIDEO_LOAD_INFO &load)
    {
        load.calibration_data = calibration.data();
        load.calibration_capacity = Capacity;
        load.text_data = text.data();
        load.text_capacity = Capacity;
        load.audio_data = audio.data();
        load.audio_capacity = Capacity;
        load.thumbnail_data = thumbnail.data();
        load.thumbnail_capacity = Capacity;
    }
};

void frameCallback(void *, const unsigned char *, uint32_t) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    std::vector<unsigned char> bytes(data, data + size);
    FILE *file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!file)
        return 0;
    uint32_t lengths[5] = {};
    Offline_Video_GetLoadInfo_BufSize(file, &lengths[0], &lengths[1], &lengths[2], &lengths[3], &lengths[4]);
    Buffers buffers;
    auto load = std::make_unique<OFFLINE_VIDEO_LOAD_INFO>();
    buffers.lend(*load);
    Offline_Video_GetLoadInfo(file, load.get());
    uint32_t frames = 0, frameLength = 0;
    Offline_Video_GetTotalFrames(file, &frames, &frameLength);
    OFFLINE_VIDEO_PLAY_INFO play = {};
    Offline_Video_GetTotalTime(file, &play);

    std::vector<unsigned char> frame(Capacity);
    auto digest = std::make_unique<OFFLINE_VIDEO_DIGEST>();
    digest->first_frame = frame.data();
    digest->first_frame_capacity = Capacity;
    buffers.lend(digest->load_info);
    Offline_Video_GetDigest(file, digest.get());

    for (uint32_t sequence = 0; sequence < 4; ++sequence) {
        OFFLINE_VIDEO_PLAY_INFO at = play;
        at.sequence = sequence;
        uint32_t length = Capacity;
        OFFLINE_VIDEO_FRAME_HEADER header = {};
        OFFLINE_VIDEO_FRAME_INFO info = {};
        Offline_Video_DecomposeOneFrame(file, &at, frame.data(), &length, &header, &info);
        length = Capacity;
        Offline_Video_OutputOneFrame(file, &at, frame.data(), &length, &header, &info, frameCallback, nullptr);
    }
    std::fclose(file);
    return 0;
}
