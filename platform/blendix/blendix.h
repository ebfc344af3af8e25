/*
 * blendix - thermal/visible fusion onto the visible picture (our stand-in for
 * the outside library).
 *
 * Both pictures are semi-planar YUV 4:2:2: a luma plane, then a plane of
 * interleaved chroma bytes (Cb in even, Cr in odd columns). The thermal
 * picture is placed on the visible one in the window that the matching
 * values give (scale, offset and denominator, as the visible-to-thermal
 * matching uses them). There it is fused with the photo: the thermal
 * picture's colours carry the photo's detail, its luma minus its local mean
 * over a box of a few thermal pixels, added to the thermal luma. Mode 3 fuses
 * the whole window, mode 4 only a rectangle of it (in thermal pixels), the
 * photo showing around it. The output has the visible picture's size.
 *
 * Handle interface: memory size for the largest pictures, create in the
 * caller's memory, configure with key/value lists, process. Every call
 * returns NRVTVF_OK (1) or one of the NRVTVF_E_* codes; the library keeps no
 * global state and allocates nothing.
 */
#ifndef BLENDIX_H
#define BLENDIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define NRVTVF_OK          1
#define NRVTVF_E_NULL      ((int32_t)0x80000001) /* null argument */
#define NRVTVF_E_MEMORY    ((int32_t)0x80000002) /* memory block too small */
#define NRVTVF_E_SIZE      ((int32_t)0x80000003) /* size argument does not fit */
#define NRVTVF_E_DIMENSION ((int32_t)0x80000004) /* picture size out of range */
#define NRVTVF_E_KEY       ((int32_t)0x80000006) /* bad command, key or value */

#define NRVTVF_ALIGNMENT   128
#define NRVTVF_MIN_SIZE    2
#define NRVTVF_MAX_VISIBLE_W 8192
#define NRVTVF_MAX_VISIBLE_H 8192
#define NRVTVF_MAX_THERMAL_W 2048
#define NRVTVF_MAX_THERMAL_H 2048

#define NRVTVF_CMD_LIST 2
#define NRVTVF_LIST_MAX 200

/* Keys. */
#define NRVTVF_KEY_THERMAL_W   1
#define NRVTVF_KEY_THERMAL_H   2
#define NRVTVF_KEY_VISIBLE_W   3
#define NRVTVF_KEY_VISIBLE_H   4
#define NRVTVF_KEY_MODE        0x10000001 /* 3 fuse the window, 4 fuse its rectangle only */
#define NRVTVF_KEY_MATCH_FIRST 0x20000001 /* 0x20000001 .. 0x20000007: A, B, sx, sy, ox, oy, D */
#define NRVTVF_KEY_MATCH_LAST  0x20000007
/* Detail transfer: 0x30000001 on (1) or off (0, the thermal picture alone),
 * 0x30000002 gain in 1/128 (0 .. 1024), 0x30000003 detail at or below this
 * many luma levels is dropped (0 .. 255), 0x30000004 half size of the mean's
 * box in thermal pixels (1 .. 16), 0x30000005 the detail is limited to this
 * many luma levels before the gain (0 .. 255). */
#define NRVTVF_KEY_BLEND_FIRST 0x30000001
#define NRVTVF_KEY_BLEND_LAST  0x30000005
#define NRVTVF_KEY_DETAIL      0x30000001
#define NRVTVF_KEY_DETAIL_GAIN 0x30000002
#define NRVTVF_KEY_DETAIL_CORE 0x30000003
#define NRVTVF_KEY_DETAIL_BOX  0x30000004
#define NRVTVF_KEY_DETAIL_MAX  0x30000005
#define NRVTVF_KEY_DRAW_FIRST  0x40000001 /* 0x4000000A .. 0x4000000D: rectangle x, y, w, h */
#define NRVTVF_KEY_DRAW_LAST   0x4000000D
#define NRVTVF_KEY_RECT_X      0x4000000A

#define NRVTVF_MODE_BLEND 3 /* the whole window */
#define NRVTVF_MODE_DRAW  4 /* the rectangle */

/* The largest pictures an instance serves, then 16 reserved zero bytes. */
typedef struct NRVTVF_CreateParam {
    int32_t visibleWidth;
    int32_t visibleHeight;
    int32_t thermalWidth;
    int32_t thermalHeight;
    uint8_t reserved[16];
} NRVTVF_CreateParam;

typedef struct NRVTVF_MemSize {
    uint32_t size;
    uint32_t alignment;
} NRVTVF_MemSize;

typedef struct NRVTVF_ConfigItem {
    uint32_t key;
    int32_t value;
} NRVTVF_ConfigItem;

typedef struct NRVTVF_ConfigList {
    int32_t count; /* 0 .. NRVTVF_LIST_MAX */
    NRVTVF_ConfigItem items[NRVTVF_LIST_MAX];
} NRVTVF_ConfigList;

typedef void *NRVTVF_Handle;

int32_t NRVTVF_GetMemSize(const NRVTVF_CreateParam *param, NRVTVF_MemSize *memSize);
/* memory: at least memSize.size bytes aligned to memSize.alignment. */
int32_t NRVTVF_Create(const NRVTVF_CreateParam *param, void *memory, uint32_t memorySize, NRVTVF_Handle *handle);
/* Command NRVTVF_CMD_LIST with an NRVTVF_ConfigList of sizeof bytes; the
 * items are applied in order up to the first refused one. */
int32_t NRVTVF_SetConfig(NRVTVF_Handle handle, int32_t command, const void *data, int32_t size);
/* flag 1; input: the thermal picture's bytes followed by the visible
 * picture's; output: the visible picture's size. */
int32_t NRVTVF_Process(NRVTVF_Handle handle, int32_t flag, const void *input, int32_t inputSize, void *output,
                       int32_t outputSize);

#ifdef __cplusplus
}
#endif

#endif /* BLENDIX_H */
