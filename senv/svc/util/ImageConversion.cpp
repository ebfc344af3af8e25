#include "senv/svc/util/ImageConversion.h"

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#define KORVESSA_YUV_SSSE3 1
#endif

namespace Ovrana {

namespace {

constexpr int Scale = 10000;

// Branch-free: on varied pictures a branch per channel mispredicts
// often enough to cost more than the arithmetic.
inline int clampByte(int value)
{
    value &= ~(value >> 31);                    // below 0 becomes 0
    return (value | ((255 - value) >> 31)) & 255; // above 255 becomes 255
}

inline uchar truncateToByte(double value)
{
    // A cast truncates toward zero; clamp afterwards as the integer form does.
    return uchar(clampByte(int(value)));
}

// Per-level contributions of BT.601 studio range, scaled by 10000.
struct YuvTables
{
    int32_t luma[256];
    int32_t red[256];
    int32_t blue[256];
    int32_t green[256];

    YuvTables()
    {
        for (int i = 0; i < 256; ++i) {
            luma[i] = 11644 * i;
            red[i] = 15938 * i - 2221300;
            blue[i] = 20238 * i - 2771300;
            green[i] = 19837 * i - 311710;
        }
    }

    // The chroma terms are shared by the two pixels of a pair.
    inline void convert(uchar y, int32_t redTerm, int32_t blueTerm, uchar *__restrict rgb) const
    {
        const int r = clampByte((luma[y] + redTerm) / Scale);
        const int b = clampByte((luma[y] + blueTerm) / Scale);
        const int g = clampByte((green[y] - 5094 * r - 1942 * b) / Scale);
        rgb[0] = uchar(r);
        rgb[1] = uchar(g);
        rgb[2] = uchar(b);
    }
};

} // namespace

namespace {

bool validFastArguments(int type, const uchar *yuv, const uchar *rgb, int width, int height)
{
    return yuv && rgb && width > 0 && height > 0 && (type == YuvPairUV || type == YuvPairVU);
}

// Pairs first to last of the picture, one at a time.
void convertPairsPlain(int type, const uchar *yuv, uchar *rgb, std::int64_t pixels, std::int64_t first,
                       std::int64_t last)
{
    static const YuvTables tables;
    const uchar *luma = yuv;
    const uchar *chroma = yuv + pixels;
    const int uOffset = type == YuvPairUV ? 0 : 1;
    const int vOffset = 1 - uOffset;
    for (std::int64_t k = first; k < last; ++k) {
        const uchar *pair = chroma + 2 * k;
        const int32_t redTerm = tables.red[pair[vOffset]];
        const int32_t blueTerm = tables.blue[pair[uOffset]];
        tables.convert(luma[2 * k], redTerm, blueTerm, rgb + 6 * k);
        tables.convert(luma[2 * k + 1], redTerm, blueTerm, rgb + 6 * k + 3);
    }
}

#if KORVESSA_YUV_SSSE3

// The same arithmetic on eight pixels at once. Every numerator stays below
// 2^23 in magnitude, so it is exact as a float, and a correctly rounded float
// quotient by 10000 truncates to the integer quotient: a quotient below 1024
// is off by at most 2^-15, a true fraction is at least 1/10000 from the next
// integer, and exact multiples divide exactly.
struct YuvLanes
{
    __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_set1_epi16(255);
    __m128i ten = _mm_set1_epi16(10);
    __m128i redCoefficients = pairOf(11644, 15938);   // Y, V
    __m128i blueCoefficients = pairOf(11644, 20238);  // Y, U
    __m128i greenCoefficients = pairOf(19837, -5094); // Y, R
    __m128i greenBlue = pairOf(-1942, -31171);        // B, 10 (10 x -31171 = -311710)
    __m128i redOffset = _mm_set1_epi32(-2221300);
    __m128i blueOffset = _mm_set1_epi32(-2771300);
    __m128 scale = _mm_set1_ps(float(Scale));

    static __m128i pairOf(short low, short high) { return _mm_set_epi16(high, low, high, low, high, low, high, low); }

