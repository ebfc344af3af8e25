/* Our stand-in for the picture-data library of radiometric camera JPEGs:
 * the picture-data record and the operations on it.
 *
 * Reentrant, no global state. Text and byte fields of the record are heap
 * buffers the record owns (from mallocDataSpace or a get operation) and
 * freeAllDataSpace releases. A 32-bit word with all bits set in a numeric
 * field means the value is absent; it is stored and read back as it is.
 * Every operation returns 0 on success; see FORMAT.md for the file layout. */
#ifndef PLATFORM_VEXOJPEG_VEXOJPEG_H
#define PLATFORM_VEXOJPEG_VEXOJPEG_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define VEXO_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define VEXO_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#define VEXO_OK 0
#define VEXO_ERR_ARGUMENT 1   /* null record, path or buffer, or a bad length */
#define VEXO_ERR_OPEN 2       /* the file cannot be read or is not a JPEG */
#define VEXO_ERR_NO_DATA 3    /* the radiometric streams are missing or damaged */
#define VEXO_ERR_MEMORY 4
#define VEXO_ERR_WRITE 5      /* the file could not be replaced */
#define VEXO_ERR_CAPACITY 6   /* the output buffer is too small */
#define VEXO_ERR_UNREAD 7     /* the JPEG holds bytes its segment reader could not follow;
                                 written back, they would be lost, so nothing is written */

#define VEXO_RULE_POINTS 10

/* Picture part (1,680 bytes where pointers have 32 bits). */
typedef struct VexoPicturePart {
    uint8_t reserved0[36];
    uint32_t width;
    uint32_t height;
    char *remarkText; /* first file-remark text, no zero byte */
    uint32_t remarkLength;
    uint8_t reserved52[4];
    uint32_t secondLength;
    char *secondBytes;
    int32_t sizeWord;
    int16_t paletteIndex;
    uint8_t reserved70[2];
    char *pictureBytes; /* the JPEG */
    uint32_t pictureLength;
    char shootTime[16]; /* "yyyyMMddhhmmss" */
    float captureByteValue;
    float digitalZoom;
    char *captureValueText;
    uint32_t captureValueLength;
    uint8_t reserved112[28];
    char *userComment;
    uint32_t userCommentLength;
    uint32_t userCommentWord;
    uint8_t reserved152[172];
    char serialNumber[32]; /* zero-terminated */
    uint8_t reserved356[8];
    char *firstDeviceText; /* zero-terminated */
    uint32_t firstDeviceTextSize; /* with the zero */
    char *serialText; /* serial number of plain JPEGs, zero-terminated */
    uint32_t serialTextSize;
    char *deviceModel;
    uint32_t deviceModelSize;
    uint8_t reserved388[224];
    float azimuth;
    uint8_t reserved616[8];
    double latitude;
    uint8_t reserved632[8];
    double longitude;
    uint8_t reserved648[4];
    float altitude;
    uint8_t reserved656[1024];
} VexoPicturePart;

/* Temperature part (384 bytes where pointers have 32 bits). */
typedef struct VexoTemperaturePart {
    uint16_t mapWidth;
    uint16_t mapHeight;
    float *map; /* mapWidth x mapHeight degrees Celsius, row after row */
    int32_t ruleCount;
    struct VexoRuleEntry *rules;
    uint8_t reserved16[368];
} VexoTemperaturePart;

/* Parameter part (652 bytes). */
typedef struct VexoParameterPart {
    float emissivity;
    float ambientTemperature;
    float distance;
    uint8_t humidity;
    uint8_t reserved13[3];
    float reflectedTemperature;
    uint8_t reserved20[220];
    float rangeLow;
    float rangeHigh;
    uint8_t reserved248[404];
} VexoParameterPart;

/* Display part (1,612 bytes). */
typedef struct VexoDisplayPart {
    uint8_t imageMode; /* 0 visible, 1 thermal, 2 fusion, 3 picture in picture */
    uint8_t reserved1[3];
    char rangeModeText[32];
    float levelHigh;
    float levelLow;
    uint8_t adjustment1; /* 255: absent */
    uint8_t reserved45[3];
    float adjustment2;
    float adjustment3;
    float adjustment4;
    float adjustment6;
    float adjustment5;
    int32_t paletteNameFlags[2]; /* the name counts only when both are set */
    char paletteName[40];
    int32_t highlightMode; /* 1 to 4 */
    int32_t highlightThreshold1; /* x 100 */
    int32_t highlightThreshold2; /* x 100 */
    uint8_t reserved128[1484];
} VexoDisplayPart;

