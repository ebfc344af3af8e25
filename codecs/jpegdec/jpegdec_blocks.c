/*
 * jpegdec_blocks.c - inverse DCT and the block routines that place a block
 * into a plane, whole or halved into 4:2:0.
 *
 * The transform is a separable integer IDCT with cosines scaled by 2^14:
 * the row pass keeps 16-bit values scaled by 16*sqrt(2), the column pass
 * brings them back to samples. The DC coefficient already carries the level
 * shift (1024 = 128 * 8). The SSE2 and AVX2 forms compute exactly the same
 * values; the AVX2 one is chosen at run time where the processor has it.
 */
#include "codecs/jpegdec/jpegdec_internal.h"

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#define JPEGDEC_HAVE_SSE2 1
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define JPEGDEC_HAVE_AVX2 1
#endif
#endif

enum {
    C4 = 16383, /* sqrt(2) cos(4 pi/16) */
    C2 = 21407, /* sqrt(2) cos(2 pi/16) */
    C6 = 8867,  /* sqrt(2) cos(6 pi/16) */
    C1 = 22725, /* sqrt(2) cos(1 pi/16) */
    C3 = 19266, /* sqrt(2) cos(3 pi/16) */
    C5 = 12873, /* sqrt(2) cos(5 pi/16) */
    C7 = 4520,  /* sqrt(2) cos(7 pi/16) */
    ROW_ROUND = 1024,
    ROW_SHIFT = 11,
    COLUMN_ROUND = 524256,
    COLUMN_SHIFT = 20,
};

/* 32-bit arithmetic that wraps like the SIMD lanes do, without relying on
 * signed overflow. */
static inline int32_t wrapMul(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a * (uint32_t)b);
}

static inline int32_t wrapAdd(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a + (uint32_t)b);
}

static inline int32_t wrapSub(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a - (uint32_t)b);
}

