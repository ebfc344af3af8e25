#include "qorf.h"

#include "qorf-alloc.h"
#include "qorf-io.h"

#include <libexif/exif-format.h>
#include <libexif/exif-utils.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define QORF_ENTRY_HEADER_SIZE 12u

/* ---- entries ---- */

QorfEntry *qorf_entry_new_mem(ExifMem *mem)
{
    QorfEntry *entry;

    if (!mem)
        return NULL;
    entry = exif_mem_alloc(mem, sizeof(*entry));
    if (!entry)
        return NULL;
    memset(entry, 0, sizeof(*entry));
    entry->ref_count = 1;
    entry->mem = mem;
    exif_mem_ref(mem);
    return entry;
}

void qorf_entry_ref(QorfEntry *entry)
{
    if (entry)
        entry->ref_count++;
}

void qorf_entry_unref(QorfEntry *entry)
{
    ExifMem *mem;

    if (!entry || --entry->ref_count)
        return;
    mem = entry->mem;
    exif_mem_free(mem, entry->data);
    exif_mem_free(mem, entry);
    exif_mem_unref(mem);
}

/* Appends printf output at *used, never past buf_size. */
static void qorf_text_append(char *buf, uint32_t buf_size, uint32_t *used,
                             const char *fmt, long long a, long long b)
{
    int n;

    if (*used + 1 >= buf_size)
        return;
    n = snprintf(buf + *used, buf_size - *used, fmt, a, b);
    if (n > 0)
        *used += (uint32_t)n < buf_size - *used ? (uint32_t)n : buf_size - *used - 1;
}

const char *qorf_entry_get_value(const QorfEntry *entry, ExifByteOrder order,
                                 char *buf, uint32_t buf_size)
{
    uint32_t used = 0, unit, i;

    if (!buf || !buf_size)
        return buf;
    memset(buf, 0, buf_size);
    if (!entry || !entry->data)
        return buf;
    unit = qorf_format_size(entry->format);
    if (!unit || (uint64_t)unit * entry->components != entry->size)
        return buf;
    if (entry->format == EXIF_FORMAT_ASCII) {
        uint32_t n = entry->size < buf_size - 1 ? entry->size : buf_size - 1;
        memcpy(buf, entry->data, n);
        return buf;
    }
    for (i = 0; i < entry->components; i++) {
        const unsigned char *p = entry->data + (size_t)i * unit;
        const char *sep = i ? ", " : "";
        qorf_text_append(buf, buf_size, &used, sep, 0, 0);
        switch (entry->format) {
        case EXIF_FORMAT_SBYTE:
            qorf_text_append(buf, buf_size, &used, "%lld", (signed char)p[0], 0);
            break;
        case EXIF_FORMAT_SHORT:
            qorf_text_append(buf, buf_size, &used, "%lld", exif_get_short(p, order), 0);
            break;
        case EXIF_FORMAT_SSHORT:
            qorf_text_append(buf, buf_size, &used, "%lld", exif_get_sshort(p, order), 0);
            break;
        case EXIF_FORMAT_LONG:
            qorf_text_append(buf, buf_size, &used, "%lld", exif_get_long(p, order), 0);
            break;
        case EXIF_FORMAT_SLONG:
            qorf_text_append(buf, buf_size, &used, "%lld", exif_get_slong(p, order), 0);
            break;
        case EXIF_FORMAT_RATIONAL:
            qorf_text_append(buf, buf_size, &used, "%lld/%lld",
                             exif_get_long(p, order), exif_get_long(p + 4, order));
            break;
        case EXIF_FORMAT_SRATIONAL:
            qorf_text_append(buf, buf_size, &used, "%lld/%lld",
                             exif_get_slong(p, order), exif_get_slong(p + 4, order));
            break;
        default: /* BYTE, UNDEFINED; floats are shown as their bytes too */
            qorf_text_append(buf, buf_size, &used, "%lld", p[0], 0);
            break;
        }
    }
    return buf;
}

/* ---- contents ---- */

QorfContent *qorf_content_new(void)
{
    QorfContent *content = qorf_calloc(1, sizeof(*content));
    if (content)
        content->ref_count = 1;
    return content;
}

void qorf_content_ref(QorfContent *content)
{
    if (content)
        content->ref_count++;
}

void qorf_content_unref(QorfContent *content)
{
    uint32_t i;

    if (!content || --content->ref_count)
        return;
    for (i = 0; i < content->count; i++) {
        if (content->entries[i]) {
            content->entries[i]->parent = NULL;
            qorf_entry_unref(content->entries[i]);
        }
    }
    free(content->entries);
    free(content);
}

