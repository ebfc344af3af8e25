/*
 * Lumivor stand-in: a 14-bit to 8-bit display mapping (linear over the
 * frame's span or a fixed range, or histogram equalisation), plus a small
 * key store.
 */
#include "lumivor.h"

#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#define KEY_CAPACITY 128
#define VALUE_MAX_14BIT 16383

typedef struct IspInstance {
    uint32_t width;
    uint32_t height;
    uint8_t capability[IFR_ISP_CAPABILITY_BYTES];
    uint32_t keyCount;
    IFR_ISP_KeyValue keys[KEY_CAPACITY];
    uint8_t *levels;   /* block 1 */
} IspInstance;

static _Atomic(IFR_ISP_Recorder) g_recorder;
static void *_Atomic g_recorderUser;

void IFR_ISP_SetRecorder(IFR_ISP_Recorder recorder, void *user)
{
    atomic_store(&g_recorderUser, user);
    atomic_store(&g_recorder, recorder);
}

static void record(const char *call, const void *data, uint32_t size)
{
    const IFR_ISP_Recorder recorder = atomic_load(&g_recorder);
    if (recorder)
        recorder(atomic_load(&g_recorderUser), call, data, size);
}

static uint32_t readU32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static int headerValid(const uint8_t *params)
{
    return memcmp(params, IFR_ISP_PARAM_MAGIC, 4) == 0
           && (params[4] | params[5] << 8) == IFR_ISP_PARAM_VERSION
           && (params[6] | params[7] << 8) == IFR_ISP_PARAM_HEADER;
}

int32_t IFR_ISP_GetAlgCapInfo(const uint8_t *params, uint8_t capability[IFR_ISP_CAPABILITY_BYTES])
{
    if (!params || !capability)
        return IFR_ISP_E_NULL;
    if (!headerValid(params))
        return IFR_ISP_E_FORMAT;
    memcpy(capability, params, IFR_ISP_CAPABILITY_BYTES);
    return IFR_ISP_OK;
}

static int sizeAccepted(const IFR_ISP_CreateParam *create)
{
    return create->width >= 1 && create->width <= IFR_ISP_MAX_SIZE
           && create->height >= 1 && create->height <= IFR_ISP_MAX_SIZE;
}

int32_t IFR_ISP_GetMemSize(const IFR_ISP_CreateParam *create, IFR_ISP_MemTab memTab[IFR_ISP_MEMTAB_COUNT])
{
    if (!create || !memTab)
        return IFR_ISP_E_NULL;
    if (!sizeAccepted(create))
        return IFR_ISP_E_SIZE;
    memset(memTab, 0, sizeof(IFR_ISP_MemTab) * IFR_ISP_MEMTAB_COUNT);
    memTab[0].size = sizeof(IspInstance);
    memTab[0].alignment = 16;
    memTab[1].size = IFR_ISP_LEVEL_COUNT;
    memTab[1].alignment = 64;
    return IFR_ISP_OK;
}

int32_t IFR_ISP_AllocMemTab(IFR_ISP_MemTab *memTab, int32_t count)
{
    if (!memTab)
        return IFR_ISP_E_NULL;
    if (count != IFR_ISP_MEMTAB_COUNT)
        return IFR_ISP_E_SIZE;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t align = memTab[i].alignment ? memTab[i].alignment : 16;
        const size_t rounded = ((size_t)memTab[i].size + align - 1) / align * align;
        memTab[i].base = rounded ? aligned_alloc(align, rounded) : NULL;
        if (!memTab[i].base) {
            IFR_ISP_FreeMemTab(memTab, count);
            return IFR_ISP_E_ALLOC;
        }
    }
    return IFR_ISP_OK;
}

int32_t IFR_ISP_FreeMemTab(IFR_ISP_MemTab *memTab, int32_t count)
{
    if (!memTab)
        return IFR_ISP_E_NULL;
    if (count != IFR_ISP_MEMTAB_COUNT)
        return IFR_ISP_E_SIZE;
    for (int32_t i = 0; i < count; ++i) {
        free(memTab[i].base);
        memTab[i].base = NULL;
    }
    return IFR_ISP_OK;
}

static IFR_ISP_KeyValue *findKey(IspInstance *inst, uint32_t key)
{
    for (uint32_t i = 0; i < inst->keyCount; ++i)
        if (inst->keys[i].key == key)
            return &inst->keys[i];
    return NULL;
}