static inline int16_t saturate16(int32_t v)
{
    return (int16_t)(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

static inline uint8_t clampSample(int32_t v)
{
    return (uint8_t)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

/* One 8-point transform of x[0], x[step], ... into out[8] (before rounding). */
static void idct8(const int16_t *x, int step, int32_t out[8])
{
    const int32_t x0 = x[0], x1 = x[step], x2 = x[2 * step], x3 = x[3 * step];
    const int32_t x4 = x[4 * step], x5 = x[5 * step], x6 = x[6 * step], x7 = x[7 * step];
    const int32_t e0 = wrapAdd(wrapMul(x0, C4), wrapMul(x4, C4));
    const int32_t e1 = wrapSub(wrapMul(x0, C4), wrapMul(x4, C4));
    const int32_t e2 = wrapAdd(wrapMul(x2, C2), wrapMul(x6, C6));
    const int32_t e3 = wrapSub(wrapMul(x2, C6), wrapMul(x6, C2));
    const int32_t even[4] = {wrapAdd(e0, e2), wrapAdd(e1, e3), wrapSub(e1, e3), wrapSub(e0, e2)};
    int32_t odd[4];
    odd[0] = wrapAdd(wrapAdd(wrapMul(x1, C1), wrapMul(x3, C3)), wrapAdd(wrapMul(x5, C5), wrapMul(x7, C7)));
    odd[1] = wrapAdd(wrapSub(wrapMul(x1, C3), wrapMul(x3, C7)), wrapSub(wrapMul(x5, -C1), wrapMul(x7, C5)));
    odd[2] = wrapAdd(wrapSub(wrapMul(x1, C5), wrapMul(x3, C1)), wrapAdd(wrapMul(x5, C7), wrapMul(x7, C3)));
    odd[3] = wrapAdd(wrapSub(wrapMul(x1, C7), wrapMul(x3, C5)), wrapSub(wrapMul(x5, C3), wrapMul(x7, C1)));
    for (int n = 0; n < 4; ++n) {
        out[n] = wrapAdd(even[n], odd[n]);
        out[7 - n] = wrapSub(even[n], odd[n]);
    }
}

void jpegIdctScalar(int16_t *block, uint8_t *samples)
{
    int32_t t[8];
    for (int r = 0; r < 8; ++r) {
        int16_t *row = block + 8 * r;
        if ((row[1] | row[2] | row[3] | row[4] | row[5] | row[6] | row[7]) == 0) {
            const int16_t dc = saturate16(row[0] * 8);
            for (int c = 0; c < 8; ++c)
                row[c] = dc;
            continue;
        }
        idct8(row, 1, t);
        for (int c = 0; c < 8; ++c)
            row[c] = saturate16(wrapAdd(t[c], ROW_ROUND) >> ROW_SHIFT);
    }
    for (int c = 0; c < 8; ++c) {
        idct8(block + c, 8, t);
        for (int r = 0; r < 8; ++r)
            samples[8 * r + c] = clampSample(wrapAdd(t[r], COLUMN_ROUND) >> COLUMN_SHIFT);
    }
    memset(block, 0, 64 * sizeof(int16_t));
}

#if JPEGDEC_HAVE_SSE2

/* The vector routines keep their small arrays of vectors in registers only
 * when their loops are unrolled. */
#define JPEGDEC_UNROLL _Pragma("GCC unroll 8")

static inline __m128i pairConstants(int16_t a, int16_t b)
{
    return _mm_set_epi16(b, a, b, a, b, a, b, a);
}

/* The 8-point transform on eight lanes: v[k] holds input k of every lane;
 * out[n] gets output n of every lane, rounded, shifted and saturated to 16
 * bits. Outputs n and 7 - n share their even and odd parts, so they are
 * made together, which keeps few values live at once. With upperZero set,
 * inputs 4 to 7 are known to be zero in every lane and their products
 * (zero) are left out; with lowerLanesZero set, lanes 4 to 7 are zero in
 * every input and give zero outputs, so only lanes 0 to 3 are transformed. */
static inline __attribute__((always_inline)) void idct8Sse2(const __m128i v[8], __m128i out[8], const int upperZero,
                                                            const int lowerLanesZero, const int round, const int shift)
{
    const __m128i k04p = pairConstants(C4, C4), k04m = pairConstants(C4, -C4);
    const __m128i k26a = pairConstants(C2, C6), k26b = pairConstants(C6, -C2);
    const __m128i k13[4] = {pairConstants(C1, C3), pairConstants(C3, -C7), pairConstants(C5, -C1),
                            pairConstants(C7, -C5)};
    const __m128i k57[4] = {pairConstants(C5, C7), pairConstants(-C1, -C5), pairConstants(C7, C3),
                            pairConstants(C3, -C1)};
    const __m128i rounding = _mm_set1_epi32(round);
    __m128i p04[2], p26[2], p13[2], p57[2];
    p04[0] = _mm_unpacklo_epi16(v[0], v[4]);
    p04[1] = _mm_unpackhi_epi16(v[0], v[4]);
    p26[0] = _mm_unpacklo_epi16(v[2], v[6]);
    p26[1] = _mm_unpackhi_epi16(v[2], v[6]);
    p13[0] = _mm_unpacklo_epi16(v[1], v[3]);
    p13[1] = _mm_unpackhi_epi16(v[1], v[3]);
    if (!upperZero) {
        p57[0] = _mm_unpacklo_epi16(v[5], v[7]);
        p57[1] = _mm_unpackhi_epi16(v[5], v[7]);
    }
    /* even[0] = e0 + e2, even[3] = e0 - e2, even[1] = e1 + e3, even[2] = e1 - e3 */
    JPEGDEC_UNROLL for (int pair = 0; pair < 2; ++pair) {
        const int n = pair, m = 3 - pair; /* outputs n, 7 - n, m, 7 - m */
        __m128i outN[2], outN7[2], outM[2], outM7[2];
        outN[1] = outN7[1] = outM[1] = outM7[1] = _mm_setzero_si128();
        for (int half = 0; half < (lowerLanesZero ? 1 : 2); ++half) {
            const __m128i ea = _mm_madd_epi16(p04[half], pair ? k04m : k04p);
            const __m128i eb = _mm_madd_epi16(p26[half], pair ? k26b : k26a);
            const __m128i evenN = _mm_add_epi32(_mm_add_epi32(ea, eb), rounding);
            const __m128i evenM = _mm_add_epi32(_mm_sub_epi32(ea, eb), rounding);
            __m128i oddN = _mm_madd_epi16(p13[half], k13[n]);
            __m128i oddM = _mm_madd_epi16(p13[half], k13[m]);
            if (!upperZero) {
                oddN = _mm_add_epi32(oddN, _mm_madd_epi16(p57[half], k57[n]));
                oddM = _mm_add_epi32(oddM, _mm_madd_epi16(p57[half], k57[m]));
            }
            outN[half] = _mm_srai_epi32(_mm_add_epi32(evenN, oddN), shift);
            outN7[half] = _mm_srai_epi32(_mm_sub_epi32(evenN, oddN), shift);
            outM[half] = _mm_srai_epi32(_mm_add_epi32(evenM, oddM), shift);
            outM7[half] = _mm_srai_epi32(_mm_sub_epi32(evenM, oddM), shift);
        }
        out[n] = _mm_packs_epi32(outN[0], outN[1]);
        out[7 - n] = _mm_packs_epi32(outN7[0], outN7[1]);
        out[m] = _mm_packs_epi32(outM[0], outM[1]);
        out[7 - m] = _mm_packs_epi32(outM7[0], outM7[1]);
    }
}

static inline __attribute__((always_inline)) void transpose8x8(__m128i r[8])
{
    const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
    const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
    const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
    const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    r[0] = _mm_unpacklo_epi64(b0, b4);
    r[1] = _mm_unpackhi_epi64(b0, b4);
    r[2] = _mm_unpacklo_epi64(b1, b5);
    r[3] = _mm_unpackhi_epi64(b1, b5);
    r[4] = _mm_unpacklo_epi64(b2, b6);
    r[5] = _mm_unpackhi_epi64(b2, b6);
    r[6] = _mm_unpacklo_epi64(b3, b7);
    r[7] = _mm_unpackhi_epi64(b3, b7);
}

static inline int allZero(__m128i a, __m128i b, __m128i c, __m128i d)
{
    const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) == 0xFFFF;
}

/* The transform of a block into rows[n], sample row n as 16-bit values
 * before clamping to 0..255; clears the block. */
static inline __attribute__((always_inline)) void idctSse2Rows(int16_t *block, __m128i rows[8])
{
    __m128i v[8];
    JPEGDEC_UNROLL for (int i = 0; i < 8; ++i)
        v[i] = _mm_loadu_si128((const __m128i *)(block + 8 * i));
    const __m128i zero = _mm_setzero_si128();
    JPEGDEC_UNROLL for (int i = 0; i < 8; ++i)
        _mm_storeu_si128((__m128i *)(block + 8 * i), zero);
    /* Rows 4 to 7 of coefficients zero: so are those rows after the row pass. */
    const int lowerRowsZero = allZero(v[4], v[5], v[6], v[7]);

    /* Row pass: lanes are rows after the transpose. */
    transpose8x8(v);
    const __m128i ac = _mm_or_si128(_mm_or_si128(_mm_or_si128(v[1], v[2]), _mm_or_si128(v[3], v[4])),
                                    _mm_or_si128(_mm_or_si128(v[5], v[6]), v[7]));
    const __m128i dcOnly = _mm_cmpeq_epi16(ac, zero);
    __m128i dc8 = _mm_adds_epi16(v[0], v[0]);
    dc8 = _mm_adds_epi16(dc8, dc8);
    dc8 = _mm_adds_epi16(dc8, dc8);
    __m128i t[8];
    const int rightColumnsZero = allZero(v[4], v[5], v[6], v[7]);
    if (lowerRowsZero) {
        if (rightColumnsZero)
            idct8Sse2(v, t, 1, 1, ROW_ROUND, ROW_SHIFT);
        else
            idct8Sse2(v, t, 0, 1, ROW_ROUND, ROW_SHIFT);
    } else if (rightColumnsZero) {
        idct8Sse2(v, t, 1, 0, ROW_ROUND, ROW_SHIFT);
    } else {
        idct8Sse2(v, t, 0, 0, ROW_ROUND, ROW_SHIFT);
    }
    JPEGDEC_UNROLL for (int n = 0; n < 8; ++n)
        t[n] = _mm_or_si128(_mm_and_si128(dcOnly, dc8), _mm_andnot_si128(dcOnly, t[n]));
    transpose8x8(t);

    /* Column pass: lanes are columns. */
    if (lowerRowsZero)
        idct8Sse2(t, rows, 1, 0, COLUMN_ROUND, COLUMN_SHIFT);
    else
        idct8Sse2(t, rows, 0, 0, COLUMN_ROUND, COLUMN_SHIFT);
}

/* Two rows of 16-bit values as bytes (clamped to 0..255) into out and the
 * row below. */
static inline __attribute__((always_inline)) void storeTwoRows(__m128i first, __m128i second, uint8_t *out,
                                                               int stride)
{
    const __m128i bytes = _mm_packus_epi16(first, second);
    _mm_storel_epi64((__m128i *)out, bytes);
    _mm_storel_epi64((__m128i *)(out + stride), _mm_unpackhi_epi64(bytes, bytes));
}

/* Four output bytes from the low and the next four from the high half of
 * two rows of 32-bit sums, each sum plus round shifted right by shift. */
static inline __attribute__((always_inline)) void storeQuarterRows(__m128i first, __m128i second, int round,
                                                                   int shift, uint8_t *out, int stride)
{
    __m128i words = _mm_packs_epi32(first, second);
    words = _mm_srli_epi16(_mm_add_epi16(words, _mm_set1_epi16((int16_t)round)), shift);
    const __m128i bytes = _mm_packus_epi16(words, words);
    const uint32_t a = (uint32_t)_mm_cvtsi128_si32(bytes), b = (uint32_t)_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4));
    memcpy(out, &a, 4);
    memcpy(out + stride, &b, 4);
}

