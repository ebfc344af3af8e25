#include "zerf-private.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

ZerfSegmentList *zerf_segment_list_new(void)
{
    ZerfSegmentList *list = zerf_calloc(1, sizeof(*list));

    if (!list)
        return NULL;
    list->priv = zerf_calloc(1, sizeof(*list->priv));
    if (!list->priv) {
        free(list);
        return NULL;
    }
    list->priv->ref_count = 1;
    return list;
}

void zerf_section_release(ZerfSection *section)
{
    if (!section->decoded) {
        free(section->content);
    } else {
        switch (section->kind) {
        case ZERF_KIND_EXIF:
            exif_data_unref(section->content);
            break;
        case ZERF_KIND_RADIOMETRIC:
            qorf_data_unref(section->content);
            break;
        case ZERF_KIND_CHUNK_DIRECTORY:
            qorf_chunk_directory_unref(section->content);
            break;
        case ZERF_KIND_SUB_STREAM:
            qorf_chunk_sub_stream_unref(section->content);
            break;
        default:
            free(section->content);
            break;
        }
    }
    section->content = NULL;
    section->size = 0;
    section->decoded = 0;
}

void zerf_segment_list_unref(ZerfSegmentList *list)
{
    uint32_t i;

    if (!list || --list->priv->ref_count)
        return;
    for (i = 0; i < list->count; i++)
        zerf_section_release(&list->sections[i]);
    free(list->sections);
    free(list->scan);
    if (list->priv->log)
        exif_log_unref(list->priv->log);
    free(list->priv);
    free(list);
}

/* Makes room for n more sections. */
static int zerf_segment_list_reserve(ZerfSegmentList *list, uint32_t n)
{
    ZerfSection *grown;
    uint32_t cap;

    if (n > UINT32_MAX / 2 - list->count)
        return ZERF_ERR_MEMORY;
    if (list->count + n <= list->capacity)
        return ZERF_OK;
    cap = list->capacity ? list->capacity * 2 : 16;
    while (cap < list->count + n)
        cap *= 2;
    grown = zerf_realloc(list->sections, sizeof(*grown) * cap);
    if (!grown) {
        EXIF_LOG_NO_MEMORY(list->priv->log, ZERF_LOG_DOMAIN, sizeof(*grown) * cap);
        return ZERF_ERR_MEMORY;
    }
    list->sections = grown;
    list->capacity = cap;
    return ZERF_OK;
}

static void zerf_log_header(ZerfSegmentList *list, const char *fmt, const unsigned char *p)
{
    char c[4][2] = { { (char)p[0], 0 }, { (char)p[1], 0 }, { (char)p[2], 0 }, { (char)p[3], 0 } };
    exif_log(list->priv->log, EXIF_LOG_CODE_CORRUPT_DATA, ZERF_LOG_DOMAIN, fmt,
             c[0], c[1], c[2], c[3]);
}

static ZerfSectionKind zerf_section_kind_of(ZerfSegmentList *list, uint32_t marker,
                                            const unsigned char *p, uint32_t len)
{
    if (marker == ZERF_MARKER_APP1 && len >= 4) {
        if (!memcmp(p, "Exif", 4))
            return ZERF_KIND_EXIF;
        if (!memcmp(p, QORF_MAGIC, 4))
            return ZERF_KIND_RADIOMETRIC;
        zerf_log_header(list, "app1 header '%s''%s''%s''%s' unkonw.", p);
    } else if (marker == ZERF_MARKER_APP2 && len >= QORF_CHUNK_HEADER_SIZE
               && !memcmp(p, QORF_MAGIC, 4)) {
        if (p[8] == QORF_CHUNK_DIRECTORY)
            return ZERF_KIND_CHUNK_DIRECTORY;
        if (p[8] == QORF_CHUNK_PIECE)
            return ZERF_KIND_SUB_STREAM;
        zerf_log_header(list, "app2 header '%s''%s''%s''%s' unkonw.", p);
    }
    return ZERF_KIND_RAW;
}

/* Parses d into sections. Every stop before the end of the input keeps the
 * sections read so far and marks the list unread. */
