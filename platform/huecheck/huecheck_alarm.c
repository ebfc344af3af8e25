/* Colour alarm: paints pixels above, below or inside thresholds. */
#include "huecheck.h"
#include "huecheck_p.h"

#include <stdlib.h>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#define COLOUR_MAX 0xFFFFFF

typedef struct AlarmInstance {
    uint32_t width;
    uint32_t height;
    int32_t colourAbove;
    int32_t colourBelow;
    int32_t colourBand;
    int32_t mode;
    int32_t barFlip;
    int32_t barEnabled;
} AlarmInstance;

#define WORK_BYTES 256

static int sizeAccepted(const CA_Size *size)
{
    return size->width >= 1 && size->width <= CA_MAX_SIZE && size->height >= 1 && size->height <= CA_MAX_SIZE;
}

int32_t CA_GetMemSize(const CA_Size *size, CA_MemTab memTab[CA_MEMTAB_COUNT])
{
    if (!size || !memTab)
        return HC_E_NULL;
    if (!sizeAccepted(size))
        return HC_E_SIZE;
    memset(memTab, 0, sizeof(CA_MemTab) * CA_MEMTAB_COUNT);
    memTab[0].size = sizeof(AlarmInstance);
    memTab[0].alignment = 16;
    memTab[1].size = WORK_BYTES;
    memTab[1].alignment = 16;
    return HC_OK;
}

int32_t CA_AllocMemTab(CA_MemTab *memTab, int32_t count)
{
    if (!memTab)
        return HC_E_NULL;
    if (count != CA_MEMTAB_COUNT)
        return HC_E_SIZE;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t align = memTab[i].alignment ? memTab[i].alignment : 16;
        const size_t rounded = ((size_t)memTab[i].size + align - 1) / align * align;
        memTab[i].base = rounded ? aligned_alloc(align, rounded) : NULL;
        if (!memTab[i].base) {
            CA_FreeMemTab(memTab, count);
            return HC_E_ALLOC;
        }
    }
    return HC_OK;
}

int32_t CA_FreeMemTab(CA_MemTab *memTab, int32_t count)
{
    if (!memTab)
        return HC_E_NULL;
    if (count != CA_MEMTAB_COUNT)
        return HC_E_SIZE;
    for (int32_t i = 0; i < count; ++i) {
        free(memTab[i].base);
        memTab[i].base = NULL;
    }
    return HC_OK;
}

static void loadDefaults(AlarmInstance *inst)
{
    inst->colourAbove = 0xFF0000;
    inst->colourBelow = 0x0000FF;
    inst->colourBand = 0xFFFF00;
    inst->mode = 1;
    inst->barFlip = 0;
    inst->barEnabled = 0;
}

int32_t CA_Create(const CA_Size *size, CA_MemTab memTab[CA_MEMTAB_COUNT], CA_Handle *handle)
{
    if (!size || !memTab || !handle)
        return HC_E_NULL;
    if (!sizeAccepted(size))
        return HC_E_SIZE;
    if (!memTab[0].base || !memTab[1].base || memTab[0].size < sizeof(AlarmInstance) || memTab[1].size < WORK_BYTES)
        return HC_E_MEMORY;
    AlarmInstance *inst = (AlarmInstance *)memTab[0].base;
    memset(inst, 0, sizeof *inst);
    inst->width = size->width;
    inst->height = size->height;
    loadDefaults(inst);
    *handle = inst;
    return HC_OK;
}

static int modeKnown(int32_t mode)
{
    return (mode >= 1 && mode <= 3) || (mode >= 8 && mode <= 11);
}