/* Placement of transformed rows (16-bit samples before clamping): whole, or
 * averaged in registers into part of the area. */
static inline __attribute__((always_inline)) void placeRowsWhole(__m128i rows[8], uint8_t *out, int stride)
{
    JPEGDEC_UNROLL for (int n = 0; n < 8; n += 2)
        storeTwoRows(rows[n], rows[n + 1], out + (size_t)n * (size_t)stride, stride);
}

static inline __attribute__((always_inline)) void clampRows(__m128i rows[8])
{
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi16(255);
    JPEGDEC_UNROLL for (int n = 0; n < 8; ++n)
        rows[n] = _mm_min_epi16(_mm_max_epi16(rows[n], zero), top);
}

static inline __attribute__((always_inline)) void placeRowsHorizontal(__m128i rows[8], uint8_t *out, int stride)
{
    clampRows(rows);
    const __m128i ones = _mm_set1_epi16(1);
    JPEGDEC_UNROLL for (int n = 0; n < 8; n += 2)
        storeQuarterRows(_mm_madd_epi16(rows[n], ones), _mm_madd_epi16(rows[n + 1], ones), 1, 1,
                         out + (size_t)n * (size_t)stride, stride);
}

static inline __attribute__((always_inline)) void placeRowsVertical(__m128i rows[8], uint8_t *out, int stride)
{
    clampRows(rows);
    const __m128i one = _mm_set1_epi16(1);
    JPEGDEC_UNROLL for (int r = 0; r < 4; r += 2) {
        const __m128i a = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rows[2 * r], rows[2 * r + 1]), one), 1);
        const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rows[2 * r + 2], rows[2 * r + 3]), one), 1);
        storeTwoRows(a, b, out + (size_t)r * (size_t)stride, stride);
    }
}

