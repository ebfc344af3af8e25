/*
 * aacdec_tools.c - the spectral tools between inverse quantisation and the
 * transform: M/S and intensity stereo, noise substitution, TNS.
 */
#include "codecs/aacdec/aacdec_internal.h"

static inline int32_t saturate32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

/* v * 2^-shift with rounding; shift may be negative (saturating). */
static inline int32_t shiftRound64(int64_t v, int shift)
{
    if (shift <= 0) {
        if (shift < -32)
            return v ? (v > 0 ? INT32_MAX : INT32_MIN) : 0;
        return saturate32(v * ((int64_t)1 << -shift));
    }
    if (shift >= 63)
        return 0;
    return saturate32((v + ((int64_t)1 << (shift - 1))) >> shift);
}

static int isMsBand(const AacDecoder *d, int index)
{
    return d->msMaskPresent == 2 || (d->msMaskPresent == 1 && d->msMask[index]);
}

void aacStereo(AacDecoder *d)
{
    AacChannel *l = &d->ch[0];
    AacChannel *r = &d->ch[1];
    AacBandWalk walk;
    aacBandWalkBegin(&walk, d->sfIndex, &l->ics);
    while (aacBandWalkNext(&walk)) {
        const int i = walk.index;
        const int cbl = l->codebook[i], cbr = r->codebook[i];
        const int intensity = cbr == AAC_CB_INTENSITY_OUT || cbr == AAC_CB_INTENSITY_IN;
        for (int w = 0; w < walk.windows; ++w) {
            int32_t *x = l->spec + (walk.window + w) * 128 + walk.start;
            int32_t *y = r->spec + (walk.window + w) * 128 + walk.start;
            if (intensity) {
                /* right = left * sign * 2^(-position / 4) */
                const int pos = r->scale[i];
                const int a = pos >> 2, b = pos & 3;
                const int64_t frac = b ? aacPow2Quarter[4 - b] : (int64_t)1 << 30;
                const int shift = 30 + a + (b ? 1 : 0);
                int negative = cbr == AAC_CB_INTENSITY_OUT;
                if (d->msMaskPresent == 1 && d->msMask[i])
                    negative = !negative;
                for (int k = 0; k < walk.width; ++k) {
                    const int32_t v = shiftRound64((int64_t)x[k] * frac, shift);
                    y[k] = negative ? saturate32(-(int64_t)v) : v;
                }
            } else if (isMsBand(d, i) && cbl != AAC_CB_NOISE && cbr != AAC_CB_NOISE) {
                for (int k = 0; k < walk.width; ++k) {
                    const int64_t m = x[k], s = y[k];
                    x[k] = saturate32(m + s);
                    y[k] = saturate32(m - s);
                }
            }
        }
    }
}

static uint32_t isqrt64(uint64_t v)
{
    uint64_t r = 0, bit = (uint64_t)1 << 62;
    while (bit > v)
        bit >>= 2;
    while (bit) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return (uint32_t)r;
}

/* Noise bands of one channel. seedsOut (when given) receives the seed each
 * band of the channel started from; partnerSeeds (when given) holds the left
 * channel's, reused for bands where both channels carry noise under M/S. */
