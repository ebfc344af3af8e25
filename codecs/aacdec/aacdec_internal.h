/*
 * aacdec_internal.h - decoder state, bit reader and the steps shared by the
 * decoder's sources.
 */
#ifndef KORVESSA_AACDEC_INTERNAL_H
#define KORVESSA_AACDEC_INTERNAL_H

#include "codecs/aacdec/AacDecoder.h"
#include "codecs/aacdec/aacdec_tables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AAC_STATE_MAGIC 0x41414331u

/* Spectral values carry this many fraction bits on the 16-bit output scale. */
#define AAC_SPEC_FRACTION_BITS 3

enum { AAC_KIND_UNKNOWN = 0, AAC_KIND_ADTS = 1, AAC_KIND_ADIF = 2, AAC_KIND_RAW = 3 };
enum { AAC_ONLY_LONG = 0, AAC_LONG_START = 1, AAC_EIGHT_SHORT = 2, AAC_LONG_STOP = 3 };
enum { AAC_CB_ZERO = 0, AAC_CB_ESC = 11, AAC_CB_RESERVED = 12, AAC_CB_NOISE = 13, AAC_CB_INTENSITY_OUT = 14,
       AAC_CB_INTENSITY_IN = 15 };
enum { AAC_ID_SCE = 0, AAC_ID_CPE = 1, AAC_ID_CCE = 2, AAC_ID_LFE = 3, AAC_ID_DSE = 4, AAC_ID_PCE = 5, AAC_ID_FIL = 6,
       AAC_ID_END = 7 };

#define AAC_MAX_BANDS 120 /* window groups times max_sfb */

/* Bits past the end of the data read as zero; pos may run past 8 * size. */
typedef struct AacBits {
    const uint8_t *data;
    uint64_t size; /* bytes */
    uint64_t pos;  /* bits */
} AacBits;

static inline uint32_t aacPeek32(const AacBits *b)
{
    const uint64_t byte = b->pos >> 3;
    uint64_t v = 0;
    if (byte + 8 <= b->size) {
        const uint8_t *p = b->data + byte;
        v = ((uint64_t)p[0] << 56) | ((uint64_t)p[1] << 48) | ((uint64_t)p[2] << 40) | ((uint64_t)p[3] << 32) |
            ((uint64_t)p[4] << 24) | ((uint64_t)p[5] << 16) | ((uint64_t)p[6] << 8) | (uint64_t)p[7];
    } else {
        for (uint64_t i = 0; i < 8; ++i)
            v = (v << 8) | (byte + i < b->size ? b->data[byte + i] : 0u);
    }
    return (uint32_t)((v << (b->pos & 7)) >> 32);
}

/* n = 0..32 bits, most significant first. */
static inline uint32_t aacReadBits(AacBits *b, int n)
{
    if (n <= 0)
        return 0;
    const uint32_t v = aacPeek32(b) >> (32 - n);
    b->pos += (uint64_t)n;
    return v;
}

static inline int aacOverrun(const AacBits *b)
{
    return b->pos > b->size * 8;
}

static inline void aacByteAlign(AacBits *b)
{
    b->pos = (b->pos + 7) & ~(uint64_t)7;
}

/* One codeword of a two-level lookup table; returns its payload. */
static inline uint32_t aacHuffDecode(AacBits *b, const uint32_t *table)
{
    const uint32_t peek = aacPeek32(b);
    uint32_t e = table[peek >> (32 - AAC_HUFF_ROOT_BITS)];
    if (e & AAC_HUFF_SUBTABLE) {
        const uint32_t sub = e & 31u;
        e = table[(e >> 8) + ((peek << AAC_HUFF_ROOT_BITS) >> (32 - sub))];
    }
    b->pos += e & 31u;
    return e >> 8;
}

typedef struct AacIcsInfo {
    uint8_t windowSequence;
    uint8_t windowShape;
    uint8_t maxSfb;
    uint8_t numGroups;
    uint8_t groupLength[8];
} AacIcsInfo;

typedef struct AacTnsFilter {
    uint8_t window;
    uint8_t length;
    uint8_t order;
    uint8_t direction;
    uint8_t resolution; /* 3 or 4 */
    int8_t coef[12];
} AacTnsFilter;