static inline __attribute__((always_inline)) void placeRowsQuad(__m128i rows[8], uint8_t *out, int stride)
{
    clampRows(rows);
    const __m128i ones = _mm_set1_epi16(1);
    JPEGDEC_UNROLL for (int r = 0; r < 4; r += 2) {
        const __m128i a = _mm_madd_epi16(_mm_add_epi16(rows[2 * r], rows[2 * r + 1]), ones);
        const __m128i b = _mm_madd_epi16(_mm_add_epi16(rows[2 * r + 2], rows[2 * r + 3]), ones);
        storeQuarterRows(a, b, 2, 2, out + (size_t)r * (size_t)stride, stride);
    }
}

/* The block routines of one transform (rowsOf) under a target attribute;
 * they write straight into the plane. */
#define JPEGDEC_DEFINE_VECTOR_ROUTINES(suffix, rowsOf, target)                                           \
    static target void plain##suffix(int16_t *block, uint8_t *out, int stride, int halfX, int halfY)      \
    {                                                                                                    \
        __m128i rows[8];                                                                                 \
        (void)halfX;                                                                                     \
        (void)halfY;                                                                                     \
        rowsOf(block, rows);                                                                             \
        placeRowsWhole(rows, out, stride);                                                               \
    }                                                                                                    \
    static target void horizontal##suffix(int16_t *block, uint8_t *out, int stride, int halfX, int halfY) \
    {                                                                                                    \
        __m128i rows[8];                                                                                 \
        (void)halfY;                                                                                     \
        rowsOf(block, rows);                                                                             \
        placeRowsHorizontal(rows, out + 4 * halfX, stride);                                              \
    }                                                                                                    \
    static target void vertical##suffix(int16_t *block, uint8_t *out, int stride, int halfX, int halfY)   \
    {                                                                                                    \
        __m128i rows[8];                                                                                 \
        (void)halfX;                                                                                     \
        rowsOf(block, rows);                                                                             \
        placeRowsVertical(rows, out + (size_t)(4 * halfY) * (size_t)stride, stride);                     \
    }                                                                                                    \
    static target void quad##suffix(int16_t *block, uint8_t *out, int stride, int halfX, int halfY)       \
    {                                                                                                    \
        __m128i rows[8];                                                                                 \
        rowsOf(block, rows);                                                                             \
        placeRowsQuad(rows, out + (size_t)(4 * halfY) * (size_t)stride + 4 * halfX, stride);             \
    }                                                                                                    \
    static target void samples##suffix(int16_t *block, uint8_t *samples)                                 \
    {                                                                                                    \
        __m128i rows[8];                                                                                 \
        rowsOf(block, rows);                                                                             \
        placeRowsWhole(rows, samples, 8);                                                                \
    }

