/*
 * jpegdec.c - marker walk, tables, bit reader and baseline scans of the JPEG
 * decoder. Progressive scans are in jpegdec_progressive.c, the block
 * routines in jpegdec_blocks.c.
 */
#include "codecs/jpegdec/jpegdec_internal.h"

#include <string.h>

#define JPEGDEC_FIXED_BYTES 14528
#define JPEGDEC_BASE_BYTES 1001024

_Static_assert(sizeof(struct JpegDecoder) + 63 + JPEGDEC_EXTRACT_CAPACITY <= JPEGDEC_FIXED_BYTES + JPEGDEC_BASE_BYTES,
               "decoder state must fit the fixed part of the memory size");

/* ---- sampling layouts -------------------------------------------------- */

typedef struct Layout {
    uint32_t code;
    int mcuWidth;
    int mcuHeight;
    int progressiveFactor; /* coefficient bytes per pixel of the store */
    uint8_t reduce[3][2];  /* per component: halve horizontally, vertically */
} Layout;

static const Layout kLayouts[] = {
    {JPEGDEC_GREY, 8, 8, 2, {{0, 0}, {0, 0}, {0, 0}}},
    {JPEGDEC_444, 8, 8, 6, {{0, 0}, {1, 1}, {1, 1}}},
    {JPEGDEC_440, 8, 16, 4, {{0, 0}, {1, 0}, {1, 0}}},
    {JPEGDEC_422, 16, 8, 4, {{0, 0}, {0, 1}, {0, 1}}},
    {JPEGDEC_420, 16, 16, 3, {{0, 0}, {0, 0}, {0, 0}}},
    {JPEGDEC_420_CB12_CR21, 16, 16, 4, {{0, 0}, {0, 1}, {1, 0}}},
    {JPEGDEC_420_CB21_CR12, 16, 16, 4, {{0, 0}, {1, 0}, {0, 1}}},
};

static const Layout *findLayout(uint32_t code)
{
    for (size_t i = 0; i < sizeof(kLayouts) / sizeof(kLayouts[0]); ++i)
        if (kLayouts[i].code == code)
            return &kLayouts[i];
    return NULL;
}

static int64_t roundUp(int64_t value, int64_t unit)
{
    return (value + unit - 1) / unit * unit;
}

/* Pictures whose padded size equals the plane size are written straight
 * into the caller's planes; all others go through internal planes. */
static int needsInternalPlanes(uint32_t code, int32_t width, int32_t height)
{
    if (code == JPEGDEC_GREY)
        return (width % 8) != 0 || (height % 8) != 0;
    if (code == JPEGDEC_420)
        return (width % 16) != 0 || (height % 16) != 0;
    return 1;
}

/* Width and height that size the internal planes and the coefficient store,
 * and the internal plane bytes. */
static void planeArea(uint32_t code, int64_t w, int64_t h, int64_t *u, int64_t *v, int64_t *planeBytes)
{
    const int64_t w8 = roundUp(w, 8), h8 = roundUp(h, 8), w16 = roundUp(w, 16), h16 = roundUp(h, 16);
    const int internal = needsInternalPlanes(code, (int32_t)w, (int32_t)h);
    if (code == JPEGDEC_GREY) {
        *u = internal ? w8 : w;
        *v = internal ? h8 : h;
        *planeBytes = internal ? w8 * h8 : 0;
    } else if (code == JPEGDEC_420) {
        *u = internal ? w16 : w;
        *v = internal ? h16 : h;
        *planeBytes = internal ? w16 * h16 * 3 / 2 : 0;
    } else {
        *u = w16;
        *v = h16;
        *planeBytes = (code == JPEGDEC_444 ? 3 : 2) * w16 * h16;
    }
}

static int64_t progressiveStoreBytes(int64_t area)
{
    return area + ((((area >> 7) + 63)) & ~(int64_t)63);
}

JpegResult jpegDecGetMemSize(JpegMemInfo *mem)
{
    if (!mem || !mem->format || mem->width <= 0 || mem->height <= 0)
        return JPEGDEC_ERR_ARGUMENT;
    const Layout *layout = findLayout(mem->format->samplingCode);
    if (!layout)
        return JPEGDEC_ERR_SIZE;
    int64_t u, v, planeBytes;
    planeArea(layout->code, mem->width, mem->height, &u, &v, &planeBytes);
    if (u > JPEGDEC_MAX_SIDE || v > JPEGDEC_MAX_SIDE)
        return JPEGDEC_ERR_UNSUPPORTED;
    int64_t extra = planeBytes + JPEGDEC_FIXED_BYTES;
    if (mem->format->progressive)
        extra += progressiveStoreBytes(u * v * layout->progressiveFactor);
    const int64_t total = extra + JPEGDEC_BASE_BYTES;
    if (total > INT32_MAX)
        return JPEGDEC_ERR_UNSUPPORTED;
    mem->size = (int32_t)total;
    return JPEGDEC_OK;
}

/* ---- Huffman tables ---------------------------------------------------- */

/* Builds the lookup structures; 0 when the table cannot be a code. */
static int buildHuffTable(JpegHuffTable *t, int isDc)
{
    int total = 0;
    for (int l = 0; l < 16; ++l)
        total += t->counts[l];
    if (total > 256)
        return 0;
    if (isDc)
        for (int i = 0; i < total; ++i)
            if (t->symbols[i] > 15)
                return 0;

    memset(t->fast, 0, sizeof(t->fast));
    uint32_t code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = t->counts[length - 1];
        t->valueOffset[length] = index - (int32_t)code;
        for (int i = 0; i < count; ++i, ++code, ++index) {
            if (code >= (1u << length))
                return 0;
            if (length <= 8) {
                const int span = 1 << (8 - length);
                for (int j = 0; j < span; ++j)
                    t->fast[(code << (8 - length)) + j] = (uint16_t)((length << 8) | t->symbols[index]);
            }
        }
        t->maxCode[length] = count ? (int32_t)code - 1 : -1;
        code <<= 1;
    }
    return 1;
}

