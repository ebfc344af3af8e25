/*
 * aacdec_ics.c - one individual channel stream: ICS information, sections,
 * scale factors, pulses, TNS, spectral data, and the inverse quantisation.
 */
#include "codecs/aacdec/aacdec_internal.h"

#include <string.h>

/* Highest band with predictor flags, by sampling index. Main-profile data
 * that LC streams never carry; read only to stay in step. */
static const uint8_t kPredictionBands[12] = {33, 33, 38, 40, 40, 40, 41, 41, 37, 37, 37, 34};

/* Rows are 16 entries per sampling index for short windows and 64 for long ones. numSwb receives
   the number of bands in that row, and the entry after a band's own offset marks its end. */
const uint16_t *aacBandOffsets(int sfIndex, const AacIcsInfo *ics, int *numSwb)
{
    if (ics->windowSequence == AAC_EIGHT_SHORT) {
        *numSwb = aacNumSwbShort[sfIndex];
        return aacSwbShort + 16 * sfIndex;
    }
    *numSwb = aacNumSwbLong[sfIndex];
    return aacSwbLong + 64 * sfIndex;
}

/* Fields are stored before they are checked, so on AAC_ERR_SYNTAX ics must not be used. d->sfIndex
   must be 0 to 11, the range of kPredictionBands. */
AacResult aacReadIcsInfo(AacBits *b, const AacDecoder *d, AacIcsInfo *ics)
{
    aacReadBits(b, 1); /* reserved */
    ics->windowSequence = (uint8_t)aacReadBits(b, 2);
    ics->windowShape = (uint8_t)aacReadBits(b, 1);
    int numSwb = 0;
    if (ics->windowSequence == AAC_EIGHT_SHORT) {
        ics->maxSfb = (uint8_t)aacReadBits(b, 4);
        const uint32_t grouping = aacReadBits(b, 7);
        ics->numGroups = 1;
        ics->groupLength[0] = 1;
        /* Bit 7 - w tells whether window w joins the group of the window before it. Grouping
           1100000 gives lengths 3, 1, 1, 1, 1, 1: six groups whose lengths add up to 8. */
        for (int w = 1; w < 8; ++w) {
            if (grouping & (1u << (7 - w)))
                ics->groupLength[ics->numGroups - 1]++;
            else
                ics->groupLength[ics->numGroups++] = 1;
        }
        numSwb = aacNumSwbShort[d->sfIndex];
    } else {
        ics->maxSfb = (uint8_t)aacReadBits(b, 6);
        ics->numGroups = 1;
        ics->groupLength[0] = 1;
        numSwb = aacNumSwbLong[d->sfIndex];
        if (aacReadBits(b, 1)) { /* predictor data */
            if (aacReadBits(b, 1))
                aacReadBits(b, 5);
            /* Flags are present only up to the lower of the two limits. With sfIndex 3 and maxSfb
               49, 40 bits are skipped; a wrong count would shift everything read after it. */
            const int limit = ics->maxSfb < kPredictionBands[d->sfIndex] ? ics->maxSfb : kPredictionBands[d->sfIndex];
            for (int sfb = 0; sfb < limit; ++sfb)
                aacReadBits(b, 1);
        }
    }
    /* The band walk reads offsets[sfb + 1], so maxSfb may equal numSwb but not exceed it. For
       short windows it also fits 4 bits, so 8 groups of 15 bands just fill AAC_MAX_BANDS. */
    if (ics->maxSfb > numSwb)
        return AAC_ERR_SYNTAX;
    return AAC_OK;
}

/* Fills the codebook of each band in runs that must end exactly at maxSfb in each group. The scale
   factors and the spectrum both depend on this map, so it has to be read before them. */
static AacResult readSections(AacBits *b, AacChannel *c)
{
    const AacIcsInfo *ics = &c->ics;
    const int shortWin = ics->windowSequence == AAC_EIGHT_SHORT;
    const int lenBits = shortWin ? 3 : 5;
    const uint32_t escape = shortWin ? 7u : 31u;
    c->usesNoise = 0;
    c->usesIntensity = 0;
    for (int g = 0; g < ics->numGroups; ++g) {
        int k = 0;
        while (k < ics->maxSfb) {
            const uint8_t cb = (uint8_t)aacReadBits(b, 4);
            int len = 0;
            uint32_t inc;
            /* An increment with all bits set means that another one follows. In a long window 31
               then 5 gives a run of 36 bands, and 31 then 0 gives exactly 31. */
            do {
                inc = aacReadBits(b, lenBits);
                len += (int)inc;
            } while (inc == escape && !aacOverrun(b));
            /* A run of length 0 is accepted inside the data but does not advance k. Past the end
               the reader returns zeros, so without this test the loop would never finish. */
            if (len == 0 && aacOverrun(b))
                return AAC_ERR_INCONSISTENT;
            /* Tested before the write, so that a run cannot spill into the next group's row or
               past the array. */
            if (k + len > ics->maxSfb)
                return AAC_ERR_INCONSISTENT;
            for (int i = 0; i < len; ++i)
                c->codebook[g * ics->maxSfb + k + i] = cb;
            if (cb == AAC_CB_NOISE && len)
                c->usesNoise = 1;
            if ((cb == AAC_CB_INTENSITY_OUT || cb == AAC_CB_INTENSITY_IN) && len)
                c->usesIntensity = 1;
            k += len;
        }
    }
    return AAC_OK;
}