    __m128i quotient(__m128i numerator) const
    {
        return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(numerator), scale));
    }

    // Two groups of four 32-bit quotients into eight clamped 16-bit values.
    __m128i clamped(__m128i low, __m128i high) const
    {
        return _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(quotient(low), quotient(high)), zero), top);
    }

    // y, u, v: eight 16-bit values each; r, g, b out as eight clamped 16-bit values.
    void convert(__m128i y, __m128i u, __m128i v, __m128i *r, __m128i *g, __m128i *b) const
    {
        const __m128i yvLow = _mm_unpacklo_epi16(y, v), yvHigh = _mm_unpackhi_epi16(y, v);
        const __m128i yuLow = _mm_unpacklo_epi16(y, u), yuHigh = _mm_unpackhi_epi16(y, u);
        *r = clamped(_mm_add_epi32(_mm_madd_epi16(yvLow, redCoefficients), redOffset),
                     _mm_add_epi32(_mm_madd_epi16(yvHigh, redCoefficients), redOffset));
        *b = clamped(_mm_add_epi32(_mm_madd_epi16(yuLow, blueCoefficients), blueOffset),
                     _mm_add_epi32(_mm_madd_epi16(yuHigh, blueCoefficients), blueOffset));
        const __m128i yr[2] = {_mm_unpacklo_epi16(y, *r), _mm_unpackhi_epi16(y, *r)};
        const __m128i bt[2] = {_mm_unpacklo_epi16(*b, ten), _mm_unpackhi_epi16(*b, ten)};
        *g = clamped(_mm_add_epi32(_mm_madd_epi16(yr[0], greenCoefficients), _mm_madd_epi16(bt[0], greenBlue)),
                     _mm_add_epi32(_mm_madd_epi16(yr[1], greenCoefficients), _mm_madd_epi16(bt[1], greenBlue)));
    }
};

// Byte selections that interleave 16 R, 16 G and 16 B bytes into 48 RGB bytes.
struct RgbShuffles
{
    static const RgbShuffles &instance()
    {
        static const RgbShuffles shuffles;
        return shuffles;
    }

    alignas(16) signed char mask[3][3][16]; // [output vector][channel][byte]

    RgbShuffles()
    {
        for (int vector = 0; vector < 3; ++vector)
            for (int channel = 0; channel < 3; ++channel)
                for (int i = 0; i < 16; ++i) {
                    const int position = 16 * vector + i;
                    mask[vector][channel][i] = position % 3 == channel ? (signed char)(position / 3) : (signed char)-128;
                }
    }
};

struct RgbStore
{
    __m128i masks[3][3];

    RgbStore()
    {
        const RgbShuffles &shuffles = RgbShuffles::instance();
        for (int vector = 0; vector < 3; ++vector)
            for (int channel = 0; channel < 3; ++channel)
                masks[vector][channel] = _mm_load_si128(reinterpret_cast<const __m128i *>(shuffles.mask[vector][channel]));
    }

    __attribute__((target("ssse3"))) void put(__m128i r8, __m128i g8, __m128i b8, uchar *rgb) const
    {
        __m128i *out = reinterpret_cast<__m128i *>(rgb);
        for (int vector = 0; vector < 3; ++vector) {
            const __m128i bytes = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(r8, masks[vector][0]),
                                                            _mm_shuffle_epi8(g8, masks[vector][1])),
                                               _mm_shuffle_epi8(b8, masks[vector][2]));
            _mm_storeu_si128(out + vector, bytes);
        }
    }
};

// Duplicates the even (pick 0) or odd (pick 1) 16-bit values onto both lanes of their pair.
inline __m128i spreadPairs(__m128i values, bool odd)
{
    if (odd)
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(values, _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(values, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 2, 0, 0));
}