static void installTable(JpegHuffTable *t, const uint8_t counts[16], const uint8_t *symbols, int symbolCount)
{
    memcpy(t->counts, counts, 16);
    memcpy(t->symbols, symbols, (size_t)symbolCount);
    t->defined = 1;
}

static void installDefaultTables(struct JpegDecoder *dec)
{
    installTable(&dec->dc[0], jpegStdDcLuminanceCounts, jpegStdDcLuminanceSymbols, 12);
    installTable(&dec->dc[1], jpegStdDcChrominanceCounts, jpegStdDcChrominanceSymbols, 12);
    installTable(&dec->ac[0], jpegStdAcLuminanceCounts, jpegStdAcLuminanceSymbols, 162);
    installTable(&dec->ac[1], jpegStdAcChrominanceCounts, jpegStdAcChrominanceSymbols, 162);
}

/* ---- bit reader -------------------------------------------------------- */

/* Moves past the next marker at or after the byte boundary and resets the
 * DC predictors; 0 when no marker is left. */
int jpegRestart(struct JpegDecoder *dec)
{
    uint64_t byte = (dec->bitPosition + 7) >> 3;
    for (; byte + 1 < dec->bitLength; ++byte) {
        const uint8_t next = dec->bitData[byte + 1];
        if (dec->bitData[byte] == 0xFF && next >= 0xC0 && next != 0xFF)
            break;
    }
    if (byte + 1 >= dec->bitLength)
        return 0;
    dec->bitPosition = (byte + 2) * 8;
    for (int i = 0; i < 3; ++i)
        dec->predictor[i] = 1024;
    dec->restartCounter = dec->restartInterval;
    return 1;
}

/* ---- creation ---------------------------------------------------------- */

static void layoutPlanes(struct JpegDecoder *dec, uint8_t **cursor)
{
    const size_t yBytes = (size_t)dec->paddedWidth * (size_t)dec->paddedHeight;
    const size_t cBytes = (size_t)(dec->paddedWidth / 2) * (size_t)(dec->paddedHeight / 2);
    dec->internalPlanes = needsInternalPlanes(dec->samplingCode, dec->width, dec->height);
    if (!dec->internalPlanes)
        return;
    dec->internalPlane[0] = *cursor;
    *cursor += yBytes;
    if (dec->samplingCode != JPEGDEC_GREY) {
        dec->internalPlane[1] = *cursor;
        *cursor += cBytes;
        dec->internalPlane[2] = *cursor;
        *cursor += cBytes;
    }
}

JpegResult jpegDecCreate(JpegMemInfo *mem, JpegDecHandle *handle)
{
    if (!mem || !mem->format || !handle)
        return JPEGDEC_ERR_ARGUMENT;
    if (!mem->base)
        return JPEGDEC_ERR_MEMORY;
    const Layout *layout = findLayout(mem->format->samplingCode);
    if (!layout)
        return JPEGDEC_ERR_UNSUPPORTED;
    JpegMemInfo query = *mem;
    const JpegResult sized = jpegDecGetMemSize(&query);
    if (sized != JPEGDEC_OK)
        return sized;
    if (mem->size < query.size)
        return JPEGDEC_ERR_ARGUMENT;

    uint8_t *base = (uint8_t *)mem->base;
    uint8_t *aligned = base + ((64 - ((uintptr_t)base & 63)) & 63);
    struct JpegDecoder *dec = (struct JpegDecoder *)aligned;
    memset(dec, 0, sizeof(*dec));
    dec->width = mem->width;
    dec->height = mem->height;
    dec->samplingCode = layout->code;
    dec->componentCount = layout->code == JPEGDEC_GREY ? 1 : 3;
    dec->progressive = mem->format->progressive ? 1 : 0;
    dec->mcuWidth = layout->mcuWidth;
    dec->mcuHeight = layout->mcuHeight;
    dec->paddedWidth = (int32_t)roundUp(mem->width, layout->mcuWidth);
    dec->paddedHeight = (int32_t)roundUp(mem->height, layout->mcuHeight);
    installDefaultTables(dec);
    jpegSelectBlockRoutines(dec->routine, 2);

    uint8_t *cursor = aligned + sizeof(*dec);
    dec->extractArea = cursor;
    cursor += JPEGDEC_EXTRACT_CAPACITY;
    layoutPlanes(dec, &cursor);
    if (dec->progressive)
        jpegLayoutCoefficientStore(dec, cursor);
    *handle = dec;
    return JPEGDEC_OK;
}

void jpegDecUseSimd(JpegDecHandle handle, int on)
{
    if (handle)
        jpegSelectBlockRoutines(handle->routine, on ? 2 : 0);
}

uint32_t jpegDecGetVersion(void)
{
    return JPEGDEC_VERSION;
}

JpegResult jpegDecEnableDataExtraction(JpegDecHandle handle, int32_t on)
{
    if (!handle)
        return JPEGDEC_ERR_ARGUMENT;
    handle->extractOn = on ? 1 : 0;
    return JPEGDEC_OK;
}

int32_t jpegDecGetExtractedData(JpegDecHandle handle, const uint8_t **data)
{
    if (!handle || !data)
        return (int32_t)JPEGDEC_ERR_ARGUMENT;
    if (!handle->extractOn || handle->extractOverflow || handle->extractCount < 6)
        return 0;
    const int32_t length = (handle->extractArea[4] | (handle->extractArea[5] << 8)) + 6;
    const int32_t limit = (handle->paddedHeight / 16) * (handle->paddedHeight / 16);
    if (length > limit || length > handle->extractCount)
        return 0;
    *data = handle->extractArea;
    return length;
}

/* ---- frame header ------------------------------------------------------ */

static inline uint32_t read16(const uint8_t *p)
{
    return ((uint32_t)p[0] << 8) | p[1];
}

