/*
 * alignkit - maps a visible-light picture onto the geometry of a thermal frame.
 *
 * The instance lives in one caller block, carved by a bump allocator. Records
 * inside the block refer to each other by 32-bit offsets from its start, so
 * the bookkeeping has the same size whatever the pointer width.
 */
#include "alignkit.h"

#include <stddef.h>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#define VISIBLE_WIDTH_MIN   176
#define VISIBLE_WIDTH_MAX   4864
#define VISIBLE_HEIGHT_MIN  144
#define VISIBLE_HEIGHT_MAX  3184
#define THERMAL_WIDTH_MIN   64
#define THERMAL_HEIGHT_MIN  48
#define THERMAL_SIZE_MAX    1600

#define DEFAULT_PARAM_B     256
#define DEFAULT_DENOMINATOR 128
#define DEFAULT_SCALE       128
#define FINE_DENOMINATOR    1000

#define CHUNK_ALIGN      16u
#define RESERVED_BYTES   64u

typedef struct MatchContext {
    uint32_t geometryOffset;
    uint32_t mappingOffset;
    uint32_t buffersOffset;
    uint32_t unused;
} MatchContext;

typedef struct MatchGeometry {
    int32_t visibleWidth;
    int32_t visibleHeight;
    int32_t thermalWidth;
    int32_t thermalHeight;
    int32_t maxVisibleWidth;
    int32_t maxVisibleHeight;
    int32_t maxThermalWidth;
    int32_t maxThermalHeight;
} MatchGeometry;

typedef struct MatchMapping {
    int32_t paramA;
    int32_t unused;
    int32_t paramB;
    int32_t denominator;
    int32_t scaleX;
    int32_t scaleY;
    int32_t offsetX;
    int32_t offsetY;
} MatchMapping;

typedef struct MatchBuffers {
    uint32_t outputOffset;
    uint32_t outputSize;
    uint32_t lumaOffset;
    uint32_t lumaSize;
    uint32_t chromaOffset;
    uint32_t chromaSize;
    uint32_t unused[2];
} MatchBuffers;

typedef char context_is_16[sizeof(MatchContext) == 16 ? 1 : -1];
typedef char geometry_is_32[sizeof(MatchGeometry) == 32 ? 1 : -1];
typedef char mapping_is_32[sizeof(MatchMapping) == 32 ? 1 : -1];
typedef char buffers_is_32[sizeof(MatchBuffers) == 32 ? 1 : -1];
typedef char list_is_1604[sizeof(MP_ConfigList) == 1604 ? 1 : -1];

/* Bookkeeping bytes: the four records and the reserved area. */
#define BOOKKEEPING_BYTES (sizeof(MatchContext) + sizeof(MatchGeometry) + sizeof(MatchMapping) \
                           + sizeof(MatchBuffers) + RESERVED_BYTES)

static uint64_t align16(uint64_t n)
{
    return (n + CHUNK_ALIGN - 1) / CHUNK_ALIGN * CHUNK_ALIGN;
}

static int32_t checkParam(const MP_Param *p)
{
    if (p->visibleHeight < VISIBLE_HEIGHT_MIN || p->visibleHeight > VISIBLE_HEIGHT_MAX)
        return MP_E_DIMENSION;
    if (p->visibleWidth < VISIBLE_WIDTH_MIN || p->visibleWidth > VISIBLE_WIDTH_MAX)
        return MP_E_DIMENSION;
    if (p->thermalHeight < THERMAL_HEIGHT_MIN || p->thermalHeight > THERMAL_SIZE_MAX)
        return MP_E_DIMENSION;
    if (p->thermalWidth < THERMAL_WIDTH_MIN || p->thermalWidth > THERMAL_SIZE_MAX)
        return MP_E_DIMENSION;
    return MP_OK;
}

static uint64_t visiblePixels(const MP_Param *p)
{
    return (uint64_t)p->visibleWidth * (uint64_t)p->visibleHeight;
}

static uint64_t thermalPixels(const MP_Param *p)
{
    return (uint64_t)p->thermalWidth * (uint64_t)p->thermalHeight;
}

