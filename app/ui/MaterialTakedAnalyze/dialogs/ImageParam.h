#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_IMAGEPARAM_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_IMAGEPARAM_H

#include <cstdint>

namespace Ovrana {

// Image adjustments as the adjustment dialog shows them (0 to 100 scales).
struct ImageParam
{
    std::int32_t brightness = 0;
    std::int32_t contrast = 0;
    std::int32_t sharpening = 0;
    std::uint8_t algorithm = 0; // 0 linear, 1 histogram
    std::int32_t digitalNoiseReduction = 0;
    std::int32_t reserved = 0;
    std::int32_t noiseReductionLevel = 0;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_IMAGEPARAM_H