int32_t CA_SetConfig(CA_Handle handle, int32_t command, const void *data, uint32_t size)
{
    AlarmInstance *inst = (AlarmInstance *)handle;
    if (!inst)
        return HC_E_NULL;
    if (command == CA_CMD_DEFAULTS) {
        loadDefaults(inst);
        return HC_OK;
    }
    if (command != CA_CMD_KEY)
        return HC_E_COMMAND;
    if (!data)
        return HC_E_NULL;
    if (size != sizeof(CA_KeyValue))
        return HC_E_SIZE;
    CA_KeyValue kv;
    memcpy(&kv, data, sizeof kv);
    hcRecord("CA_SetConfig", &kv, sizeof kv);
    const int32_t v = kv.value;
    switch (kv.key) {
    case CA_KEY_COLOR_ABOVE:
    case CA_KEY_COLOR_BELOW:
    case CA_KEY_COLOR_BAND:
        if (v < 0 || v > COLOUR_MAX)
            return HC_E_KEY;
        *(kv.key == CA_KEY_COLOR_ABOVE ? &inst->colourAbove
          : kv.key == CA_KEY_COLOR_BELOW ? &inst->colourBelow : &inst->colourBand) = v;
        return HC_OK;
    case CA_KEY_MODE:
        if (!modeKnown(v))
            return HC_E_KEY;
        inst->mode = v;
        return HC_OK;
    case CA_KEY_BAR_FLIP:
    case CA_KEY_BAR:
        if (v != 0 && v != 1)
            return HC_E_KEY;
        *(kv.key == CA_KEY_BAR ? &inst->barEnabled : &inst->barFlip) = v;
        return HC_OK;
    default:
        return HC_E_KEY;
    }
}

static uint32_t readU16(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}

typedef struct AlarmPass {
    const AlarmInstance *inst;
    const uint8_t *levels;     /* 8-bit levels (luma of the source) */
    const uint8_t *raw14;
    uint32_t alarmHigh, alarmLow, bandHigh, bandLow;
    uint32_t levelHigh, levelLow;
} AlarmPass;

static void putColour(int32_t packed, uint8_t rgb[3])
{
    rgb[0] = (uint8_t)(packed >> 16);
    rgb[1] = (uint8_t)(packed >> 8);
    rgb[2] = (uint8_t)packed;
}

/* Which alarm colour a value gets: 0 none, else the packed colour + 1. */
static int32_t alarmColour(const AlarmPass *pass, uint32_t raw, uint32_t level)
{
    const AlarmInstance *inst = pass->inst;
    switch (inst->mode) {
    case 1: return raw > pass->alarmHigh ? inst->colourAbove + 1 : 0;
    case 2: return raw < pass->alarmLow ? inst->colourBelow + 1 : 0;
    case 3: return raw >= pass->bandLow && raw <= pass->bandHigh ? inst->colourBand + 1 : 0;
    case 8:
        if (raw > pass->bandHigh)
            return inst->colourAbove + 1;
        return raw < pass->bandLow ? inst->colourBelow + 1 : 0;
    case 9: return level > pass->levelHigh ? inst->colourAbove + 1 : 0;
    case 10: return level < pass->levelLow ? inst->colourBelow + 1 : 0;
    case 11: return level >= pass->levelLow && level <= pass->levelHigh ? inst->colourBand + 1 : 0;
    default: return 0;
    }
}

static void alarmPixel(const void *context, size_t pixel, uint8_t rgb[3])
{
    const AlarmPass *pass = (const AlarmPass *)context;
    const uint8_t level = pass->levels[pixel];
    const uint32_t raw = readU16(pass->raw14 + pixel * 2) & 0x3FFF;
    const int32_t colour = alarmColour(pass, raw, level);
    if (colour)
        putColour(colour - 1, rgb);
    else
        rgb[0] = rgb[1] = rgb[2] = level;
}

/* The bar shows every level from hot to cold, in the alarm colour where a
 * level-based alarm would paint it. */
static void drawBar(const AlarmPass *pass, uint8_t *bar)
{
    for (int row = 0; row < CA_BAR_HEIGHT; ++row) {
        const uint8_t level = (uint8_t)(pass->inst->barFlip ? row : CA_BAR_HEIGHT - 1 - row);
        uint8_t rgb[3] = {level, level, level};
        if (pass->inst->mode >= 9) {
            const int32_t colour = alarmColour(pass, 0, level);
            if (colour)
                putColour(colour - 1, rgb);
        }
        for (int col = 0; col < CA_BAR_WIDTH; ++col)
            memcpy(bar + ((size_t)row * CA_BAR_WIDTH + col) * 3, rgb, 3);
    }
}

#if defined(__SSE2__)
/* Which pixels an alarm paints, as 16-bit keys against thresholds: key above
 * `above`, below `below`, or within [bandLow, bandHigh]; a test that the mode
 * does not make is given thresholds no key of 0 to 16383 meets. */
