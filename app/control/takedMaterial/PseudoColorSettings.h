#ifndef APP_CONTROL_TAKEDMATERIAL_PSEUDOCOLORSETTINGS_H
#define APP_CONTROL_TAKEDMATERIAL_PSEUDOCOLORSETTINGS_H

#include "app/control/algo/GreyLevelMap.h"

#include <cstdint>

namespace Ovrana {

// Colouring of an infrared image; copied as a whole.
struct PseudoColorSettings
{
    std::uint8_t rangeMode = 0;     // 2 manual temperature range, else 1
    std::uint8_t rangeModeCode = 0; // 0 linear, 1 histogram, 9 manual
    std::uint8_t flag2 = 0;
    std::uint8_t flag3 = 0;
    float value4 = 0; // level high
    std::int32_t value8 = 0;
    float value12 = 0; // level low
    std::int32_t value16 = 0;
    std::int32_t value20 = 0;
    std::int32_t value24 = 0;
    // value28 .. value52: a fixed 1, then image adjustments 1 to 6.
    std::int32_t imageAdjustments[7] = {};
    GreyLevelMap grayToLevel;
    float spanMax = 0; // manual high; 0 with spanMin 0: automatic span
    float value68 = 0;
    float value72 = 0;
    float spanMin = 0; // manual low
    std::int32_t value80 = 0;
    std::int32_t value84 = 0;
    std::int32_t value88 = 0;
    std::int32_t value92 = 0;
    std::uint8_t colourCode = 0; // palette, or highlight type while highlightOn
    std::uint8_t highlightOn = 0;
    std::uint8_t flag98 = 0;
    std::uint8_t flag99 = 0;
    float highlightFirst = 0;
    std::int32_t value104 = 0;
    float highlightSecond = 0;
    std::int32_t value112 = 0;
};

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_PSEUDOCOLORSETTINGS_H
