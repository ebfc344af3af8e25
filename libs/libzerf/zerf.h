/* libzerf: the marker sections, EXIF entries, radiometric entries, streams
 * and measure rules of a radiometric JPEG, held in memory and written back. */
#ifndef ZERF_H
#define ZERF_H

#include <stdint.h>
#include <libexif/exif-mem.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZERF_BUILDING_LIBRARY) && defined(__GNUC__)
#define ZERF_EXPORT __attribute__((visibility("default")))
#else
#define ZERF_EXPORT
#endif

#define ZERF_OK                     0
#define ZERF_ERR_ARGUMENT           1     /* null handle, list or required argument */
#define ZERF_ERR_MEMORY             3     /* memory exhausted or a constructor failed */
#define ZERF_ERR_INSERT_POSITION    10007 /* pieces would go past the end of the sections */
#define ZERF_ERR_NO_LIST            10008
#define ZERF_ERR_KIND               10009 /* entry kind outside 1..3, or not decodable */
#define ZERF_ERR_NO_EXIF            10010
#define ZERF_ERR_NO_RADIOMETRIC     10011
#define ZERF_ERR_NO_IFD             10012
#define ZERF_ERR_NO_OUTPUT          10013
#define ZERF_ERR_SHORT_WRITE        10014
#define ZERF_ERR_SECTION_WRITE      10015 /* an APP1/APP2 section gave no bytes or too many */
/* The reader stopped at bytes it could not follow (junk between segments, a
 * segment running past the end, a non-marker after FF) and kept only the
 * sections before them. Writing such a picture back would drop the rest, so
 * zerf_data_save_data and zerf_data_save_file refuse it and write nothing.
 * Reading, lookups and the main image work as usual. */
#define ZERF_ERR_UNREAD             10016

typedef enum ZerfSectionKind {
    ZERF_KIND_RAW = 0,
    ZERF_KIND_EXIF = 1,
    ZERF_KIND_GPS = 2,
    ZERF_KIND_RADIOMETRIC = 3,
    ZERF_KIND_CHUNK_DIRECTORY = 4,
    ZERF_KIND_SUB_STREAM = 5
} ZerfSectionKind;

typedef struct ZerfDataPrivate ZerfDataPrivate;

/* The handle: a small block holding the private record. */
typedef struct ZerfData {
    ZerfDataPrivate *priv;
} ZerfData;

/* A value record: count bytes for a byte record, count elements otherwise
 * (16-bit, 32-bit, or numerator/denominator pairs), in native order. */
typedef struct ZerfValueRecord {
    int32_t kind;     /* ZERF_KIND_EXIF, ZERF_KIND_GPS or ZERF_KIND_RADIOMETRIC */
    uint32_t tag;     /* low 16 bits significant */
    int32_t format;   /* libexif format number */
    void *values;     /* C heap */
    uint32_t count;
} ZerfValueRecord;

/* A parameter list; it owns its records. */
typedef struct ZerfDataParam {
    ZerfValueRecord **byte_data;
    uint32_t byte_count;
    ZerfValueRecord **short_data;
    uint32_t short_count;
    ZerfValueRecord **long_data;
    uint32_t long_count;
    ZerfValueRecord **rational_data;
    uint32_t rational_count;
} ZerfDataParam;

typedef struct ZerfRefBlock {
    uint32_t count;
    ExifMem *mem;
} ZerfRefBlock;

/* A reference-counted entry handed to callers. */
typedef struct ZerfFormatEntry {
    int32_t kind;      /* 1 EXIF, 3 radiometric, 5 stream, 0 thumbnail or main image */
    uint32_t tag;
    int32_t format;
    uint32_t components;
    unsigned char *data; /* C heap */
    uint32_t size;
    ZerfRefBlock *ref;
} ZerfFormatEntry;

typedef struct ZerfRational {
    uint32_t numerator;
    uint32_t denominator;
} ZerfRational;

typedef struct ZerfSRational {
    int32_t numerator;
    int32_t denominator;
} ZerfSRational;

#define ZERF_MEASURE_RULE_TEXT_SIZE 32
#define ZERF_MEASURE_RULE_PAIRS_MAX 10

/* One measure rule as kept in the radiometric section; 144 bytes. */
typedef struct ZerfMeasureRule {
    uint8_t value_a;                          /* tag 30001 */
    uint8_t flag_a;                           /* tag 30002, 0 or 1 */
    uint8_t value_b;                          /* tag 30009 */
    char text[ZERF_MEASURE_RULE_TEXT_SIZE];   /* tag 30003, not terminated */
    uint8_t flag_b;                           /* tag 30004, 0 or 1 */
    ZerfRational rational_a;                  /* tag 30005 */
    ZerfRational rational_b;                  /* tag 30006 */
    ZerfRational rational_c;                  /* tag 30007 */
    ZerfSRational pairs[ZERF_MEASURE_RULE_PAIRS_MAX]; /* tag 30008 */
    uint32_t pair_count;
} ZerfMeasureRule;

#if !defined(__cplusplus)
_Static_assert(sizeof(ZerfMeasureRule) == 144, "ZerfMeasureRule is a fixed 144-byte record");
#else
static_assert(sizeof(ZerfMeasureRule) == 144, "ZerfMeasureRule is a fixed 144-byte record");
#endif

