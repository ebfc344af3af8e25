#ifndef APP_CONTROL_TAKEDMATERIAL_THERMALDISPLAYIMAGE_H
#define APP_CONTROL_TAKEDMATERIAL_THERMALDISPLAYIMAGE_H

#include "app/control/algo/IspRunRecord.h"
#include "app/control/takedMaterial/PseudoColorSettings.h"

#include <QImage>

#include <cstdint>

namespace Ovrana {

class IRTakedMaterial;
struct ColorizeRecord;

// The coloured image of a radiometric picture as the analysis window shows
// it, made from the picture's raw data: the image processor's run over the
// range of its colouring settings, then its palette, band and display mode.
// The analysis window rebuilds its canvas through these steps; the report
// shows a picture through build(), never through the picture's stored JPEG,
// which carries whatever the last save rendered over it. GUI thread only.
class ThermalDisplayImage
{
public:
    // The grey of a temperature on the picture's own scale; a failed request
    // logs `failure` (when given) and answers the request's grey.
    static std::int32_t temperatureGrey(IRTakedMaterial *picture, float temperature, const char *failure = nullptr);
    // The picture's colouring settings with the greys of their range and
    // band temperatures worked out, as a rebuild stores them.
    static PseudoColorSettings rangeSettings(IRTakedMaterial *picture);
    // The image processor's inputs for those settings.
    static IspRunRecord ispRun(IRTakedMaterial *picture, const PseudoColorSettings &settings);
    // The colouring inputs of the settings and the picture: display mode,
    // palette, band greys, the visible photo's placement and the processor
    // values, and the inset of picture in picture from the size, which the
    // caller sets first; the grey image is the caller's.
    static void fillColouring(ColorizeRecord &colour, IRTakedMaterial *picture, const PseudoColorSettings &settings);
    // The coloured image of `colour` in the pixmap's own format; null when
    // the colouring left too few bytes.
    static QImage displayImage(const ColorizeRecord &colour);
    // The whole road from the raw data; null when the picture has no image
    // algorithm or a step fails. The picture's settings and blocks stay as
    // they were.
    static QImage build(IRTakedMaterial *picture);
    // The same in `displayMode` (0 is the plain thermal image).
    static QImage build(IRTakedMaterial *picture, std::int32_t displayMode);
};

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_THERMALDISPLAYIMAGE_H