/* One measurement rule entry (284 bytes). */
typedef struct VexoRuleEntry {
    uint8_t sequence; /* from 1 */
    uint8_t shape; /* 1 point, 2 line, 3 rectangle, 4 polygon, 5 ellipse, 6 circle, 7 polyline, 8 ninth kind */
    uint8_t reserved2[2];
    int32_t enabled;
    char name[32];
    int32_t word40;
    float reflectedTemperature;
    float emissivity;
    float distance;
    /* x, y pairs in per mille; ellipse and circle: centre x, centre y,
     * horizontal radius, 0, 0, vertical radius. */
    int32_t points[2 * VEXO_RULE_POINTS];
    int32_t pointCount;
    uint8_t reserved140[144];
} VexoRuleEntry;

typedef struct VexoPictureRecord {
    VexoPicturePart picture;
    VexoTemperaturePart temperature;
    VexoParameterPart parameter;
    VexoDisplayPart display;
} VexoPictureRecord;

VEXO_STATIC_ASSERT(sizeof(VexoParameterPart) == 652, "parameter part");
VEXO_STATIC_ASSERT(offsetof(VexoParameterPart, rangeLow) == 240, "parameter part");
VEXO_STATIC_ASSERT(sizeof(VexoDisplayPart) == 1612, "display part");
VEXO_STATIC_ASSERT(offsetof(VexoDisplayPart, paletteName) == 76, "display part");
VEXO_STATIC_ASSERT(offsetof(VexoDisplayPart, highlightThreshold2) == 124, "display part");
VEXO_STATIC_ASSERT(sizeof(VexoRuleEntry) == 284, "rule entry");
VEXO_STATIC_ASSERT(offsetof(VexoRuleEntry, points) == 56, "rule entry");
VEXO_STATIC_ASSERT(offsetof(VexoRuleEntry, pointCount) == 136, "rule entry");
#if UINTPTR_MAX == 0xffffffffu
VEXO_STATIC_ASSERT(sizeof(VexoPicturePart) == 1680, "picture part");
VEXO_STATIC_ASSERT(sizeof(VexoTemperaturePart) == 384, "temperature part");
VEXO_STATIC_ASSERT(sizeof(VexoPictureRecord) == 4328, "picture-data record");
#endif

/* The trailer that ends a camera picture-data file. */
#define VEXO_TRAILER_SIZE 16
extern const unsigned char vexoTrailer[VEXO_TRAILER_SIZE];

int initStructs(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                VexoParameterPart *parameter);
void *mallocDataSpace(int size);
int freeAllDataSpace(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                     VexoParameterPart *parameter);
void freeDataSpace(void *buffer);

int getAllZERFData(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                   VexoParameterPart *parameter, const char *path);
int setAllZERFData(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                   VexoParameterPart *parameter, const char *path);
/* getAllZERFData on the bytes of a whole file already in memory. */
int getAllZERFDataStream(const char *data, int length, VexoPictureRecord *record, VexoDisplayPart *display,
                         VexoTemperaturePart *temperature, VexoParameterPart *parameter);
int getAllPictureData(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                      VexoParameterPart *parameter, const char *path);
int setAllPictureData(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                      VexoParameterPart *parameter, const char *path);
int getAllPictureDataStream(const char *data, int length, VexoPictureRecord *record, VexoDisplayPart *display,
                            VexoTemperaturePart *temperature, VexoParameterPart *parameter);
/* *length: the capacity of out on entry, the stream's length on success. */
int setAllPictureDataStream(char *out, int *length, VexoPictureRecord *record, VexoDisplayPart *display,
                            VexoTemperaturePart *temperature, VexoParameterPart *parameter);

/* Text getters: a zero-terminated buffer for freeDataSpace, or null; *length
 * excludes the zero. */
char *getImageDescription(const char *path, int *length);
char *getImageDescriptionStream(const char *data, int length, int *textLength);
char *getDateTimeDataStream(const char *data, int length, int *textLength);
char *getInstrumentNumbertDataStream(const char *data, int length, int *textLength);
/* *code: 0 for plain text (ASCII or undefined character code), 1 otherwise. */
char *getUserCommentDataStream(const char *data, int length, int *code, int *textLength);
int setImageDescription(const char *path, const char *text, int length);

#ifdef __cplusplus
}
#endif

#endif /* PLATFORM_VEXOJPEG_VEXOJPEG_H */
