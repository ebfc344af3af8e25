#include "app/control/takedMaterial/TakedBlockImage.h"

#include "app/control/takedMaterial/TakedDataBlock.h"
#include "senv/svc/util/ImageConversion.h"

#include <cstring>
#include <vector>

namespace Ovrana {

namespace {

QImage fromJpeg(const TakedDataBlock &block)
{
    if (block.bytes.empty())
        return QImage();
    return QImage::fromData(reinterpret_cast<const uchar *>(block.bytes.data()), int(block.bytes.size()), "JPG");
}

QImage fromRgb(const TakedDataBlock &block)
{
    QImage image(block.width, block.height, QImage::Format_RGB888);
    if (image.isNull())
        return image;
    const std::size_t row = std::size_t(block.width) * 3;
    for (int y = 0; y < block.height; ++y)
        std::memcpy(image.scanLine(y), block.bytes.data() + std::size_t(y) * row, row);
    return image;
}

QImage fromYuv(const TakedDataBlock &block)
{
    QImage image(block.width, block.height, QImage::Format_RGB888);
    if (image.isNull())
        return image;
    const std::size_t row = std::size_t(block.width) * 3;
    // The conversion writes packed rows; the image's rows may be padded.
    std::vector<uchar> rgb(row * block.height);
    if (!yuv420ToRgbFast(YuvPairUV, reinterpret_cast<const uchar *>(block.bytes.data()), rgb.data(), block.width,
                         block.height))
        return QImage();
    for (int y = 0; y < block.height; ++y)
        std::memcpy(image.scanLine(y), rgb.data() + std::size_t(y) * row, row);
    return image;
}

} // namespace

std::size_t TakedBlockImage::decodedSize(const TakedDataBlock &block)
{
    if (block.kind != TakedDataBlock::DecodedImage)
        return 0;
    const std::size_t pixels = std::size_t(block.width) * block.height;
    switch (block.formatBytes[0]) {
    case TakedDataBlock::ThreeBytesPerPixel: return pixels * 3;
    case TakedDataBlock::TwoBytesPerPixel: return pixels * 2;
    default: return 0;
    }
}

QImage TakedBlockImage::read(const TakedDataBlock &block)
{
    if (block.kind == TakedDataBlock::FileBytes)
        return fromJpeg(block);
    const std::size_t needed = decodedSize(block);
    if (needed == 0 || block.bytes.size() < needed)
        return QImage();
    return block.formatBytes[0] == TakedDataBlock::ThreeBytesPerPixel ? fromRgb(block) : fromYuv(block);
}

} // namespace Ovrana