int32_t MP_GetMemSize(const MP_Param *param, MP_MemRecord *mem)
{
    int32_t rc;
    if (!param || !mem)
        return MP_E_NULL;
    rc = checkParam(param);
    if (rc != MP_OK)
        return rc;
    const uint64_t v = visiblePixels(param);
    const uint64_t t = thermalPixels(param);
    mem->size = (int32_t)(align16(v * 2) + align16((v + t) * 2) + align16(t * 2) + BOOKKEEPING_BYTES);
    mem->alignment = 128;
    mem->base = NULL;
    return MP_OK;
}

typedef struct BumpAllocator {
    uint8_t *base;
    uint64_t capacity;
    uint64_t used;
} BumpAllocator;

/* Hands out the next cleared chunk; returns 0 when it does not fit. */
static int bumpTake(BumpAllocator *bump, uint64_t size, uint32_t *offset)
{
    const uint64_t rounded = align16(size);
    if (bump->used + rounded > bump->capacity)
        return 0;
    *offset = (uint32_t)bump->used;
    memset(bump->base + bump->used, 0, (size_t)rounded);
    bump->used += rounded;
    return 1;
}

static MatchContext *contextOf(MP_Handle handle) { return (MatchContext *)handle; }

static MatchGeometry *geometryOf(MP_Handle handle)
{
    return (MatchGeometry *)((uint8_t *)handle + contextOf(handle)->geometryOffset);
}

static MatchMapping *mappingOf(MP_Handle handle)
{
    return (MatchMapping *)((uint8_t *)handle + contextOf(handle)->mappingOffset);
}

static MatchBuffers *buffersOf(MP_Handle handle)
{
    return (MatchBuffers *)((uint8_t *)handle + contextOf(handle)->buffersOffset);
}

static void resetMapping(MatchMapping *m)
{
    m->paramA = 0;
    m->unused = 0;
    m->paramB = DEFAULT_PARAM_B;
    m->denominator = DEFAULT_DENOMINATOR;
    m->scaleX = DEFAULT_SCALE;
    m->scaleY = DEFAULT_SCALE;
    m->offsetX = 0;
    m->offsetY = 0;
}

int32_t MP_Create(const MP_Param *param, const MP_MemRecord *mem, MP_Handle *handle)
{
    BumpAllocator bump;
    uint32_t contextOffset, geometryOffset, mappingOffset, buffersOffset, reservedOffset;
    uint32_t outputOffset, lumaOffset, chromaOffset;
    int32_t rc;

    if (!param || !handle || !mem || !mem->base)
        return MP_E_NULL;
    rc = checkParam(param);
    if (rc != MP_OK)
        return rc;

    const uint64_t v = visiblePixels(param);
    const uint64_t t = thermalPixels(param);
    bump.base = (uint8_t *)mem->base;
    bump.capacity = mem->size > 0 ? (uint64_t)mem->size : 0;
    bump.used = 0;
    if (!bumpTake(&bump, sizeof(MatchContext), &contextOffset)
        || !bumpTake(&bump, sizeof(MatchGeometry), &geometryOffset)
        || !bumpTake(&bump, sizeof(MatchMapping), &mappingOffset)
        || !bumpTake(&bump, sizeof(MatchBuffers), &buffersOffset)
        || !bumpTake(&bump, RESERVED_BYTES, &reservedOffset)
        || !bumpTake(&bump, t * 2, &outputOffset)
        || !bumpTake(&bump, v * 2, &lumaOffset)
        || !bumpTake(&bump, t * 2 + v * 2, &chromaOffset))
        return MP_E_MEMORY;

    MatchContext *ctx = (MatchContext *)(bump.base + contextOffset);
    ctx->geometryOffset = geometryOffset;
    ctx->mappingOffset = mappingOffset;
    ctx->buffersOffset = buffersOffset;

    MatchGeometry *g = geometryOf(ctx);
    g->visibleWidth = VISIBLE_WIDTH_MIN;
    g->visibleHeight = VISIBLE_HEIGHT_MIN;
    g->thermalWidth = THERMAL_WIDTH_MIN;
    g->thermalHeight = THERMAL_HEIGHT_MIN;
    g->maxVisibleWidth = param->visibleWidth;
    g->maxVisibleHeight = param->visibleHeight;
    g->maxThermalWidth = param->thermalWidth;
    g->maxThermalHeight = param->thermalHeight;

    resetMapping(mappingOf(ctx));

    MatchBuffers *b = buffersOf(ctx);
    b->outputOffset = outputOffset;
    b->outputSize = (uint32_t)(t * 2);
    b->lumaOffset = lumaOffset;
    b->lumaSize = (uint32_t)(v * 2);
    b->chromaOffset = chromaOffset;
    b->chromaSize = (uint32_t)(t * 2 + v * 2);

    *handle = ctx;
    return MP_OK;
}

