/* Region size and regional measurements. */
#include "vexota_p.h"

#include <math.h>
#include <stdalign.h>
#include <stddef.h>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static _Thread_local int vx_last_error;

void vx_set_error(int code)
{
    vx_last_error = code;
}

int VEXOTA_GET_LAST_ERROR_CODE(void)
{
    return vx_last_error;
}

typedef struct vx_counter {
    int64_t count;
} vx_counter;

static bool vx_count_span(void *ctx, int32_t y, int32_t x0, int32_t x1)
{
    (void)y;
    vx_counter *c = ctx;
    c->count += (int64_t)x1 - x0 + 1;
    return c->count <= INT32_MAX;
}

bool VEXOTA_GET_MEMSIZE(int32_t *pCount, const VEXOTA_MeasureRegion *pRegion)
{
    if (!pCount || !pRegion) {
        vx_set_error(VEXOTA_STS_NULL);
        return false;
    }
    vx_counter counter = { 0 };
    if (!vx_walk_region(pRegion, vx_count_span, &counter)) {
        vx_set_error(VEXOTA_STS_BAD_FRAME);
        return false;
    }
    *pCount = (int32_t)counter.count;
    vx_set_error(VEXOTA_STS_OK);
    return true;
}

/* One measurement: the frame's values visited in region order, clipped. */
typedef struct vx_gather {
    const VEXOTA_MeasureFrame *frame;
    bool isFloat;
    int32_t capacity;
    int32_t count;
    double sum;
    double max;
    double min;
    int32_t maxX, maxY, minX, minY;
    float *floatOut;
    uint16_t *grayOut;
    bool overflow;
    /* Float sums: whether every value so far was finite, the smallest
     * exponent field of a non-zero value and the largest magnitude, which
     * tell whether the sum came out exact in any order. */
    bool finite;
    uint32_t minExponent;
    float maxMagnitude;
} vx_gather;

/* The running figures of a measurement, kept in locals while a row is
 * visited: in the record, the stores into the value output could alias them
 * and keep every field in memory. */
typedef struct vx_running {
    double sum, max, min;
    int32_t maxX, maxY, minX, minY;
} vx_running;

/* Inlined twice with a constant isFloat, once per value kind. */
static inline __attribute__((always_inline)) void vx_visit_row(vx_running *r, const void *in, void *out,
                                                               bool isFloat, int32_t y, int32_t x0, int32_t x1)
{
    for (int32_t x = x0; x <= x1; ++x) {
        double v;
        if (isFloat) {
            const float f = ((const float *)in)[x];
            ((float *)out)[x - x0] = f;
            v = f;
        } else {
            const uint16_t u = ((const uint16_t *)in)[x];
            ((uint16_t *)out)[x - x0] = u;
            v = u;
        }
        if (v > r->max) {
            r->max = v;
            r->maxX = x;
            r->maxY = y;
        }
        if (v < r->min) {
            r->min = v;
            r->minX = x;
            r->minY = y;
        }
        r->sum += v;
    }
}

#if defined(__SSE2__)
static float vx_lanes_max(__m128 v)
{
    v = _mm_max_ps(v, _mm_movehl_ps(v, v));
    v = _mm_max_ss(v, _mm_shuffle_ps(v, v, 1));
    return _mm_cvtss_f32(v);
}

static float vx_lanes_min(__m128 v)
{
    v = _mm_min_ps(v, _mm_movehl_ps(v, v));
    v = _mm_min_ss(v, _mm_shuffle_ps(v, v, 1));
    return _mm_cvtss_f32(v);
}

/* Where a value the row holds first occurs (-0 and 0 alike). */
static int32_t vx_first_place(const float *row, float value)
{
    int32_t at = 0;
    while (row[at] != value)
        ++at;
    return at;
}

/* One row of floats, four at a time: copies it out, finds its extremes and
 * adds it up in two double lanes. The extremes' positions are the first
 * places they occur, as the value-by-value loop gives them; its sum is met
 * whenever the sums are exact (checked once the region is done). A row
 * holding a NaN or an infinity is left to that loop: returns false. */
