/*
 * aacdec.c - handle interface, stream headers (ADTS, ADIF, program
 * configuration) and the syntactic elements of a raw data block.
 */
#include "codecs/aacdec/aacdec_internal.h"

#include <string.h>

_Static_assert(sizeof(AacDecoder) <= AAC_MEM_SIZE, "decoder state must fit the published memory size");

typedef struct AacStreamFormat {
    int32_t channels; /* 0: given by the block's elements */
    int32_t sfIndex;
    int32_t profile;
    int32_t blocks;
} AacStreamFormat;

static const int kConfigChannels[8] = {0, 1, 2, 3, 4, 5, 6, 8};

AacResult aacGetMemSize(const void *params, AacMemInfo *mem)
{
    if (!params || !mem)
        return AAC_ERR_PARAMETER;
    mem->base = 0;
    mem->size = AAC_MEM_SIZE;
    mem->alignment = AAC_MEM_ALIGNMENT;
    return AAC_OK;
}

AacResult aacCreate(const void *params, AacMemInfo *mem, AacHandle *handle)
{
    if (!params || !mem || !handle)
        return AAC_ERR_PARAMETER;
    if (!mem->base || ((uintptr_t)mem->base & 7u))
        return AAC_ERR_MEMORY;
    if (mem->size < AAC_MEM_SIZE)
        return AAC_ERR_PARAMETER;
    memset(mem->base, 0, (size_t)mem->size);
    AacDecoder *d = (AacDecoder *)mem->base;
    d->magic = AAC_STATE_MAGIC;
    *handle = d;
    return AAC_OK;
}

/* Finds FF Fx from the reader's byte boundary on and reads the header
 * after it. */
static AacResult readAdtsHeader(AacBits *b, AacStreamFormat *f)
{
    aacByteAlign(b);
    uint64_t byte = b->pos >> 3;
    while (byte + 1 < b->size && !(b->data[byte] == 0xFF && (b->data[byte + 1] & 0xF0) == 0xF0))
        ++byte;
    if (byte + 1 >= b->size)
        return AAC_ERR_NEED_DATA;
    b->pos = byte * 8;
    const uint32_t sync = aacReadBits(b, 12);
    aacReadBits(b, 1); /* ID */
    const uint32_t layer = aacReadBits(b, 2);
    const uint32_t protectionAbsent = aacReadBits(b, 1);
    const uint32_t profile = aacReadBits(b, 2);
    const uint32_t sfIndex = aacReadBits(b, 4);
    aacReadBits(b, 1); /* private */
    const uint32_t config = aacReadBits(b, 3);
    aacReadBits(b, 4); /* original/copy, home, copyright id bit and start */
    const uint32_t frameLength = aacReadBits(b, 13);
    aacReadBits(b, 11); /* buffer fullness */
    const uint32_t blocks = aacReadBits(b, 2) + 1;
    if (!protectionAbsent)
        aacReadBits(b, 16);
    if (aacOverrun(b))
        return AAC_ERR_NEED_DATA;
    if (sync != 0xFFF || layer != 0 || profile != 1 || sfIndex >= 12 || config >= 8)
        return AAC_ERR_ADTS_HEADER;
    /* A frame that the input does not hold yet is cut, not decodable. */
    if (byte + frameLength > b->size)
        return AAC_ERR_NEED_DATA;
    f->channels = kConfigChannels[config];
    f->sfIndex = (int32_t)sfIndex;
    f->profile = (int32_t)profile;
    f->blocks = (int32_t)blocks;
    return AAC_OK;
}

static void readElementList(AacBits *b, int count, int withCpeFlag, int *channels)
{
    for (int i = 0; i < count; ++i) {
        const int isCpe = withCpeFlag ? (int)aacReadBits(b, 1) : 0;
        aacReadBits(b, 4);
        if (channels)
            *channels += 1 + isCpe;
    }
}