static int zerf_segment_list_parse(ZerfSegmentList *list, const unsigned char *d, uint32_t size)
{
    uint32_t o = 0;

    while (o < size) {
        ZerfSection *s;
        uint32_t fill = 0, limit = size - o < 7 ? size - o : 7, marker, len;

        while (fill < limit && d[o + fill] == 0xff)
            fill++;
        o += fill;
        /* a marker is 0xFF followed by 0xC0..0xFE */
        if (!fill || o >= size || d[o] < 0xc0 || d[o] == 0xff) {
            exif_log(list->priv->log, EXIF_LOG_CODE_CORRUPT_DATA, ZERF_LOG_DOMAIN,
                     "Data does not follow JPEG specification.");
            return 0;
        }
        if (zerf_segment_list_reserve(list, 1) != ZERF_OK)
            return 0;
        marker = d[o++];
        s = &list->sections[list->count++];
        memset(s, 0, sizeof(*s));
        s->marker = marker;
        if (marker == ZERF_MARKER_SOI || marker == ZERF_MARKER_EOI)
            continue;
        /* a cut length or payload: the section keeps its marker only */
        if (size - o < 2)
            return 0;
        len = (((uint32_t)d[o] << 8) | d[o + 1]) - 2u;
        if (len > size)
            return 0;
        o += 2;
        if (len > size - o)
            return 0;
        if (len) {
            s->content = zerf_malloc(len);
            if (!s->content) {
                EXIF_LOG_NO_MEMORY(list->priv->log, ZERF_LOG_DOMAIN, len);
                return 0;
            }
            memcpy(s->content, d + o, len);
            s->size = len;
        }
        s->kind = zerf_section_kind_of(list, marker, d + o, len);
        if (s->kind == ZERF_KIND_CHUNK_DIRECTORY)
            list->priv->directory_position = list->count - 1;
        if (marker == ZERF_MARKER_SOS) {
            /* the scan runs to the final FF D9, or to the end when a
             * trailer follows it */
            uint32_t n = size - o - len;
            if (n >= 2) {
                if (d[size - 2] == 0xff)
                    n -= 2;
                free(list->scan);
                list->scan = zerf_malloc(n);
                list->scan_size = 0;
                if (!list->scan) {
                    EXIF_LOG_NO_MEMORY(list->priv->log, ZERF_LOG_DOMAIN, n);
                    return 0;
                }
                memcpy(list->scan, d + o + len, n);
                list->scan_size = n;
                o += n;
            }
        }
        o += len;
    }
    return 1;
}

void zerf_segment_list_load(ZerfSegmentList *list, const unsigned char *d, uint32_t size)
{
    if (!list || !d)
        return;
    if (!zerf_segment_list_parse(list, d, size))
        list->unread = 1;
}

void zerf_segment_list_read_file(ZerfSegmentList *list, const char *path)
{
    FILE *f = fopen(path, "rb");
    unsigned char *bytes;
    long size;

    if (!f) {
        exif_log(list->priv->log, EXIF_LOG_CODE_CORRUPT_DATA, ZERF_LOG_DOMAIN,
                 "Path '%s' invalid.error code is %i", path, errno);
        return;
    }
    if (fseek(f, 0, SEEK_END) != 0) {
        fclose(f);
        return;
    }
    size = ftell(f);
    if (size < 0 || (unsigned long)size > UINT32_MAX) {
        EXIF_LOG_NO_MEMORY(list->priv->log, ZERF_LOG_DOMAIN " ftell failed:", size);
        fclose(f);
        return;
    }
    bytes = zerf_malloc((size_t)size);
    if (!bytes) {
        EXIF_LOG_NO_MEMORY(list->priv->log, ZERF_LOG_DOMAIN, size);
        fclose(f);
        return;
    }
    if (fseek(f, 0, SEEK_SET) != 0 || fread(bytes, 1, (size_t)size, f) != (size_t)size) {
        exif_log(list->priv->log, EXIF_LOG_CODE_CORRUPT_DATA, ZERF_LOG_DOMAIN,
                 "Could not read '%s'.", path);
    } else {
        zerf_segment_list_load(list, bytes, (uint32_t)size);
    }
    free(bytes);
    fclose(f);
}