static int inRange(int32_t value, int32_t lo, int32_t hi)
{
    return value >= lo && value <= hi;
}

static int32_t applyItem(MP_Handle handle, MP_ConfigItem *item)
{
    MatchGeometry *g = geometryOf(handle);
    MatchMapping *m = mappingOf(handle);
    const int32_t v = item->value;
    int32_t *field;
    int ok;

    switch (item->key) {
    case MP_KEY_VISIBLE_WIDTH:  field = &g->visibleWidth;  ok = inRange(v, VISIBLE_WIDTH_MIN, VISIBLE_WIDTH_MAX); break;
    case MP_KEY_VISIBLE_HEIGHT: field = &g->visibleHeight; ok = inRange(v, VISIBLE_HEIGHT_MIN, VISIBLE_HEIGHT_MAX); break;
    case MP_KEY_THERMAL_WIDTH:  field = &g->thermalWidth;  ok = inRange(v, THERMAL_WIDTH_MIN, THERMAL_SIZE_MAX); break;
    case MP_KEY_THERMAL_HEIGHT: field = &g->thermalHeight; ok = inRange(v, THERMAL_HEIGHT_MIN, THERMAL_SIZE_MAX); break;
    case MP_KEY_PARAM_A:        field = &m->paramA;        ok = inRange(v, 0, 100); break;
    case MP_KEY_PARAM_B:        field = &m->paramB;        ok = inRange(v, 0, 256); break;
    case MP_KEY_SCALE_X:        field = &m->scaleX;        ok = inRange(v, 12, 1500); break;
    case MP_KEY_SCALE_Y:        field = &m->scaleY;        ok = inRange(v, 12, 1500); break;
    case MP_KEY_OFFSET_X:       field = &m->offsetX;       ok = inRange(v, 0, VISIBLE_WIDTH_MAX); break;
    case MP_KEY_OFFSET_Y:       field = &m->offsetY;       ok = inRange(v, 0, VISIBLE_HEIGHT_MAX); break;
    case MP_KEY_DENOMINATOR:
        field = &m->denominator;
        ok = v == DEFAULT_DENOMINATOR || v == FINE_DENOMINATOR;
        break;
    default:
        return MP_E_CONFIG;
    }
    if (!ok)
        return MP_E_CONFIG;
    *field = v;
    return MP_OK;
}

static int32_t readItem(MP_Handle handle, MP_ConfigItem *item)
{
    const MatchGeometry *g = geometryOf(handle);
    const MatchMapping *m = mappingOf(handle);
    switch (item->key) {
    case MP_KEY_VISIBLE_WIDTH:  item->value = g->visibleWidth; break;
    case MP_KEY_VISIBLE_HEIGHT: item->value = g->visibleHeight; break;
    case MP_KEY_THERMAL_WIDTH:  item->value = g->thermalWidth; break;
    case MP_KEY_THERMAL_HEIGHT: item->value = g->thermalHeight; break;
    case MP_KEY_PARAM_A:        item->value = m->paramA; break;
    case MP_KEY_PARAM_B:        item->value = m->paramB; break;
    case MP_KEY_SCALE_X:        item->value = m->scaleX; break;
    case MP_KEY_SCALE_Y:        item->value = m->scaleY; break;
    case MP_KEY_OFFSET_X:       item->value = m->offsetX; break;
    case MP_KEY_OFFSET_Y:       item->value = m->offsetY; break;
    default:
        return MP_E_CONFIG;
    }
    return MP_OK;
}