/* Spectral scale factors, intensity positions and noise energies are three separate running sums,
   which carry on across group borders. The codebook decides which sum a band advances. Values are
   not range-checked here; aacDequantise does that for the spectral bands. */
static void readScaleFactors(AacBits *b, AacChannel *c, int globalGain)
{
    const AacIcsInfo *ics = &c->ics;
    /* Table 0 holds the difference code, since spectral codebooks start at 1. Payload 60 means no
       change: after a scale factor of 120, payload 57 gives 117. */
    const uint32_t *table = aacHuffTables + aacHuffStart[0];
    int sf = globalGain;
    int position = 0;
    int noise = globalGain - 90;
    int firstNoise = 1;
    for (int g = 0; g < ics->numGroups; ++g)
        for (int sfb = 0; sfb < ics->maxSfb; ++sfb) {
            const int i = g * ics->maxSfb + sfb;
            switch (c->codebook[i]) {
            case AAC_CB_ZERO:
            case AAC_CB_RESERVED:
                c->scale[i] = 0;
                break;
            case AAC_CB_NOISE:
                /* The first noise band has a plain 9-bit value around 256 instead of a Huffman
                   code. With globalGain 120 the sum starts at 30, and a raw 250 makes it 24. */
                if (firstNoise) {
                    noise += (int)aacReadBits(b, 9) - 256;
                    firstNoise = 0;
                } else {
                    noise += (int)aacHuffDecode(b, table) - 60;
                }
                c->scale[i] = (int16_t)noise;
                break;
            case AAC_CB_INTENSITY_OUT:
            case AAC_CB_INTENSITY_IN:
                position += (int)aacHuffDecode(b, table) - 60;
                c->scale[i] = (int16_t)position;
                break;
            default:
                sf += (int)aacHuffDecode(b, table) - 60;
                c->scale[i] = (int16_t)sf;
                break;
            }
        }
}

/* One filter at most per short window, or three in a long one, so the 8 slots of c->tns suffice.
   Filters of order 0 are stored too, with their coefficients left untouched. */
static AacResult readTns(AacBits *b, const AacDecoder *d, AacChannel *c)
{
    const int shortWin = c->ics.windowSequence == AAC_EIGHT_SHORT;
    const int windows = shortWin ? 8 : 1;
    const int maxOrder = shortWin ? 7 : 12;
    (void)d;
    c->tnsFilterCount = 0;
    for (int w = 0; w < windows; ++w) {
        const int nFilt = (int)aacReadBits(b, shortWin ? 1 : 2);
        if (!nFilt)
            continue;
        const int resolution = 3 + (int)aacReadBits(b, 1);
        for (int f = 0; f < nFilt; ++f) {
            AacTnsFilter *t = &c->tns[c->tnsFilterCount++];
            t->window = (uint8_t)w;
            t->resolution = (uint8_t)resolution;
            t->length = (uint8_t)aacReadBits(b, shortWin ? 4 : 6);
            t->order = (uint8_t)aacReadBits(b, shortWin ? 3 : 5);
            t->direction = 0;
            /* Must come before the coefficients are read: the long-window field can hold up to 31,
               but coef has 12 entries. */
            if (t->order > maxOrder)
                return AAC_ERR_SYNTAX;
            if (t->order) {
                t->direction = (uint8_t)aacReadBits(b, 1);
                /* The extra bit shortens the transmitted coefficients by one bit, while
                   t->resolution keeps the full value. */
                const int bits = resolution - (int)aacReadBits(b, 1);
                for (int i = 0; i < t->order; ++i) {
                    const uint32_t v = aacReadBits(b, bits);
                    /* Moves the field to the top of the word and back to extend its sign: with 3
                       bits, 6 (110) becomes -2. */
                    t->coef[i] = (int8_t)((int32_t)(v << (32 - bits)) >> (32 - bits));
                }
            }
        }
    }
    return AAC_OK;
}