typedef struct AlarmTests {
    int16_t above, below, bandLow, bandHigh;
    uint8_t colours[3][3];   /* above, below, band */
} AlarmTests;

static int16_t atMost(uint32_t v, int16_t cap)
{
    return v > (uint32_t)cap ? cap : (int16_t)v;
}

static AlarmTests alarmTests(const AlarmPass *pass)
{
    const AlarmInstance *inst = pass->inst;
    /* Raw keys reach 16383: larger thresholds act as 16383 or 16384. */
    AlarmTests t = { 32767, 0, 32767, -1, { { 0 } } };
    switch (inst->mode) {
    case 1: t.above = atMost(pass->alarmHigh, 16383); break;
    case 2: t.below = atMost(pass->alarmLow, 16384); break;
    case 3: t.bandLow = atMost(pass->bandLow, 16384); t.bandHigh = atMost(pass->bandHigh, 16383); break;
    case 8: t.above = atMost(pass->bandHigh, 16383); t.below = atMost(pass->bandLow, 16384); break;
    case 9: t.above = (int16_t)pass->levelHigh; break;
    case 10: t.below = (int16_t)pass->levelLow; break;
    case 11: t.bandLow = (int16_t)pass->levelLow; t.bandHigh = (int16_t)pass->levelHigh; break;
    default: break;
    }
    putColour(inst->colourAbove, t.colours[0]);
    putColour(inst->colourBelow, t.colours[1]);
    putColour(inst->colourBand, t.colours[2]);
    return t;
}

/* Alarm mask of eight 16-bit keys; above wins over below over band. */
static __m128i alarmMask16(__m128i key, __m128i above, __m128i below, __m128i bandLow, __m128i bandHigh,
                           __m128i *isAbove, __m128i *isBelow)
{
    *isAbove = _mm_cmpgt_epi16(key, above);
    *isBelow = _mm_cmplt_epi16(key, below);
    return _mm_andnot_si128(_mm_or_si128(_mm_cmplt_epi16(key, bandLow), _mm_cmpgt_epi16(key, bandHigh)),
                            _mm_set1_epi16(-1));
}

static __m128i pick(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

/* 66 r + 129 g + 25 b + 128 of eight 16-bit channels, shifted down, plus 16. */
static __m128i luma16(__m128i r, __m128i g, __m128i b)
{
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(r, _mm_set1_epi16(66)),
                                                    _mm_mullo_epi16(g, _mm_set1_epi16(129))),
                                      _mm_add_epi16(_mm_mullo_epi16(b, _mm_set1_epi16(25)), _mm_set1_epi16(128)));
    return _mm_add_epi16(_mm_srli_epi16(sum, 8), _mm_set1_epi16(16));
}

/* The 4:2:2 packing of the scalar loop, sixteen pixels at a time; every sum
 * stays within 16 bits unsigned, so no clamp is reached. Returns the pixels
 * done. */