int zerf_section_decode(ZerfSection *section)
{
    void *object = NULL;
    int result = QORF_ERR_CORRUPT;

    if (section->decoded)
        return ZERF_OK;
    switch (section->kind) {
    case ZERF_KIND_EXIF: {
        ExifData *ed = exif_data_new();
        if (!ed)
            return ZERF_ERR_MEMORY;
        /* keep tags libexif does not know */
        exif_data_unset_option(ed, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
        exif_data_set_option(ed, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
        exif_data_load_data(ed, section->content, section->size);
        object = ed;
        break;
    }
    case ZERF_KIND_RADIOMETRIC:
        object = qorf_data_parse(section->content, section->size, &result);
        break;
    case ZERF_KIND_CHUNK_DIRECTORY:
        object = qorf_chunk_directory_parse(section->content, section->size, &result);
        break;
    case ZERF_KIND_SUB_STREAM:
        /* the piece takes the payload block over */
        object = qorf_chunk_sub_stream_parse(section->content, section->size, &result);
        if (!object)
            return result == QORF_ERR_MEMORY ? ZERF_ERR_MEMORY : ZERF_ERR_KIND;
        section->content = object;
        section->decoded = 1;
        return ZERF_OK;
    default:
        return ZERF_ERR_KIND;
    }
    if (!object)
        return result == QORF_ERR_MEMORY ? ZERF_ERR_MEMORY : ZERF_ERR_KIND;
    free(section->content);
    section->content = object;
    section->decoded = 1;
    return ZERF_OK;
}

int zerf_segment_list_lookup(ZerfSegmentList *list, uint32_t marker, ZerfSectionKind kind,
                             ZerfSection **found)
{
    uint32_t i;

    *found = NULL;
    for (i = 0; list && i < list->count; i++) {
        ZerfSection *s = &list->sections[i];
        int rc;
        if (s->removed || s->marker != marker || s->kind != kind)
            continue;
        rc = zerf_section_decode(s);
        if (rc == ZERF_OK) {
            *found = s;
            return ZERF_OK;
        }
        /* a section we could not afford to read is not an absent one */
        if (rc == ZERF_ERR_MEMORY)
            return rc;
    }
    return ZERF_OK;
}

ZerfSection *zerf_segment_list_find(ZerfSegmentList *list, uint32_t marker, ZerfSectionKind kind)
{
    ZerfSection *s = NULL;
    zerf_segment_list_lookup(list, marker, kind, &s);
    return s;
}

static void *zerf_list_object(ZerfSegmentList *list, uint32_t marker, ZerfSectionKind kind,
                              int *rc)
{
    ZerfSection *s;
    int code = zerf_segment_list_lookup(list, marker, kind, &s);
    if (rc)
        *rc = code;
    return s ? s->content : NULL;
}

ExifData *zerf_list_exif(ZerfSegmentList *list, int *rc)
{
    return zerf_list_object(list, ZERF_MARKER_APP1, ZERF_KIND_EXIF, rc);
}

QorfData *zerf_list_radiometric(ZerfSegmentList *list, int *rc)
{
    return zerf_list_object(list, ZERF_MARKER_APP1, ZERF_KIND_RADIOMETRIC, rc);
}

QorfChunkDirectory *zerf_list_directory(ZerfSegmentList *list, int *rc)
{
    return zerf_list_object(list, ZERF_MARKER_APP2, ZERF_KIND_CHUNK_DIRECTORY, rc);
}

int zerf_segment_list_insert(ZerfSegmentList *list, uint32_t pos, uint32_t marker,
                             ZerfSectionKind kind, void *const *objects, uint32_t count)
{
    uint32_t i, dir = list->priv->directory_position;
    int rc, shift;

    if (pos > list->count)
        return ZERF_ERR_INSERT_POSITION;
    rc = zerf_segment_list_reserve(list, count);
    if (rc != ZERF_OK)
        return rc;
    /* the directory position follows its section when we insert in front of it */
    shift = kind != ZERF_KIND_CHUNK_DIRECTORY && pos <= dir && dir < list->count
            && list->sections[dir].kind == ZERF_KIND_CHUNK_DIRECTORY;
    memmove(list->sections + pos + count, list->sections + pos,
            sizeof(*list->sections) * (list->count - pos));
    for (i = 0; i < count; i++) {
        ZerfSection *s = &list->sections[pos + i];
        memset(s, 0, sizeof(*s));
        s->decoded = 1;
        s->marker = marker;
        s->kind = kind;
        s->content = objects[i];
    }
    list->count += count;
    if (shift)
        list->priv->directory_position += count;
    return ZERF_OK;
}

static void zerf_object_ref(ZerfSectionKind kind, void *object)
{
    switch (kind) {
    case ZERF_KIND_EXIF:
        exif_data_ref(object);
        break;
    case ZERF_KIND_RADIOMETRIC:
        qorf_data_ref(object);
        break;
    case ZERF_KIND_CHUNK_DIRECTORY:
        qorf_chunk_directory_ref(object);
        break;
    case ZERF_KIND_SUB_STREAM:
        qorf_chunk_sub_stream_ref(object);
        break;
    default:
        break;
    }
}

int zerf_segment_list_put(ZerfSegmentList *list, uint32_t marker, ZerfSectionKind kind,
                          void *object)
{
    ZerfSection *s;
    uint32_t pos = 1, i;
    int rc = zerf_segment_list_lookup(list, marker, kind, &s);

    if (rc != ZERF_OK)
        return rc;
    if (s) {
        if (s->content != object) {
            zerf_object_ref(kind, object);
            zerf_section_release(s);
            s->content = object;
            s->decoded = 1;
        }
        return ZERF_OK;
    }
    if (!list->count)
        return ZERF_OK; /* nothing to put a section into */
    if (kind == ZERF_KIND_CHUNK_DIRECTORY) {
        for (i = 0; i < list->count; i++)
            if (!list->sections[i].removed && list->sections[i].marker == ZERF_MARKER_APP1
                && list->sections[i].kind != ZERF_KIND_RAW)
                pos = i + 1;
        if (pos > list->count)
            pos = list->count;
    }
    zerf_object_ref(kind, object);
    rc = zerf_segment_list_insert(list, pos, marker, kind, &object, 1);
    if (rc != ZERF_OK) {
        ZerfSection dropped = { 0, 1, marker, kind, object, 0 };
        zerf_section_release(&dropped);
        return rc;
    }
    if (kind == ZERF_KIND_CHUNK_DIRECTORY)
        list->priv->directory_position = pos;
    return ZERF_OK;
}

/* ---- writing ---- */

typedef struct ZerfBuffer {
    unsigned char *bytes;
    uint32_t length;
    uint32_t capacity;
} ZerfBuffer;

static int zerf_buffer_append(ZerfBuffer *b, const void *bytes, uint32_t n)
{
    if (n > UINT32_MAX - b->length)
        return ZERF_ERR_MEMORY;
    if (b->length + n > b->capacity) {
        uint64_t cap = b->capacity ? b->capacity : 4096;
        unsigned char *grown;
        while (cap < (uint64_t)b->length + n)
            cap *= 2;
        if (cap > UINT32_MAX)
            cap = UINT32_MAX;
        grown = zerf_realloc(b->bytes, (size_t)cap);
        if (!grown)
            return ZERF_ERR_MEMORY;
        b->bytes = grown;
        b->capacity = (uint32_t)cap;
    }
    if (n)
        memcpy(b->bytes + b->length, bytes, n);
    b->length += n;
    return ZERF_OK;
}

/* Grows the buffer to hold at least total bytes in one step; a failure leaves
 * it as it was, for the appends to report. */
static void zerf_buffer_reserve(ZerfBuffer *b, uint64_t total)
{
    unsigned char *grown;

    if (total <= b->capacity || total > UINT32_MAX)
        return;
    grown = zerf_realloc(b->bytes, (size_t)total);
    if (!grown)
        return;
    b->bytes = grown;
    b->capacity = (uint32_t)total;
}

/* The bytes of a decoded section that is written by encoding its content. */
typedef struct ZerfEncoded {
    unsigned char *bytes;
    uint32_t n;
    int done;
} ZerfEncoded;

static int zerf_section_needs_encoding(const ZerfSection *s)
{
    return s->decoded
           && (s->kind == ZERF_KIND_EXIF || s->kind == ZERF_KIND_RADIOMETRIC
               || s->kind == ZERF_KIND_CHUNK_DIRECTORY);
}

static void zerf_section_encode(const ZerfSection *s, ZerfEncoded *e)
{
    unsigned int n = 0;
    uint32_t n32 = 0;

    e->bytes = NULL;
    switch (s->kind) {
    case ZERF_KIND_EXIF:
        exif_data_save_data(s->content, &e->bytes, &n);
        break;
    case ZERF_KIND_RADIOMETRIC:
        qorf_data_save_data(s->content, &e->bytes, &n32);
        n = n32;
        break;
    case ZERF_KIND_CHUNK_DIRECTORY:
        qorf_chunk_directory_save_directory_data(s->content, &e->bytes, &n32);
        n = n32;
        break;
    default:
        break;
    }
    e->n = n;
    e->done = 1;
}

static int zerf_section_written(const ZerfSection *s, int skip_application)
{
    if (s->removed)
        return 0;
    return !(skip_application && s->marker >= ZERF_MARKER_APP0 && s->marker <= ZERF_MARKER_APP15);
}

/* The bytes a save writes: sub-streams with their payloads, encoded sections
 * with their encoded bytes where known (else the size they were read with;
 * the appends grow the buffer should they write more). */
static uint64_t zerf_segment_list_saved_size(const ZerfSegmentList *list, int skip_application,
                                             const ZerfEncoded *encoded)
{
    uint64_t total = 0;
    uint32_t i;

    for (i = 0; i < list->count; i++) {
        const ZerfSection *s = &list->sections[i];
        uint64_t payload = s->size;

        if (!zerf_section_written(s, skip_application))
            continue;
        total += 2;
        if (s->marker == ZERF_MARKER_SOI || s->marker == ZERF_MARKER_EOI)
            continue;
        if (s->decoded && s->kind == ZERF_KIND_SUB_STREAM)
            payload = ((const QorfChunkSubStream *)s->content)->payload_size;
        else if (encoded && encoded[i].done)
            payload = encoded[i].n;
        total += 2 + payload;
        if (s->marker == ZERF_MARKER_SOS)
            total += list->scan_size;
    }
    return total;
}

static int zerf_buffer_append_segment(ZerfBuffer *b, const unsigned char *payload, uint32_t n)
{
    unsigned char len[2];
    int rc;

    if (n > ZERF_PAYLOAD_MAX)
        return ZERF_ERR_SECTION_WRITE;
    len[0] = (unsigned char)((n + 2) >> 8);
    len[1] = (unsigned char)(n + 2);
    rc = zerf_buffer_append(b, len, 2);
    return rc == ZERF_OK ? zerf_buffer_append(b, payload, n) : rc;
}

/* encoded: the section's bytes when they were encoded beforehand, or null. */
static int zerf_section_write_application(ZerfBuffer *b, const ZerfSection *s, ZerfEncoded *encoded)
{
    ZerfEncoded own = { NULL, 0, 0 };
    int rc;

    if (!s->decoded)
        return zerf_buffer_append_segment(b, s->content, s->size);
    if (s->kind == ZERF_KIND_SUB_STREAM) {
        const QorfChunkSubStream *piece = s->content;
        return piece->payload_size
                   ? zerf_buffer_append_segment(b, piece->payload, piece->payload_size)
                   : ZERF_ERR_SECTION_WRITE;
    }
    if (!zerf_section_needs_encoding(s))
        return ZERF_ERR_SECTION_WRITE;
    if (!encoded || !encoded->done) {
        encoded = &own;
        zerf_section_encode(s, encoded);
    }
    if (!encoded->bytes || !encoded->n) {
        free(encoded->bytes);
        encoded->bytes = NULL;
        return ZERF_ERR_SECTION_WRITE;
    }
    rc = zerf_buffer_append_segment(b, encoded->bytes, encoded->n);
    free(encoded->bytes);
    encoded->bytes = NULL;
    return rc;
}

int zerf_segment_list_save(ZerfSegmentList *list, unsigned char **buffer, uint32_t *length,
                           int skip_application)
{
    ZerfBuffer b = { *buffer, 0, 0 };
    ZerfEncoded *encoded = NULL;
    uint32_t i;
    int rc = ZERF_OK;

    *length = 0;
    /* Writing back less than was read would lose the rest of the picture.
     * A list without sections writes nothing, so it still saves as empty;
     * the main image (skip_application) is a read, not a save. */
    if (list->unread && list->count && !skip_application)
        rc = ZERF_ERR_UNREAD;
    if (rc == ZERF_OK) {
        /* Encoded sections first, so that the output is sized once; without
         * room for their list they are encoded as they are written. */
        encoded = list->count ? zerf_calloc(list->count, sizeof *encoded) : NULL;
        for (i = 0; encoded && i < list->count; i++) {
            const ZerfSection *s = &list->sections[i];
            if (zerf_section_written(s, skip_application)
                && (s->marker == ZERF_MARKER_APP1 || s->marker == ZERF_MARKER_APP2)
                && zerf_section_needs_encoding(s))
                zerf_section_encode(s, &encoded[i]);
        }
        zerf_buffer_reserve(&b, zerf_segment_list_saved_size(list, skip_application, encoded));
    }
    for (i = 0; i < list->count && rc == ZERF_OK; i++) {
        const ZerfSection *s = &list->sections[i];
        unsigned char marker[2] = { 0xff, (unsigned char)s->marker };

        if (!zerf_section_written(s, skip_application))
            continue;
        rc = zerf_buffer_append(&b, marker, 2);
        if (rc != ZERF_OK || s->marker == ZERF_MARKER_SOI || s->marker == ZERF_MARKER_EOI)
            continue;
        if (s->marker == ZERF_MARKER_APP1 || s->marker == ZERF_MARKER_APP2) {
            rc = zerf_section_write_application(&b, s, encoded ? &encoded[i] : NULL);
        } else {
            rc = zerf_buffer_append_segment(&b, s->content, s->size);
            if (rc == ZERF_OK && s->marker == ZERF_MARKER_SOS)
                rc = zerf_buffer_append(&b, list->scan, list->scan_size);
        }
    }
    for (i = 0; encoded && i < list->count; i++)
        free(encoded[i].bytes);
    free(encoded);
    if (rc != ZERF_OK) {
        free(b.bytes);
        *buffer = NULL;
        return rc;
    }
    *buffer = b.bytes;
    *length = b.length;
    return ZERF_OK;
}

/* Writes beside the target and renames over it, so a failed write never
 * costs the file that was there. */
int zerf_segment_list_save_file(ZerfSegmentList *list, const char *path)
{
    unsigned char *bytes = NULL;
    uint32_t length = 0, done = 0;
    struct stat st;
    size_t path_len;
    char *temp;
    int fd, rc;

    rc = zerf_segment_list_save(list, &bytes, &length, 0);
    if (!bytes)
        return rc;
    /* only an existing file is replaced */
    if (stat(path, &st) != 0) {
        free(bytes);
        return -1;
    }
    path_len = strlen(path);
    temp = zerf_malloc(path_len + sizeof(".XXXXXX"));
    if (!temp) {
        free(bytes);
        return ZERF_ERR_MEMORY;
    }
    memcpy(temp, path, path_len);
    memcpy(temp + path_len, ".XXXXXX", sizeof(".XXXXXX"));
    fd = mkstemp(temp);
    if (fd < 0) {
        rc = errno;
        free(temp);
        free(bytes);
        return rc;
    }
    fchmod(fd, st.st_mode & 07777);
    while (done < length) {
        ssize_t n = write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += (uint32_t)n;
    }
    free(bytes);
    if (done < length || fsync(fd) != 0) {
        close(fd);
        unlink(temp);
        free(temp);
        return ZERF_ERR_SHORT_WRITE;
    }
    if (close(fd) != 0) {
        unlink(temp);
        free(temp);
        return ZERF_ERR_SHORT_WRITE;
    }
    rc = rename(temp, path) == 0 ? ZERF_OK : -1;
    if (rc != ZERF_OK)
        unlink(temp);
    free(temp);
    return rc;
}

void zerf_segment_list_dump(ZerfSegmentList *list)
{
    uint32_t i;

    printf("Dumping JPEG data (%i bytes of data)...\n", (int)list->scan_size);
    for (i = 0; i < list->count; i++) {
        const ZerfSection *s = &list->sections[i];

        printf("Section %i (marker 0x%x - %s):\n", (int)i, (unsigned)s->marker,
               zerf_marker_get_name(s->marker));
        printf("  Description: %s\n", zerf_marker_get_description(s->marker));
        if (s->marker == ZERF_MARKER_SOI || s->marker == ZERF_MARKER_EOI)
            continue;
        if (s->marker == ZERF_MARKER_APP1 || s->marker == ZERF_MARKER_APP2) {
            if (!s->decoded)
                exif_log(list->priv->log, EXIF_LOG_CODE_CORRUPT_DATA, ZERF_LOG_DOMAIN,
                         "not analyze in priv marker '%i'.", (int)s->kind);
            else if (s->kind == ZERF_KIND_EXIF)
                exif_data_dump(s->content);
            else if (s->kind == ZERF_KIND_RADIOMETRIC)
                qorf_data_dump(s->content, 2);
            else if (s->kind == ZERF_KIND_CHUNK_DIRECTORY || s->kind == ZERF_KIND_SUB_STREAM)
                exif_log(list->priv->log, EXIF_LOG_CODE_CORRUPT_DATA, ZERF_LOG_DOMAIN,
                         "is qorf chunk of app2");
            else
                exif_log(list->priv->log, EXIF_LOG_CODE_CORRUPT_DATA, ZERF_LOG_DOMAIN,
                         "unknow type of app2");
            continue;
        }
        printf("  Size: %i\n", (int)s->size);
        printf("  Unknown content.\n");
    }
}