/* Sampling code of H/V factors, reduced when all factors are even. */
static uint32_t samplingCode(const uint8_t h[3], const uint8_t v[3], uint8_t rh[3], uint8_t rv[3])
{
    int allH = 1, allV = 1;
    for (int i = 0; i < 3; ++i) {
        rh[i] = h[i];
        rv[i] = v[i];
        allH &= h[i] == 0 || h[i] == 2;
        allV &= v[i] == 0 || v[i] == 2;
    }
    for (int i = 0; i < 3; ++i) {
        if (allH)
            rh[i] /= 2;
        if (allV)
            rv[i] /= 2;
    }
    return ((uint32_t)rh[0] << 28) | ((uint32_t)rv[0] << 24) | ((uint32_t)rh[1] << 20) | ((uint32_t)rv[1] << 16)
           | ((uint32_t)rh[2] << 12) | ((uint32_t)rv[2] << 8);
}

typedef struct FrameHeader {
    int32_t width;
    int32_t height;
    int32_t count;
    uint32_t code;
    uint8_t id[3];
    uint8_t h[3];
    uint8_t v[3];
    uint8_t quant[3];
} FrameHeader;

/* Parses SOF at p (after the marker) with avail bytes left. */
static JpegResult parseFrameHeader(const uint8_t *p, size_t avail, FrameHeader *frame)
{
    if (avail < 8)
        return JPEGDEC_ERR_STREAM;
    const uint32_t length = read16(p);
    if (length > avail)
        return JPEGDEC_ERR_STREAM;
    if (p[2] != 8)
        return JPEGDEC_ERR_UNSUPPORTED;
    frame->height = (int32_t)read16(p + 3);
    frame->width = (int32_t)read16(p + 5);
    frame->count = p[7];
    if (frame->count < 1 || length != 3u * (uint32_t)frame->count + 8)
        return JPEGDEC_ERR_STREAM;
    if (frame->count >= 4)
        return JPEGDEC_ERR_UNSUPPORTED;
    if (frame->width == 0 || frame->height == 0)
        return JPEGDEC_ERR_STREAM;
    uint8_t h[3] = {0, 0, 0}, v[3] = {0, 0, 0}, rh[3], rv[3];
    for (int i = 0; i < frame->count; ++i) {
        const uint8_t *c = p + 8 + 3 * i;
        frame->id[i] = c[0];
        h[i] = c[1] >> 4;
        v[i] = c[1] & 15;
        frame->quant[i] = c[2];
        if (h[i] == 0 || v[i] == 0 || c[2] > 3)
            return JPEGDEC_ERR_STREAM;
    }
    /* The reduced factors name the layout; the scan is read with each
     * component's own factors (all 2x1 or 2x2 is 4:4:4 in larger MCUs). */
    frame->code = samplingCode(h, v, rh, rv);
    memcpy(frame->h, h, 3);
    memcpy(frame->v, v, 3);
    return JPEGDEC_OK;
}

JpegResult jpegDecGetImageInfo(const uint8_t *data, int32_t length, JpegImageInfo *info)
{
    if (!info || !info->format || length < 1)
        return JPEGDEC_ERR_ARGUMENT;
    if (!data)
        return JPEGDEC_ERR_MEMORY;
    const size_t size = (size_t)length;
    size_t i = 0;
    while (i + 1 < size) {
        const uint8_t marker = data[i + 1];
        if (data[i] != 0xFF || marker < 0xC0 || marker == 0xFF) {
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0xD8 || marker == 0xD9)
            continue;
        if (marker == 0xC3)
            return JPEGDEC_ERR_UNSUPPORTED;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            FrameHeader frame;
            const JpegResult result = parseFrameHeader(data + i, size - i, &frame);
            if (result != JPEGDEC_OK)
                return result;
            info->width = frame.width;
            info->height = frame.height;
            info->format->samplingCode = frame.code;
            info->format->componentCount = frame.count;
            info->format->progressive = marker == 0xC2;
            return JPEGDEC_OK;
        }
        if (i + 2 > size)
            break;
        i += read16(data + i);
    }
    return JPEGDEC_ERR_STREAM;
}

static JpegResult applyFrameHeader(struct JpegDecoder *dec, const uint8_t *p, size_t avail, int progressive)
{
    FrameHeader frame;
    const JpegResult result = parseFrameHeader(p, avail, &frame);
    if (result != JPEGDEC_OK)
        return result;
    const Layout *layout = findLayout(frame.code);
    if (!layout || (frame.count == 1) != (frame.code == JPEGDEC_GREY))
        return JPEGDEC_ERR_UNSUPPORTED;
    /* The planes and memory were laid out for the creation format. */
    if (frame.code != dec->samplingCode || roundUp(frame.width, layout->mcuWidth) != dec->paddedWidth
        || roundUp(frame.height, layout->mcuHeight) != dec->paddedHeight)
        return JPEGDEC_ERR_SIZE;
    dec->frameWidth = frame.width;
    dec->frameHeight = frame.height;
    dec->frameProgressive = progressive;
    dec->maxH = 1;
    dec->maxV = 1;
    for (int i = 0; i < frame.count; ++i) {
        JpegComponent *c = &dec->component[i];
        c->id = frame.id[i];
        c->h = frame.h[i];
        c->v = frame.v[i];
        c->quantTable = frame.quant[i];
        c->reduceH = layout->reduce[i][0];
        c->reduceV = layout->reduce[i][1];
        if (c->h > dec->maxH)
            dec->maxH = c->h;
        if (c->v > dec->maxV)
            dec->maxV = c->v;
    }
    dec->frameSeen = 1;
    return JPEGDEC_OK;
}

/* ---- table segments ---------------------------------------------------- */

static JpegResult readQuantTables(struct JpegDecoder *dec, const uint8_t *p, size_t length)
{
    if (length - 2 <= 64)
        return JPEGDEC_ERR_STREAM;
    size_t at = 2;
    while (length - at >= 65) {
        const uint8_t pq = p[at] >> 4, tq = p[at] & 15;
        if (pq != 0 || tq > 3)
            return JPEGDEC_ERR_STREAM;
        for (int k = 0; k < 64; ++k)
            dec->quant[tq][jpegZigzag[k]] = p[at + 1 + k];
        at += 65;
    }
    return JPEGDEC_OK;
}