/* Gain control belongs to the SSR profile; read only to stay in step. */
static void readGainControl(AacBits *b, int windowSequence)
{
    const int maxBand = (int)aacReadBits(b, 2);
    int windows = 1;
    /* The defaults serve the plain long sequence, which has one window with 5-bit locations. */
    int locBits[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    if (windowSequence == AAC_LONG_START) {
        windows = 2;
        locBits[0] = 4;
        locBits[1] = 2;
    } else if (windowSequence == AAC_EIGHT_SHORT) {
        windows = 8;
        for (int i = 0; i < 8; ++i)
            locBits[i] = 2;
    } else if (windowSequence == AAC_LONG_STOP) {
        windows = 2;
        locBits[0] = 4;
        locBits[1] = 5;
    }
    for (int band = 1; band <= maxBand; ++band)
        for (int w = 0; w < windows; ++w) {
            const int adjust = (int)aacReadBits(b, 3);
            for (int a = 0; a < adjust; ++a) {
                aacReadBits(b, 4);
                aacReadBits(b, locBits[w]);
            }
        }
}

/* Quantised values of one band of one window into out[0..width). */
static AacResult readBandValues(AacBits *b, int cb, int32_t *out, int width)
{
    const uint32_t *table = aacHuffTables + aacHuffStart[cb];
    /* A codeword carries four values or two, and whole tuples are written, so width must be a
       multiple of the dimension. */
    if (aacBookDimension[cb - 1] == 4) {
        const int isSigned = aacBookSigned[cb - 1];
        for (int i = 0; i < width; i += 4) {
            const uint32_t p = aacHuffDecode(b, table);
            for (int k = 0; k < 4; ++k) {
                /* The payload packs four signed 4-bit values, lowest first: 0x00F1 yields 1, -1,
                   0, 0. In unsigned books a sign bit follows for each nonzero value. */
                int32_t v = (int32_t)(p << (28 - 4 * k)) >> 28;
                if (!isSigned && v && aacReadBits(b, 1))
                    v = -v;
                out[i + k] = v;
            }
        }
        return AAC_OK;
    }
    const int isSigned = aacBookSigned[cb - 1];
    for (int i = 0; i < width; i += 2) {
        const uint32_t p = aacHuffDecode(b, table);
        int32_t v[2] = {(int8_t)(p & 0xffu), (int8_t)((p >> 8) & 0xffu)};
        if (!isSigned)
            for (int k = 0; k < 2; ++k)
                if (v[k] && aacReadBits(b, 1))
                    v[k] = -v[k];
        /* Magnitude 16 marks an escape. This is a second loop because both sign bits come before
           the first escape sequence. */
        if (cb == AAC_CB_ESC)
            for (int k = 0; k < 2; ++k) {
                if (v[k] != 16 && v[k] != -16)
                    continue;
                int n = 0;
                /* The count of leading ones sets the size: 110 gives n = 2, so 64 plus a 6-bit
                   value, and 5 there means 69. Stopping at n = 8 caps the result at 8191, the
                   largest that aacDequantise accepts. */
                while (aacReadBits(b, 1)) {
                    if (++n > 8)
                        return AAC_ERR_DEQUANT;
                }
                const int32_t magnitude = (int32_t)((1u << (n + 4)) + aacReadBits(b, n + 4));
                v[k] = v[k] < 0 ? -magnitude : magnitude;
            }
        out[i] = v[0];
        out[i + 1] = v[1];
    }
    return AAC_OK;
}

static AacResult readSpectrum(AacBits *b, const AacDecoder *d, AacChannel *c)
{
    /* Bands without spectral data are skipped below and lines above maxSfb are not visited, so
       both rely on this clearing. */
    memset(c->spec, 0, sizeof c->spec);
    AacBandWalk walk;
    aacBandWalkBegin(&walk, d->sfIndex, &c->ics);
    while (aacBandWalkNext(&walk)) {
        const int cb = c->codebook[walk.index];
        if (cb < 1 || cb > AAC_CB_ESC)
            continue;
        for (int w = 0; w < walk.windows; ++w) {
            const AacResult r = readBandValues(b, cb, c->spec + (walk.window + w) * 128 + walk.start, walk.width);
            if (r != AAC_OK)
                return r;
        }
    }
    int windows = 0;
    for (int g = 0; g < c->ics.numGroups; ++g)
        windows += c->ics.groupLength[g];
    if (c->ics.windowSequence == AAC_EIGHT_SHORT && windows != 8)
        return AAC_ERR_INCONSISTENT;
    return AAC_OK;
}

/* With commonWindow set, c->ics must already be filled in. The steps follow the bitstream order,
   and an error leaves the channel partly updated. */
AacResult aacReadChannelStream(AacBits *b, const AacDecoder *d, AacChannel *c, int commonWindow)
{
    const int globalGain = (int)aacReadBits(b, 8);
    AacResult r;
    if (!commonWindow && (r = aacReadIcsInfo(b, d, &c->ics)) != AAC_OK)
        return r;
    if ((r = readSections(b, c)) != AAC_OK)
        return r;
    readScaleFactors(b, c, globalGain);
    const int shortWin = c->ics.windowSequence == AAC_EIGHT_SHORT;
    c->pulsePresent = (uint8_t)aacReadBits(b, 1);
    if (c->pulsePresent) {
        if (shortWin)
            return AAC_ERR_SYNTAX;
        c->pulseCount = (uint8_t)(aacReadBits(b, 2) + 1);
        c->pulseStart = (uint8_t)aacReadBits(b, 6);
        for (int i = 0; i < c->pulseCount; ++i) {
            c->pulseOffset[i] = (uint8_t)aacReadBits(b, 5);
            c->pulseAmp[i] = (uint8_t)aacReadBits(b, 4);
        }
    }
    /* Drops the previous frame's filters when the TNS flag is clear and readTns is not called. */
    c->tnsFilterCount = 0;
    if (aacReadBits(b, 1) && (r = readTns(b, d, c)) != AAC_OK)
        return r;
    if (aacReadBits(b, 1))
        readGainControl(b, c->ics.windowSequence);
    if ((r = readSpectrum(b, d, c)) != AAC_OK)
        return r;
    if (c->pulsePresent) {
        int numSwb = 0;
        const uint16_t *offsets = aacBandOffsets(d->sfIndex, &c->ics, &numSwb);
        if (c->pulseStart > numSwb)
            return AAC_ERR_INCONSISTENT;
        int pos = offsets[c->pulseStart];
        for (int i = 0; i < c->pulseCount; ++i) {
            pos += c->pulseOffset[i];
            if (pos > 1023)
                return AAC_ERR_INCONSISTENT;
            /* Amplitudes push away from zero, and a line at 0 goes negative: amplitude 2 gives -2. */
            if (c->spec[pos] > 0)
                c->spec[pos] += c->pulseAmp[i];
            else
                c->spec[pos] -= c->pulseAmp[i];
        }
    }
    return AAC_OK;
}

/* Replaces the quantised values in place, so it must run once per frame, after
   aacReadChannelStream. Noise and intensity bands are skipped because their scale entries are not
   gains. */
AacResult aacDequantise(const AacDecoder *d, AacChannel *c)
{
    AacBandWalk walk;
    aacBandWalkBegin(&walk, d->sfIndex, &c->ics);
    while (aacBandWalkNext(&walk)) {
        const int cb = c->codebook[walk.index];
        if (cb < 1 || cb > AAC_CB_ESC)
            continue;
        const int sf = c->scale[walk.index];
        if (sf < 0 || sf > 255)
            return AAC_ERR_DEQUANT;
        /* x * 2^F = pow43 * 2^-13 * 2^((sf - 100) / 4) * 2^F */
        const int e = sf - 100;
        /* Splits e into whole octaves, rounded down, and a remainder of 0 to 3 quarters: sf 98
           gives e = -2, a = -1 and remainder 2. */
        const int a = e >> 2;
        const int64_t frac = aacPow2Quarter[e & 3];
        /* With sf limited to 0..255 the shift lies between 2 and 65. For q = 1 and sf = 100 the
           product is 2^43 and the shift 40, giving 8, which is 1.0 with 3 fraction bits. */
        const int shift = 43 - a - AAC_SPEC_FRACTION_BITS;
        const int64_t round = shift < 63 ? (int64_t)1 << (shift - 1) : 0;
        for (int w = 0; w < walk.windows; ++w) {
            int32_t *x = c->spec + (walk.window + w) * 128 + walk.start;
            for (int k = 0; k < walk.width; ++k) {
                const int32_t q = x[k];
                if (!q)
                    continue;
                const uint32_t m = (uint32_t)(q < 0 ? -(int64_t)q : q);
                if (m > 8191)
                    return AAC_ERR_DEQUANT;
                const int64_t p = (int64_t)aacPow43[m] * frac;
                /* Shifts of 63 and more, reached when sf is 11 or less, would round to zero anyway
                   and are not valid for every width of a 64-bit value. Rounding the magnitude and
                   restoring the sign later keeps positive and negative lines symmetric. */
                const int64_t v = shift >= 63 ? 0 : (p + round) >> shift;
                const int32_t s = v > INT32_MAX ? INT32_MAX : (int32_t)v;
                x[k] = q < 0 ? -s : s;
            }
        }
    }
    return AAC_OK;
}