JPEGDEC_DEFINE_VECTOR_ROUTINES(Sse2, idctSse2Rows, )

#if JPEGDEC_HAVE_AVX2
#define JPEGDEC_AVX2 __attribute__((target("avx2")))

static inline JPEGDEC_AVX2 __m256i pairConstants256(int16_t a, int16_t b)
{
    return _mm256_set1_epi32((int32_t)(((uint32_t)(uint16_t)b << 16) | (uint16_t)a));
}

/* Four vectors whose lanes hold, for lanes 0 to 7 (two in each 128-bit
 * half: 0-3 low, 4-7 high), the pairs (x0, x4), (x2, x6), (x1, x3) and
 * (x5, x7) of that lane's eight inputs. in[r] holds the inputs of lanes r
 * (low half) and r + 4 (high half), 8 words each. */
static inline __attribute__((always_inline)) JPEGDEC_AVX2 void gatherPairs(const __m256i in[4], __m256i pairs[4])
{
    const __m256i order = _mm256_setr_epi8(0, 1, 8, 9, 4, 5, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15, 0, 1, 8, 9, 4, 5,
                                           12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    const __m256i y0 = _mm256_shuffle_epi8(in[0], order), y1 = _mm256_shuffle_epi8(in[1], order);
    const __m256i y2 = _mm256_shuffle_epi8(in[2], order), y3 = _mm256_shuffle_epi8(in[3], order);
    const __m256i t0 = _mm256_unpacklo_epi32(y0, y1), t1 = _mm256_unpackhi_epi32(y0, y1);
    const __m256i t2 = _mm256_unpacklo_epi32(y2, y3), t3 = _mm256_unpackhi_epi32(y2, y3);
    pairs[0] = _mm256_unpacklo_epi64(t0, t2); /* (x0, x4) */
    pairs[1] = _mm256_unpackhi_epi64(t0, t2); /* (x2, x6) */
    pairs[2] = _mm256_unpacklo_epi64(t1, t3); /* (x1, x3) */
    pairs[3] = _mm256_unpackhi_epi64(t1, t3); /* (x5, x7) */
}

/* The 8-point transform of all eight lanes at once; out[n] gets output n of
 * every lane as 32-bit values, rounded and shifted. With pairs57Zero set,
 * x5 and x7 are zero in every lane and their products are left out. */
static inline __attribute__((always_inline)) JPEGDEC_AVX2 void idct8Avx2(const __m256i pairs[4], __m256i out[8],
                                                                         const int pairs57Zero, const int round,
                                                                         const int shift)
{
    const __m256i rounding = _mm256_set1_epi32(round);
    const __m256i k13[4] = {pairConstants256(C1, C3), pairConstants256(C3, -C7), pairConstants256(C5, -C1),
                            pairConstants256(C7, -C5)};
    const __m256i k57[4] = {pairConstants256(C5, C7), pairConstants256(-C1, -C5), pairConstants256(C7, C3),
                            pairConstants256(C3, -C1)};
    JPEGDEC_UNROLL for (int pair = 0; pair < 2; ++pair) {
        const int n = pair, m = 3 - pair;
        const __m256i ea = _mm256_madd_epi16(pairs[0], pair ? pairConstants256(C4, -C4) : pairConstants256(C4, C4));
        const __m256i eb = _mm256_madd_epi16(pairs[1], pair ? pairConstants256(C6, -C2) : pairConstants256(C2, C6));
        const __m256i evenN = _mm256_add_epi32(_mm256_add_epi32(ea, eb), rounding);
        const __m256i evenM = _mm256_add_epi32(_mm256_sub_epi32(ea, eb), rounding);
        __m256i oddN = _mm256_madd_epi16(pairs[2], k13[n]);
        __m256i oddM = _mm256_madd_epi16(pairs[2], k13[m]);
        if (!pairs57Zero) {
            oddN = _mm256_add_epi32(oddN, _mm256_madd_epi16(pairs[3], k57[n]));
            oddM = _mm256_add_epi32(oddM, _mm256_madd_epi16(pairs[3], k57[m]));
        }
        out[n] = _mm256_srai_epi32(_mm256_add_epi32(evenN, oddN), shift);
        out[7 - n] = _mm256_srai_epi32(_mm256_sub_epi32(evenN, oddN), shift);
        out[m] = _mm256_srai_epi32(_mm256_add_epi32(evenM, oddM), shift);
        out[7 - m] = _mm256_srai_epi32(_mm256_sub_epi32(evenM, oddM), shift);
    }
}

/* Outputs a and b (32-bit, lanes 0-3 low, 4-7 high) as 16-bit words,
 * saturated: the eight lanes of a in the low half, of b in the high. */
static inline __attribute__((always_inline)) JPEGDEC_AVX2 __m256i packPair(__m256i a, __m256i b)
{
    return _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8);
}