static JpegResult readHuffTables(struct JpegDecoder *dec, const uint8_t *p, size_t length)
{
    size_t at = 2;
    while (at < length) {
        if (length - at < 17)
            return JPEGDEC_ERR_STREAM;
        const uint8_t tc = p[at] >> 4, th = p[at] & 15;
        if (tc > 1 || th > 3)
            return JPEGDEC_ERR_STREAM;
        int total = 0;
        for (int l = 0; l < 16; ++l)
            total += p[at + 1 + l];
        if (total > 256 || (size_t)total > length - at - 17)
            return JPEGDEC_ERR_STREAM;
        JpegHuffTable *t = tc == 0 ? &dec->dc[th] : &dec->ac[th];
        installTable(t, p + at + 1, p + at + 17, total);
        at += 17 + (size_t)total;
    }
    return JPEGDEC_OK;
}

/* ---- scans ------------------------------------------------------------- */

/* Removes byte stuffing in place from p: FF 00 becomes FF, restart markers
 * stay, any other marker ends the data. Returns the compacted length and
 * the bytes of input used. */
static size_t compactScanData(uint8_t *p, size_t avail, size_t *used)
{
    size_t r = 0, w = 0;
    while (r < avail) {
        /* Runs without FF move whole; nothing moves before the first FF 00. */
        const uint8_t *ff = (const uint8_t *)memchr(p + r, 0xFF, avail - r);
        const size_t run = ff ? (size_t)(ff - (p + r)) : avail - r;
        if (w != r)
            memmove(p + w, p + r, run);
        w += run;
        r += run;
        if (r + 1 >= avail)
            break;
        const uint8_t next = p[r + 1];
        if (next == 0x00) {
            p[w++] = 0xFF;
            r += 2;
        } else if (next >= 0xD0 && next <= 0xD7) {
            p[w++] = 0xFF;
            p[w++] = next;
            r += 2;
        } else {
            break;
        }
    }
    *used = r;
    return w;
}

static int componentIndex(const struct JpegDecoder *dec, uint8_t id)
{
    for (int i = 0; i < dec->componentCount; ++i)
        if (dec->component[i].id == id)
            return i;
    return -1;
}

/* Blocks of component c across and down the picture, partial ones
 * counting as one. */
static void componentBlocks(const struct JpegDecoder *dec, int c, int32_t *across, int32_t *down)
{
    const JpegComponent *comp = &dec->component[c];
    const int64_t w = ((int64_t)dec->frameWidth * comp->h + dec->maxH - 1) / dec->maxH;
    const int64_t h = ((int64_t)dec->frameHeight * comp->v + dec->maxV - 1) / dec->maxV;
    *across = (int32_t)((w + 7) / 8);
    *down = (int32_t)((h + 7) / 8);
}

static inline uint8_t *blockArea(const struct JpegDecoder *dec, int c, int32_t bx, int32_t by)
{
    const JpegComponent *comp = &dec->component[c];
    const int32_t row = (by >> comp->reduceV) * 8;
    const size_t column = (size_t)((bx >> comp->reduceH) * 8);
    if (row >= dec->internalFrom[c])
        return dec->internalPlane[c] + (size_t)(row - dec->internalFrom[c]) * (size_t)dec->stride[c] + column;
    return dec->plane[c] + (size_t)row * (size_t)dec->stride[c] + column;
}

static inline void emitBlock(struct JpegDecoder *dec, int c, int16_t *block, int32_t bx, int32_t by, int flat)
{
    const JpegComponent *comp = &dec->component[c];
    if (flat)
        jpegFlatBlock(block, blockArea(dec, c, bx, by), dec->stride[c], comp->reduceH, comp->reduceV, bx & 1, by & 1);
    else
        dec->routine[1 + comp->reduceH + 2 * comp->reduceV](block, blockArea(dec, c, bx, by), dec->stride[c], bx & 1,
                                                            by & 1);
}

void jpegEmitBlock(struct JpegDecoder *dec, int c, int16_t *block, int32_t bx, int32_t by, int flat)
{
    emitBlock(dec, c, block, bx, by, flat);
}

void jpegComponentBlocks(const struct JpegDecoder *dec, int c, int32_t *across, int32_t *down)
{
    componentBlocks(dec, c, across, down);
}

void jpegMcuCount(const struct JpegDecoder *dec, int32_t *across, int32_t *down)
{
    *across = (int32_t)(((int64_t)dec->frameWidth + 8 * dec->maxH - 1) / (8 * dec->maxH));
    *down = (int32_t)(((int64_t)dec->frameHeight + 8 * dec->maxV - 1) / (8 * dec->maxV));
}

void jpegBuildFastAc(struct JpegDecoder *dec, int index)
{
    const JpegHuffTable *table = &dec->ac[index];
    int16_t *fast = dec->acFast[index];
    for (int i = 0; i < 512; ++i) {
        /* A code of up to 9 bits is found from the first 9 bits alone. */
        const uint64_t word = (uint64_t)i << 55;
        int length = 0;
        const int rs = jpegSymbolOf(table, word, &length);
        fast[i] = 0;
        if (rs < 0 || length > 9)
            continue;
        const int r = rs >> 4, size = rs & 15;
        if (size == 0)
            fast[i] = (int16_t)((r << 4) | length);
        else if (size <= 7 && length + size <= 9)
            fast[i] = (int16_t)(jpegExtendedAfter(word, length, size) * 256 + (r << 4) + length + size);
    }
}

/* Larger baseline scans look further ahead than the decoder state has room
 * for: an 11-bit table with entries as in jpegBuildFastAc, built per scan on
 * the stack by walking the codes of a built AC table. Scans of fewer blocks
 * than JPEGDEC_WIDE_LOOKAHEAD_BLOCKS use the 9-bit tables of the state,
 * which cost nothing to set up. */