QorfEntry *qorf_content_get_entry(const QorfContent *content, uint32_t tag)
{
    uint32_t i;

    if (!content)
        return NULL;
    for (i = 0; i < content->count; i++)
        if (content->entries[i] && (content->entries[i]->tag & 0xffff) == (tag & 0xffff))
            return content->entries[i];
    return NULL;
}

int qorf_content_add_entry(QorfContent *content, QorfEntry *entry)
{
    QorfEntry **grown;

    if (!content || !entry || entry->parent)
        return QORF_ERR_ARGUMENT;
    grown = qorf_realloc(content->entries, sizeof(*grown) * (content->count + 1));
    if (!grown)
        return QORF_ERR_MEMORY;
    content->entries = grown;
    content->entries[content->count++] = entry;
    entry->parent = content;
    qorf_entry_ref(entry);
    return QORF_OK;
}

void qorf_content_remove_entry(QorfContent *content, QorfEntry *entry)
{
    uint32_t i;

    if (!content || !entry)
        return;
    for (i = 0; i < content->count; i++) {
        if (content->entries[i] == entry) {
            memmove(content->entries + i, content->entries + i + 1,
                    sizeof(*content->entries) * (content->count - i - 1));
            content->count--;
            entry->parent = NULL;
            qorf_entry_unref(entry);
            return;
        }
    }
}

static QorfContent *qorf_content_read(QorfReader *r)
{
    QorfContent *content = qorf_content_new();
    uint32_t n, i;

    if (!content) {
        r->failed = r->out_of_memory = 1;
        return NULL;
    }
    n = qorf_read_u16(r);
    for (i = 0; i < n && !r->failed; i++) {
        uint32_t tag = qorf_read_u16(r);
        uint32_t format = qorf_read_u16(r);
        uint32_t components = qorf_read_u32(r);
        uint32_t size = qorf_read_u32(r);
        const unsigned char *value = qorf_read_bytes(r, size);
        uint32_t unit = qorf_format_size(format);
        ExifMem *mem;
        QorfEntry *entry;

        if (r->failed)
            break;
        /* Readers size buffers by the count: it must be what the value holds. */
        if (unit ? (uint64_t)unit * components != size : components > size) {
            r->failed = 1;
            break;
        }
        mem = exif_mem_new_default();
        entry = qorf_entry_new_mem(mem);
        exif_mem_unref(mem);
        if (!entry || (size && !(entry->data = exif_mem_alloc(entry->mem, size)))
            || qorf_content_add_entry(content, entry) != QORF_OK) {
            qorf_entry_unref(entry);
            r->failed = r->out_of_memory = 1;
            break;
        }
        entry->tag = tag;
        entry->format = format;
        entry->components = components;
        entry->size = size;
        if (size)
            memcpy(entry->data, value, size);
        qorf_entry_unref(entry);
    }
    if (r->failed) {
        qorf_content_unref(content);
        return NULL;
    }
    return content;
}

static void qorf_content_write(QorfWriter *w, const QorfContent *content)
{
    uint32_t i, n = 0;

    for (i = 0; content && i < content->count; i++)
        n += content->entries[i] != NULL;
    if (n > 0xffff) {
        w->error = QORF_ERR_TOO_LARGE;
        return;
    }
    qorf_write_u16(w, n);
    for (i = 0; content && i < content->count; i++) {
        const QorfEntry *e = content->entries[i];
        if (!e)
            continue;
        if (e->format > 0xffff || (e->size && !e->data)) {
            w->error = QORF_ERR_ARGUMENT;
            return;
        }
        qorf_write_u16(w, e->tag & 0xffff);
        qorf_write_u16(w, e->format);
        qorf_write_u32(w, e->components);
        qorf_write_u32(w, e->size);
        qorf_write_bytes(w, e->data, e->size);
    }
}

/* ---- radiometric data ---- */

QorfData *qorf_data_new(void)
{
    QorfData *data = qorf_calloc(1, sizeof(*data));

    if (!data)
        return NULL;
    data->content = qorf_content_new();
    if (!data->content) {
        free(data);
        return NULL;
    }
    data->order = EXIF_BYTE_ORDER_INTEL;
    data->ref_count = 1;
    return data;
}

static void qorf_data_clear_rules(QorfData *data)
{
    uint32_t i;

    for (i = 0; i < data->rule_count; i++)
        qorf_content_unref(data->rules[i]);
    free(data->rules);
    data->rules = NULL;
    data->rule_count = 0;
}

