#ifndef APP_CONTROL_ALGO_ISPRUNRECORD_H
#define APP_CONTROL_ALGO_ISPRUNRECORD_H

#include "app/control/algo/GreyLevelMap.h"

#include <cstdint>
#include <vector>

namespace Ovrana {

// One run of the infrared image processor: the caller's range settings in,
// the 8-bit display image and the grey-to-level lookup out.
struct IspRunRecord
{
    std::uint8_t rangeMode = 0;     // 2 selects the fixed range (processor mode 9)
    std::uint8_t ispMode = 0;       // processor mode otherwise
    std::int32_t upperLimit = 0;    // 14-bit grey of the range top
    std::int32_t lowerLimit = 0;    // 14-bit grey of the range bottom
    std::int32_t offlineValue = 0;  // offline pictures only
    std::int32_t ispValues[7] = {}; // in key order 164, 774, 775, 776, 770, 768, 769

    // Outputs.
    std::int32_t ispOut2 = 0;
    std::int32_t ispOut1 = 0;
    std::vector<std::uint8_t> grayImage;
    GreyLevelMap grayToLevel; // key v + 1 holds the level of 14-bit value v
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

} // namespace Ovrana

#endif // APP_CONTROL_ALGO_ISPRUNRECORD_H