/* Runs one item operation over a list, stopping at the first failure. */
static int32_t walkList(MP_Handle handle, MP_ConfigList *list, int32_t (*itemOp)(MP_Handle, MP_ConfigItem *))
{
    if (list->count > MP_CONFIG_LIST_CAPACITY)
        return MP_E_CONFIG;
    for (int32_t i = 0; i < list->count; ++i) {
        const int32_t rc = itemOp(handle, &list->items[i]);
        if (rc != MP_OK)
            return rc;
    }
    return MP_OK;
}

int32_t MP_SetConfig(MP_Handle handle, int32_t type, const void *data, int32_t size)
{
    if (!handle)
        return MP_E_NULL;
    switch (type) {
    case MP_CONFIG_ITEM: {
        MP_ConfigItem item;
        if (size != (int32_t)sizeof(MP_ConfigItem))
            return MP_E_SIZE;
        if (!data)
            return MP_E_NULL;
        memcpy(&item, data, sizeof item);
        return applyItem(handle, &item);
    }
    case MP_CONFIG_LIST: {
        MP_ConfigList list;
        if (size != (int32_t)sizeof(MP_ConfigList))
            return MP_E_SIZE;
        if (!data)
            return MP_E_NULL;
        memcpy(&list, data, sizeof list);
        return walkList(handle, &list, applyItem);
    }
    case MP_CONFIG_RESET:
    case MP_CONFIG_RESET_2:
        resetMapping(mappingOf(handle));
        return MP_OK;
    default:
        return MP_E_CONFIG;
    }
}

int32_t MP_GetConfig(MP_Handle handle, int32_t type, void *data, int32_t size)
{
    if (!handle || !data)
        return MP_E_NULL;
    if (type == MP_CONFIG_ITEM) {
        if (size != (int32_t)sizeof(MP_ConfigItem))
            return MP_E_SIZE;
        return readItem(handle, (MP_ConfigItem *)data);
    }
    if (type == MP_CONFIG_LIST) {
        if (size != (int32_t)sizeof(MP_ConfigList))
            return MP_E_SIZE;
        return walkList(handle, (MP_ConfigList *)data, readItem);
    }
    return MP_E_CONFIG;
}

int32_t MP_GetVersion(void)
{
    return MP_VERSION;
}

static int32_t floorDiv128(int32_t v)
{
    return v >= 0 ? v / 128 : -((-v + 127) / 128);
}

/* A plane of w x h samples: sample (x, y) at data[y * stride + x * step]. */
typedef struct PlaneView {
    const uint8_t *data;
    int32_t w, h;
    size_t stride, step;
} PlaneView;

typedef struct PlaneTarget {
    uint8_t *data;
    int32_t w, h;
    size_t stride, step;
} PlaneTarget;

/* The upper of the two source rows that destination row r of hd rows blends,
 * from a source of hs rows, and the lower row's weight in 1/128. */
static int32_t sourceRow(int32_t hs, int32_t hd, int32_t r, int32_t *weight)
{
    const int32_t ystep = (hs * 128) / hd;
    const int32_t ystart = ((hs - hd) * 128) / (2 * hd);
    const int32_t py = ystart + r * ystep;
    const int32_t cellY = floorDiv128(py);
    *weight = py - 128 * cellY;
    return cellY < 0 ? 0 : (cellY > hs - 2 ? hs - 2 : cellY);
}

#if defined(__SSE2__)
/* Eight destination samples at a time, the same sums as the scalar loop in
 * 16-bit lanes: each
 * blend is a0 (128 - w) + a1 w + 64 with w in 0..127, at most 32704.
 * Returns the samples done. */