QorfData *qorf_data_parse(const unsigned char *payload, uint32_t size, int *result)
{
    QorfReader r;
    QorfData *data;
    uint32_t n, i;

    *result = QORF_ERR_CORRUPT;
    if (qorf_reader_open(&r, payload, size, 0) != 0)
        return NULL;
    data = qorf_calloc(1, sizeof(*data));
    if (!data) {
        *result = QORF_ERR_MEMORY;
        return NULL;
    }
    data->order = r.order;
    data->ref_count = 1;
    data->content = qorf_content_read(&r);
    n = data->content ? qorf_read_u16(&r) : 0;
    /* each rule needs at least its two-byte count */
    if (data->content && !r.failed && n <= (r.size - r.pos) / 2) {
        data->rules = qorf_calloc(n, sizeof(*data->rules));
        if (!data->rules)
            r.failed = r.out_of_memory = 1;
        for (i = 0; i < n && !r.failed; i++) {
            data->rules[i] = qorf_content_read(&r);
            if (data->rules[i])
                data->rule_count++;
        }
    } else {
        r.failed = 1;
    }
    if (r.failed || r.pos != r.size) {
        qorf_data_unref(data);
        *result = r.out_of_memory ? QORF_ERR_MEMORY : QORF_ERR_CORRUPT;
        return NULL;
    }
    *result = QORF_OK;
    return data;
}

QorfData *qorf_data_new_from_data(const unsigned char *payload, uint32_t size)
{
    int result;
    return qorf_data_parse(payload, size, &result);
}

void qorf_data_ref(QorfData *data)
{
    if (data)
        data->ref_count++;
}

void qorf_data_unref(QorfData *data)
{
    if (!data || --data->ref_count)
        return;
    qorf_content_unref(data->content);
    qorf_data_clear_rules(data);
    free(data);
}

void qorf_data_set_byte_order(QorfData *data, ExifByteOrder order)
{
    if (data && (order == EXIF_BYTE_ORDER_MOTOROLA || order == EXIF_BYTE_ORDER_INTEL))
        data->order = order;
}

ExifByteOrder qorf_data_get_byte_order(const QorfData *data)
{
    return data ? data->order : EXIF_BYTE_ORDER_INTEL;
}

int qorf_data_set_measure_rule_contents(QorfData *data, QorfContent **contents,
                                        uint32_t count)
{
    QorfContent **rules = NULL;
    uint32_t i, n = 0;

    if (!data || (count && !contents))
        return QORF_ERR_ARGUMENT;
    if (count) {
        rules = qorf_calloc(count, sizeof(*rules));
        if (!rules)
            return QORF_ERR_MEMORY;
        /* slots whose content could not be made are left out */
        for (i = 0; i < count; i++) {
            if (contents[i]) {
                qorf_content_ref(contents[i]);
                rules[n++] = contents[i];
            }
        }
    }
    qorf_data_clear_rules(data);
    data->rules = rules;
    data->rule_count = n;
    return QORF_OK;
}

int qorf_data_save_data(const QorfData *data, unsigned char **out, uint32_t *size)
{
    QorfWriter w;
    uint32_t i;

    if (!out || !size)
        return QORF_ERR_ARGUMENT;
    *out = NULL;
    *size = 0;
    if (!data)
        return QORF_ERR_ARGUMENT;
    qorf_writer_open(&w, data->order, 0);
    qorf_content_write(&w, data->content);
    qorf_write_u16(&w, data->rule_count);
    for (i = 0; i < data->rule_count; i++)
        qorf_content_write(&w, data->rules[i]);
    return qorf_writer_finish(&w, out, size);
}

static void qorf_content_dump(const QorfContent *content, ExifByteOrder order,
                              unsigned int indent)
{
    char value[256];
    uint32_t i;

    for (i = 0; content && i < content->count; i++) {
        const QorfEntry *e = content->entries[i];
        if (!e)
            continue;
        printf("%*sTag 0x%04x (format %u, %u components, %u bytes): %s\n",
               (int)indent, "", (unsigned)(e->tag & 0xffff), (unsigned)e->format,
               (unsigned)e->components, (unsigned)e->size,
               qorf_entry_get_value(e, order, value, sizeof(value)));
    }
}

void qorf_data_dump(const QorfData *data, unsigned int indent)
{
    uint32_t i;

    if (!data)
        return;
    printf("%*sRadiometric data (%s byte order, %u entries, %u measure rules)\n",
           (int)indent, "", exif_byte_order_get_name(data->order),
           data->content ? (unsigned)data->content->count : 0u, (unsigned)data->rule_count);
    qorf_content_dump(data->content, data->order, indent + 2);
    for (i = 0; i < data->rule_count; i++) {
        printf("%*sMeasure rule %u:\n", (int)indent + 2, "", (unsigned)i);
        qorf_content_dump(data->rules[i], data->order, indent + 4);
    }
}
