#ifndef APP_CONTROL_ALGO_VEXOCOLORING_H
#define APP_CONTROL_ALGO_VEXOCOLORING_H

#include "app/control/algo/ColorizeRecord.h"

#include "VexoIA.h"

#include <cstdint>
#include <vector>

namespace Ovrana {

// The colouring step of the image algorithms through VexoIA: pseudo
// colouring with the record's palette, or colour highlight of its alarm
// levels, always ending in packed RGB.
class VexoColoring
{
public:
    struct Result
    {
        std::vector<std::uint8_t> image;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        float bytesPerPixel = 0.0f;
        std::uint8_t picType = 0;
        std::vector<std::uint8_t> bar; // palette bar when VexoIA drew one
        std::uint16_t barWidth = 0;
        std::uint16_t barHeight = 0;
    };

    // gray: width x height 8-bit values; raw14: width x height 14-bit values
    // (needed by colour highlight only).
    static bool colour(const ColorizeRecord &record, const std::uint8_t *gray, std::uint16_t width,
                       std::uint16_t height, const std::uint16_t *raw14, Result &result);
    // A VexoIA frame record over caller-owned bytes.
    static VEXOIA_ImageFrameInfo frameOf(std::size_t length, int width, int height, float bytesPerPixel,
                                         std::uint8_t type, const void *data);
    // Writes the result into the record's outputs; the image moves there.
    static void writeOutputs(Result &result, ColorizeRecord &record);
};

} // namespace Ovrana

#endif // APP_CONTROL_ALGO_VEXOCOLORING_H