#define JPEGDEC_SCAN_LOOKAHEAD_BITS 11
#define JPEGDEC_STATE_LOOKAHEAD_BITS 9
#define JPEGDEC_WIDE_LOOKAHEAD_BLOCKS 1024

static void buildScanLookahead(const JpegHuffTable *table, int16_t *fast)
{
    enum { BITS = JPEGDEC_SCAN_LOOKAHEAD_BITS };
    memset(fast, 0, sizeof(int16_t) << BITS);
    uint32_t code = 0;
    int index = 0;
    for (int length = 1; length <= BITS; ++length, code <<= 1)
        for (int i = 0; i < table->counts[length - 1]; ++i, ++code, ++index) {
            const int rs = table->symbols[index], r = rs >> 4, size = rs & 15;
            if (size == 0) {
                const int span = 1 << (BITS - length);
                for (int j = 0; j < span; ++j)
                    fast[(code << (BITS - length)) + (uint32_t)j] = (int16_t)((r << 4) | length);
            } else if (size <= 7 && length + size <= BITS) {
                const int span = 1 << (BITS - length - size);
                for (uint32_t bits = 0; bits < (1u << size); ++bits) {
                    const int16_t entry = (int16_t)(jpegExtend(bits, size) * 256 + (r << 4) + length + size);
                    const uint32_t first = ((code << size) | bits) << (BITS - length - size);
                    for (int j = 0; j < span; ++j)
                        fast[first + (uint32_t)j] = entry;
                }
            }
        }
}

/* Decodes one baseline block into block (all zero before) with the
 * quantisation values in zigzag order, reading through the bit cache *cache,
 * which the scan keeps between blocks, and the AC lookahead acFast of
 * lookaheadBits; lsb collects the low bits of zigzag positions 1 to 8 for
 * extraction. 0 on a bad code, 2 when no AC
 * coefficient was written, else 1. */
static inline __attribute__((always_inline)) int decodeBlock(struct JpegDecoder *dec, int16_t *block,
                                                             JpegBitCache *cache,
                                                             const JpegHuffTable *dcTable,
                                                             const JpegHuffTable *acTable, const int16_t *acFast,
                                                             const uint16_t *zigzagQuant, int c, uint32_t *lsb,
                                                             const int lookaheadBits)
{
    JpegBitCache b = *cache;
    jpegBitsEnsure(dec, &b);

    int length = 0;
    const int s = jpegSymbolOf(dcTable, b.word, &length);
    if (s < 0)
        return 0;
    int32_t diff;
    if (s <= 16) {
        diff = jpegExtendedAfter(b.word, length, s);
        jpegBitsSkip(&b, length + s);
    } else {
        /* not a valid category; read as the general bit reader does */
        dec->bitPosition = b.position + (uint64_t)length;
        diff = jpegExtend(jpegGetBits(dec, s), s);
        b.position = dec->bitPosition;
        jpegBitsLoad(dec, &b);
    }
    dec->predictor[c] = jpegWrapAdd(dec->predictor[c], jpegWrapScale(diff, zigzagQuant[0], 0));
    block[0] = (int16_t)dec->predictor[c];

    int result = 2;
    for (int k = 1; k < 64;) {
        /* A lookahead entry takes at most its index bits; the full
         * decoding below makes sure of its own 32. */
        if (b.valid < lookaheadBits)
            jpegBitsLoad(dec, &b);
        const int fast = acFast[b.word >> (64 - lookaheadBits)];
        int r;
        int32_t value;
        if (fast) {
            jpegBitsSkip(&b, fast & 15);
            r = (fast >> 4) & 15;
            value = fast >> 8;
            if (value == 0) {
                if (r == 15) {
                    k += 16;
                    continue;
                }
                break;
            }
        } else {
            jpegBitsEnsure(dec, &b);
            const int rs = jpegSymbolOf(acTable, b.word, &length);
            if (rs < 0) {
                *cache = b;
                return 0;
            }
            r = rs >> 4;
            const int size = rs & 15;
            if (size == 0) {
                jpegBitsSkip(&b, length);
                if (r == 15) {
                    k += 16;
                    continue;
                }
                break;
            }
            value = jpegExtendedAfter(b.word, length, size);
            jpegBitsSkip(&b, length + size);
        }
        k += r;
        if (k > 63) {
            *cache = b;
            return 0;
        }
        if (lsb && k <= 8)
            *lsb |= (uint32_t)(value & 1) << (k - 1);
        block[jpegZigzag[k]] = (int16_t)(value * (int32_t)zigzagQuant[k]);
        result = 1;
        ++k;
    }
    *cache = b;
    return result;
}

/* Brings the bit cache and the decoder's bit position together after an
 * MCU: the position for the checks that follow, and back into the cache when
 * a restart marker moved it. */
static inline void syncPosition(struct JpegDecoder *dec, const JpegBitCache *b)
{
    dec->bitPosition = b->position;
}

static inline void reloadAfterRestart(const struct JpegDecoder *dec, JpegBitCache *b)
{
    if (dec->bitPosition != b->position) {
        b->position = dec->bitPosition;
        jpegBitsLoad(dec, b);
    }
}

/* Hamming (15,11) syndrome of the low 15 bits. */
static uint8_t syndrome15(uint32_t bits)
{
    uint8_t s = 0;
    for (int i = 0; i < 15; ++i)
        if (bits & (1u << i))
            s ^= (uint8_t)(i + 1);
    return s;
}

static void appendExtracted(struct JpegDecoder *dec, uint32_t bits)
{
    const uint8_t byte = (uint8_t)((syndrome15(bits >> 16) << 4) | syndrome15(bits & 0x7FFF));
    if (dec->extractCount < JPEGDEC_EXTRACT_CAPACITY) {
        dec->extractArea[dec->extractCount++] = byte;
    } else {
        dec->extractOverflow = 1;
        dec->extractArea[dec->extractCount - 1] = byte;
    }
}