// Converts whole groups of eight pairs; returns the pairs done.
__attribute__((target("ssse3"))) std::int64_t convertPairsSsse3(int type, const uchar *yuv, uchar *rgb,
                                                               std::int64_t pixels, std::int64_t pairs)
{
    const YuvLanes lanes;
    const RgbStore store;
    const uchar *luma = yuv;
    const uchar *chroma = yuv + pixels;
    const bool uOdd = type == YuvPairVU;

    const std::int64_t groups = pairs / 8;
    for (std::int64_t n = 0; n < groups; ++n) {
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(luma + 16 * n));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chroma + 16 * n));
        __m128i r[2], g[2], b[2];
        for (int half = 0; half < 2; ++half) {
            const __m128i y16 = half ? _mm_unpackhi_epi8(y, lanes.zero) : _mm_unpacklo_epi8(y, lanes.zero);
            const __m128i c16 = half ? _mm_unpackhi_epi8(c, lanes.zero) : _mm_unpacklo_epi8(c, lanes.zero);
            lanes.convert(y16, spreadPairs(c16, uOdd), spreadPairs(c16, !uOdd), &r[half], &g[half], &b[half]);
        }
        store.put(_mm_packus_epi16(r[0], r[1]), _mm_packus_epi16(g[0], g[1]), _mm_packus_epi16(b[0], b[1]),
                  rgb + 48 * n);
    }
    return groups * 8;
}

// Full-range conversion of the first columns of one row, 16 at a time, in
// the same double arithmetic as yuvPixelToRgb (no fused multiply-add: the
// products and sums round as the scalar form's do). Returns the columns done.
__attribute__((target("ssse3"))) int convertRowFullRangeSsse3(const uchar *luma, const uchar *chroma, uchar *rgb,
                                                             int columns)
{
    const RgbStore store;
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowWords = _mm_set1_epi32(0xFFFF);
    const __m128d centre = _mm_set1_pd(128.0);
    const __m128d redV = _mm_set1_pd(1.402), greenU = _mm_set1_pd(0.34414), greenV = _mm_set1_pd(0.71414),
                  blueU = _mm_set1_pd(1.772);
    const int groups = columns / 16;
    for (int n = 0; n < groups; ++n) {
        const __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(luma + 16 * n));
        const __m128i c8 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chroma + 16 * n));
        __m128i channel[3][2]; // R, G, B as 16-bit values of pixels 0-7 and 8-15
        for (int half = 0; half < 2; ++half) {
            const __m128i y16 = half ? _mm_unpackhi_epi8(y8, zero) : _mm_unpacklo_epi8(y8, zero);
            const __m128i c16 = half ? _mm_unpackhi_epi8(c8, zero) : _mm_unpacklo_epi8(c8, zero);
            const __m128i u32 = _mm_and_si128(c16, lowWords), v32 = _mm_srli_epi32(c16, 16);
            const __m128i y32[2] = {_mm_unpacklo_epi16(y16, zero), _mm_unpackhi_epi16(y16, zero)};
            __m128i r32[2], g32[2], b32[2];
            for (int quarter = 0; quarter < 2; ++quarter) {
                // Pairs 2q and 2q + 1 of this half, pixels 4q to 4q + 3.
                const __m128d uc = _mm_sub_pd(_mm_cvtepi32_pd(quarter ? _mm_srli_si128(u32, 8) : u32), centre);
                const __m128d vc = _mm_sub_pd(_mm_cvtepi32_pd(quarter ? _mm_srli_si128(v32, 8) : v32), centre);
                const __m128d rv = _mm_mul_pd(redV, vc), gu = _mm_mul_pd(greenU, uc), gv = _mm_mul_pd(greenV, vc),
                              bu = _mm_mul_pd(blueU, uc);
                __m128i r[2], g[2], b[2];
                for (int pair = 0; pair < 2; ++pair) {
                    const __m128d y = _mm_cvtepi32_pd(pair ? _mm_srli_si128(y32[quarter], 8) : y32[quarter]);
                    const __m128d rvp = pair ? _mm_unpackhi_pd(rv, rv) : _mm_unpacklo_pd(rv, rv);
                    const __m128d gup = pair ? _mm_unpackhi_pd(gu, gu) : _mm_unpacklo_pd(gu, gu);
                    const __m128d gvp = pair ? _mm_unpackhi_pd(gv, gv) : _mm_unpacklo_pd(gv, gv);
                    const __m128d bup = pair ? _mm_unpackhi_pd(bu, bu) : _mm_unpacklo_pd(bu, bu);
                    r[pair] = _mm_cvttpd_epi32(_mm_add_pd(y, rvp));
                    g[pair] = _mm_cvttpd_epi32(_mm_sub_pd(_mm_sub_pd(y, gup), gvp));
                    b[pair] = _mm_cvttpd_epi32(_mm_add_pd(y, bup));
                }
                r32[quarter] = _mm_unpacklo_epi64(r[0], r[1]);
                g32[quarter] = _mm_unpacklo_epi64(g[0], g[1]);
                b32[quarter] = _mm_unpacklo_epi64(b[0], b[1]);
            }
            channel[0][half] = _mm_packs_epi32(r32[0], r32[1]);
            channel[1][half] = _mm_packs_epi32(g32[0], g32[1]);
            channel[2][half] = _mm_packs_epi32(b32[0], b32[1]);
        }
        // Saturating to bytes is the clamp to 0..255.
        store.put(_mm_packus_epi16(channel[0][0], channel[0][1]), _mm_packus_epi16(channel[1][0], channel[1][1]),
                  _mm_packus_epi16(channel[2][0], channel[2][1]), rgb + 48 * n);
    }
    return groups * 16;
}