static inline __attribute__((always_inline)) JPEGDEC_AVX2 int allZero256(__m256i a)
{
    return _mm256_testz_si256(a, a);
}

/* The same transform as idctSse2Rows, eight lanes per instruction. */
static inline __attribute__((always_inline)) JPEGDEC_AVX2 void idctAvx2Rows(int16_t *block, __m128i rows[8])
{
    __m256i in[4], pairs[4], t[8];
    JPEGDEC_UNROLL for (int r = 0; r < 4; ++r)
        in[r] = _mm256_loadu2_m128i((const __m128i *)(block + 8 * (r + 4)), (const __m128i *)(block + 8 * r));
    const __m256i zero = _mm256_setzero_si256();
    JPEGDEC_UNROLL for (int r = 0; r < 4; ++r)
        _mm256_storeu_si256((__m256i *)(block + 16 * r), zero);

    /* Row pass: lanes are rows. A row with only its DC coefficient gives
     * 8 x DC (saturated by the packing below) in every output. */
    gatherPairs(in, pairs);
    const __m256i ac = _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(pairs[0], 16), pairs[1]),
                                       _mm256_or_si256(pairs[2], pairs[3]));
    const __m256i dcOnly = _mm256_cmpeq_epi32(ac, zero);
    const __m256i dc8 = _mm256_slli_epi32(_mm256_srai_epi32(_mm256_slli_epi32(pairs[0], 16), 16), 3);
    if (allZero256(pairs[3]))
        idct8Avx2(pairs, t, 1, ROW_ROUND, ROW_SHIFT);
    else
        idct8Avx2(pairs, t, 0, ROW_ROUND, ROW_SHIFT);
    JPEGDEC_UNROLL for (int n = 0; n < 8; ++n)
        t[n] = _mm256_blendv_epi8(t[n], dc8, dcOnly);

    /* Column pass: lanes are columns; in[c] holds columns c and c + 4. */
    JPEGDEC_UNROLL for (int c = 0; c < 4; ++c)
        in[c] = packPair(t[c], t[c + 4]);
    gatherPairs(in, pairs);
    if (allZero256(pairs[3]))
        idct8Avx2(pairs, t, 1, COLUMN_ROUND, COLUMN_SHIFT);
    else
        idct8Avx2(pairs, t, 0, COLUMN_ROUND, COLUMN_SHIFT);
    JPEGDEC_UNROLL for (int n = 0; n < 4; ++n) {
        const __m256i words = packPair(t[n], t[n + 4]);
        rows[n] = _mm256_castsi256_si128(words);
        rows[n + 4] = _mm256_extracti128_si256(words, 1);
    }
}