static int32_t blendRowSse2(const uint8_t *row0, const uint8_t *row1, size_t step, const size_t *columns,
                            const int32_t *weights, int32_t wy, int32_t wd, uint8_t *out, size_t outStep)
{
    const __m128i low = _mm_set1_epi16(0xFF), round = _mm_set1_epi16(64), vertical = _mm_set1_epi16((short)wy);
    int32_t i = 0;
    for (; i + 8 <= wd; i += 8) {
        __m128i top = _mm_setzero_si128(), bottom = _mm_setzero_si128(), wx = _mm_setzero_si128();
#define ALIGNKIT_GATHER(k)                                                                                       \
    top = _mm_insert_epi16(top, row0[columns[i + k]] | row0[columns[i + k] + step] << 8, k);                        \
    bottom = _mm_insert_epi16(bottom, row1[columns[i + k]] | row1[columns[i + k] + step] << 8, k);                  \
    wx = _mm_insert_epi16(wx, weights[i + k], k);
        ALIGNKIT_GATHER(0) ALIGNKIT_GATHER(1) ALIGNKIT_GATHER(2) ALIGNKIT_GATHER(3)
        ALIGNKIT_GATHER(4) ALIGNKIT_GATHER(5) ALIGNKIT_GATHER(6) ALIGNKIT_GATHER(7)
#undef ALIGNKIT_GATHER
        const __m128i a0 = _mm_and_si128(top, low), a1 = _mm_srli_epi16(top, 8);
        const __m128i b0 = _mm_and_si128(bottom, low), b1 = _mm_srli_epi16(bottom, 8);
        const __m128i t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(a0, 7),
                                                                     _mm_mullo_epi16(_mm_sub_epi16(a1, a0), wx)),
                                                       round), 7);
        const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(b0, 7),
                                                                     _mm_mullo_epi16(_mm_sub_epi16(b1, b0), wx)),
                                                       round), 7);
        const __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, t), vertical),
                                                                     _mm_slli_epi16(t, 7)),
                                                       round), 7);
        const __m128i bytes = _mm_packus_epi16(v, v);
        if (outStep == 1) {
            _mm_storel_epi64((__m128i *)(out + i), bytes);
        } else {
            uint8_t eight[16];
            _mm_storeu_si128((__m128i *)eight, bytes);
            for (int k = 0; k < 8; ++k)
                out[(size_t)(i + k) * outStep] = eight[k];
        }
    }
    return i;
}
#endif

/* Bilinear resampling in 7-bit fixed point; needs a source of at least 2 x 2.
 * Strides and steps let it read a window in place and write interleaved. */
static void resampleBilinear(PlaneView s, PlaneTarget d)
{
    const int32_t ws = s.w, hs = s.h, wd = d.w, hd = d.h;
    const int32_t xstep = (ws * 128) / wd;
    const int32_t xstart = ((ws - wd) * 128) / (2 * wd);
    /* destination widths never exceed THERMAL_SIZE_MAX */
    size_t columns[THERMAL_SIZE_MAX];
    int32_t weights[THERMAL_SIZE_MAX];

    for (int32_t i = 0; i < wd; ++i) {
        const int32_t px = xstart + i * xstep;
        const int32_t cellX = floorDiv128(px);
        const int32_t fx = cellX < 0 ? 0 : (cellX > ws - 2 ? ws - 2 : cellX);
        columns[i] = (size_t)fx * s.step;
        weights[i] = px - 128 * cellX;
    }
    for (int32_t r = 0; r < hd; ++r) {
        int32_t wy;
        const int32_t fy = sourceRow(hs, hd, r, &wy);
        const uint8_t *row0 = s.data + (size_t)fy * s.stride;
        const uint8_t *row1 = row0 + s.stride;
        uint8_t *out = d.data + (size_t)r * d.stride;
        int32_t i = 0;
#if defined(__SSE2__)
        i = blendRowSse2(row0, row1, s.step, columns, weights, wy, wd, out, d.step);
#endif
        for (; i < wd; ++i) {
            const size_t c = columns[i];
            const int32_t wx = weights[i];
            const int32_t a0 = row0[c], a1 = row0[c + s.step];
            const int32_t b0 = row1[c], b1 = row1[c + s.step];
            const int32_t top = (a0 * 128 + (a1 - a0) * wx + 64) >> 7;
            const int32_t bottom = (b0 * 128 + (b1 - b0) * wx + 64) >> 7;
            out[(size_t)i * d.step] = (uint8_t)(((bottom - top) * wy + top * 128 + 64) >> 7);
        }
    }
}

