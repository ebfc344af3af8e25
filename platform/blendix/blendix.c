/* Thermal picture fused with the visible one in its window: the photo's
 * detail over the thermal colours, in the whole window or a rectangle. */
#include "blendix.h"

#include <string.h>

#define NRVTVF_MATCH_COUNT (NRVTVF_KEY_MATCH_LAST - NRVTVF_KEY_MATCH_FIRST + 1)
#define NRVTVF_BLEND_COUNT (NRVTVF_KEY_BLEND_LAST - NRVTVF_KEY_BLEND_FIRST + 1)
#define NRVTVF_DRAW_COUNT (NRVTVF_KEY_DRAW_LAST - NRVTVF_KEY_DRAW_FIRST + 1)

typedef struct nrv_context {
    NRVTVF_CreateParam limits;
    int32_t thermalWidth;
    int32_t thermalHeight;
    int32_t visibleWidth;
    int32_t visibleHeight;
    int32_t mode;
    int32_t match[NRVTVF_MATCH_COUNT];
    int32_t blend[NRVTVF_BLEND_COUNT];
    int32_t draw[NRVTVF_DRAW_COUNT];
} nrv_context;

/* The context, then one running column sum per visible column of the
 * largest picture. */
static uint32_t nrv_aligned(uint32_t size)
{
    return (size + NRVTVF_ALIGNMENT - 1) / NRVTVF_ALIGNMENT * NRVTVF_ALIGNMENT;
}

static uint32_t nrv_memory_size(const NRVTVF_CreateParam *p)
{
    return nrv_aligned((uint32_t)sizeof(nrv_context)) + nrv_aligned((uint32_t)p->visibleWidth * 4u);
}

static int32_t *nrv_column_sums(const nrv_context *c)
{
    return (int32_t *)((uint8_t *)c + nrv_aligned((uint32_t)sizeof(nrv_context)));
}

static int32_t nrv_check_limits(const NRVTVF_CreateParam *p)
{
    if (p->visibleWidth < NRVTVF_MIN_SIZE || p->visibleWidth > NRVTVF_MAX_VISIBLE_W
        || p->visibleHeight < NRVTVF_MIN_SIZE || p->visibleHeight > NRVTVF_MAX_VISIBLE_H
        || p->thermalWidth < NRVTVF_MIN_SIZE || p->thermalWidth > NRVTVF_MAX_THERMAL_W
        || p->thermalHeight < NRVTVF_MIN_SIZE || p->thermalHeight > NRVTVF_MAX_THERMAL_H)
        return NRVTVF_E_DIMENSION;
    return NRVTVF_OK;
}

int32_t NRVTVF_GetMemSize(const NRVTVF_CreateParam *param, NRVTVF_MemSize *memSize)
{
    if (!param || !memSize)
        return NRVTVF_E_NULL;
    int32_t rc = nrv_check_limits(param);
    if (rc != NRVTVF_OK)
        return rc;
    memSize->size = nrv_memory_size(param);
    memSize->alignment = NRVTVF_ALIGNMENT;
    return NRVTVF_OK;
}

int32_t NRVTVF_Create(const NRVTVF_CreateParam *param, void *memory, uint32_t memorySize, NRVTVF_Handle *handle)
{
    if (!param || !memory || !handle)
        return NRVTVF_E_NULL;
    int32_t rc = nrv_check_limits(param);
    if (rc != NRVTVF_OK)
        return rc;
    if (memorySize < nrv_memory_size(param) || ((uintptr_t)memory % NRVTVF_ALIGNMENT) != 0)
        return NRVTVF_E_MEMORY;
    nrv_context *c = memory;
    memset(c, 0, sizeof(*c));
    c->limits = *param;
    c->thermalWidth = param->thermalWidth;
    c->thermalHeight = param->thermalHeight;
    c->visibleWidth = param->visibleWidth;
    c->visibleHeight = param->visibleHeight;
    c->mode = NRVTVF_MODE_BLEND;
    c->match[1] = 256;  /* B */
    c->match[2] = 128;  /* sx */
    c->match[3] = 128;  /* sy */
    c->match[6] = 128;  /* D */
    c->blend[0] = 1;    /* detail on */
    c->blend[1] = 256;  /* gain 2 */
    c->blend[3] = 2;    /* box of 5 x 5 thermal pixels */
    c->blend[4] = 32;   /* at most 32 luma levels */
    *handle = c;
    return NRVTVF_OK;
}

