#include "app/control/algo/AlgoImageOps.h"

#include "codecs/GrayResample.h"

#include <algorithm>

namespace Ovrana {

namespace {

std::uint8_t toByte(double v)
{
    return std::uint8_t(std::clamp(int(v), 0, 255));
}

// What bilinear gives at the source's own size, copied row by row: every
// weight is zero, and the first sample of a pair stops one short of the
// edge, so the last row and column repeat the ones before them.
template<typename T>
std::vector<T> sameSize(const T *src, int w, int h)
{
    std::vector<T> dst(std::size_t(w) * h);
    for (int r = 0; r < h; ++r) {
        const T *row = src + std::size_t(std::min(r, std::max(h - 2, 0))) * w;
        T *out = dst.data() + std::size_t(r) * w;
        std::copy(row, row + w, out);
        if (w >= 2)
            out[w - 1] = row[w - 2];
    }
    return dst;
}

template<typename T>
std::vector<T> bilinear(const T *src, int sw, int sh, int dw, int dh)
{
    std::vector<T> dst;
    if (!src || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return dst;
    if (sw == dw && sh == dh)
        return sameSize(src, sw, sh);
    dst.resize(std::size_t(dw) * dh);
    const std::int64_t xstep = std::int64_t(sw) * 128 / dw, ystep = std::int64_t(sh) * 128 / dh;
    const std::int64_t x0 = std::int64_t(sw - dw) * 128 / (2 * dw), y0 = std::int64_t(sh - dh) * 128 / (2 * dh);
    auto split = [](std::int64_t p, int limit, int &index, std::int64_t &weight) {
        std::int64_t whole = p >= 0 ? p / 128 : -((-p + 127) / 128);
        weight = p - whole * 128;
        index = int(std::clamp<std::int64_t>(whole, 0, std::max(limit, 0)));
    };
    for (int r = 0; r < dh; ++r) {
        int fy;
        std::int64_t wy;
        split(y0 + r * ystep, sh - 2, fy, wy);
        const int fy1 = std::min(fy + 1, sh - 1);
        for (int i = 0; i < dw; ++i) {
            int fx;
            std::int64_t wx;
            split(x0 + i * xstep, sw - 2, fx, wx);
            const int fx1 = std::min(fx + 1, sw - 1);
            const std::int64_t a = src[std::size_t(fy) * sw + fx], b = src[std::size_t(fy) * sw + fx1];
            const std::int64_t c = src[std::size_t(fy1) * sw + fx], d = src[std::size_t(fy1) * sw + fx1];
            const std::int64_t top = (a * 128 + (b - a) * wx + 64) >> 7;
            const std::int64_t bottom = (c * 128 + (d - c) * wx + 64) >> 7;
            dst[std::size_t(r) * dw + i] = T(((bottom - top) * wy + top * 128 + 64) >> 7);
        }
    }
    return dst;
}

} // namespace

void AlgoImageOps::rgbToPlanes(const std::uint8_t *rgb, std::size_t pixels, std::vector<std::uint8_t> &y,
                               std::vector<std::uint8_t> &cb, std::vector<std::uint8_t> &cr)
{
    y.resize(pixels);
    cb.resize(pixels);
    cr.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const double r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
        y[i] = toByte(0.299 * r + 0.587 * g + 0.114 * b);
        cb[i] = toByte(-0.1687 * r - 0.3313 * g + 0.5 * b + 128.0);
        cr[i] = toByte(0.5 * r - 0.4187 * g - 0.0813 * b + 128.0);
    }
}

std::vector<std::uint8_t> AlgoImageOps::semiPlanar(const std::vector<std::uint8_t> &y,
                                                   const std::vector<std::uint8_t> &even,
                                                   const std::vector<std::uint8_t> &odd)
{
    const std::size_t pixels = y.size();
    std::vector<std::uint8_t> out(pixels * 2);
    std::copy(y.begin(), y.end(), out.begin());
    for (std::size_t i = 0; i < pixels && i < even.size() && i < odd.size(); ++i)
        out[pixels + i] = (i % 2 == 0) ? even[i] : odd[i];
    return out;
}

std::vector<std::uint8_t> AlgoImageOps::rgbToYuv422(const std::uint8_t *rgb, std::size_t pixels)
{
    std::vector<std::uint8_t> y, cb, cr;
    rgbToPlanes(rgb, pixels, y, cb, cr);
    return semiPlanar(y, cb, cr);
}

std::vector<std::uint8_t> AlgoImageOps::resampleBilinear(const std::uint8_t *src, int srcWidth, int srcHeight,
                                                         int dstWidth, int dstHeight)
{
    return bilinear(src, srcWidth, srcHeight, dstWidth, dstHeight);
}

std::vector<std::uint16_t> AlgoImageOps::resampleBilinear(const std::uint16_t *src, int srcWidth, int srcHeight,
                                                          int dstWidth, int dstHeight)
{
    return bilinear(src, srcWidth, srcHeight, dstWidth, dstHeight);
}

std::vector<std::uint8_t> AlgoImageOps::rescaleRgb(const std::vector<std::uint8_t> &rgb, int width, int height,
                                                   int newWidth, int newHeight)
{
    std::vector<std::uint8_t> out;
    const std::size_t pixels = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0 || rgb.size() < pixels * 3)
        return out;
    const std::size_t newPixels = std::size_t(newWidth) * newHeight;
    out.resize(newPixels * 3);
    std::vector<std::uint8_t> plane(pixels), scaled(newPixels), sharp(newPixels);
    for (int c = 0; c < 3; ++c) {
        for (std::size_t i = 0; i < pixels; ++i)
            plane[i] = rgb[3 * i + std::size_t(c)];
        resampleGray8(plane.data(), scaled.data(), width, height, newWidth, newHeight, GRAY_RESAMPLE_BICUBIC);
        sharpenGray8(scaled.data(), newHeight, newWidth, 256, sharp.data());
        for (std::size_t i = 0; i < newPixels; ++i)
            out[3 * i + std::size_t(c)] = sharp[i];
    }
    return out;
}

} // namespace Ovrana