static bool vx_visit_float_row(vx_gather *g, vx_running *r, const float *in, float *out, int32_t y, int32_t x0,
                               int32_t x1)
{
    const int32_t n = x1 - x0 + 1;
    const float *row = in + x0;
    __m128 hi = _mm_set1_ps(row[0]), lo = hi, magnitude = _mm_setzero_ps();
    __m128d sumA = _mm_setzero_pd(), sumB = _mm_setzero_pd();
    __m128i exponent = _mm_set1_epi32(255), special = _mm_setzero_si128();
    const __m128i absMask = _mm_set1_epi32(0x7FFFFFFF), expMask = _mm_set1_epi32(0xFF);
    const __m128i infinity = _mm_set1_epi32(0x7F800000), zero = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 v = _mm_loadu_ps(row + i);
        _mm_storeu_ps(out + i, v);
        hi = _mm_max_ps(hi, v);
        lo = _mm_min_ps(lo, v);
        const __m128i bits = _mm_and_si128(_mm_castps_si128(v), absMask);
        magnitude = _mm_max_ps(magnitude, _mm_castsi128_ps(bits));
        /* NaN or infinity: every exponent bit set. */
        special = _mm_or_si128(special, _mm_cmpeq_epi32(_mm_and_si128(bits, infinity), infinity));
        /* Zeros count as 255, the largest field: they add nothing. */
        const __m128i field = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(bits, 23), expMask),
                                           _mm_and_si128(_mm_cmpeq_epi32(bits, zero), expMask));
        exponent = _mm_min_epi16(exponent, field);
        sumA = _mm_add_pd(sumA, _mm_cvtps_pd(v));
        sumB = _mm_add_pd(sumB, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
    }
    if (_mm_movemask_epi8(special))
        return false;
    float rowMax = vx_lanes_max(hi), rowMin = vx_lanes_min(lo), rowMagnitude = vx_lanes_max(magnitude);
    alignas(16) uint32_t fields[4];
    _mm_store_si128((__m128i *)fields, exponent);
    uint32_t rowExponent = fields[0];
    for (int k = 1; k < 4; ++k)
        rowExponent = fields[k] < rowExponent ? fields[k] : rowExponent;
    __m128d total = _mm_add_pd(sumA, sumB);
    double rowSum = _mm_cvtsd_f64(total) + _mm_cvtsd_f64(_mm_unpackhi_pd(total, total));
    for (; i < n; ++i) {
        const float f = row[i];
        if (!isfinite(f))
            return false;
        out[i] = f;
        rowMax = f > rowMax ? f : rowMax;
        rowMin = f < rowMin ? f : rowMin;
        const float m = fabsf(f);
        rowMagnitude = m > rowMagnitude ? m : rowMagnitude;
        uint32_t bits;
        memcpy(&bits, &m, sizeof bits);
        const uint32_t field = bits == 0 ? 255u : bits >> 23;
        rowExponent = field < rowExponent ? field : rowExponent;
        rowSum += f;
    }
    if ((double)rowMax > r->max) {
        const int32_t at = vx_first_place(row, rowMax);
        r->max = row[at];
        r->maxX = x0 + at;
        r->maxY = y;
    }
    if ((double)rowMin < r->min) {
        const int32_t at = vx_first_place(row, rowMin);
        r->min = row[at];
        r->minX = x0 + at;
        r->minY = y;
    }
    r->sum += rowSum;
    g->minExponent = rowExponent < g->minExponent ? rowExponent : g->minExponent;
    g->maxMagnitude = rowMagnitude > g->maxMagnitude ? rowMagnitude : g->maxMagnitude;
    return true;
}

/* Where a grey the row holds first occurs. */
static int32_t vx_first_gray(const uint16_t *row, uint16_t value)
{
    int32_t at = 0;
    while (row[at] != value)
        ++at;
    return at;
}

/* One row of greys, eight at a time: copies it out, finds its extremes and
 * adds it up in 32-bit lanes, which a row of at most 65535 greys cannot
 * overflow. Every sum of greys is an integer below 2^53, so the double the
 * region adds up is the one the value-by-value loop gives; the extremes'
 * positions are the first places they occur. */
