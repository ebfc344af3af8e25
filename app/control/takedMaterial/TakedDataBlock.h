#ifndef APP_CONTROL_TAKEDMATERIAL_TAKEDDATABLOCK_H
#define APP_CONTROL_TAKEDMATERIAL_TAKEDDATABLOCK_H

#include <cstdint>
#include <vector>

namespace Ovrana {

// One byte array of an opened picture, resident in `bytes` or held by the
// common free cache under `cacheId`.
struct TakedDataBlock
{
    enum Kind : std::int32_t {
        FileBytes = 3,     // JPEG data
        DecodedImage = 4,  // decoded visible image
        TemperatureMap = 5 // width x height floats
    };
    // formatBytes[0]: 0 file bytes, 2 two bytes per pixel (a decoded image in
    // semi-planar YUV 4:2:2), 3 three bytes per pixel (a decoded image in
    // packed RGB), 4 four bytes per value.
    enum Format : std::uint8_t { FileFormat = 0, TwoBytesPerPixel = 2, ThreeBytesPerPixel = 3, FourBytesPerValue = 4 };

    std::int32_t kind = 0;
    std::int32_t cacheId = 0; // 0: the bytes are resident
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t formatBytes[4] = {};
    std::vector<char> bytes;
};

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_TAKEDDATABLOCK_H