static int32_t nrv_in(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi ? NRVTVF_OK : NRVTVF_E_KEY;
}

static int32_t nrv_apply(nrv_context *c, uint32_t key, int32_t value)
{
    switch (key) {
    case NRVTVF_KEY_THERMAL_W:
        if (value < NRVTVF_MIN_SIZE || value > c->limits.thermalWidth)
            return NRVTVF_E_DIMENSION;
        c->thermalWidth = value;
        return NRVTVF_OK;
    case NRVTVF_KEY_THERMAL_H:
        if (value < NRVTVF_MIN_SIZE || value > c->limits.thermalHeight)
            return NRVTVF_E_DIMENSION;
        c->thermalHeight = value;
        return NRVTVF_OK;
    case NRVTVF_KEY_VISIBLE_W:
        if (value < NRVTVF_MIN_SIZE || value > c->limits.visibleWidth)
            return NRVTVF_E_DIMENSION;
        c->visibleWidth = value;
        return NRVTVF_OK;
    case NRVTVF_KEY_VISIBLE_H:
        if (value < NRVTVF_MIN_SIZE || value > c->limits.visibleHeight)
            return NRVTVF_E_DIMENSION;
        c->visibleHeight = value;
        return NRVTVF_OK;
    case NRVTVF_KEY_MODE:
        if (value != NRVTVF_MODE_BLEND && value != NRVTVF_MODE_DRAW)
            return NRVTVF_E_KEY;
        c->mode = value;
        return NRVTVF_OK;
    case NRVTVF_KEY_DETAIL:
    case NRVTVF_KEY_DETAIL_GAIN:
    case NRVTVF_KEY_DETAIL_CORE:
    case NRVTVF_KEY_DETAIL_BOX:
    case NRVTVF_KEY_DETAIL_MAX: {
        static const int32_t lo[NRVTVF_BLEND_COUNT] = {0, 0, 0, 1, 0};
        static const int32_t hi[NRVTVF_BLEND_COUNT] = {1, 1024, 255, 16, 255};
        const uint32_t at = key - NRVTVF_KEY_BLEND_FIRST;
        if (nrv_in(value, lo[at], hi[at]) != NRVTVF_OK)
            return NRVTVF_E_KEY;
        c->blend[at] = value;
        return NRVTVF_OK;
    }
    case NRVTVF_KEY_MATCH_LAST: /* denominator */
        if (value != 128 && value != 1000)
            return NRVTVF_E_KEY;
        c->match[6] = value;
        return NRVTVF_OK;
    default:
        break;
    }
    if (key >= NRVTVF_KEY_MATCH_FIRST && key < NRVTVF_KEY_MATCH_LAST) {
        c->match[key - NRVTVF_KEY_MATCH_FIRST] = value;
        return NRVTVF_OK;
    }
    if (key >= NRVTVF_KEY_DRAW_FIRST && key <= NRVTVF_KEY_DRAW_LAST) {
        c->draw[key - NRVTVF_KEY_DRAW_FIRST] = value;
        return NRVTVF_OK;
    }
    return NRVTVF_E_KEY;
}

