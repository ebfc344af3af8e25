/* Colour alarm: paints pixels above, below or inside thresholds. */
#include "huecheck.h"
#include "huecheck_p.h"

#include <stdlib.h>
#include <string.h>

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

    hcPackYuv422((size_t)inst->width * inst->height, alarmPixel, &pass, dest->image);
    if (inst->barEnabled)
        drawBar(&pass, dest->bar);
    return HC_OK;
}