/* Per scan component: its tables and its quantisation values in zigzag
 * order, and its blocks across and down the picture. */
typedef struct ScanComponent {
    const JpegHuffTable *dc;
    const JpegHuffTable *ac;
    const int16_t *acFast;
    uint16_t zigzagQuant[64];
    int32_t across;
    int32_t down;
    /* Where its blocks go, as emitBlock finds it, kept out of the decoder
     * state so that the coefficient stores do not make it be read again. */
    JpegBlockRoutine routine;
    int32_t h;
    int32_t v;
    int32_t reduceH;
    int32_t reduceV;
    int32_t stride;
    int32_t internalFrom;
    uint8_t *plane;
    uint8_t *internalPlane;
} ScanComponent;

static void placeScanComponent(const struct JpegDecoder *dec, int c, ScanComponent *sc)
{
    const JpegComponent *comp = &dec->component[c];
    sc->routine = dec->routine[1 + comp->reduceH + 2 * comp->reduceV];
    sc->h = comp->h;
    sc->v = comp->v;
    sc->reduceH = comp->reduceH;
    sc->reduceV = comp->reduceV;
    sc->stride = dec->stride[c];
    sc->internalFrom = dec->internalFrom[c];
    sc->plane = dec->plane[c];
    sc->internalPlane = dec->internalPlane[c];
}

/* emitBlock with the component's placement at hand. */
static inline __attribute__((always_inline)) void emitScanBlock(const ScanComponent *sc, int16_t *block, int32_t bx,
                                                                int32_t by, int flat)
{
    const int32_t row = (by >> sc->reduceV) * 8;
    const size_t column = (size_t)((bx >> sc->reduceH) * 8);
    uint8_t *const area = row >= sc->internalFrom
                              ? sc->internalPlane + (size_t)(row - sc->internalFrom) * (size_t)sc->stride + column
                              : sc->plane + (size_t)row * (size_t)sc->stride + column;
    if (flat)
        jpegFlatBlock(block, area, sc->stride, sc->reduceH, sc->reduceV, bx & 1, by & 1);
    else
        sc->routine(block, area, sc->stride, bx & 1, by & 1);
}

/* A decoded block waiting for its transform. */
typedef struct PendingBlock {
    const ScanComponent *sc;
    int16_t *block;
    int32_t bx;
    int32_t by;
    int flat;
} PendingBlock;

static inline __attribute__((always_inline)) void emitPending(PendingBlock *pending)
{
    if (pending->sc)
        emitScanBlock(pending->sc, pending->block, pending->bx, pending->by, pending->flat);
    pending->sc = NULL;
}

/* Each block is transformed after the next one of its MCU is decoded, which
 * lets the processor overlap the transform with the bit reading; every
 * block of an MCU is placed before the checks that follow it. */
static inline __attribute__((always_inline)) JpegResult decodeMcus(struct JpegDecoder *dec, const ScanComponent *scan,
                                                                   const int extract, const int lookaheadBits)
{
    int32_t mcusAcross, mcusDown;
    jpegMcuCount(dec, &mcusAcross, &mcusDown);
    const int scanComponents = dec->scanComponents;
    JpegBitCache b;
    b.position = dec->bitPosition;
    jpegBitsLoad(dec, &b);
    PendingBlock pending = {NULL, NULL, 0, 0, 0};
    int turn = 0;
    for (int32_t my = 0; my < mcusDown; ++my)
        for (int32_t mx = 0; mx < mcusAcross; ++mx) {
            uint32_t lsb[4] = {0, 0, 0, 0};
            int blockNumber = 0;
            for (int i = 0; i < scanComponents; ++i) {
                const ScanComponent *sc = &scan[i];
                const int c = dec->scanComponent[i];
                for (int v = 0; v < sc->v; ++v)
                    for (int h = 0; h < sc->h; ++h, ++blockNumber) {
                        uint32_t *bits = extract && blockNumber < 4 ? &lsb[blockNumber] : NULL;
                        int16_t *block = dec->block[turn];
                        const int decoded = decodeBlock(dec, block, &b, sc->dc, sc->ac, sc->acFast, sc->zigzagQuant,
                                                        c, bits, lookaheadBits);
                        emitPending(&pending);
                        if (!decoded) {
                            syncPosition(dec, &b);
                            return JPEGDEC_ERR_STREAM;
                        }
                        const int32_t bx = mx * sc->h + h, by = my * sc->v + v;
                        if (bx < sc->across && by < sc->down) {
                            pending.sc = sc;
                            pending.block = block;
                            pending.bx = bx;
                            pending.by = by;
                            pending.flat = decoded == 2;
                            turn ^= 1;
                        } else {
                            memset(block, 0, sizeof(dec->block[0]));
                        }
                    }
            }
            emitPending(&pending);
            syncPosition(dec, &b);
            if (jpegBitsOverrun(dec))
                return JPEGDEC_ERR_STREAM;
            if (extract)
                appendExtracted(dec, lsb[0] | (lsb[1] << 8) | (lsb[2] << 16) | (lsb[3] << 24));
            if (!jpegAfterMcu(dec, my == mcusDown - 1 && mx == mcusAcross - 1))
                return JPEGDEC_ERR_STREAM;
            reloadAfterRestart(dec, &b);
        }
    return JPEGDEC_OK;
}

