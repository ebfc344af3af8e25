#include "Yuv422ToRgb.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vexoia {

namespace {

struct ConversionTables {
    int32_t luma[256];
    int32_t red[256];
    int32_t blue[256];
    int32_t green[256];

    ConversionTables()
    {
        for (int32_t i = 0; i < 256; ++i) {
            luma[i] = 11644 * i;
            red[i] = 15938 * i - 2221300;
            blue[i] = 20238 * i - 2771300;
            green[i] = 19837 * i - 311710;
        }
    }
};

const ConversionTables &tables()
{
    static const ConversionTables built;   // built once, thread-safe
    return built;
}

inline int32_t clampByte(int32_t v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

#if defined(__SSE2__)
// Eight pixels (four chroma pairs) at a time. The integer formula is kept
// exactly: every term is an integer below 2^24, so single-precision sums and
// products are exact. A quotient by 10000, taken as a product with the float
// nearest 1e-4 (low by a relative 2.6e-8), lies at least 1e-4 from the next
// integer unless it is one, far more than its error (below 4.5e-5 up to 536);
// a whole quotient is off by less than half a unit of its last place, so it
// rounds back to itself. Truncating the product gives the integer quotient.
// Negative sums give 0 either way, as the clamp does.
size_t convertEight(const uint8_t *yuv, const uint8_t *chroma, uint8_t *rgb, size_t pairs)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 inverse = _mm_set1_ps(1e-4f), top = _mm_set1_ps(255.0f), none = _mm_setzero_ps();
    size_t k = 0;
    // Each two pixels are stored as eight bytes, the last two overwritten by
    // the next pixels: the last group stays for the scalar loop, so no store
    // passes the end of the picture.
    const __m128i lowPixel = _mm_set_epi32(0, 0xFFFFFF, 0, 0xFFFFFF), highPixel = _mm_slli_epi64(lowPixel, 32);
    for (; k + 5 <= pairs; k += 4) {
        const __m128i y16 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(yuv + 2 * k)), zero);
        const __m128i c16 =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(chroma + 2 * k)), zero);
        const __m128i cr = _mm_and_si128(c16, _mm_set1_epi32(0xFFFF));
        const __m128i cb = _mm_srli_epi32(c16, 16);
        const __m128i y32[2] = {_mm_unpacklo_epi16(y16, zero), _mm_unpackhi_epi16(y16, zero)};
        const __m128i cr32[2] = {_mm_unpacklo_epi32(cr, cr), _mm_unpackhi_epi32(cr, cr)};
        const __m128i cb32[2] = {_mm_unpacklo_epi32(cb, cb), _mm_unpackhi_epi32(cb, cb)};
        for (int half = 0; half < 2; ++half) {
            const __m128 luma = _mm_mul_ps(_mm_cvtepi32_ps(y32[half]), _mm_set1_ps(11644.0f));
            const __m128 redSum = _mm_add_ps(
                luma, _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(cr32[half]), _mm_set1_ps(15938.0f)), _mm_set1_ps(2221300.0f)));
            const __m128 blueSum = _mm_add_ps(
                luma, _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(cb32[half]), _mm_set1_ps(20238.0f)), _mm_set1_ps(2771300.0f)));
            const __m128 red = _mm_cvtepi32_ps(
                _mm_cvttps_epi32(_mm_min_ps(_mm_mul_ps(_mm_max_ps(redSum, none), inverse), top)));
            const __m128 blue = _mm_cvtepi32_ps(
                _mm_cvttps_epi32(_mm_min_ps(_mm_mul_ps(_mm_max_ps(blueSum, none), inverse), top)));
            const __m128 greenSum = _mm_sub_ps(
                _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(y32[half]), _mm_set1_ps(19837.0f)), _mm_set1_ps(311710.0f)),
                           _mm_mul_ps(red, _mm_set1_ps(5094.0f))),
                _mm_mul_ps(blue, _mm_set1_ps(1942.0f)));
            const __m128 green = _mm_min_ps(_mm_mul_ps(_mm_max_ps(greenSum, none), inverse), top);
            const __m128i word = _mm_or_si128(
                _mm_or_si128(_mm_cvttps_epi32(red), _mm_slli_epi32(_mm_cvttps_epi32(green), 8)),
                _mm_slli_epi32(_mm_cvttps_epi32(blue), 16));
            // Two pixels' three bytes each side by side in every 64-bit half.
            const __m128i packed = _mm_or_si128(_mm_and_si128(word, lowPixel),
                                                _mm_srli_epi64(_mm_and_si128(word, highPixel), 8));
            uint8_t *out = rgb + 6 * k + 12 * half;
            const uint64_t first = uint64_t(_mm_cvtsi128_si64(packed));
            const uint64_t second = uint64_t(_mm_cvtsi128_si64(_mm_srli_si128(packed, 8)));
            std::memcpy(out, &first, 8);   // little-endian: red first
            std::memcpy(out + 6, &second, 8);
        }
    }
    return k;
}
#endif

} // namespace

void yuv422ToRgb(const uint8_t *yuv, uint8_t *rgb, uint32_t width, uint32_t height)
{
    const ConversionTables &t = tables();
    const size_t pixels = size_t(width) * height;
    const uint8_t *chroma = yuv + pixels;
    size_t first = 0;
#if defined(__SSE2__)
    first = convertEight(yuv, chroma, rgb, pixels / 2);
#endif
    for (size_t k = first; k < pixels / 2; ++k) {
        const uint8_t cr = chroma[2 * k];
        const uint8_t cb = chroma[2 * k + 1];
        for (size_t p = 2 * k; p < 2 * k + 2; ++p) {
            const int32_t y = t.luma[yuv[p]];
            const int32_t r = clampByte((t.red[cr] + y) / 10000);
            const int32_t b = clampByte((t.blue[cb] + y) / 10000);
            const int32_t g = clampByte((t.green[yuv[p]] - 5094 * r - 1942 * b) / 10000);
            rgb[3 * p] = uint8_t(r);
            rgb[3 * p + 1] = uint8_t(g);
            rgb[3 * p + 2] = uint8_t(b);
        }
    }
}

} // namespace vexoia