static int32_t keyValue(IspInstance *inst, uint32_t key)
{
    const IFR_ISP_KeyValue *kv = findKey(inst, key);
    return kv ? kv->value : 0;
}

static int32_t storeKey(IspInstance *inst, uint32_t key, int32_t value)
{
    IFR_ISP_KeyValue *kv = findKey(inst, key);
    if (!kv) {
        if (inst->keyCount == KEY_CAPACITY)
            return IFR_ISP_E_FULL;
        kv = &inst->keys[inst->keyCount++];
        kv->key = key;
    }
    kv->value = value;
    return IFR_ISP_OK;
}

/* The key store is empty and far from full here, so these cannot fail. */
static void seedDefaults(IspInstance *inst)
{
    storeKey(inst, IFR_ISP_KEY_RANGE_MODE, IFR_ISP_DEFAULT_RANGE_MODE);
    storeKey(inst, IFR_ISP_KEY_UPPER_LIMIT, IFR_ISP_DEFAULT_UPPER_LIMIT);
    storeKey(inst, IFR_ISP_KEY_LOWER_LIMIT, IFR_ISP_DEFAULT_LOWER_LIMIT);
}

int32_t IFR_ISP_Create(const IFR_ISP_CreateParam *create, IFR_ISP_MemTab memTab[IFR_ISP_MEMTAB_COUNT],
                       IFR_ISP_Handle *handle)
{
    if (!create || !memTab || !handle)
        return IFR_ISP_E_NULL;
    record("IFR_ISP_Create", create, sizeof *create);
    if (!sizeAccepted(create))
        return IFR_ISP_E_SIZE;
    if (!memTab[0].base || !memTab[1].base || memTab[0].size < sizeof(IspInstance)
        || memTab[1].size < IFR_ISP_LEVEL_COUNT)
        return IFR_ISP_E_MEMORY;

    IspInstance *inst = (IspInstance *)memTab[0].base;
    memset(inst, 0, sizeof *inst);
    inst->width = create->width;
    inst->height = create->height;
    memcpy(inst->capability, create->capability, IFR_ISP_CAPABILITY_BYTES);
    inst->levels = (uint8_t *)memTab[1].base;
    seedDefaults(inst);
    *handle = inst;
    return IFR_ISP_OK;
}

static int32_t setKey(IspInstance *inst, uint32_t key, int32_t value)
{
    if (key >= IFR_ISP_KEY_LIMIT)
        return IFR_ISP_E_KEY;
    switch (key) {
    case IFR_ISP_KEY_UPPER_LIMIT:
    case IFR_ISP_KEY_LOWER_LIMIT:
    case IFR_ISP_KEY_ALARM_LOW:
    case IFR_ISP_KEY_ALARM_HIGH:
        if (value < 0 || value > VALUE_MAX_14BIT)
            return IFR_ISP_E_KEY;
        break;
    case IFR_ISP_KEY_RANGE_MODE:
        if (value < 0 || value > 255)
            return IFR_ISP_E_KEY;
        break;
    default:
        break;
    }
    return storeKey(inst, key, value);
}

static int32_t loadDefaults(IspInstance *inst, const uint8_t *params, uint32_t size)
{
    /* A missing or empty file reaches us as size 0: run on the built-in values. */
    if (size == 0)
        return IFR_ISP_OK;
    if (!params)
        return IFR_ISP_E_NULL;
    if (size < IFR_ISP_PARAM_HEADER || !headerValid(params))
        return IFR_ISP_E_FORMAT;
    const uint32_t count = readU32(params + 8);
    if (count > KEY_CAPACITY || size != IFR_ISP_PARAM_HEADER + count * 8u)
        return IFR_ISP_E_FORMAT;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *entry = params + IFR_ISP_PARAM_HEADER + i * 8u;
        const int32_t rc = setKey(inst, readU32(entry), (int32_t)readU32(entry + 4));
        if (rc != IFR_ISP_OK)
            return rc;
    }
    return IFR_ISP_OK;
}

int32_t IFR_ISP_SetConfig(IFR_ISP_Handle handle, int32_t command, const void *data, uint32_t size)
{
    IspInstance *inst = (IspInstance *)handle;
    if (!inst)
        return IFR_ISP_E_NULL;
    if (command == IFR_ISP_CMD_DEFAULTS) {
        record("IFR_ISP_SetConfig/defaults", data, data ? size : 0);
        return loadDefaults(inst, (const uint8_t *)data, size);
    }
    if (command != IFR_ISP_CMD_KEY)
        return IFR_ISP_E_COMMAND;
    if (!data)
        return IFR_ISP_E_NULL;
    if (size != sizeof(IFR_ISP_KeyValue))
        return IFR_ISP_E_SIZE;
    IFR_ISP_KeyValue kv;
    memcpy(&kv, data, sizeof kv);
    record("IFR_ISP_SetConfig", &kv, sizeof kv);
    return setKey(inst, kv.key, kv.value);
}