void aacNoise(AacDecoder *d, int channel, const uint32_t *partnerSeeds, uint32_t *seedsOut)
{
    AacChannel *c = &d->ch[channel];
    AacBandWalk walk;
    aacBandWalkBegin(&walk, d->sfIndex, &c->ics);
    while (aacBandWalkNext(&walk)) {
        const int i = walk.index;
        if (c->codebook[i] != AAC_CB_NOISE)
            continue;
        const uint32_t ownSeed = d->seed;
        const int shared = partnerSeeds && d->ch[0].codebook[i] == AAC_CB_NOISE && isMsBand(d, i);
        if (shared)
            d->seed = partnerSeeds[i];
        if (seedsOut)
            seedsOut[i] = d->seed;
        const int energy = c->scale[i];
        const int a = energy >> 2;
        const int64_t frac = aacPow2Quarter[energy & 3];
        for (int w = 0; w < walk.windows; ++w) {
            int32_t *x = c->spec + (walk.window + w) * 128 + walk.start;
            uint64_t sum = 0;
            for (int k = 0; k < walk.width; ++k) {
                d->seed = d->seed * 1664525u + 1013904223u;
                const int32_t r = (int16_t)(d->seed >> 16);
                x[k] = r;
                sum += (uint64_t)((int64_t)r * r);
            }
            const uint32_t root = isqrt64(sum);
            /* x = r * 2^(energy / 4) / sqrt(sum r^2), on the spectral scale;
             * gain = 2^(b/4) / root with 61 fraction bits */
            const int64_t gain = root ? (int64_t)(((uint64_t)frac << 31) / root) : 0;
            for (int k = 0; k < walk.width; ++k) {
                const __int128 v = (__int128)x[k] * gain;
                x[k] = shiftRound64((int64_t)(v >> 31), 30 - a - AAC_SPEC_FRACTION_BITS);
            }
        }
        if (shared)
            d->seed = ownSeed;
    }
}

void aacTns(const AacDecoder *d, AacChannel *c)
{
    const AacIcsInfo *ics = &c->ics;
    const int shortWin = ics->windowSequence == AAC_EIGHT_SHORT;
    int numSwb = 0;
    const uint16_t *offsets = aacBandOffsets(d->sfIndex, ics, &numSwb);
    const int maxBands = shortWin ? aacTnsMaxBandsShort[d->sfIndex] : aacTnsMaxBandsLong[d->sfIndex];
    int top = numSwb;
    int lastWindow = -1;
    for (int f = 0; f < c->tnsFilterCount; ++f) {
        const AacTnsFilter *t = &c->tns[f];
        if (t->window != lastWindow) {
            top = numSwb;
            lastWindow = t->window;
        }
        int bottom = top - t->length;
        if (bottom < 0)
            bottom = 0;
        int lo = bottom, hi = top;
        const int limit = maxBands < ics->maxSfb ? maxBands : ics->maxSfb;
        if (lo > limit)
            lo = limit;
        if (hi > limit)
            hi = limit;
        top = bottom;
        if (!t->order || lo >= hi)
            continue;
        /* Reflection coefficients to direct form, Q31 in 128 bits. */
        __int128 a[13] = {0};
        a[0] = (__int128)1 << 31;
        for (int m = 1; m <= t->order; ++m) {
            const int64_t k = aacTnsCoef[16 * (t->resolution - 3) + t->coef[m - 1] + 8];
            __int128 next[13];
            for (int i = 1; i < m; ++i)
                next[i] = a[i] + ((k * a[m - i]) >> 31);
            for (int i = 1; i < m; ++i)
                a[i] = next[i];
            a[m] = k;
        }
        /* Coefficients to 32 bits with four bits to spare for the sum. */
        __int128 largest = 0;
        for (int i = 1; i <= t->order; ++i) {
            const __int128 m = a[i] < 0 ? -a[i] : a[i];
            if (m > largest)
                largest = m;
        }
        int drop = 0;
        while ((largest >> drop) >= ((__int128)1 << 27))
            ++drop;
        const int q = 31 - drop;
        int32_t coef[13];
        for (int i = 1; i <= t->order; ++i)
            coef[i] = (int32_t)(drop ? (a[i] + ((__int128)1 << (drop - 1))) >> drop : a[i]);
        int32_t *x = c->spec + (shortWin ? 128 * t->window : 0);
        const int start = offsets[lo], end = offsets[hi];
        const int step = t->direction ? -1 : 1;
        const int first = t->direction ? end - 1 : start;
        int32_t history[12] = {0};
        for (int n = 0; n < end - start; ++n) {
            const int pos = first + step * n;
            int64_t acc = 0;
            for (int i = 1; i <= t->order; ++i)
                acc += (int64_t)coef[i] * history[i - 1];
            const int32_t y = saturate32((int64_t)x[pos] - ((acc + ((int64_t)1 << (q - 1))) >> q));
            for (int i = t->order - 1; i > 0; --i)
                history[i] = history[i - 1];
            history[0] = y;
            x[pos] = y;
        }
    }
}