static void vx_visit_gray_row(vx_running *r, const uint16_t *in, uint16_t *out, int32_t y, int32_t x0, int32_t x1)
{
    const int32_t n = x1 - x0 + 1;
    const uint16_t *row = in + x0;
    /* Unsigned order as signed order, the top bit flipped. */
    const __m128i flip = _mm_set1_epi16((short)0x8000), zero = _mm_setzero_si128();
    __m128i hi = _mm_set1_epi16((short)(row[0] ^ 0x8000)), lo = hi;
    __m128i sumA = _mm_setzero_si128(), sumB = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128((const __m128i *)(row + i));
        _mm_storeu_si128((__m128i *)(out + i), v);
        const __m128i s = _mm_xor_si128(v, flip);
        hi = _mm_max_epi16(hi, s);
        lo = _mm_min_epi16(lo, s);
        sumA = _mm_add_epi32(sumA, _mm_unpacklo_epi16(v, zero));
        sumB = _mm_add_epi32(sumB, _mm_unpackhi_epi16(v, zero));
    }
    alignas(16) int16_t highs[8], lows[8];
    alignas(16) uint32_t sums[4];
    _mm_store_si128((__m128i *)highs, hi);
    _mm_store_si128((__m128i *)lows, lo);
    _mm_store_si128((__m128i *)sums, _mm_add_epi32(sumA, sumB));
    uint16_t rowMax = (uint16_t)(highs[0] ^ 0x8000), rowMin = (uint16_t)(lows[0] ^ 0x8000);
    for (int k = 1; k < 8; ++k) {
        const uint16_t h = (uint16_t)(highs[k] ^ 0x8000), l = (uint16_t)(lows[k] ^ 0x8000);
        rowMax = h > rowMax ? h : rowMax;
        rowMin = l < rowMin ? l : rowMin;
    }
    uint64_t rowSum = (uint64_t)sums[0] + sums[1] + sums[2] + sums[3];
    for (; i < n; ++i) {
        const uint16_t u = row[i];
        out[i] = u;
        rowMax = u > rowMax ? u : rowMax;
        rowMin = u < rowMin ? u : rowMin;
        rowSum += u;
    }
    if ((double)rowMax > r->max) {
        const int32_t at = vx_first_gray(row, rowMax);
        r->max = rowMax;
        r->maxX = x0 + at;
        r->maxY = y;
    }
    if ((double)rowMin < r->min) {
        const int32_t at = vx_first_gray(row, rowMin);
        r->min = rowMin;
        r->minX = x0 + at;
        r->minY = y;
    }
    r->sum += (double)rowSum;
}
#endif

static bool vx_gather_span(void *ctx, int32_t y, int32_t x0, int32_t x1)
{
    vx_gather *g = ctx;
    const int32_t w = g->frame->uWidth, h = g->frame->uHeight;
    if (y < 0 || y >= h || x1 < 0 || x0 >= w)
        return true;
    if (x0 < 0)
        x0 = 0;
    if (x1 >= w)
        x1 = w - 1;
    if ((int64_t)g->count + (x1 - x0 + 1) > g->capacity) {
        g->overflow = true;
        return false;
    }
    const size_t row = (size_t)y * (size_t)w;
    vx_running r = { g->sum, g->max, g->min, g->maxX, g->maxY, g->minX, g->minY };
    if (g->count == 0) {
        /* the first value sets both extremes */
        r.max = r.min = g->isFloat ? (double)((const float *)g->frame->pData)[row + (size_t)x0]
                                   : (double)((const uint16_t *)g->frame->pData)[row + (size_t)x0];
        r.maxX = r.minX = x0;
        r.maxY = r.minY = y;
    }
    if (g->isFloat) {
        const float *in = (const float *)g->frame->pData + row;
        bool done = false;
#if defined(__SSE2__)
        done = g->finite && vx_visit_float_row(g, &r, in, g->floatOut + g->count, y, x0, x1);
#endif
        if (!done) {
            g->finite = false;
            vx_visit_row(&r, in, g->floatOut + g->count, true, y, x0, x1);
        }
    } else {
#if defined(__SSE2__)
        vx_visit_gray_row(&r, (const uint16_t *)g->frame->pData + row, g->grayOut + g->count, y, x0, x1);
#else
        vx_visit_row(&r, (const uint16_t *)g->frame->pData + row, g->grayOut + g->count, false, y, x0, x1);
#endif
    }
    g->count += x1 - x0 + 1;
    g->sum = r.sum;
    g->max = r.max;
    g->min = r.min;
    g->maxX = r.maxX;
    g->maxY = r.maxY;
    g->minX = r.minX;
    g->minY = r.minY;
    return true;
}

static bool vx_frame_usable(const VEXOTA_MeasureFrame *frame, bool isFloat)
{
    const uint32_t bytes = isFloat ? 4u : 2u;
    if (!frame->pData || frame->uWidth == 0 || frame->uHeight == 0)
        return false;
    if (frame->fBytesPerValue != (float)bytes)
        return false;
    return (uint64_t)frame->uWidth * frame->uHeight * bytes == frame->uDataLen;
}

/* Whether adding the values in any order gave the sum of adding them one by
 * one: all are multiples of the smallest one's unit in the last place, and
 * every partial sum, at most count x the largest magnitude, stays below 2^53
 * such units, so no addition rounded. */
