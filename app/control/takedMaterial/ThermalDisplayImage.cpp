#include "app/control/takedMaterial/ThermalDisplayImage.h"

#include "app/control/algo/ColorizeRecord.h"
#include "app/control/algo/PicImgAnlyzAlgo.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/algo/TempGrayRecord.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace Ovrana {

std::int32_t ThermalDisplayImage::temperatureGrey(IRTakedMaterial *picture, float temperature, const char *failure)
{
    PicTempAnlyzAlgo *convert = picture ? picture->tempConvertAlgo() : nullptr;
    if (!convert) {
        auto *camera = dynamic_cast<HotPicTakedMaterial *>(picture);
        return camera ? camera->temperatureToGray(temperature) : 0;
    }
    const MeasureParameters parameters = picture->getMeasureParameters();
    TempGrayRecord request;
    request.temperature = temperature;
    request.p1 = parameters.ambientTemperature;
    request.p2 = parameters.reflectedTemperature;
    request.p3 = parameters.humidity;
    request.p4 = parameters.distance;
    request.p5 = parameters.emissivity;
    request.flag = parameters.conversionFlag;
    request.p6 = parameters.conversionValue;
    if (!convert->temperatureToGray(request) && failure)
        qDebug("%s", failure);
    return request.grayValue;
}

// value8/value16 hold the greys of the active range, value104/value112 those
// of the band.
PseudoColorSettings ThermalDisplayImage::rangeSettings(IRTakedMaterial *picture)
{
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    if (settings.rangeMode == 2 && std::fabs(settings.spanMax) < 0.001f && std::fabs(settings.spanMin) < 0.001f) {
        settings.spanMax = settings.value4;
        settings.spanMin = settings.value12;
    }
    settings.value8 = temperatureGrey(picture, settings.value4, "HighTemperature pointGrayMeasure error");
    settings.value16 = temperatureGrey(picture, settings.value12, "LowTemperature pointGrayMeasure error");
    settings.value104 = temperatureGrey(picture, settings.highlightFirst, "ColorationHighTemp pointGrayMeasure error");
    settings.value112 = temperatureGrey(picture, settings.highlightSecond, "ColorationLowTemp pointGrayMeasure error");
    return settings;
}

IspRunRecord ThermalDisplayImage::ispRun(IRTakedMaterial *picture, const PseudoColorSettings &settings)
{
    IspRunRecord run;
    run.rangeMode = settings.rangeMode;
    run.ispMode = settings.rangeModeCode;
    run.upperLimit = settings.value8;
    run.lowerLimit = settings.value16;
    run.offlineValue = picture->getMeasureParameters().rangeIndex;
    std::copy(std::begin(settings.imageAdjustments), std::end(settings.imageAdjustments), run.ispValues);
    return run;
}

void ThermalDisplayImage::fillColouring(ColorizeRecord &colour, IRTakedMaterial *picture,
                                        const PseudoColorSettings &settings)
{
    // The modes made with the visible photo need one: a picture without it
    // shows its thermal image, whatever mode its file names.
    colour.displayMode = picture->capability()->hasVisibleImage() ? picture->getDisplayMode() : 0;
    colour.highlight = settings.highlightOn;
    colour.paletteCode = settings.colourCode;
    colour.alarmLevelA = std::uint16_t(settings.value104);
    colour.alarmLevelB = std::uint16_t(settings.value112);
    // Without the placement the visible photo cannot be matched, and every
    // mode made from it fails.
    const ImagingParameters imaging = picture->getImagingParameters();
    for (int i = 0; i < 8; ++i)
        colour.matchValues[i] = std::int32_t(imaging.values[i]);
    // The processor values of the highlight colouring, in its key order:
    // range greys (524, 525), the processing value (1321), then the seven
    // values of keys 164 to 769.
    colour.ispValues[0] = settings.value8;
    colour.ispValues[1] = settings.value16;
    colour.ispValues[2] = picture->getMeasureParameters().rangeIndex;
    std::copy(std::begin(settings.imageAdjustments), std::end(settings.imageAdjustments), colour.ispValues + 3);
    // Picture in picture shows the thermal image in the middle half of the
    // display, the photo around it.
    colour.pipX = colour.width / 4;
    colour.pipY = colour.height / 4;
    colour.pipWidth = colour.width / 2;
    colour.pipHeight = colour.height / 2;
}

// Converted once here: the pixmap then takes the image over instead of
// copying and converting it again.
QImage ThermalDisplayImage::displayImage(const ColorizeRecord &colour)
{
    if (colour.outWidth == 0 || colour.outHeight == 0
        || colour.colorImage.size() < std::size_t(colour.outWidth) * colour.outHeight * 3)
        return QImage();
    return QImage(colour.colorImage.data(), colour.outWidth, colour.outHeight, colour.outWidth * 3,
                  QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

QImage ThermalDisplayImage::build(IRTakedMaterial *picture)
{
    return picture ? build(picture, picture->getDisplayMode()) : QImage();
}

QImage ThermalDisplayImage::build(IRTakedMaterial *picture, std::int32_t displayMode)
{
    const std::shared_ptr<PicImgAnlyzAlgo> algo = picture ? picture->imageAlgo() : nullptr;
    if (!algo)
        return QImage();
    PseudoColorSettings settings = rangeSettings(picture);
    IspRunRecord run = ispRun(picture, settings);
    if (!algo->process(run) || run.grayImage.empty())
        return QImage();
    // The processing stage writes back the range limits it used.
    settings.value8 = run.ispOut2;
    settings.value16 = run.ispOut1;
    ColorizeRecord colour;
    colour.width = std::uint16_t(run.width);
    colour.height = std::uint16_t(run.height);
    fillColouring(colour, picture, settings);
    colour.displayMode = displayMode;
    colour.grayImage = std::move(run.grayImage);
    if (!algo->colorize(colour))
        return QImage();
    return displayImage(colour);
}

} // namespace Ovrana