/* A scan of one component: its blocks in rows, no MCU grouping. */
static inline __attribute__((always_inline)) JpegResult decodeSingle(struct JpegDecoder *dec,
                                                                     const ScanComponent *sc,
                                                                     const int lookaheadBits)
{
    const int c = dec->scanComponent[0];
    JpegBitCache b;
    b.position = dec->bitPosition;
    jpegBitsLoad(dec, &b);
    for (int32_t by = 0; by < sc->down; ++by)
        for (int32_t bx = 0; bx < sc->across; ++bx) {
            const int decoded =
                decodeBlock(dec, dec->block[0], &b, sc->dc, sc->ac, sc->acFast, sc->zigzagQuant, c, NULL, lookaheadBits);
            syncPosition(dec, &b);
            if (!decoded || jpegBitsOverrun(dec))
                return JPEGDEC_ERR_STREAM;
            emitScanBlock(sc, dec->block[0], bx, by, decoded == 2);
            if (!jpegAfterMcu(dec, by == sc->down - 1 && bx == sc->across - 1))
                return JPEGDEC_ERR_STREAM;
            reloadAfterRestart(dec, &b);
        }
    return JPEGDEC_OK;
}

static JpegResult decodeBaselineScan(struct JpegDecoder *dec)
{
    for (int i = 0; i < dec->scanComponents; ++i)
        if (!dec->dc[dec->scanDc[i]].defined || !dec->ac[dec->scanAc[i]].defined)
            return JPEGDEC_ERR_STREAM;
    /* A scan that failed mid-block may have left coefficients behind. */
    memset(dec->block, 0, sizeof(dec->block));
    ScanComponent scan[3];
    int64_t blocks = 0;
    for (int i = 0; i < dec->scanComponents; ++i) {
        const int c = dec->scanComponent[i];
        const uint16_t *q = dec->quant[dec->component[c].quantTable];
        scan[i].dc = &dec->dc[dec->scanDc[i]];
        scan[i].ac = &dec->ac[dec->scanAc[i]];
        scan[i].acFast = dec->acFast[dec->scanAc[i]];
        for (int k = 0; k < 64; ++k)
            scan[i].zigzagQuant[k] = q[jpegZigzag[k]];
        componentBlocks(dec, c, &scan[i].across, &scan[i].down);
        placeScanComponent(dec, c, &scan[i]);
        blocks += (int64_t)scan[i].across * scan[i].down;
    }
    int16_t lookahead[3][1 << JPEGDEC_SCAN_LOOKAHEAD_BITS];
    const int wide = blocks >= JPEGDEC_WIDE_LOOKAHEAD_BLOCKS;
    if (wide)
        for (int i = 0; i < dec->scanComponents; ++i) {
            /* components that share an AC table share its lookahead */
            scan[i].acFast = lookahead[i];
            for (int j = 0; j < i; ++j)
                if (dec->scanAc[j] == dec->scanAc[i])
                    scan[i].acFast = scan[j].acFast;
            if (scan[i].acFast == lookahead[i])
                buildScanLookahead(scan[i].ac, lookahead[i]);
        }
    if (dec->scanComponents == 1)
        return wide ? decodeSingle(dec, scan, JPEGDEC_SCAN_LOOKAHEAD_BITS)
                    : decodeSingle(dec, scan, JPEGDEC_STATE_LOOKAHEAD_BITS);
    if (dec->extractOn && dec->samplingCode == JPEGDEC_420)
        return wide ? decodeMcus(dec, scan, 1, JPEGDEC_SCAN_LOOKAHEAD_BITS)
                    : decodeMcus(dec, scan, 1, JPEGDEC_STATE_LOOKAHEAD_BITS);
    return wide ? decodeMcus(dec, scan, 0, JPEGDEC_SCAN_LOOKAHEAD_BITS)
                : decodeMcus(dec, scan, 0, JPEGDEC_STATE_LOOKAHEAD_BITS);
}

/* Decodes the scan whose header starts at data + at (after the marker);
 * *next receives the position of the marker that ended its data. */
static JpegResult decodeScan(struct JpegDecoder *dec, uint8_t *data, size_t size, size_t at, size_t *next)
{
    if (at + 2 > size)
        return JPEGDEC_ERR_STREAM;
    const uint32_t length = read16(data + at);
    if (length < 2 || at + length > size)
        return JPEGDEC_ERR_STREAM;
    const uint8_t *h = data + at;
    const int ns = length >= 3 ? h[2] : 0;
    if (ns < 1 || ns > 3 || length != 2u * (uint32_t)ns + 6)
        return JPEGDEC_ERR_STREAM;

    size_t used;
    uint8_t *scanData = data + at + length;
    const size_t compacted = compactScanData(scanData, size - at - length, &used);
    *next = at + length + used;

    for (int t = 0; t < 4; ++t) {
        if (dec->dc[t].defined && !buildHuffTable(&dec->dc[t], 1))
            return JPEGDEC_ERR_STREAM;
        if (dec->ac[t].defined) {
            if (!buildHuffTable(&dec->ac[t], 0))
                return JPEGDEC_ERR_STREAM;
            jpegBuildFastAc(dec, t);
        }
    }

    dec->scanComponents = ns;
    for (int i = 0; i < ns; ++i) {
        const int c = componentIndex(dec, h[3 + 2 * i]);
        const uint8_t td = h[4 + 2 * i] >> 4, ta = h[4 + 2 * i] & 15;
        if (c < 0 || td > 3 || ta > 3)
            return JPEGDEC_ERR_STREAM;
        dec->scanComponent[i] = c;
        dec->scanDc[i] = td;
        dec->scanAc[i] = ta;
        dec->predictor[c] = 1024;
    }
    const uint8_t *tail = h + 3 + 2 * ns;
    dec->spectralStart = tail[0];
    dec->spectralEnd = tail[1];
    dec->approxHigh = tail[2] >> 4;
    dec->approxLow = tail[2] & 15;

    dec->bitData = scanData;
    dec->bitLength = compacted;
    dec->bitPosition = 0;
    dec->bitsAvailable = (uint64_t)compacted * 8;
    dec->restartCounter = dec->restartInterval;

    const JpegResult result = dec->frameProgressive ? jpegDecodeProgressiveScan(dec) : decodeBaselineScan(dec);
    if (result == JPEGDEC_OK)
        dec->scanDecoded = 1;
    return result;
}

/* ---- decoding ---------------------------------------------------------- */