typedef struct AacChannel {
    int32_t spec[1024];    /* quantised values, then the spectrum, then the transform */
    int32_t overlap[1024]; /* second half of the previous frame, 3 fraction bits */
    AacIcsInfo ics;
    uint8_t codebook[AAC_MAX_BANDS];  /* per group and band: [g * maxSfb + b] */
    int16_t scale[AAC_MAX_BANDS];     /* scale factor, intensity position or noise energy */
    uint8_t pulsePresent;
    uint8_t pulseCount;
    uint8_t pulseStart;
    uint8_t pulseOffset[4];
    uint8_t pulseAmp[4];
    uint8_t tnsFilterCount;
    AacTnsFilter tns[8];
    uint8_t previousShape;
    uint8_t usesNoise;
    uint8_t usesIntensity;
    int8_t headroom;
} AacChannel;

typedef struct AacPce {
    uint8_t tag;
    uint8_t objectType;
    uint8_t sfIndex;
    uint8_t channels;
    uint8_t ccElements;
} AacPce;

typedef struct AacDecoder {
    uint32_t magic;
    uint8_t kind;
    uint8_t adifPending; /* the ADIF header is consumed with the first block */
    int32_t channels;
    int32_t sfIndex;
    int32_t sampleRate;
    int32_t profile;
    int32_t countedChannels; /* channel configuration 0: found once */
    int32_t blocksLeft;
    uint8_t previousElement;
    uint8_t currentElement;
    uint8_t instanceTag;
    uint8_t pceCount;
    AacPce pce[16];
    uint16_t dseLength;
    uint16_t fillLength;
    uint8_t dse[510];
    uint8_t fill[269];
    uint8_t commonWindow;
    uint8_t msMaskPresent;
    uint8_t msMask[AAC_MAX_BANDS];
    uint32_t seed;
    uint32_t frameCount;
    AacChannel ch[2];
} AacDecoder;

/* Syntax of one channel stream; AAC_OK or an error code. */
AacResult aacReadIcsInfo(AacBits *b, const AacDecoder *d, AacIcsInfo *ics);
AacResult aacReadChannelStream(AacBits *b, const AacDecoder *d, AacChannel *c, int commonWindow);
/* Spectrum from the quantised values, on the fixed-point scale. */
AacResult aacDequantise(const AacDecoder *d, AacChannel *c);

/* Band offsets of the window kind of the channel. */
const uint16_t *aacBandOffsets(int sfIndex, const AacIcsInfo *ics, int *numSwb);

/* Walk over the coded bands of a channel, group by group: index is the
 * band's slot in the per-band arrays; the band's lines of window w of the
 * group start at spec + (window + w) * 128 + start. */
typedef struct AacBandWalk {
    const AacIcsInfo *ics;
    const uint16_t *offsets;
    int group;
    int sfb;
    int window;  /* first window of the group */
    int windows; /* windows in the group */
    int index;
    int start;
    int width;
} AacBandWalk;

static inline void aacBandWalkBegin(AacBandWalk *w, int sfIndex, const AacIcsInfo *ics)
{
    int numSwb = 0;
    w->ics = ics;
    w->offsets = aacBandOffsets(sfIndex, ics, &numSwb);
    w->group = 0;
    w->sfb = -1;
    w->window = 0;
}

static inline int aacBandWalkNext(AacBandWalk *w)
{
    const AacIcsInfo *ics = w->ics;
    if (ics->maxSfb == 0 || w->group >= ics->numGroups)
        return 0;
    if (++w->sfb >= ics->maxSfb) {
        w->sfb = 0;
        w->window += ics->groupLength[w->group];
        if (++w->group >= ics->numGroups)
            return 0;
    }
    w->windows = ics->groupLength[w->group];
    w->index = w->group * ics->maxSfb + w->sfb;
    w->start = w->offsets[w->sfb];
    w->width = w->offsets[w->sfb + 1] - w->offsets[w->sfb];
    return 1;
}

void aacStereo(AacDecoder *d);
void aacNoise(AacDecoder *d, int channel, const uint32_t *partnerSeeds, uint32_t *seedsOut);
void aacTns(const AacDecoder *d, AacChannel *c);
/* Inverse transform, windowing and overlap-add; writes 1024 samples at
 * out + 2 * channel with a stride of 2 * channels bytes. */
void aacSynthesis(AacChannel *c, uint8_t *out, int channel, int channels);

#ifdef __cplusplus
}
#endif

#endif