int32_t IFR_ISP_GetConfig(IFR_ISP_Handle handle, int32_t command, void *data, uint32_t size)
{
    IspInstance *inst = (IspInstance *)handle;
    if (!inst || !data)
        return IFR_ISP_E_NULL;
    if (command != IFR_ISP_CMD_KEY)
        return IFR_ISP_E_COMMAND;
    if (size != sizeof(IFR_ISP_KeyValue))
        return IFR_ISP_E_SIZE;
    IFR_ISP_KeyValue kv;
    memcpy(&kv, data, sizeof kv);
    if (kv.key >= IFR_ISP_KEY_LIMIT)
        return IFR_ISP_E_KEY;
    kv.value = keyValue(inst, kv.key);
    memcpy(data, &kv, sizeof kv);
    record("IFR_ISP_GetConfig", &kv, sizeof kv);
    return IFR_ISP_OK;
}

/* Display level of every 14-bit value: 0 below low, 255 above high, and in
 * between linear or, with histogram (the frame's count per 14-bit value),
 * by the share of the frame's pixels at or below the value beyond those at
 * low. A span of one value puts it at mid grey. */
static void buildLevels(uint8_t *levels, int32_t low, int32_t high, const uint32_t *histogram)
{
    if (high <= low) {
        for (int32_t v = 0; v < IFR_ISP_LEVEL_COUNT; ++v)
            levels[v] = (uint8_t)(v < low ? 0 : (v > low ? 255 : 128));
        return;
    }
    /* low and high are 14-bit values here, so both runs are in the table. */
    memset(levels, 0, (size_t)low + 1);
    memset(levels + high, 255, (size_t)(IFR_ISP_LEVEL_COUNT - high));
    uint64_t atLow = 0, total = 0;
    if (histogram) {
        for (int32_t v = 0; v < IFR_ISP_LEVEL_COUNT; ++v)
            total += histogram[v];
        for (int32_t v = 0; v <= low; ++v)
            atLow += histogram[v];
    }
    if (histogram && total > atLow) {
        uint64_t cumulative = atLow;
        for (int32_t v = low + 1; v < high; ++v) {
            cumulative += histogram[v];
            levels[v] = (uint8_t)(((cumulative - atLow) * 255 + (total - atLow) / 2) / (total - atLow));
        }
        return;
    }
    /* Linear: ((v - low) * 255 + span / 2) / span, its quotient and remainder
     * carried from one value to the next instead of a division each. */
    const uint32_t span = (uint32_t)(high - low);
    uint32_t quotient = (255 + span / 2) / span, remainder = (255 + span / 2) % span;
    for (int32_t v = low + 1; v < high; ++v) {
        levels[v] = (uint8_t)quotient;
        remainder += 255;
        while (remainder >= span) {
            remainder -= span;
            ++quotient;
        }
    }
}

/* The lowest and highest 14-bit value of the frame. */
static void spanOf(const uint16_t *data, size_t pixels, int32_t *lowOut, int32_t *highOut)
{
    int32_t low = VALUE_MAX_14BIT, high = 0;
    size_t i = 0;
#if defined(__SSE2__)
    /* 14-bit values are positive as signed 16-bit words. */
    const __m128i mask = _mm_set1_epi16(VALUE_MAX_14BIT);
    __m128i lows = _mm_set1_epi16(VALUE_MAX_14BIT), highs = _mm_setzero_si128();
    for (; i + 8 <= pixels; i += 8) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128((const __m128i *)(data + i)), mask);
        lows = _mm_min_epi16(lows, v);
        highs = _mm_max_epi16(highs, v);
    }
    int16_t lowLanes[8], highLanes[8];
    _mm_storeu_si128((__m128i *)lowLanes, lows);
    _mm_storeu_si128((__m128i *)highLanes, highs);
    for (int k = 0; k < 8; ++k) {
        low = lowLanes[k] < low ? lowLanes[k] : low;
        high = highLanes[k] > high ? highLanes[k] : high;
    }