/* Handle, reading and writing. */
ZERF_EXPORT ZerfData *zerf_data_new_from_file(const char *path);
ZERF_EXPORT ZerfData *zerf_data_new_from_data(const unsigned char *data, uint32_t size);
ZERF_EXPORT int zerf_data_save_data(ZerfData *data, unsigned char **buffer, uint32_t *length);
ZERF_EXPORT int zerf_data_save_file(ZerfData *data, const char *path);
ZERF_EXPORT void zerf_data_free(ZerfData *data);
ZERF_EXPORT void zerf_data_dump(ZerfData *data);

/* Value records. */
ZERF_EXPORT ZerfValueRecord *zerf_data_byte_data_new(const void *values, uint32_t count,
                                                     int32_t kind, uint32_t tag, int32_t format);
ZERF_EXPORT ZerfValueRecord *zerf_data_short_data_new(const void *values, uint32_t count,
                                                      int32_t kind, uint32_t tag, int32_t format);
ZERF_EXPORT ZerfValueRecord *zerf_data_sshort_data_new(const void *values, uint32_t count,
                                                       int32_t kind, uint32_t tag, int32_t format);
ZERF_EXPORT ZerfValueRecord *zerf_data_long_data_new(const void *values, uint32_t count,
                                                     int32_t kind, uint32_t tag, int32_t format);
ZERF_EXPORT ZerfValueRecord *zerf_data_rational_data_new(const void *values, uint32_t count,
                                                         int32_t kind, uint32_t tag, int32_t format);
ZERF_EXPORT void zerf_data_byte_data_free(ZerfValueRecord *record);
ZERF_EXPORT void zerf_data_short_data_free(ZerfValueRecord *record);
ZERF_EXPORT void zerf_data_sshort_data_free(ZerfValueRecord *record);
ZERF_EXPORT void zerf_data_long_data_free(ZerfValueRecord *record);
ZERF_EXPORT void zerf_data_rational_data_free(ZerfValueRecord *record);

/* Parameter lists. */
ZERF_EXPORT ZerfDataParam *zerf_data_param_new(void);
ZERF_EXPORT void zerf_data_param_free(ZerfDataParam *param);
ZERF_EXPORT int zerf_data_param_apped_byte_data(ZerfDataParam *param, ZerfValueRecord *record);
ZERF_EXPORT int zerf_data_param_apped_short_data(ZerfDataParam *param, ZerfValueRecord *record);
ZERF_EXPORT int zerf_data_param_apped_long_data(ZerfDataParam *param, ZerfValueRecord *record);
ZERF_EXPORT int zerf_data_param_apped_rational_data(ZerfDataParam *param, ZerfValueRecord *record);

/* Entries. */
ZERF_EXPORT int zerf_data_set_entry_data(ZerfData *data, const ZerfDataParam *param);
ZERF_EXPORT int zerf_data_remove_entry_data(ZerfData *data, uint32_t tag, int32_t kind);
ZERF_EXPORT ZerfFormatEntry *zerf_data_get_single_entry_data(ZerfData *data, uint32_t tag,
                                                             int32_t kind);
ZERF_EXPORT ZerfDataParam *zerf_data_get_all_entry_data(ZerfData *data);
ZERF_EXPORT int zerf_data_get_all_entry_value(ZerfData *data, ZerfFormatEntry ***entries);
ZERF_EXPORT int zerf_data_format_entry_parser_to_long(ZerfData *data, const ZerfFormatEntry *entry,
                                                      ZerfValueRecord **record);

/* Format entries. */
ZERF_EXPORT ZerfFormatEntry *zerf_format_entry_new(void);
ZERF_EXPORT ZerfFormatEntry *zerf_format_entry_new_mem(ExifMem *mem);
ZERF_EXPORT void zerf_format_entry_ref(ZerfFormatEntry *entry);
ZERF_EXPORT void zerf_format_entry_unref(ZerfFormatEntry *entry);
ZERF_EXPORT void zerf_format_entry_free(ZerfFormatEntry *entry);
ZERF_EXPORT void zerf_format_entries_free(ZerfFormatEntry **entries, uint32_t *count);
ZERF_EXPORT void zerf_format_entry_dump(const ZerfFormatEntry *entry, uint32_t level);

/* Streams, measure rules, thumbnail and main image. */
ZERF_EXPORT int zerf_data_set_stream_data(ZerfData *data, ZerfFormatEntry **streams,
                                          uint32_t count);
ZERF_EXPORT ZerfFormatEntry *zerf_data_get_single_stream_data(ZerfData *data, uint32_t tag);
ZERF_EXPORT int zerf_data_get_all_stream_data(ZerfData *data, ZerfFormatEntry ***streams,
                                              uint32_t *count);
ZERF_EXPORT int zerf_data_remove_stream_data(ZerfData *data, uint32_t tag);
ZERF_EXPORT int zerf_data_set_qorf_measure_rules(ZerfData *data, const ZerfMeasureRule *rules,
                                                 uint32_t count);
ZERF_EXPORT int zerf_data_get_qorf_measure_rules(ZerfData *data, ZerfMeasureRule **rules,
                                                 uint32_t *count);
ZERF_EXPORT ZerfFormatEntry *zerf_data_get_thumbnail_image(ZerfData *data);
ZERF_EXPORT int zerf_data_set_thumbnail_image(ZerfData *data, const unsigned char *bytes,
                                              uint32_t length);
ZERF_EXPORT ZerfFormatEntry *zerf_data_get_main_image(ZerfData *data);

#ifdef __cplusplus
}
#endif

#endif