static size_t packAlarmSse2(const AlarmPass *pass, size_t pixels, uint8_t *yuv)
{
    const AlarmTests t = alarmTests(pass);
    const int onLevels = pass->inst->mode >= 9;
    const __m128i above = _mm_set1_epi16(t.above), below = _mm_set1_epi16(t.below);
    const __m128i bandLow = _mm_set1_epi16(t.bandLow), bandHigh = _mm_set1_epi16(t.bandHigh);
    __m128i colour[3][3];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
            colour[c][k] = _mm_set1_epi8((char)t.colours[c][k]);
    const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xFF), fourteen = _mm_set1_epi16(0x3FFF);
    uint8_t *chroma = yuv + pixels;
    size_t p = 0;
    for (; p + 16 <= pixels; p += 16) {
        const __m128i level = _mm_loadu_si128((const __m128i *)(pass->levels + p));
        __m128i keys[2];
        if (onLevels) {
            keys[0] = _mm_unpacklo_epi8(level, zero);
            keys[1] = _mm_unpackhi_epi8(level, zero);
        } else {
            keys[0] = _mm_and_si128(_mm_loadu_si128((const __m128i *)(pass->raw14 + 2 * p)), fourteen);
            keys[1] = _mm_and_si128(_mm_loadu_si128((const __m128i *)(pass->raw14 + 2 * p + 16)), fourteen);
        }
        __m128i a[2], b[2], band[2];
        for (int h = 0; h < 2; ++h)
            band[h] = alarmMask16(keys[h], above, below, bandLow, bandHigh, &a[h], &b[h]);
        const __m128i isAbove = _mm_packs_epi16(a[0], a[1]);
        const __m128i isBelow = _mm_packs_epi16(b[0], b[1]);
        const __m128i inBand = _mm_packs_epi16(band[0], band[1]);
        __m128i rgb[3];
        for (int k = 0; k < 3; ++k)
            rgb[k] = pick(isAbove, colour[0][k], pick(isBelow, colour[1][k], pick(inBand, colour[2][k], level)));

        const __m128i y0 = luma16(_mm_unpacklo_epi8(rgb[0], zero), _mm_unpacklo_epi8(rgb[1], zero),
                                  _mm_unpacklo_epi8(rgb[2], zero));
        const __m128i y1 = luma16(_mm_unpackhi_epi8(rgb[0], zero), _mm_unpackhi_epi8(rgb[1], zero),
                                  _mm_unpackhi_epi8(rgb[2], zero));
        _mm_storeu_si128((__m128i *)(yuv + p), _mm_packus_epi16(y0, y1));

        /* Pairs: the even pixel in a word's low byte, the odd in its high. */
        __m128i mean[3];
        for (int k = 0; k < 3; ++k)
            mean[k] = _mm_avg_epu16(_mm_and_si128(rgb[k], low), _mm_srli_epi16(rgb[k], 8));
        const __m128i cr = _mm_sub_epi16(_mm_sub_epi16(_mm_add_epi16(_mm_mullo_epi16(mean[0], _mm_set1_epi16(112)),
                                                                     _mm_set1_epi16((short)32896)),
                                                       _mm_mullo_epi16(mean[1], _mm_set1_epi16(94))),
                                         _mm_mullo_epi16(mean[2], _mm_set1_epi16(18)));
        const __m128i cb = _mm_sub_epi16(_mm_sub_epi16(_mm_add_epi16(_mm_mullo_epi16(mean[2], _mm_set1_epi16(112)),
                                                                     _mm_set1_epi16((short)32896)),
                                                       _mm_mullo_epi16(mean[1], _mm_set1_epi16(74))),
                                         _mm_mullo_epi16(mean[0], _mm_set1_epi16(38)));
        _mm_storeu_si128((__m128i *)(chroma + p),
                         _mm_or_si128(_mm_srli_epi16(cr, 8), _mm_andnot_si128(low, cb)));
    }
    return p;
}
#endif

/* flatten: the per-pixel colour function is inlined into the packing loop */
__attribute__((flatten)) int32_t CA_Process(CA_Handle handle, const uint8_t input[CA_ALARM_INPUT_BYTES],
                                            const CA_SourceImage *source, CA_DestImage *dest)
{
    const AlarmInstance *inst = (const AlarmInstance *)handle;
    if (!inst || !input || !source || !source->yuv422 || !source->raw14 || !dest || !dest->image)
        return HC_E_NULL;
    hcRecord("CA_Process", input, CA_ALARM_INPUT_BYTES);
    if (inst->barEnabled && !dest->bar)
        return HC_E_NULL;

    AlarmPass pass;
    pass.inst = inst;
    pass.levels = source->yuv422;
    pass.raw14 = source->raw14;
    pass.levelHigh = input[CA_IN_LEVEL_HIGH];
    pass.levelLow = input[CA_IN_LEVEL_LOW];
    pass.alarmHigh = readU16(input + CA_IN_ALARM_HIGH);
    pass.alarmLow = readU16(input + CA_IN_ALARM_LOW);
    pass.bandHigh = readU16(input + CA_IN_BAND_HIGH);
    pass.bandLow = readU16(input + CA_IN_BAND_LOW);

    const size_t pixels = (size_t)inst->width * inst->height;
    size_t first = 0;
#if defined(__SSE2__)
    first = packAlarmSse2(&pass, pixels, dest->image);
#endif
    hcPackYuv422(first, pixels, alarmPixel, &pass, dest->image);
    if (inst->barEnabled)
        drawBar(&pass, dest->bar);
    return HC_OK;
}