static void readPce(AacBits *b, AacPce *pce)
{
    pce->tag = (uint8_t)aacReadBits(b, 4);
    pce->objectType = (uint8_t)aacReadBits(b, 2);
    pce->sfIndex = (uint8_t)aacReadBits(b, 4);
    const int front = (int)aacReadBits(b, 4), side = (int)aacReadBits(b, 4), back = (int)aacReadBits(b, 4);
    const int lfe = (int)aacReadBits(b, 2), assoc = (int)aacReadBits(b, 3), cc = (int)aacReadBits(b, 4);
    if (aacReadBits(b, 1))
        aacReadBits(b, 4);
    if (aacReadBits(b, 1))
        aacReadBits(b, 4);
    if (aacReadBits(b, 1))
        aacReadBits(b, 3);
    int channels = 0;
    readElementList(b, front, 1, &channels);
    readElementList(b, side, 1, &channels);
    readElementList(b, back, 1, &channels);
    readElementList(b, lfe, 0, &channels);
    readElementList(b, assoc, 0, 0);
    readElementList(b, cc, 1, 0);
    aacByteAlign(b);
    const int comment = (int)aacReadBits(b, 8);
    b->pos += 8u * (uint64_t)comment;
    pce->channels = (uint8_t)channels;
    pce->ccElements = (uint8_t)cc;
}

static AacResult readAdifHeader(AacBits *b, AacDecoder *d, AacStreamFormat *f)
{
    aacReadBits(b, 32); /* "ADIF" */
    if (aacReadBits(b, 1))
        b->pos += 72;
    aacReadBits(b, 2); /* original/copy, home */
    const uint32_t variableRate = aacReadBits(b, 1);
    aacReadBits(b, 23); /* bitrate */
    const int count = (int)aacReadBits(b, 4) + 1;
    int channels = 0;
    int sfIndex = -1;
    int profile = 0;
    AacResult result = AAC_OK;
    for (int i = 0; i < count; ++i) {
        if (!variableRate)
            aacReadBits(b, 20);
        AacPce pce;
        readPce(b, &pce);
        d->pce[i] = pce;
        channels += pce.channels;
        if (i == 0) {
            sfIndex = pce.sfIndex;
            profile = pce.objectType;
        }
        if (pce.objectType != 1 || pce.ccElements || pce.sfIndex != sfIndex || pce.sfIndex >= 12)
            result = AAC_ERR_ADIF_HEADER;
    }
    d->pceCount = (uint8_t)count;
    aacByteAlign(b);
    if (aacOverrun(b))
        return AAC_ERR_NEED_DATA;
    if (result != AAC_OK)
        return result;
    f->channels = channels;
    f->sfIndex = sfIndex;
    f->profile = profile;
    f->blocks = 1;
    return AAC_OK;
}

static void clearChannel(AacChannel *c)
{
    memset(c->spec, 0, sizeof c->spec);
    c->ics.windowSequence = AAC_ONLY_LONG;
    c->ics.windowShape = c->previousShape;
    c->ics.maxSfb = 0;
    c->ics.numGroups = 1;
    c->ics.groupLength[0] = 1;
    c->tnsFilterCount = 0;
    c->usesNoise = 0;
    c->usesIntensity = 0;
}

/* Reads the elements of one raw data block up to and including the final
 * byte alignment. Channel data goes to d->ch; *found counts the channels. */
