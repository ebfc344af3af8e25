/* Internal records and operations of libzerf; nothing here is exported. */
#ifndef ZERF_PRIVATE_H
#define ZERF_PRIVATE_H

#include "zerf.h"

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>
#include <qorf.h>
#include <stdlib.h>

/* Our own blocks come from the C heap (a test build can make one fail). */
#ifdef ZERF_FAULT_INJECTION
#include <qorf-alloc.h>
#define zerf_malloc qorf_malloc
#define zerf_calloc qorf_calloc
#define zerf_realloc qorf_realloc
#else
static inline void *zerf_malloc(size_t size)
{
    return malloc(size ? size : 1);
}

static inline void *zerf_calloc(size_t count, size_t size)
{
    return calloc(count ? count : 1, size ? size : 1);
}

static inline void *zerf_realloc(void *block, size_t size)
{
    return realloc(block, size ? size : 1);
}
#endif

#define ZERF_LOG_DOMAIN "jpeg-data"
#define ZERF_PAYLOAD_MAX 65533u

#define ZERF_MARKER_SOF0 0xc0
#define ZERF_MARKER_SOI 0xd8
#define ZERF_MARKER_EOI 0xd9
#define ZERF_MARKER_SOS 0xda
#define ZERF_MARKER_APP0 0xe0
#define ZERF_MARKER_APP1 0xe1
#define ZERF_MARKER_APP2 0xe2
#define ZERF_MARKER_APP15 0xef

typedef struct ZerfSection {
    uint8_t removed;
    uint8_t decoded;
    uint32_t marker;
    ZerfSectionKind kind;
    void *content;  /* raw payload, or the decoded object */
    uint32_t size;  /* raw payload length */
} ZerfSection;

typedef struct ZerfSegmentListShared {
    uint32_t ref_count;
    uint32_t directory_position;
    ExifLog *log;
} ZerfSegmentListShared;

typedef struct ZerfSegmentList {
    ZerfSection *sections;
    uint32_t count;
    unsigned char *scan;
    uint32_t scan_size;
    ZerfSegmentListShared *priv;
    uint32_t capacity;
    /* the parse stopped before the end of its input, so a write would
     * drop what it could not read */
    uint8_t unread;
} ZerfSegmentList;

struct ZerfDataPrivate {
    ExifLog *log;
    ExifMem *mem;
    ZerfSegmentList *list;
    ZerfFormatEntry **cache;
    uint32_t cache_count;
};

/* Handle checks shared by the exports: ZERF_ERR_ARGUMENT without a
 * handle, ZERF_ERR_NO_LIST without a segment list. */
int zerf_data_list(ZerfData *data, ZerfSegmentList **list);

/* Segment list. */
ZerfSegmentList *zerf_segment_list_new(void);
void zerf_segment_list_unref(ZerfSegmentList *list);
void zerf_segment_list_load(ZerfSegmentList *list, const unsigned char *d, uint32_t size);
void zerf_segment_list_read_file(ZerfSegmentList *list, const char *path);
int zerf_section_decode(ZerfSection *section);
/* The first section of marker and kind, decoded, or NULL (also when it
 * could not be decoded). */
ZerfSection *zerf_segment_list_find(ZerfSegmentList *list, uint32_t marker, ZerfSectionKind kind);
/* The first section of marker and kind, decoded, or NULL; ZERF_ERR_MEMORY
 * when a matching section could not be decoded for lack of memory. */
int zerf_segment_list_lookup(ZerfSegmentList *list, uint32_t marker, ZerfSectionKind kind,
                             ZerfSection **found);
/* Inserts count fresh decoded sections at index pos; each takes over one
 * reference to its object. */
int zerf_segment_list_insert(ZerfSegmentList *list, uint32_t pos, uint32_t marker,
                             ZerfSectionKind kind, void *const *objects, uint32_t count);
/* Gives the list the object of kind (adding a reference): the existing
 * section's object is replaced, or a new section goes where kind belongs. */
int zerf_segment_list_put(ZerfSegmentList *list, uint32_t marker, ZerfSectionKind kind,
                          void *object);
void zerf_section_release(ZerfSection *section);
int zerf_segment_list_save(ZerfSegmentList *list, unsigned char **buffer, uint32_t *length,
                           int skip_application);
int zerf_segment_list_save_file(ZerfSegmentList *list, const char *path);
void zerf_segment_list_dump(ZerfSegmentList *list);
const char *zerf_marker_get_name(uint32_t marker);
const char *zerf_marker_get_description(uint32_t marker);

/* Decoded objects of the list (no reference added); rc, when given,
 * receives the lookup's code. */
ExifData *zerf_list_exif(ZerfSegmentList *list, int *rc);
QorfData *zerf_list_radiometric(ZerfSegmentList *list, int *rc);
QorfChunkDirectory *zerf_list_directory(ZerfSegmentList *list, int *rc);

/* Entries. */
ExifIfd zerf_exif_ifd_for_tag(uint32_t tag);
uint32_t zerf_text_width(uint32_t format);
ZerfValueRecord *zerf_value_record_new(const void *values, uint32_t count, uint32_t unit,
                                       int32_t kind, uint32_t tag, int32_t format);
/* Appends to the array of a parameter list; ZERF_OK, ZERF_ERR_ARGUMENT or ZERF_ERR_MEMORY. */
int zerf_param_append(ZerfValueRecord ***array, uint32_t *count, ZerfValueRecord *record);

/* Format entries take over value bytes from the C heap. */
void zerf_format_entry_set_bytes(ZerfFormatEntry *entry, unsigned char *bytes, uint32_t size);

/* Stream cache. */
void zerf_stream_cache_drop(ZerfDataPrivate *priv, uint32_t tag);

#endif