/* Crops the configured window and resamples it into the instance's output
 * buffer. A window that cannot be served leaves the buffer as it was. */
static void mapVisible(MP_Handle handle, const uint8_t *visible)
{
    const MatchGeometry *g = geometryOf(handle);
    const MatchMapping *m = mappingOf(handle);
    const MatchBuffers *b = buffersOf(handle);
    uint8_t *base = (uint8_t *)handle;

    const int32_t vw = g->visibleWidth, vh = g->visibleHeight;
    const int32_t iw = g->thermalWidth, ih = g->thermalHeight;
    const int32_t d = m->denominator;

    const int32_t cw = (iw * d + m->scaleX / 2) / m->scaleX;
    const int32_t x0 = ((m->scaleX / 2 + d * m->offsetX) / m->scaleX) & ~1;
    if (cw + x0 > VISIBLE_WIDTH_MAX)
        return;
    const int32_t ch = (ih * d + m->scaleY / 2) / m->scaleY;
    const int32_t y0 = ((m->scaleY / 2 + d * m->offsetY) / m->scaleY) & ~1;
    if (ch + y0 > VISIBLE_HEIGHT_MAX)
        return;
    /* The work buffers were sized for the largest visible picture. */
    if ((uint64_t)cw * (uint64_t)ch > b->lumaSize)
        return;

    const int32_t half = cw / 2;
    if (cw < 2 || ch < 2 || half < 2)
        return;

    const uint8_t *srcLuma = visible;
    const uint8_t *srcChroma = visible + (size_t)vw * vh;
    const int32_t ew = iw & ~1;
    const int32_t eh = ih & ~1;
    const int32_t chromaWidth = ew / 2;
    uint8_t *out = base + b->outputOffset;
    const PlaneTarget lumaOut = { out, ew, eh, (size_t)ew, 1 };
    const PlaneTarget evenOut = { out + (size_t)ew * eh, chromaWidth, eh, (size_t)ew, 2 };
    const PlaneTarget oddOut = { out + (size_t)ew * eh + 1, chromaWidth, eh, (size_t)ew, 2 };

    if (x0 + cw <= vw && y0 + ch <= vh) {
        /* The usual case, the window inside the picture: read it in place. */
        const size_t origin = (size_t)y0 * vw + x0;
        const PlaneView luma = { srcLuma + origin, cw, ch, (size_t)vw, 1 };
        const PlaneView even = { srcChroma + origin, half, ch, (size_t)vw, 2 };
        const PlaneView odd = { srcChroma + origin + 1, half, ch, (size_t)vw, 2 };
        resampleBilinear(luma, lumaOut);
        resampleBilinear(even, evenOut);
        resampleBilinear(odd, oddOut);
        return;
    }

    /* Part of the window lies outside: copy it with its padding first. */
    uint8_t *lumaWindow = base + b->lumaOffset;
    uint8_t *evenPlane = base + b->chromaOffset;
    uint8_t *oddPlane = evenPlane + (size_t)half * ch;

    /* Only the window rows the resampling reads are copied: a window far
     * larger than the thermal frame is mostly skipped. */
    uint8_t rowRead[VISIBLE_HEIGHT_MAX];
    memset(rowRead, 0, (size_t)ch);
    for (int32_t r = 0; r < eh; ++r) {
        int32_t weight;
        const int32_t fy = sourceRow(ch, eh, r, &weight);
        rowRead[fy] = rowRead[fy + 1] = 1;
    }
    /* Columns x0 .. x0 + inside - 1 of the window lie inside the picture. */
    const int32_t inside = x0 >= vw ? 0 : (x0 + cw > vw ? vw - x0 : cw);
    for (int32_t r = 0; r < ch; ++r) {
        if (!rowRead[r])
            continue;
        const int32_t y = y0 + r;
        uint8_t *lumaRow = lumaWindow + (size_t)r * cw;
        uint8_t *evenRow = evenPlane + (size_t)r * half;
        uint8_t *oddRow = oddPlane + (size_t)r * half;
        const int32_t rowInside = y < vh ? inside : 0;
        if (rowInside > 0)
            memcpy(lumaRow, srcLuma + (size_t)y * vw + x0, (size_t)rowInside);
        memset(lumaRow + rowInside, 0, (size_t)(cw - rowInside));
        const uint8_t *chromaRow = rowInside > 0 ? srcChroma + (size_t)y * vw + x0 : srcChroma;
        const int32_t pairsInside = rowInside / 2 < half ? rowInside / 2 : half;
        int32_t j = 0;
#if defined(__SSE2__)
        for (; j + 8 <= pairsInside; j += 8) {
            const __m128i pairs = _mm_loadu_si128((const __m128i *)(chromaRow + 2 * j));
            const __m128i even = _mm_and_si128(pairs, _mm_set1_epi16(0xFF));
            _mm_storel_epi64((__m128i *)(evenRow + j), _mm_packus_epi16(even, even));
            const __m128i odd = _mm_srli_epi16(pairs, 8);
            _mm_storel_epi64((__m128i *)(oddRow + j), _mm_packus_epi16(odd, odd));
        }
#endif
        for (; j < pairsInside; ++j) {
            evenRow[j] = chromaRow[2 * j];
            oddRow[j] = chromaRow[2 * j + 1];
        }
        for (; j < half; ++j) {
            evenRow[j] = 2 * j < rowInside ? chromaRow[2 * j] : 128;
            oddRow[j] = 128;
        }
    }

    const PlaneView luma = { lumaWindow, cw, ch, (size_t)cw, 1 };
    const PlaneView even = { evenPlane, half, ch, (size_t)half, 1 };
    const PlaneView odd = { oddPlane, half, ch, (size_t)half, 1 };
    resampleBilinear(luma, lumaOut);
    resampleBilinear(even, evenOut);
    resampleBilinear(odd, oddOut);
}