static AacResult readRawBlock(AacDecoder *d, AacBits *b, int limit, int *found, int *pair)
{
    int channel = 0;
    *pair = 0;
    for (;;) {
        const int id = (int)aacReadBits(b, 3);
        d->previousElement = d->currentElement;
        d->currentElement = (uint8_t)id;
        AacResult r = AAC_OK;
        switch (id) {
        case AAC_ID_SCE:
        case AAC_ID_LFE: {
            d->instanceTag = (uint8_t)aacReadBits(b, 4);
            if (channel + 1 > limit)
                return AAC_ERR_CHANNELS;
            AacChannel *c = &d->ch[channel];
            if ((r = aacReadChannelStream(b, d, c, 0)) != AAC_OK)
                return r;
            if (!aacOverrun(b) && (r = aacDequantise(d, c)) != AAC_OK)
                return r;
            channel += 1;
            break;
        }
        case AAC_ID_CPE: {
            d->instanceTag = (uint8_t)aacReadBits(b, 4);
            if (channel + 2 > limit)
                return AAC_ERR_CHANNELS;
            AacChannel *l = &d->ch[channel], *rt = &d->ch[channel + 1];
            d->commonWindow = (uint8_t)aacReadBits(b, 1);
            d->msMaskPresent = 0;
            if (d->commonWindow) {
                if ((r = aacReadIcsInfo(b, d, &l->ics)) != AAC_OK)
                    return r;
                rt->ics = l->ics;
                d->msMaskPresent = (uint8_t)aacReadBits(b, 2);
                if (d->msMaskPresent == 3)
                    return AAC_ERR_SYNTAX;
                if (d->msMaskPresent == 1)
                    for (int i = 0; i < l->ics.numGroups * l->ics.maxSfb; ++i)
                        d->msMask[i] = (uint8_t)aacReadBits(b, 1);
            }
            if ((r = aacReadChannelStream(b, d, l, d->commonWindow)) != AAC_OK ||
                (r = aacReadChannelStream(b, d, rt, d->commonWindow)) != AAC_OK)
                return r;
            if (!aacOverrun(b)) {
                if ((r = aacDequantise(d, l)) != AAC_OK || (r = aacDequantise(d, rt)) != AAC_OK)
                    return r;
                if (d->commonWindow)
                    aacStereo(d);
            }
            *pair = d->commonWindow;
            channel += 2;
            break;
        }
        case AAC_ID_CCE:
            /* Its length is only known by decoding it; LC voice streams never
             * carry one, so the block cannot be followed further. */
            return AAC_ERR_SYNTAX;
        case AAC_ID_DSE: {
            d->instanceTag = (uint8_t)aacReadBits(b, 4);
            const uint32_t align = aacReadBits(b, 1);
            uint32_t count = aacReadBits(b, 8);
            if (count == 255)
                count += aacReadBits(b, 8);
            if (align)
                aacByteAlign(b);
            for (uint32_t i = 0; i < count; ++i)
                d->dse[i] = (uint8_t)aacReadBits(b, 8);
            d->dseLength = (uint16_t)count;
            break;
        }
        case AAC_ID_PCE:
            readPce(b, &d->pce[0]);
            if (!d->pceCount)
                d->pceCount = 1;
            break;
        case AAC_ID_FIL: {
            uint32_t count = aacReadBits(b, 4);
            if (count == 15)
                count += aacReadBits(b, 8) - 1;
            for (uint32_t i = 0; i < count; ++i)
                d->fill[i] = (uint8_t)aacReadBits(b, 8);
            d->fillLength = (uint16_t)count;
            break;
        }
        default: /* END */
            aacByteAlign(b);
            if (aacOverrun(b))
                return AAC_ERR_NEED_DATA;
            *found = channel;
            return AAC_OK;
        }
        if (aacOverrun(b))
            return AAC_ERR_NEED_DATA;
    }
}