static bool vx_float_sum_exact(const vx_gather *g)
{
    if (!g->finite || g->minExponent == 255)
        return g->finite;
    /* unit of the smallest non-zero value: 2^(field - 150), subnormals 2^-149 */
    const int unit = (g->minExponent == 0 ? 1 : (int)g->minExponent) - 150;
    return ldexp((double)g->maxMagnitude * g->count, -unit) < 0x1p53;
}

static int vx_gather_region(vx_gather *g, const VEXOTA_MeasureRegion *region)
{
    g->count = 0;
    g->sum = 0.0;
    g->overflow = false;
    g->finite = true;
    g->minExponent = 255;
    g->maxMagnitude = 0.0f;
    if (g->capacity < 0 || (g->isFloat ? !g->floatOut : !g->grayOut))
        return VEXOTA_STS_NULL;
    if (!vx_walk_region(region, vx_gather_span, g) || g->count == 0)
        return VEXOTA_STS_BAD_FRAME;
    if (g->isFloat && !vx_float_sum_exact(g)) {
        /* rounded somewhere: add the values again one by one, in order */
        double sum = 0.0;
        for (int32_t i = 0; i < g->count; ++i)
            sum += g->floatOut[i];
        g->sum = sum;
    }
    return VEXOTA_STS_OK;
}

static int vx_check_lists(const void *results, int32_t resultCount, const VEXOTA_MeasureFrame *frame,
                          const VEXOTA_RegionList *regions, bool isFloat)
{
    if (!results || !frame || !regions || !regions->pRegions || resultCount < 1 || regions->nCount < 1)
        return VEXOTA_STS_NULL;
    if (resultCount != regions->nCount || !vx_frame_usable(frame, isFloat))
        return VEXOTA_STS_BAD_FRAME;
    return VEXOTA_STS_OK;
}

static void vx_store_positions(const vx_gather *g, int32_t *maxX, int32_t *maxY, int32_t *minX, int32_t *minY)
{
    *maxX = g->maxX;
    *maxY = g->maxY;
    *minX = g->minX;
    *minY = g->minY;
}

static int vx_measure_list(const VEXOTA_MeasureFrame *frame, const VEXOTA_RegionList *regions, int32_t count,
                           bool isFloat, void *results)
{
    int code = vx_check_lists(results, count, frame, regions, isFloat);
    for (int32_t i = 0; code == VEXOTA_STS_OK && i < count; ++i) {
        VEXOTA_RegionTempResult *t = isFloat ? &((VEXOTA_RegionTempResult *)results)[i] : NULL;
        VEXOTA_RegionGrayResult *u = isFloat ? NULL : &((VEXOTA_RegionGrayResult *)results)[i];
        int32_t *resultCount = isFloat ? &t->nCount : &u->nCount;
        vx_gather g = { .frame = frame, .isFloat = isFloat, .capacity = *resultCount,
                        .floatOut = isFloat ? t->pValues : NULL, .grayOut = isFloat ? NULL : u->pValues };
        code = vx_gather_region(&g, &regions->pRegions[i]);
        if (code != VEXOTA_STS_OK)
            break;
        if (isFloat) {
            t->fMax = (float)g.max;
            t->fMin = (float)g.min;
            t->fAvg = (float)(g.sum / g.count);
            vx_store_positions(&g, &t->nMaxX, &t->nMaxY, &t->nMinX, &t->nMinY);
        } else {
            u->uMax = (uint16_t)g.max;
            u->uMin = (uint16_t)g.min;
            u->uAvg = (uint16_t)floor(g.sum / g.count + 0.5);
            vx_store_positions(&g, &u->nMaxX, &u->nMaxY, &u->nMinX, &u->nMinY);
        }
        *resultCount = g.count;
    }
    return code;
}

bool VEXOTA_REGIONAL_TEMP_MEASUREMENT(VEXOTA_TempResultList *pResults, const VEXOTA_MeasureFrame *pFrame,
                                      const VEXOTA_RegionList *pRegions)
{
    int code = vx_measure_list(pFrame, pRegions, pResults ? pResults->nCount : 0, true,
                               pResults ? pResults->pResults : NULL);
    vx_set_error(code);
    return code == VEXOTA_STS_OK;
}

bool VEXOTA_REGIONAL_GRAY_MEASUREMENT(VEXOTA_GrayResultList *pResults, const VEXOTA_MeasureFrame *pFrame,
                                      const VEXOTA_RegionList *pRegions)
{
    int code = vx_measure_list(pFrame, pRegions, pResults ? pResults->nCount : 0, false,
                               pResults ? pResults->pResults : NULL);
    vx_set_error(code);
    return code == VEXOTA_STS_OK;
}