/* Both entry points: input holds the visible picture, followed by room for
 * the thermal frame when withThermalRoom is set. */
static int32_t process(MP_Handle handle, const uint8_t *input, int32_t inputSize, int withThermalRoom,
                       uint8_t *output, int32_t outputSize)
{
    if (!handle || !input || !output)
        return MP_E_NULL;

    const MatchGeometry *g = geometryOf(handle);
    const MatchMapping *m = mappingOf(handle);
    if (!inRange(g->visibleWidth, VISIBLE_WIDTH_MIN, g->maxVisibleWidth)
        || !inRange(g->visibleHeight, VISIBLE_HEIGHT_MIN, g->maxVisibleHeight)
        || !inRange(g->thermalWidth, THERMAL_WIDTH_MIN, g->maxThermalWidth)
        || !inRange(g->thermalHeight, THERMAL_HEIGHT_MIN, g->maxThermalHeight))
        return MP_E_DIMENSION;

    const int64_t visible = (int64_t)g->visibleWidth * g->visibleHeight;
    const int64_t thermal = (int64_t)g->thermalWidth * g->thermalHeight;
    const int64_t expected = (visible + (withThermalRoom ? thermal : 0)) * 2;
    if ((int64_t)inputSize != expected || (int64_t)outputSize != thermal * 2)
        return MP_E_SIZE;

    const int32_t lo = m->denominator == DEFAULT_DENOMINATOR ? 12 : 160;
    const int32_t hi = m->denominator == DEFAULT_DENOMINATOR ? 640 : 1500;
    if (!inRange(m->scaleX, lo, hi) || !inRange(m->scaleY, lo, hi))
        return MP_E_CONFIG;

    mapVisible(handle, input);
    memcpy(output, (const uint8_t *)handle + buffersOf(handle)->outputOffset, (size_t)thermal * 2);
    return MP_OK;
}

int32_t Match_Process(MP_Handle handle, const uint8_t *input, int32_t inputSize, uint8_t *output,
                      int32_t outputSize)
{
    return process(handle, input, inputSize, 1, output, outputSize);
}

int32_t Match_ProcessVisible(MP_Handle handle, const uint8_t *visible, int32_t visibleSize, uint8_t *output,
                             int32_t outputSize)
{
    return process(handle, visible, visibleSize, 0, output, outputSize);
}
