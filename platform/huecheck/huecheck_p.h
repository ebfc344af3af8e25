/* Shared pieces of the library's two halves. */
#ifndef HUECHECK_P_H
#define HUECHECK_P_H

#include <stddef.h>
#include <stdint.h>

typedef void (*HcPixelColour)(const void *context, size_t pixel, uint8_t rgb[3]);

void hcRecord(const char *call, const void *data, uint32_t size);

static inline uint8_t hcClampByte(int32_t v)
{
    return (uint8_t)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

/* Limited-range BT.601, the inverse of the consumers' 4:2:2 to RGB step. */
static inline uint8_t hcLumaOf(const uint8_t c[3])
{
    return hcClampByte(((66 * c[0] + 129 * c[1] + 25 * c[2] + 128) >> 8) + 16);
}

static inline uint8_t hcCrOf(int32_t r, int32_t g, int32_t b)
{
    return hcClampByte(((112 * r - 94 * g - 18 * b + 128 * 256 + 128) >> 8));
}

static inline uint8_t hcCbOf(int32_t r, int32_t g, int32_t b)
{
    return hcClampByte(((-38 * r - 74 * g + 112 * b + 128 * 256 + 128) >> 8));
}

/* Packs width x height pixels, given by their colour, into 4:2:2, from the
 * even pixel first on. Inlined into each caller, so that the colour function
 * is inlined into the loop instead of being called per pixel. */
static inline __attribute__((always_inline)) void hcPackYuv422(size_t first, size_t pixels, HcPixelColour colourOf,
                                                                const void *context, uint8_t *yuv)
{
    uint8_t *chroma = yuv + pixels;
    for (size_t p = first; p + 1 < pixels; p += 2) {
        uint8_t a[3], b[3];
        colourOf(context, p, a);
        colourOf(context, p + 1, b);
        yuv[p] = hcLumaOf(a);
        yuv[p + 1] = hcLumaOf(b);
        const int32_t r = (a[0] + b[0] + 1) / 2, g = (a[1] + b[1] + 1) / 2, bl = (a[2] + b[2] + 1) / 2;
        chroma[p] = hcCrOf(r, g, bl);
        chroma[p + 1] = hcCbOf(r, g, bl);
    }
    if (pixels % 2) {
        uint8_t a[3];
        colourOf(context, pixels - 1, a);
        yuv[pixels - 1] = hcLumaOf(a);
        chroma[pixels - 1] = hcCrOf(a[0], a[1], a[2]);
    }
}

#endif