/* The caller's planes take every block row that fits in them when their
 * rows are as wide as the padded ones; the rest, or with narrower rows all,
 * go to the internal planes and are copied out after decoding. */
static void selectPlanes(struct JpegDecoder *dec, const JpegPlanes *planes)
{
    const int32_t chromaStride = dec->paddedWidth / 2;
    const int32_t outputRows = dec->height & ~1;
    const int direct = dec->paddedWidth == dec->width;
    uint8_t *const caller[3] = {planes->y, planes->cb, planes->cr};
    for (int i = 0; i < 3; ++i) {
        const int32_t rows = i == 0 ? outputRows : outputRows / 2;
        dec->plane[i] = caller[i];
        dec->stride[i] = i == 0 ? dec->paddedWidth : chromaStride;
        if (!dec->internalPlanes)
            dec->internalFrom[i] = INT32_MAX;
        else
            dec->internalFrom[i] = direct ? rows / 8 * 8 : 0;
    }
}

static void copyOut(const struct JpegDecoder *dec, JpegPlanes *planes)
{
    const int32_t w = planes->outputWidth, h = planes->outputHeight;
    if (dec->internalPlanes) {
        const int components = dec->samplingCode == JPEGDEC_GREY ? 1 : 3;
        uint8_t *const caller[3] = {planes->y, planes->cb, planes->cr};
        for (int c = 0; c < components; ++c) {
            const int32_t width = c == 0 ? w : w / 2, rows = c == 0 ? h : h / 2;
            for (int32_t y = dec->internalFrom[c]; y < rows; ++y)
                memcpy(caller[c] + (size_t)y * (size_t)width,
                       dec->internalPlane[c] + (size_t)(y - dec->internalFrom[c]) * (size_t)dec->stride[c],
                       (size_t)width);
        }
    }
    if (dec->samplingCode == JPEGDEC_GREY) {
        const size_t chroma = (size_t)(w / 2) * (size_t)(h / 2);
        memset(planes->cb, 128, chroma);
        memset(planes->cr, 128, chroma);
    }
}

static JpegResult skipSegment(const uint8_t *data, size_t size, size_t *at)
{
    if (*at + 2 > size)
        return JPEGDEC_ERR_STREAM;
    const uint32_t length = read16(data + *at);
    if (length < 2 || *at + length > size)
        return JPEGDEC_ERR_STREAM;
    *at += length;
    return JPEGDEC_OK;
}

static JpegResult readSegment(struct JpegDecoder *dec, uint8_t marker, const uint8_t *data, size_t size, size_t at)
{
    const size_t length = read16(data + at);
    switch (marker) {
    case 0xC4:
        return readHuffTables(dec, data + at, length);
    case 0xDB:
        return readQuantTables(dec, data + at, length);
    case 0xDD:
        if (length == 4) {
            dec->restartInterval = (int32_t)read16(data + at + 2);
            dec->restartCounter = 0;
        }
        return JPEGDEC_OK;
    case 0xEE:
        if (length >= 2 + 12 && memcmp(data + at + 2, "Adobe", 5) == 0 && data[at + 2 + 11] != 1)
            return JPEGDEC_ERR_UNSUPPORTED;
        return JPEGDEC_OK;
    default:
        (void)dec;
        (void)size;
        return JPEGDEC_OK;
    }
}

static int hasLength(uint8_t marker)
{
    return marker == 0xC4 || marker == 0xDB || marker == 0xDD || marker == 0xFE || (marker >= 0xE0 && marker <= 0xEF);
}

static int unsupportedFrame(uint8_t marker)
{
    return marker == 0xC3 || (marker >= 0xC5 && marker <= 0xCB) || (marker >= 0xCD && marker <= 0xCF) || marker == 0xF8;
}

JpegResult jpegDecDecode(JpegDecHandle dec, JpegPlanes *planes)
{
    if (!dec || !planes || planes->length < 1)
        return JPEGDEC_ERR_ARGUMENT;
    if (!planes->data || !planes->y || !planes->cb || !planes->cr)
        return JPEGDEC_ERR_MEMORY;
    if (dec->progressive) {
        const JpegResult cleared = jpegClearCoefficientStore(dec);
        if (cleared != JPEGDEC_OK)
            return cleared;
    }
    selectPlanes(dec, planes);
    dec->frameSeen = 0;
    dec->scanDecoded = 0;
    dec->extractCount = 0;
    dec->extractOverflow = 0;

    uint8_t *data = planes->data;
    const size_t size = (size_t)planes->length;
    size_t i = 0;
    int finished = 0;
    while (!finished && i + 1 < size) {
        const uint8_t marker = data[i + 1];
        if (data[i] != 0xFF || marker < 0xC0 || marker == 0xFF) {
            ++i;
            continue;
        }
        i += 2;
        JpegResult result = JPEGDEC_OK;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            result = applyFrameHeader(dec, data + i, size - i, marker == 0xC2);
            if (result == JPEGDEC_OK)
                result = skipSegment(data, size, &i);
        } else if (unsupportedFrame(marker)) {
            result = JPEGDEC_ERR_UNSUPPORTED;
        } else if (marker == 0xD8) {
            dec->restartInterval = 0;
            dec->restartCounter = 0;
        } else if (marker == 0xD9) {
            finished = dec->frameSeen;
        } else if (marker == 0xDA) {
            if (dec->frameSeen)
                result = decodeScan(dec, data, size, i, &i);
            else
                result = skipSegment(data, size, &i);
        } else if (hasLength(marker)) {
            const size_t at = i;
            result = skipSegment(data, size, &i);
            if (result == JPEGDEC_OK)
                result = readSegment(dec, marker, data, size, at);
        }
        if (result != JPEGDEC_OK)
            return result;
    }
    if (!finished && !dec->scanDecoded)
        return JPEGDEC_ERR_STREAM;

    planes->outputWidth = dec->width & ~1;
    planes->outputHeight = dec->height & ~1;
    copyOut(dec, planes);
    return JPEGDEC_OK;
}
