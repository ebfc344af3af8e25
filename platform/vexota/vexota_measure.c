/* Region size and regional measurements. */
#include "vexota_p.h"

#include <math.h>
#include <stddef.h>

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
    if (g->isFloat)
        vx_visit_row(&r, (const float *)g->frame->pData + row, g->floatOut + g->count, true, y, x0, x1);
    else
        vx_visit_row(&r, (const uint16_t *)g->frame->pData + row, g->grayOut + g->count, false, y, x0, x1);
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

static int vx_gather_region(vx_gather *g, const VEXOTA_MeasureRegion *region)
{
    g->count = 0;
    g->sum = 0.0;
    g->overflow = false;
    if (g->capacity < 0 || (g->isFloat ? !g->floatOut : !g->grayOut))
        return VEXOTA_STS_NULL;
    if (!vx_walk_region(region, vx_gather_span, g) || g->count == 0)
        return VEXOTA_STS_BAD_FRAME;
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