bool haveSsse3()
{
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

#endif

} // namespace

int yuv420ToRgbFast(int type, const uchar *yuv, uchar *rgb, int width, int height)
{
    if (!validFastArguments(type, yuv, rgb, width, height))
        return 0;
    const std::int64_t pixels = std::int64_t(width) * height;
    const std::int64_t pairs = pixels / 2;
    std::int64_t done = 0;
#if KORVESSA_YUV_SSSE3
    if (haveSsse3())
        done = convertPairsSsse3(type, yuv, rgb, pixels, pairs);
#endif
    convertPairsPlain(type, yuv, rgb, pixels, done, pairs);
    return type;
}

int yuv420ToRgbFastPlain(int type, const uchar *yuv, uchar *rgb, int width, int height)
{
    if (!validFastArguments(type, yuv, rgb, width, height))
        return 0;
    const std::int64_t pixels = std::int64_t(width) * height;
    convertPairsPlain(type, yuv, rgb, pixels, 0, pixels / 2);
    return type;
}

uchar *yuvPixelToRgb(uchar *rgb, uchar y, uchar u, uchar v)
{
    if (!rgb)
        return rgb;
    const double uc = double(u) - 128.0;
    const double vc = double(v) - 128.0;
    rgb[0] = truncateToByte(y + 1.402 * vc);
    rgb[1] = truncateToByte(y - 0.34414 * uc - 0.71414 * vc);
    rgb[2] = truncateToByte(y + 1.772 * uc);
    return rgb;
}

void yuv420ToRgb(uchar *rgb, const uchar *yuv, int width, int height)
{
    if (!yuv || !rgb || width <= 0 || height <= 0)
        return;

    const std::int64_t pixels = std::int64_t(width) * height;
    const uchar *chroma = yuv + pixels;
    uchar *out = rgb;
#if KORVESSA_YUV_SSSE3
    const bool vector = haveSsse3();
#endif
    for (std::int64_t row = 0; row < height; ++row) {
        const uchar *luma = yuv + row * width;
        int column = 0;
#if KORVESSA_YUV_SSSE3
        // Rows start on a pair, so the columns of the vector form hold whole pairs.
        if (vector) {
            column = convertRowFullRangeSsse3(luma, chroma + row * width, out, width);
            out += 3 * column;
        }
#endif
        for (; column < width; ++column, out += 3) {
            const std::int64_t uIndex = row * width + (column & ~1);
            // With an odd width the last pair of the last row has no V byte.
            const uchar v = uIndex + 1 < pixels ? chroma[uIndex + 1] : uchar(128);
            yuvPixelToRgb(out, luma[column], chroma[uIndex], v);
        }
    }
}

} // namespace Ovrana
