#include "app/control/algo/OfflinePicImgAnlyzAlgo.h"

#include "app/control/algo/AlgoImageOps.h"
#include "app/control/algo/BlendixFusion.h"
#include "app/control/algo/IspRun.h"
#include "app/control/algo/VexoColoring.h"

#include "senv/svc/util/ImageConversion.h"

#include "VexoIA.h"

#include <algorithm>
#include <cstring>

namespace Ovrana {

namespace {

constexpr const char *owner = "OfflinePicImgAnlyzAlgo";
constexpr std::uint16_t fourteenBits = 0x3FFF;

enum DisplayMode { Thermal = 0, Fusion = 1, BlendOnVisible = 2, PictureInPicture = 3, DrawOnVisible = 4, Visible = 5 };

} // namespace

OfflinePicImgAnlyzAlgo::OfflinePicImgAnlyzAlgo(OfflineImgInput &&input, CommonFreeCache *cache)
    : m_input(std::move(input))
    , m_visibleBytes(cache, owner)
{
    m_visibleBytes.store(std::move(m_input.visible.bytes));
    m_input.visible.bytes.clear();
}

OfflinePicImgAnlyzAlgo::OfflinePicImgAnlyzAlgo(const OfflineImgInput &input, CommonFreeCache *cache)
    : OfflinePicImgAnlyzAlgo(OfflineImgInput(input), cache)
{
}

bool OfflinePicImgAnlyzAlgo::visibleBytes(std::vector<std::uint8_t> &bytes)
{
    std::vector<std::uint8_t> copy(m_visibleBytes.size());
    if (!m_visibleBytes.fetchInto(copy.data(), copy.size()))
        return false;
    bytes.swap(copy);
    return true;
}

bool OfflinePicImgAnlyzAlgo::rawFrame(std::vector<std::uint16_t> &values, int &width, int &height) const
{
    const std::shared_ptr<RawDataInfo> raw = m_input.rawData.lock();
    if (!raw || !raw->frame || raw->width == 0 || raw->height == 0)
        return false;
    const std::size_t pixels = std::size_t(raw->width) * raw->height;
    if (raw->frame->size() < pixels * 2)
        return false;
    values.resize(pixels);
    std::memcpy(values.data(), raw->frame->data(), pixels * 2);
    for (std::uint16_t &v : values)
        v &= fourteenBits;
    width = raw->width;
    height = raw->height;
    return true;
}

bool OfflinePicImgAnlyzAlgo::process(IspRunRecord &record)
{
    std::vector<std::uint16_t> values;
    int width = 0, height = 0;
    const int displayWidth = int(m_input.displayWidth), displayHeight = int(m_input.displayHeight);
    if (!rawFrame(values, width, height) || displayWidth <= 0 || displayHeight <= 0)
        return false;
    std::vector<std::uint8_t> display;
    if (!IspRun::run(IspRun::Source::OfflineFrame, values, std::uint32_t(width), std::uint32_t(height), record,
                     display))
        return false;
    record.grayImage = AlgoImageOps::resampleBilinear(display.data(), width, height, displayWidth, displayHeight);
    record.width = m_input.displayWidth;
    record.height = m_input.displayHeight;
    return true;
}

void OfflinePicImgAnlyzAlgo::clampPipRect(const ColorizeRecord &record, int width, int height, int rect[4])
{
    const int x = std::clamp(record.pipX, 0, std::max(width - 2, 0));
    const int y = std::clamp(record.pipY, 0, std::max(height - 2, 0));
    const int w = std::clamp(record.pipWidth, 2, std::max(width - x, 2));
    const int h = std::clamp(record.pipHeight, 2, std::max(height - y, 2));
    rect[0] = x & ~1;
    rect[1] = y & ~1;
    rect[2] = w & ~1;
    rect[3] = h & ~1;
}

// Pseudo colour or highlight of a display-size 8-bit image into RGB.
bool OfflinePicImgAnlyzAlgo::colourThermal(ColorizeRecord &record, const std::uint8_t *gray,
                                           std::vector<std::uint8_t> &rgb)
{
    const int width = int(m_input.displayWidth), height = int(m_input.displayHeight);
    std::vector<std::uint16_t> raw;
    if (record.highlight) {
        int rawWidth = 0, rawHeight = 0;
        if (!rawFrame(raw, rawWidth, rawHeight))
            return false;
        if (rawWidth != width || rawHeight != height)
            raw = AlgoImageOps::resampleBilinear(raw.data(), rawWidth, rawHeight, width, height);
    }
    VexoColoring::Result result;
    if (!VexoColoring::colour(record, gray, std::uint16_t(width), std::uint16_t(height),
                              raw.empty() ? nullptr : raw.data(), result))
        return false;
    rgb.swap(result.image);
    rgb.resize(std::size_t(width) * height * 3);
    if (!result.bar.empty()) {
        QImage bar(result.bar.data(), result.barWidth, result.barHeight, result.barWidth * 3, QImage::Format_RGB888);
        record.paletteBar = bar.copy();
    }
    return true;
}

// The thermal image placed onto the whole photo by blendix, then brought
// back onto the thermal geometry by the same matching as the other modes:
// the rules, drawn in thermal pixels, lie over what they measure.
bool OfflinePicImgAnlyzAlgo::fuseOntoVisible(ColorizeRecord &record, std::vector<std::uint8_t> &visible,
                                             std::vector<std::uint8_t> &rgb)
{
    const int width = int(m_input.displayWidth), height = int(m_input.displayHeight);
    std::vector<std::uint8_t> coloured;
    if (!colourThermal(record, record.grayImage.data(), coloured))
        return false;
    const std::vector<std::uint8_t> thermalYuv = AlgoImageOps::rgbToYuv422(coloured.data(), std::size_t(width) * height);
    if (visible.empty())
        return false;
    const int visibleWidth = m_input.visible.width, visibleHeight = m_input.visible.height;
    std::vector<std::uint8_t> fused;
    if (!BlendixFusion::fuse(record, record.displayMode, thermalYuv, width, height, visible, visibleWidth,
                             visibleHeight, fused))
        return false;
    std::vector<std::uint8_t> matched;
    if (!matchOntoThermal(record, fused, visibleWidth, visibleHeight, matched))
        return false;
    rgb.assign(std::size_t(width) * height * 3, 0);
    yuv420ToRgbFast(YuvPairUV, matched.data(), rgb.data(), width, height);
    return true;
}

// A photo-sized 4:2:2 picture mapped onto the thermal display geometry.
bool OfflinePicImgAnlyzAlgo::matchOntoThermal(const ColorizeRecord &record, std::vector<std::uint8_t> &yuv,
                                              int yuvWidth, int yuvHeight, std::vector<std::uint8_t> &matched)
{
    const int width = int(m_input.displayWidth), height = int(m_input.displayHeight);
    const std::size_t pixels = std::size_t(width) * height;
    if (yuv.empty() || record.grayImage.size() != pixels)
        return false;
    VEXOIA_TVMParamInfo match;
    std::memset(&match, 0, sizeof(match));
    match.VisionImageFrame
        = VexoColoring::frameOf(yuv.size(), yuvWidth, yuvHeight, 2.0f, VEXOIA_PIC_YUV422, yuv.data());
    // The matching reads only the thermal image's size.
    std::vector<std::uint8_t> gray(record.grayImage);
    match.ThermalImageFrame = VexoColoring::frameOf(pixels, width, height, 1.0f, VEXOIA_PIC_GRAY8, gray.data());
    for (int m = 1; m <= 7; ++m)
        match.nMatchValue[m - 1] = record.matchValue(m);
    std::vector<std::uint8_t> out(pixels * 2, 0);
    VEXOIA_ImageFrameInfo frame = VexoColoring::frameOf(out.size(), 0, 0, 0.0f, 0, out.data());
    if (!VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(&frame, &match))
        return false;
    matched.swap(out);
    return true;
}

bool OfflinePicImgAnlyzAlgo::colorize(ColorizeRecord &record)
{
    const int width = int(m_input.displayWidth), height = int(m_input.displayHeight);
    const std::size_t pixels = std::size_t(width) * height;
    const int mode = record.displayMode;
    if (m_input.rawData.expired() || mode < 0 || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return false;
    std::vector<std::uint8_t> visible;
    if (!visibleBytes(visible)
        || visible.size() != std::size_t(m_input.visible.width) * m_input.visible.height * 2)
        visible.clear();
    std::vector<std::uint8_t> work(pixels * 3, 0);
    if (mode > Visible) {
        record.colorImage = work;
        record.outWidth = record.outHeight = 0;
        record.bytesPerPixel = 0;
        return true;
    }
    // The thermal image is the processor's output at the display size.
    if (record.width != width || record.height != height || record.grayImage.size() != pixels)
        return false;

    int outWidth = width, outHeight = height;
    std::vector<std::uint8_t> matched;
    if (mode == Fusion || mode == PictureInPicture || mode == Visible) {
        if (visible.empty() || !matchOntoThermal(record, visible, m_input.visible.width, m_input.visible.height, matched))
            return false;
        record.matchedVisible = m_input.visible;
        record.matchedVisible.width = std::uint16_t(width);
        record.matchedVisible.height = std::uint16_t(height);
        record.matchedVisible.bytes.assign(matched.begin(), matched.end());
        std::copy(matched.begin(), matched.end(), work.begin());
    }

    std::vector<std::uint8_t> rgb;
    if (mode == Visible) {
        rgb.assign(pixels * 3, 0);
        yuv420ToRgbFast(YuvPairUV, matched.data(), rgb.data(), width, height);
    } else if (mode == BlendOnVisible || mode == DrawOnVisible) {
        if (!fuseOntoVisible(record, visible, rgb))
            return false;
    } else {
        if (mode == Fusion) {
            VEXOIA_TVFParamInfo fusion;
            std::memset(&fusion, 0, sizeof(fusion));
            const std::vector<std::uint8_t> matchedCopy(matched);
            const std::vector<std::uint8_t> grayCopy(record.grayImage);
            fusion.VisionImageFrame = VexoColoring::frameOf(pixels * 2, width, height, 2.0f, VEXOIA_PIC_YUV422, matchedCopy.data());
            fusion.ThermalImageFrame = VexoColoring::frameOf(pixels, width, height, 1.0f, VEXOIA_PIC_GRAY8, grayCopy.data());
            fusion.uFuseMode = 1;
            fusion.nFuseStrength = 15;
            std::fill(work.begin(), work.end(), 0);
            VEXOIA_ImageFrameInfo out = VexoColoring::frameOf(work.size(), 0, 0, 0.0f, 0, work.data());
            if (!VEXOIA_TVF_THERMAL_VISIONG_FUSION_C(&out, &fusion))
                return false;
        }
        // Fusion colours the luma of the fused picture; thermal and picture in
        // picture the thermal image, which the inset shows.
        const std::vector<std::uint8_t> input
            = mode == Fusion ? std::vector<std::uint8_t>(work.begin(), work.begin() + std::ptrdiff_t(pixels)) : record.grayImage;
        if (!colourThermal(record, input.data(), rgb))
            return false;
        if (mode == PictureInPicture) {
            const std::vector<std::uint8_t> colouredYuv = AlgoImageOps::rgbToYuv422(rgb.data(), pixels);
            std::vector<std::uint8_t> pip(matched);
            int rect[4];
            clampPipRect(record, width, height, rect);
            for (int row = rect[1]; row < rect[1] + rect[3]; ++row) {
                const std::size_t at = std::size_t(row) * width + std::size_t(rect[0]);
                std::copy_n(colouredYuv.begin() + std::ptrdiff_t(at), rect[2], pip.begin() + std::ptrdiff_t(at));
                std::copy_n(colouredYuv.begin() + std::ptrdiff_t(pixels + at), rect[2],
                            pip.begin() + std::ptrdiff_t(pixels + at));
            }
            // Both pictures carry Cb in the even columns, so they go back to
            // RGB in that order.
            yuv420ToRgb(rgb.data(), pip.data(), width, height);
        }
    }

    if (record.rescale == 1 && m_input.scaledWidth > 0 && m_input.scaledHeight > 0
        && m_input.scaledWidth <= 0xFFFF && m_input.scaledHeight <= 0xFFFF) {
        std::vector<std::uint8_t> scaled = AlgoImageOps::rescaleRgb(rgb, outWidth, outHeight, int(m_input.scaledWidth),
                                                                    int(m_input.scaledHeight));
        if (!scaled.empty()) {
            rgb.swap(scaled);
            outWidth = int(m_input.scaledWidth);
            outHeight = int(m_input.scaledHeight);
        }
    }
    VexoColoring::Result result;
    result.image.swap(rgb);
    result.width = std::uint16_t(outWidth);
    result.height = std::uint16_t(outHeight);
    result.bytesPerPixel = 3.0f;
    result.picType = VEXOIA_PIC_RGB;
    VexoColoring::writeOutputs(result, record);
    return true;
}

} // namespace Ovrana
