#include "app/control/algo/VexoColoring.h"

#include "app/control/algo/IspParamFile.h"

#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/ImageConversion.h"

#include "VexoIA.h"

#include <QDebug>

#include <cstring>
#include <utility>

namespace Ovrana {

namespace {

void setAlarm(VEXOIA_HighLightParamInfo &info, const ColorizeRecord &record)
{
    info.uAlarmMode = std::uint8_t(uiPaletteToAlgo(record.paletteCode));
    info.uAlarmColor1 = 0xFF0000;
    info.uAlarmColor2 = 0x0000FF;
    info.uAlarmColor3 = 0xFFFF00;
    switch (info.uAlarmMode) {
    case 1:
    case 9:
        info.uAlarmHigh = record.alarmLevelA;
        break;
    case 2:
    case 10:
        info.uAlarmLow = record.alarmLevelB;
        break;
    case 3:
    case 11:
        info.uBandHigh = record.alarmLevelA;
        info.uBandLow = record.alarmLevelB;
        break;
    case 8:
        info.uAlarmHigh = record.alarmLevelA;
        info.uAlarmLow = record.alarmLevelB;
        info.uAlarmColor1 = 0x700070;
        info.uAlarmColor2 = 0x003E3E;
        break;
    default:
        qDebug("Unknow AlarmColor Type.");
        break;
    }
}

} // namespace

VEXOIA_ImageFrameInfo VexoColoring::frameOf(std::size_t length, int width, int height, float bytesPerPixel,
                                            std::uint8_t type, const void *data)
{
    VEXOIA_ImageFrameInfo frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.uFrameLenth = std::uint32_t(length);
    frame.uFrameW = std::uint16_t(width);
    frame.uFrameH = std::uint16_t(height);
    frame.fPixelBytes = bytesPerPixel;
    frame.uFramePicType = type;
    frame.pFrame = static_cast<std::uint8_t *>(const_cast<void *>(data));
    return frame;
}

bool VexoColoring::colour(const ColorizeRecord &record, const std::uint8_t *gray, std::uint16_t width,
                          std::uint16_t height, const std::uint16_t *raw14, Result &result)
{
    const std::uint32_t pixels = std::uint32_t(width) * height;
    if (!gray || pixels == 0 || (record.highlight && !raw14))
        return false;
    const std::string paramPath = IspParamFile::path();
    std::vector<std::uint8_t> image(std::size_t(pixels) * 3, 0);
    std::vector<std::uint8_t> bar(VEXOIA_BAR_BYTES, 0);
    VEXOIA_ImageFrameInfo out = frameOf(pixels * 3, 0, 0, 0.0f, 0, image.data());
    out.pBar = bar.data();

    bool ok;
    if (record.highlight) {
        VEXOIA_HighLightParamInfo info;
        std::memset(&info, 0, sizeof(info));
        info.In14BitsImageFrame = frameOf(pixels * 2, width, height, 2.0f, VEXOIA_PIC_RAW14, raw14);
        info.In8BitsImageFrame = frameOf(pixels, width, height, 1.0f, VEXOIA_PIC_GRAY8, gray);
        setAlarm(info, record);
        std::memcpy(info.nIspValue, record.ispValues, sizeof(info.nIspValue));
        info.uPicType = VEXOIA_PIC_RGB;
        info.pIspParamPath = paramPath.c_str();
        ok = VEXOIA_COLOR_COLORHIGHLIGHT_C(&out, &info);
        if (ok && out.uFramePicType == VEXOIA_PIC_YUV422) {
            std::vector<std::uint8_t> rgb(std::size_t(pixels) * 3);
            yuv420ToRgbFast(YuvPairVU, image.data(), rgb.data(), out.uFrameW, out.uFrameH);
            image.swap(rgb);
            out.pFrame = image.data();
            out.uFrameLenth = std::uint32_t(out.uFrameW) * out.uFrameH * 3;
            out.fPixelBytes = 3.0f;
            out.uFramePicType = VEXOIA_PIC_RGB;
        }
    } else {
        VEXOIA_PSCParamInfo info;
        std::memset(&info, 0, sizeof(info));
        info.InImageFrame = frameOf(pixels, width, height, 1.0f, VEXOIA_PIC_GRAY8, gray);
        info.uPalette = std::uint8_t(uiPaletteToIsp(record.paletteCode));
        info.uPicType = VEXOIA_PIC_RGB;
        info.pIspParamPath = paramPath.c_str();
        ok = VEXOIA_COLOR_PSEUDO_COLOR_C(&out, &info);
    }
    if (!ok || out.uFrameLenth > image.size())
        return false;
    image.resize(out.uFrameLenth);
    result.image.swap(image);
    result.width = out.uFrameW;
    result.height = out.uFrameH;
    result.bytesPerPixel = out.fPixelBytes;
    result.picType = out.uFramePicType;
    result.barWidth = out.uBarW;
    result.barHeight = out.uBarH;
    if (out.uBarW && out.uBarH)
        result.bar.swap(bar);
    else
        result.bar.clear();
    return true;
}

void VexoColoring::writeOutputs(Result &result, ColorizeRecord &record)
{
    record.outWidth = result.width;
    record.outHeight = result.height;
    record.bytesPerPixel = std::uint8_t(result.bytesPerPixel);
    record.pictureFormat = uiCodeToMeasureKind(result.picType);
    record.colorImage = std::move(result.image);
    result.image.clear();
    if (result.barWidth && result.barHeight
        && result.bar.size() >= std::size_t(result.barWidth) * result.barHeight * 3) {
        QImage bar(result.bar.data(), result.barWidth, result.barHeight, result.barWidth * 3, QImage::Format_RGB888);
        record.paletteBar = bar.copy();
    }
}

} // namespace Ovrana