JPEGDEC_DEFINE_VECTOR_ROUTINES(Avx2, idctAvx2Rows, JPEGDEC_AVX2)

void jpegIdctAvx2(int16_t *block, uint8_t *samples)
{
    samplesAvx2(block, samples);
}

int jpegIdctAvx2Available(void)
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? 1 : 0;
}
#endif

void jpegIdctSse2(int16_t *block, uint8_t *samples)
{
    samplesSse2(block, samples);
}

int jpegIdctSse2Available(void)
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2") ? 1 : 0;
}

#else

int jpegIdctSse2Available(void)
{
    return 0;
}

void jpegIdctSse2(int16_t *block, uint8_t *samples)
{
    jpegIdctScalar(block, samples);
}

#endif

#if !JPEGDEC_HAVE_AVX2
int jpegIdctAvx2Available(void)
{
    return 0;
}

void jpegIdctAvx2(int16_t *block, uint8_t *samples)
{
    jpegIdctScalar(block, samples);
}
#endif

/* Placement of the 64 samples: whole, or halved into part of the area. */
static inline void placeWhole(const uint8_t *s, uint8_t *out, int stride)
{
    for (int r = 0; r < 8; ++r)
        memcpy(out + r * stride, s + 8 * r, 8);
}

static inline void placeHorizontalPairs(const uint8_t *s, uint8_t *out, int stride, int halfX)
{
    out += 4 * halfX;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * stride + c] = (uint8_t)((s[8 * r + 2 * c] + s[8 * r + 2 * c + 1] + 1) >> 1);
}

