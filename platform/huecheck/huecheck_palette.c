/* Built-in palettes and pseudo colouring. */
#include "huecheck.h"
#include "huecheck_p.h"

#include <string.h>

typedef struct ColourStop {
    uint8_t level;
    uint8_t red, green, blue;
} ColourStop;

#define MAX_STOPS 7

typedef struct Gradient {
    int count;
    ColourStop stops[MAX_STOPS];
} Gradient;

/* Palettes 0 (black hot) and 13 (white hot) are plain ramps; the rest are
 * gradients through the listed colours. The index is the one the display
 * palettes are mapped to (uiPaletteToIsp): a palette named by its colours
 * shows them. */
static const Gradient kGradients[PC_PALETTE_COUNT] = {
    /* 0 black hot */ {2, {{0, 255, 255, 255}, {255, 0, 0, 0}}},
    /* 1 mix 1 */ {6, {{0, 0, 0, 0}, {50, 32, 0, 140}, {110, 180, 0, 150}, {170, 255, 110, 0}, {220, 255, 220, 40}, {255, 255, 255, 255}}},
    /* 2 rainbow */ {5, {{0, 0, 0, 255}, {64, 0, 255, 255}, {128, 0, 255, 0}, {192, 255, 255, 0}, {255, 255, 0, 0}}},
    /* 3 mix 2 */ {5, {{0, 0, 0, 0}, {64, 90, 0, 140}, {128, 220, 0, 80}, {192, 255, 170, 0}, {255, 255, 255, 230}}},
    /* 4 iron red 1 */ {4, {{0, 0, 0, 0}, {96, 200, 0, 0}, {192, 255, 220, 0}, {255, 255, 255, 255}}},
    /* 5 iron red 2 */ {5, {{0, 0, 0, 0}, {64, 60, 0, 120}, {128, 200, 0, 60}, {192, 255, 150, 0}, {255, 255, 255, 200}}},
    /* 6 dark brown */ {5, {{0, 0, 0, 0}, {64, 100, 0, 0}, {128, 220, 30, 0}, {192, 255, 140, 0}, {255, 255, 240, 60}}},
    /* 7 colour 1 */ {5, {{0, 0, 0, 0}, {80, 160, 0, 0}, {150, 255, 100, 0}, {210, 255, 210, 0}, {255, 255, 255, 255}}},
    /* 8 colour 2 */ {3, {{0, 0, 0, 0}, {128, 130, 80, 40}, {255, 245, 225, 190}}},
    /* 9 ice fire */ {5, {{0, 200, 255, 255}, {64, 0, 120, 255}, {128, 0, 0, 0}, {192, 255, 40, 0}, {255, 255, 255, 120}}},
    /* 10 rain */ {7, {{0, 0, 0, 160}, {42, 0, 200, 255}, {85, 0, 255, 0}, {128, 255, 255, 0}, {170, 255, 0, 0}, {212, 255, 0, 255}, {255, 255, 255, 255}}},
    /* 11 red hot */ {3, {{0, 0, 0, 0}, {170, 255, 0, 0}, {255, 255, 255, 255}}},
    /* 12 green hot */ {3, {{0, 0, 0, 0}, {170, 0, 230, 0}, {255, 220, 255, 220}}},
    /* 13 white hot */ {2, {{0, 0, 0, 0}, {255, 255, 255, 255}}},
    /* 14 dark blue */ {3, {{0, 0, 0, 0}, {128, 0, 0, 160}, {255, 120, 200, 255}}},
};

static uint8_t blend(uint8_t from, uint8_t to, int pos, int span)
{
    return (uint8_t)((from * (span - pos) + to * pos + span / 2) / span);
}

int32_t PC_GetMapColor(int32_t palette, uint8_t map[PC_MAP_BYTES])
{
    if (!map)
        return HC_E_NULL;
    hcRecord("PC_GetMapColor", &palette, sizeof palette);
    if (palette < 0 || palette >= PC_PALETTE_COUNT)
        return HC_E_PALETTE;
    const Gradient *g = &kGradients[palette];
    int stop = 0;
    for (int level = 0; level < 256; ++level) {
        while (stop + 2 < g->count && level > g->stops[stop + 1].level)
            ++stop;
        const ColourStop *a = &g->stops[stop];
        const ColourStop *b = &g->stops[stop + 1];
        const int span = b->level - a->level;
        const int pos = level - a->level;
        uint8_t *entry = map + level * 4;
        entry[0] = blend(a->red, b->red, pos, span);
        entry[1] = blend(a->green, b->green, pos, span);
        entry[2] = blend(a->blue, b->blue, pos, span);
        entry[3] = 0;
    }
    return HC_OK;
}

typedef struct MappedGrey {
    const uint8_t *grey;
    const uint8_t *map;
} MappedGrey;

static void mappedColour(const void *context, size_t pixel, uint8_t rgb[3])
{
    const MappedGrey *m = (const MappedGrey *)context;
    memcpy(rgb, m->map + m->grey[pixel] * 4, 3);
}

int32_t PC_Process(void *isp, const uint8_t *grey, int32_t height, int32_t width, const uint8_t map[PC_MAP_BYTES],
                   uint8_t *rgb, uint8_t *yuv422)
{
    (void)isp;
    if (!grey || !map || !rgb || !yuv422)
        return HC_E_NULL;
    hcRecord("PC_Process", map, PC_MAP_BYTES);
    if (width <= 0 || height <= 0)
        return HC_E_SIZE;
    const size_t pixels = (size_t)width * (size_t)height;
    const MappedGrey context = {grey, map};
    for (size_t p = 0; p < pixels; ++p)
        mappedColour(&context, p, rgb + p * 3);
    hcPackYuv422(0, pixels, mappedColour, &context, yuv422);
    return HC_OK;
}

int32_t PC_8bitToRGB(const uint8_t *grey, uint32_t count, const uint8_t map[PC_MAP_BYTES], uint32_t *colours)
{
    if (!map || !colours || (!grey && count > 0))
        return HC_E_NULL;
    hcRecord("PC_8bitToRGB", &count, sizeof count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *entry = map + grey[i] * 4;
        colours[i] = (uint32_t)entry[0] << 16 | (uint32_t)entry[1] << 8 | entry[2];
    }
    return HC_OK;
}