AacResult aacDecodeFrame(AacHandle handle, AacFrameIo *io)
{
    if (!handle || !io)
        return AAC_ERR_HANDLE;
    io->bytesConsumed = 0;
    io->pcmBytes = 0;
    AacDecoder *d = handle;
    if (d->magic != AAC_STATE_MAGIC)
        return AAC_ERR_NO_STATE;
    AacBits b = {io->input, io->input && io->inputBytes > 0 ? (uint64_t)io->inputBytes : 0u, 0};

    if (d->kind == AAC_KIND_UNKNOWN) {
        if (b.size < 4)
            return AAC_ERR_NEED_DATA;
        if (memcmp(b.data, "ADIF", 4) == 0) {
            d->kind = AAC_KIND_ADIF;
            d->adifPending = 1;
        } else {
            d->kind = AAC_KIND_ADTS;
        }
    }

    AacStreamFormat f = {d->channels, d->sfIndex, d->profile, d->blocksLeft};
    AacResult r;
    if (d->kind == AAC_KIND_ADIF && d->adifPending) {
        if ((r = readAdifHeader(&b, d, &f)) != AAC_OK)
            return r;
    } else if (d->kind == AAC_KIND_ADTS && d->blocksLeft <= 0) {
        if ((r = readAdtsHeader(&b, &f)) != AAC_OK)
            return r;
        if (f.channels == 0) {
            if (!d->countedChannels) {
                AacBits copy = b;
                int pair = 0, found = 0;
                const int32_t keep = d->sfIndex;
                d->sfIndex = f.sfIndex;
                r = readRawBlock(d, &copy, 2, &found, &pair);
                d->sfIndex = keep;
                if (r != AAC_OK)
                    return r;
                if (!found)
                    return AAC_ERR_NO_CHANNELS;
                d->countedChannels = found;
            }
            f.channels = d->countedChannels;
        }
    }
    if (f.channels < 1 || f.channels > 2)
        return AAC_ERR_CHANNELS;
    if (f.sfIndex < 0 || f.sfIndex >= 12)
        return AAC_ERR_SYNTAX;

    d->sfIndex = f.sfIndex;
    int found = 0, pair = 0;
    r = readRawBlock(d, &b, f.channels, &found, &pair);
    if (r != AAC_OK)
        return r;

    /* From here on nothing fails: the block becomes PCM. */
    uint32_t seeds[AAC_MAX_BANDS];
    for (int c = 0; c < f.channels; ++c) {
        AacChannel *ch = &d->ch[c];
        if (c >= found) {
            clearChannel(ch);
        } else {
            if (ch->usesNoise) {
                const int shared = pair && c == 1 && d->ch[0].usesNoise;
                aacNoise(d, c, shared ? seeds : 0, pair && c == 0 ? seeds : 0);
            }
            aacTns(d, ch);
        }
        aacSynthesis(ch, io->output, c, f.channels);
    }

    d->channels = f.channels;
    d->profile = f.profile;
    d->sampleRate = aacSampleRates[f.sfIndex];
    if (d->kind == AAC_KIND_ADIF)
        d->adifPending = 0;
    else if (d->kind == AAC_KIND_ADTS)
        d->blocksLeft = f.blocks - 1;
    d->frameCount++;
    io->bytesConsumed = (int32_t)(b.pos >> 3);
    io->pcmBytes = f.channels * 1024 * 2;
    io->channels = f.channels;
    io->sampleRate = d->sampleRate;
    io->profile = f.profile;
    return AAC_OK;
}

AacResult aacParseAdtsHeader(AacHandle handle, const uint8_t **data, int32_t *bitOffset, int32_t *bitsAvailable)
{
    if (!handle)
        return AAC_ERR_HANDLE;
    if (!data || !*data || !bitOffset || !bitsAvailable || *bitOffset < 0 || *bitsAvailable < 0)
        return AAC_ERR_PARAMETER;
    AacDecoder *d = handle;
    if (d->magic != AAC_STATE_MAGIC)
        return AAC_ERR_NO_STATE;
    const uint64_t start = (uint64_t)*bitOffset;
    AacBits b = {*data, (start + (uint64_t)*bitsAvailable) >> 3, start};
    AacStreamFormat f;
    const AacResult r = readAdtsHeader(&b, &f);
    if (r != AAC_OK)
        return r;
    if (d->kind == AAC_KIND_UNKNOWN)
        d->kind = AAC_KIND_ADTS;
    d->sfIndex = f.sfIndex;
    d->sampleRate = aacSampleRates[f.sfIndex];
    d->profile = f.profile;
    d->blocksLeft = f.blocks;
    if (f.channels)
        d->channels = f.channels;
    else if (d->countedChannels)
        d->channels = d->countedChannels;
    *bitsAvailable -= (int32_t)(b.pos - start);
    *data += b.pos >> 3;
    *bitOffset = (int32_t)(b.pos & 7);
    return AAC_OK;
}

AacResult aacSetRawFormat(AacHandle handle, int32_t keep, int32_t channels, int32_t sampleRate, int32_t profile)
{
    if (!handle)
        return AAC_ERR_HANDLE;
    AacDecoder *d = handle;
    if (d->magic != AAC_STATE_MAGIC)
        return AAC_ERR_NO_STATE;
    if (!keep) {
        int index = -1;
        for (int i = 0; i < 12; ++i)
            if (aacSampleRates[i] == sampleRate)
                index = i;
        if (index < 0)
            return AAC_ERR_SAMPLE_RATE;
        d->channels = channels;
        d->sfIndex = index;
        d->profile = profile;
    }
    d->sampleRate = aacSampleRates[d->sfIndex];
    if (d->sfIndex < 0 || d->sfIndex >= 12 || d->profile != 1)
        return AAC_ERR_RAW_FORMAT;
    return AAC_OK;
}
