/*
 * alignkit - maps a visible-light picture onto the geometry of a thermal frame.
 *
 * A window of the visible picture, given by a scale and an offset, is resampled
 * bilinearly to the thermal size. Pictures are semi-planar YUV 4:2:2: a luma
 * plane of width x height bytes, then a plane of width x height bytes holding
 * interleaved chroma pairs at half horizontal resolution.
 *
 * Handle interface: MP_GetMemSize reports one block, the caller allocates it,
 * MP_Create builds the instance inside. Nothing is allocated by the library
 * and nothing is global; one handle must not be used from two threads at once.
 */
#ifndef ALIGNKIT_H
#define ALIGNKIT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ALIGNKIT_BUILD)
#define ALIGNKIT_API __attribute__((visibility("default")))
#else
#define ALIGNKIT_API
#endif

#define MP_OK             1
#define MP_E_NULL         ((int32_t)0x80000001u)  /* null argument */
#define MP_E_MEMORY       ((int32_t)0x80000002u)  /* memory block too small */
#define MP_E_SIZE         ((int32_t)0x80000003u)  /* wrong size argument */
#define MP_E_DIMENSION    ((int32_t)0x80000004u)  /* dimension out of range */
#define MP_E_CONFIG       ((int32_t)0x80000006u)  /* bad key, value or type */

#define MP_VERSION 201534257

/* Keys of MP_SetConfig / MP_GetConfig. */
#define MP_KEY_VISIBLE_WIDTH   1
#define MP_KEY_VISIBLE_HEIGHT  2
#define MP_KEY_THERMAL_WIDTH   3
#define MP_KEY_THERMAL_HEIGHT  4
#define MP_KEY_PARAM_A         0x20000001
#define MP_KEY_PARAM_B         0x20000002
#define MP_KEY_SCALE_X         0x20000003
#define MP_KEY_SCALE_Y         0x20000004
#define MP_KEY_OFFSET_X        0x20000005
#define MP_KEY_OFFSET_Y        0x20000006
#define MP_KEY_DENOMINATOR     0x20000007  /* write only */

/* Configuration types. */
#define MP_CONFIG_ITEM     1
#define MP_CONFIG_LIST     2
#define MP_CONFIG_RESET    3
#define MP_CONFIG_RESET_2  4

#define MP_CONFIG_LIST_CAPACITY 200

typedef void *MP_Handle;

/* The largest sizes an instance serves. */
typedef struct MP_Param {
    int32_t visibleWidth;   /* 176 to 4864 */
    int32_t visibleHeight;  /* 144 to 3184 */
    int32_t thermalWidth;   /* 64 to 1600 */
    int32_t thermalHeight;  /* 48 to 1600 */
} MP_Param;

typedef struct MP_MemRecord {
    int32_t size;
    int32_t alignment;
    void *base;
} MP_MemRecord;

typedef struct MP_ConfigItem {
    int32_t key;
    int32_t value;
} MP_ConfigItem;

typedef struct MP_ConfigList {
    int32_t count;
    MP_ConfigItem items[MP_CONFIG_LIST_CAPACITY];
} MP_ConfigList;

ALIGNKIT_API int32_t MP_GetMemSize(const MP_Param *param, MP_MemRecord *mem);
ALIGNKIT_API int32_t MP_Create(const MP_Param *param, const MP_MemRecord *mem, MP_Handle *handle);
ALIGNKIT_API int32_t MP_SetConfig(MP_Handle handle, int32_t type, const void *data, int32_t size);
ALIGNKIT_API int32_t MP_GetConfig(MP_Handle handle, int32_t type, void *data, int32_t size);
ALIGNKIT_API int32_t MP_GetVersion(void);
/* input: the visible picture (visible width x height x 2 bytes) followed by
 * room for the thermal frame, (visible + thermal pixels) x 2 bytes in all;
 * output: thermal width x height x 2 bytes. */
ALIGNKIT_API int32_t Match_Process(MP_Handle handle, const uint8_t *input, int32_t inputSize,
                                   uint8_t *output, int32_t outputSize);
/* The same mapping read from the visible picture alone, in place: visibleSize
 * is visible width x height x 2 bytes. */
ALIGNKIT_API int32_t Match_ProcessVisible(MP_Handle handle, const uint8_t *visible, int32_t visibleSize,
                                          uint8_t *output, int32_t outputSize);

#ifdef __cplusplus
}
#endif

#endif