static inline void placeVerticalPairs(const uint8_t *s, uint8_t *out, int stride, int halfY)
{
    out += 4 * halfY * stride;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            out[r * stride + c] = (uint8_t)((s[16 * r + c] + s[16 * r + 8 + c] + 1) >> 1);
}

static inline void placeQuads(const uint8_t *s, uint8_t *out, int stride, int halfX, int halfY)
{
    out += 4 * halfY * stride + 4 * halfX;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const uint8_t *q = s + 16 * r + 2 * c;
            out[r * stride + c] = (uint8_t)((q[0] + q[1] + q[8] + q[9] + 2) >> 2);
        }
}

#define JPEGDEC_DEFINE_ROUTINES(suffix, idct)                                                      \
    static void horizontal##suffix(int16_t *block, uint8_t *out, int stride, int halfX, int halfY) \
    {                                                                                              \
        uint8_t s[64];                                                                             \
        (void)halfY;                                                                               \
        idct(block, s);                                                                            \
        placeHorizontalPairs(s, out, stride, halfX);                                               \
    }                                                                                              \
    static void vertical##suffix(int16_t *block, uint8_t *out, int stride, int halfX, int halfY)   \
    {                                                                                              \
        uint8_t s[64];                                                                             \
        (void)halfX;                                                                               \
        idct(block, s);                                                                            \
        placeVerticalPairs(s, out, stride, halfY);                                                 \
    }                                                                                              \
    static void quad##suffix(int16_t *block, uint8_t *out, int stride, int halfX, int halfY)       \
    {                                                                                              \
        uint8_t s[64];                                                                             \
        idct(block, s);                                                                            \
        placeQuads(s, out, stride, halfX, halfY);                                                  \
    }

JPEGDEC_DEFINE_ROUTINES(Scalar, jpegIdctScalar)

static void plainScalar(int16_t *block, uint8_t *out, int stride, int halfX, int halfY)
{
    uint8_t s[64];
    (void)halfX;
    (void)halfY;
    jpegIdctScalar(block, s);
    placeWhole(s, out, stride);
}

/* A block whose AC coefficients are all zero transforms to one value:
 * every row but the first is zero, the first is 8 x DC, and each column then
 * gives (8 x DC) x C4 before rounding. Averages of equal samples are that
 * value too. */
void jpegFlatBlock(int16_t *block, uint8_t *out, int stride, int reduceH, int reduceV, int halfX, int halfY)
{
    const uint8_t value = clampSample(wrapAdd(wrapMul(saturate16(block[0] * 8), C4), COLUMN_ROUND) >> COLUMN_SHIFT);
    const int width = reduceH ? 4 : 8, rows = reduceV ? 4 : 8;
    const uint64_t pattern = 0x0101010101010101ull * value;
    block[0] = 0;
    out += (reduceH ? 4 * halfX : 0) + (reduceV ? 4 * halfY * stride : 0);
    for (int r = 0; r < rows; ++r)
        memcpy(out + r * stride, &pattern, (size_t)width);
}

void jpegSelectBlockRoutines(JpegBlockRoutine routine[5], int simd)
{
#if JPEGDEC_HAVE_AVX2
    if (simd >= 2 && jpegIdctAvx2Available()) {
        routine[0] = plainAvx2;
        routine[1] = plainAvx2;
        routine[2] = horizontalAvx2;
        routine[3] = verticalAvx2;
        routine[4] = quadAvx2;
        return;
    }
#endif
#if JPEGDEC_HAVE_SSE2
    if (simd >= 1 && jpegIdctSse2Available()) {
        routine[0] = plainSse2;
        routine[1] = plainSse2;
        routine[2] = horizontalSse2;
        routine[3] = verticalSse2;
        routine[4] = quadSse2;
        return;
    }
#else
    (void)simd;
#endif
    routine[0] = plainScalar;
    routine[1] = plainScalar;
    routine[2] = horizontalScalar;
    routine[3] = verticalScalar;
    routine[4] = quadScalar;
}