#endif
    for (; i < pixels; ++i) {
        const int32_t v = data[i] & VALUE_MAX_14BIT;
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    *lowOut = low;
    *highOut = high;
}

/* The top eight of the fourteen bits of each value. */
static void topBits(const uint16_t *data, size_t pixels, uint8_t *image)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi16(VALUE_MAX_14BIT);
    for (; i + 16 <= pixels; i += 16) {
        const __m128i a = _mm_srli_epi16(_mm_and_si128(_mm_loadu_si128((const __m128i *)(data + i)), mask), 6);
        const __m128i b = _mm_srli_epi16(_mm_and_si128(_mm_loadu_si128((const __m128i *)(data + i + 8)), mask), 6);
        _mm_storeu_si128((__m128i *)(image + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < pixels; ++i)
        image[i] = (uint8_t)((data[i] & VALUE_MAX_14BIT) >> 6);
}

/* The display level of each value, eight levels gathered to one store. */
static void displayLevels(const uint16_t *data, size_t pixels, const uint8_t *levels, uint8_t *display)
{
    size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        uint64_t eight = 0;
        for (int k = 0; k < 8; ++k)
            eight |= (uint64_t)levels[data[i + k] & VALUE_MAX_14BIT] << (8 * k);
        memcpy(display + i, &eight, 8);   /* little-endian: first pixel first */
    }
    for (; i < pixels; ++i)
        display[i] = levels[data[i] & VALUE_MAX_14BIT];
}

int32_t IFR_ISP_Process(IFR_ISP_Handle handle, const IFR_ISP_Input *input, IFR_ISP_Planes planes,
                        IFR_ISP_Output *output)
{
    IspInstance *inst = (IspInstance *)handle;
    (void)planes;
    if (!inst || !input || !input->data || !output || !output->image || !output->displayImage || !output->levels)
        return IFR_ISP_E_NULL;
    record("IFR_ISP_Process", input, sizeof *input);
    if (input->width != inst->width || input->height != inst->height)
        return IFR_ISP_E_SIZE;

    const size_t pixels = (size_t)input->width * input->height;
    const int32_t mode = keyValue(inst, IFR_ISP_KEY_RANGE_MODE);
    uint32_t *histogram = NULL;
    int32_t low, high;
    if (mode == IFR_ISP_RANGE_MODE_FIXED) {
        low = keyValue(inst, IFR_ISP_KEY_LOWER_LIMIT);
        high = keyValue(inst, IFR_ISP_KEY_UPPER_LIMIT);
    } else {
        if (mode == IFR_ISP_RANGE_MODE_EQUALISE) {
            histogram = (uint32_t *)calloc(IFR_ISP_LEVEL_COUNT, sizeof *histogram);
            if (!histogram)
                return IFR_ISP_E_ALLOC;
        }
        const uint16_t *data = input->data;
        spanOf(data, pixels, &low, &high);
        if (histogram) {
            for (size_t i = 0; i < pixels; ++i)
                ++histogram[data[i] & VALUE_MAX_14BIT];
        }
    }

    buildLevels(inst->levels, low, high, histogram);
    free(histogram);
    /* Pointers in locals: stores through them could otherwise alias the
     * records and make every pixel reload them. */
    const uint16_t *data = input->data;
    uint8_t *image = output->image;
    uint8_t *display = output->displayImage;
    const uint8_t *levels = inst->levels;
    topBits(data, pixels, image);
    displayLevels(data, pixels, levels, display);
    memcpy(output->levels, inst->levels, IFR_ISP_LEVEL_COUNT);

    storeKey(inst, IFR_ISP_KEY_ALARM_LOW_LEVEL, inst->levels[keyValue(inst, IFR_ISP_KEY_ALARM_LOW)]);
    storeKey(inst, IFR_ISP_KEY_ALARM_HIGH_LEVEL, inst->levels[keyValue(inst, IFR_ISP_KEY_ALARM_HIGH)]);
    storeKey(inst, IFR_ISP_KEY_SPAN_LOW_LEVEL, inst->levels[low]);
    storeKey(inst, IFR_ISP_KEY_SPAN_HIGH_LEVEL, inst->levels[high]);
    storeKey(inst, IFR_ISP_KEY_SPAN_LOW, low);
    storeKey(inst, IFR_ISP_KEY_SPAN_HIGH, high);
    storeKey(inst, IFR_ISP_KEY_SPAN_LOW_OUT, low);
    storeKey(inst, IFR_ISP_KEY_SPAN_HIGH_OUT, high);
    return IFR_ISP_OK;
}