int32_t NRVTVF_SetConfig(NRVTVF_Handle handle, int32_t command, const void *data, int32_t size)
{
    if (!handle || !data)
        return NRVTVF_E_NULL;
    if (command != NRVTVF_CMD_LIST)
        return NRVTVF_E_KEY;
    if (size != (int32_t)sizeof(NRVTVF_ConfigList))
        return NRVTVF_E_SIZE;
    const NRVTVF_ConfigList *list = data;
    if (list->count < 0 || list->count > NRVTVF_LIST_MAX)
        return NRVTVF_E_KEY;
    for (int32_t i = 0; i < list->count; ++i) {
        int32_t rc = nrv_apply(handle, list->items[i].key, list->items[i].value);
        if (rc != NRVTVF_OK)
            return rc;
    }
    return NRVTVF_OK;
}

/* The visible window of the thermal picture, as the matching crops it:
 * width (tw * D + sx / 2) / sx from the even column (sx / 2 + D * ox) / sx,
 * and the same vertically. */
typedef struct nrv_window {
    int32_t x0, y0, w, h;
} nrv_window;

static int32_t nrv_window_of(const nrv_context *c, nrv_window *win)
{
    const int64_t d = c->match[6], sx = c->match[2], sy = c->match[3];
    const int64_t ox = c->match[4], oy = c->match[5];
    const int64_t lo = d == 128 ? 12 : 160, hi = d == 128 ? 640 : 1500;
    if (sx < lo || sx > hi || sy < lo || sy > hi || ox < 0 || oy < 0)
        return NRVTVF_E_KEY;
    win->w = (int32_t)((c->thermalWidth * d + sx / 2) / sx);
    win->h = (int32_t)((c->thermalHeight * d + sy / 2) / sy);
    int64_t x0 = ((sx / 2 + d * ox) / sx) & ~(int64_t)1;
    int64_t y0 = ((sy / 2 + d * oy) / sy) & ~(int64_t)1;
    if (x0 > INT32_MAX || y0 > INT32_MAX)
        return NRVTVF_E_KEY;
    win->x0 = (int32_t)x0;
    win->y0 = (int32_t)y0;
    return NRVTVF_OK;
}

static int64_t nrv_min(int64_t a, int64_t b)
{
    return a < b ? a : b;
}

static int64_t nrv_max(int64_t a, int64_t b)
{
    return a > b ? a : b;
}

/* The photo's detail at a pixel, from its luma and the sum of the box of
 * `count` pixels around it, as the detail keys shape it. */
static int32_t nrv_detail(const nrv_context *c, int32_t luma, int64_t sum, int64_t count)
{
    int64_t d = ((int64_t)luma * count - sum) / count;
    if ((d < 0 ? -d : d) <= c->blend[2])
        return 0;
    d = nrv_max(-c->blend[4], nrv_min(c->blend[4], d));
    return (int32_t)(d * c->blend[1] / 128);
}

int32_t NRVTVF_Process(NRVTVF_Handle handle, int32_t flag, const void *input, int32_t inputSize, void *output,
                       int32_t outputSize)
{
    (void)flag;
    if (!handle || !input || !output)
        return NRVTVF_E_NULL;
    const nrv_context *c = handle;
    const int64_t tw = c->thermalWidth, th = c->thermalHeight, vw = c->visibleWidth, vh = c->visibleHeight;
    if (inputSize < 0 || outputSize < 0 || (int64_t)inputSize != (tw * th + vw * vh) * 2
        || (int64_t)outputSize != vw * vh * 2)
        return NRVTVF_E_SIZE;
    nrv_window win;
    int32_t rc = nrv_window_of(c, &win);
    if (rc != NRVTVF_OK)
        return rc;

    const uint8_t *thermal = input;
    const uint8_t *visible = thermal + tw * th * 2;
    uint8_t *out = output;
    memcpy(out, visible, (size_t)(vw * vh * 2));
    if (win.w <= 0 || win.h <= 0 || win.x0 >= vw || win.y0 >= vh)
        return NRVTVF_OK;

    const int32_t rx = c->draw[NRVTVF_KEY_RECT_X - NRVTVF_KEY_DRAW_FIRST];
    const int32_t ry = c->draw[NRVTVF_KEY_RECT_X - NRVTVF_KEY_DRAW_FIRST + 1];
    const int32_t rw = c->draw[NRVTVF_KEY_RECT_X - NRVTVF_KEY_DRAW_FIRST + 2];
    const int32_t rh = c->draw[NRVTVF_KEY_RECT_X - NRVTVF_KEY_DRAW_FIRST + 3];
    const uint8_t *thermalChroma = thermal + tw * th;
    uint8_t *outChroma = out + vw * vh;
    const int64_t yEnd = nrv_min(win.y0 + win.h, vh);
    const int64_t xEnd = nrv_min(win.x0 + win.w, vw);

    /* The detail's box: a few thermal pixels, as many photo pixels as they
     * cover; the columns it reaches and their running sums over its rows. */
    const int64_t bx = nrv_max(1, (c->blend[3] * win.w + tw / 2) / tw);
    const int64_t by = nrv_max(1, (c->blend[3] * win.h + th / 2) / th);
    const int64_t cx0 = nrv_max(0, win.x0 - bx), cx1 = nrv_min(vw - 1, xEnd - 1 + bx);
    int32_t *columns = nrv_column_sums(c);
    for (int64_t x = cx0; x <= cx1; ++x)
        columns[x] = 0;
    for (int64_t y = nrv_max(0, win.y0 - by); y <= nrv_min(vh - 1, win.y0 + by); ++y) {
        for (int64_t x = cx0; x <= cx1; ++x)
            columns[x] += visible[y * vw + x];
    }

    for (int64_t y = win.y0; y < yEnd; ++y) {
        const int64_t ty = (y - win.y0) * th / win.h;
        const int64_t rows = nrv_min(vh - 1, y + by) - nrv_max(0, y - by) + 1;
        int64_t sum = 0;
        for (int64_t x = nrv_max(0, win.x0 - bx); x <= nrv_min(vw - 1, win.x0 + bx); ++x)
            sum += columns[x];
        for (int64_t x = win.x0; x < xEnd; ++x) {
            if (x > win.x0) {
                if (x + bx < vw)
                    sum += columns[x + bx];
                if (x - bx - 1 >= 0)
                    sum -= columns[x - bx - 1];
            }
            const int64_t tx = (x - win.x0) * tw / win.w;
            if (c->mode == NRVTVF_MODE_DRAW
                && (tx < rx || ty < ry || tx >= (int64_t)rx + rw || ty >= (int64_t)ry + rh))
                continue;
            const int64_t at = y * vw + x;
            const int64_t count = rows * (nrv_min(vw - 1, x + bx) - nrv_max(0, x - bx) + 1);
            const int32_t detail = c->blend[0] ? nrv_detail(c, visible[at], sum, count) : 0;
            const int32_t luma = thermal[ty * tw + tx] + detail;
            out[at] = (uint8_t)(luma < 0 ? 0 : luma > 255 ? 255 : luma);
            /* Chroma byte of the same kind (Cb or Cr) as the visible pixel's. */
            int64_t chromaFrom = ty * tw + (tx & ~(int64_t)1) + (x & 1);
            if ((tx & ~(int64_t)1) + 1 >= tw)
                chromaFrom = ty * tw + (tx & ~(int64_t)1);
            outChroma[at] = thermalChroma[chromaFrom];
        }
        /* The box moves one row down. */
        if (y + 1 + by < vh) {
            for (int64_t x = cx0; x <= cx1; ++x)
                columns[x] += visible[(y + 1 + by) * vw + x];
        }
        if (y - by >= 0) {
            for (int64_t x = cx0; x <= cx1; ++x)
                columns[x] -= visible[(y - by) * vw + x];
        }
    }
    return NRVTVF_OK;
}
