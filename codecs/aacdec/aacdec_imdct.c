/*
 * aacdec_imdct.c - inverse MDCT (a DCT-IV over a complex FFT of half its
 * size), windowing, overlap-add and the conversion to 16-bit PCM.
 *
 * The transform works in block floating point: before each stage the data
 * is shifted so that it keeps exactly the headroom that stage can use up,
 * and the shifts are summed into one exponent applied at the windowing.
 */
#include "codecs/aacdec/aacdec_internal.h"

static inline int32_t saturate32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

/* Q31 product with rounding. */
static inline int32_t mulQ31(int32_t a, int32_t b)
{
    return (int32_t)(((int64_t)a * b + ((int64_t)1 << 30)) >> 31);
}

static int headroomOfBits(uint32_t bits)
{
    return bits ? __builtin_clz(bits) - 1 : 31;
}

/* OR of the magnitudes (one's complement for negatives) of n values. */
static uint32_t magnitudeBits(const int32_t *x, int n)
{
    uint32_t bits = 0;
    for (int i = 0; i < n; ++i)
        bits |= (uint32_t)(x[i] ^ (x[i] >> 31));
    return bits;
}

static int headroom(const int32_t *x, int n)
{
    return headroomOfBits(magnitudeBits(x, n));
}

/* Right shift (rounded) by s > 0, left shift by -s otherwise. */
static inline int32_t scaled(int32_t v, int s)
{
    if (s > 0)
        return (int32_t)(((int64_t)v + ((int64_t)1 << (s - 1))) >> s);
    return (int32_t)((uint32_t)v << -s);
}

/* The shift that leaves exactly `need` headroom bits (0 for all-zero data). */
static inline int shiftFor(uint32_t bits, int need)
{
    return bits ? need - headroomOfBits(bits) : 0;
}

/* z * (c - i s), the twiddle stored as cos, sin. */
static inline void rotate(int32_t *re, int32_t *im, int32_t c, int32_t s)
{
    const int64_t r = (int64_t)*re * c + (int64_t)*im * s;
    const int64_t i = (int64_t)*im * c - (int64_t)*re * s;
    *re = (int32_t)((r + ((int64_t)1 << 30)) >> 31);
    *im = (int32_t)((i + ((int64_t)1 << 30)) >> 31);
}

#define MAG(v) ((uint32_t)((v) ^ ((v) >> 31)))

/* First pass of a 512-point FFT: 8-point DFTs over bit-reversed input,
 * inputs scaled by sh; returns the magnitude bits of the output. */
static uint32_t radix8Pass(int32_t *z, int points, int sh)
{
    const int32_t h = 1518500250; /* sqrt(1/2), Q31 */
    uint32_t bits = 0;
    for (int s = 0; s < points; s += 8) {
        int32_t *p = z + 2 * s;
        if (sh)
            for (int k = 0; k < 16; ++k)
                p[k] = scaled(p[k], sh);
        for (int k = 0; k < 8; k += 2) { /* length 2 */
            const int32_t ar = p[2 * k], ai = p[2 * k + 1], br = p[2 * k + 2], bi = p[2 * k + 3];
            p[2 * k] = ar + br;
            p[2 * k + 1] = ai + bi;
            p[2 * k + 2] = ar - br;
            p[2 * k + 3] = ai - bi;
        }
        for (int k = 0; k < 8; k += 4) { /* length 4: twiddles 1, -i */
            int32_t *q = p + 2 * k;
            const int32_t ar = q[0], ai = q[1], br = q[4], bi = q[5];
            q[0] = ar + br;
            q[1] = ai + bi;
            q[4] = ar - br;
            q[5] = ai - bi;
            const int32_t cr = q[2], ci = q[3], dr = q[7], di = -q[6]; /* -i * d */
            q[2] = cr + dr;
            q[3] = ci + di;
            q[6] = cr - dr;
            q[7] = ci - di;
        }
        /* length 8: twiddles W8^k = 1, (1-i)/sqrt2, -i, (-1-i)/sqrt2 */
        int32_t tr[4], ti[4];
        tr[0] = p[8];
        ti[0] = p[9];
        tr[1] = mulQ31(p[10], h) + mulQ31(p[11], h);
        ti[1] = mulQ31(p[11], h) - mulQ31(p[10], h);
        tr[2] = p[13];
        ti[2] = -p[12];
        tr[3] = -mulQ31(p[14], h) + mulQ31(p[15], h);
        ti[3] = -mulQ31(p[15], h) - mulQ31(p[14], h);
        for (int k = 0; k < 4; ++k) {
            const int32_t ar = p[2 * k], ai = p[2 * k + 1];
            p[2 * k] = ar + tr[k];
            p[2 * k + 1] = ai + ti[k];
            p[2 * k + 8] = ar - tr[k];
            p[2 * k + 9] = ai - ti[k];
        }
        for (int k = 0; k < 16; ++k)
            bits |= MAG(p[k]);
    }
    return bits;
}

/* Combines four DFTs of length l into DFTs of length 4l, inputs scaled by
 * sh; returns the magnitude bits of the output. */
static uint32_t radix4Pass(int32_t *z, int points, int l, int sh)
{
    const int stride = 512 / (4 * l);
    uint32_t bits = 0;
    for (int s = 0; s < points; s += 4 * l) {
        for (int k = 0; k < l; ++k) {
            int32_t *p0 = z + 2 * (s + k), *p1 = p0 + 2 * l, *p2 = p1 + 2 * l, *p3 = p2 + 2 * l;
            /* p1 holds the sub-DFT of x[4m+2], p2 of x[4m+1] (bit-reversed order) */
            int32_t u0r = p0[0], u0i = p0[1];
            int32_t u1r = p2[0], u1i = p2[1];
            int32_t u2r = p1[0], u2i = p1[1];
            int32_t u3r = p3[0], u3i = p3[1];
            if (sh) {
                u0r = scaled(u0r, sh);
                u0i = scaled(u0i, sh);
                u1r = scaled(u1r, sh);
                u1i = scaled(u1i, sh);
                u2r = scaled(u2r, sh);
                u2i = scaled(u2i, sh);
                u3r = scaled(u3r, sh);
                u3i = scaled(u3i, sh);
            }
            if (k) {
                const int32_t *w1 = aacFftTwiddle + 2 * (k * stride);
                const int32_t *w2 = aacFftTwiddle + 2 * (2 * k * stride);
                const int32_t *w3 = aacFftTwiddle + 2 * (3 * k * stride);
                rotate(&u1r, &u1i, w1[0], w1[1]);
                rotate(&u2r, &u2i, w2[0], w2[1]);
                rotate(&u3r, &u3i, w3[0], w3[1]);
            }
            const int32_t ar = u0r + u2r, ai = u0i + u2i, br = u0r - u2r, bi = u0i - u2i;
            const int32_t cr = u1r + u3r, ci = u1i + u3i, dr = u1r - u3r, di = u1i - u3i;
            p0[0] = ar + cr;
            p0[1] = ai + ci;
            p2[0] = ar - cr;
            p2[1] = ai - ci;
            /* X[k+l] = b - i d, X[k+3l] = b + i d */
            p1[0] = br + di;
            p1[1] = bi - dr;
            p3[0] = br - di;
            p3[1] = bi + dr;
            bits |= MAG(p0[0]) | MAG(p0[1]) | MAG(p1[0]) | MAG(p1[1]) | MAG(p2[0]) | MAG(p2[1]) | MAG(p3[0]) | MAG(p3[1]);
        }
    }
    return bits;
}

/* In-place DCT-IV of m = 1024 or 128 values; returns the exponent e with
 * result = data * 2^e. Before each stage the data is shifted to keep
 * exactly the headroom that stage can use up: one bit for a rotation, three
 * for a radix-4 and four for a radix-8 pass. */
static int dct4(int32_t *x, int m)
{
    const int half = m / 2; /* complex points */
    const int32_t *tw = m == 1024 ? aacTwiddleLong : aacTwiddleShort;
    const uint16_t *rev = m == 1024 ? aacBitReverse512 : aacBitReverse64;
    uint32_t bits = magnitudeBits(x, m);
    if (!bits)
        return 0;
    int sh = shiftFor(bits, 1);
    int e = sh;
    /* z[n] = (x[2n] + i x[m-1-2n]) * exp(-i pi (n + 1/8) / m), pairs n and half-1-n share their four slots */
    bits = 0;
    for (int n = 0; n < half / 2; ++n) {
        const int n2 = half - 1 - n;
        int32_t ar = scaled(x[2 * n], sh), ai = scaled(x[m - 1 - 2 * n], sh);
        int32_t br = scaled(x[2 * n2], sh), bi = scaled(x[m - 1 - 2 * n2], sh);
        rotate(&ar, &ai, tw[2 * n], tw[2 * n + 1]);
        rotate(&br, &bi, tw[2 * n2], tw[2 * n2 + 1]);
        x[2 * n] = ar;
        x[2 * n + 1] = ai;
        x[2 * n2] = br;
        x[2 * n2 + 1] = bi;
        bits |= MAG(ar) | MAG(ai) | MAG(br) | MAG(bi);
    }
    for (int i = 0; i < half; ++i) {
        const int j = rev[i];
        if (j > i) {
            const int32_t tr = x[2 * i], ti = x[2 * i + 1];
            x[2 * i] = x[2 * j];
            x[2 * i + 1] = x[2 * j + 1];
            x[2 * j] = tr;
            x[2 * j + 1] = ti;
        }
    }
    int l = 1;
    if (half == 512) {
        sh = shiftFor(bits, 4);
        e += sh;
        bits = radix8Pass(x, half, sh);
        l = 8;
    }
    for (; l < half; l *= 4) {
        sh = shiftFor(bits, 3);
        e += sh;
        bits = radix4Pass(x, half, l, sh);
    }
    sh = shiftFor(bits, 1);
    e += sh;
    /* X[2k] = Re(Z[k] w), X[m-1-2k] = -Im(Z[k] w), w = exp(-i pi (k + 1/8) / m) */
    for (int k = 0; k < half / 2; ++k) {
        const int k2 = half - 1 - k;
        int32_t ar = scaled(x[2 * k], sh), ai = scaled(x[2 * k + 1], sh);
        int32_t br = scaled(x[2 * k2], sh), bi = scaled(x[2 * k2 + 1], sh);
        rotate(&ar, &ai, tw[2 * k], tw[2 * k + 1]);
        rotate(&br, &bi, tw[2 * k2], tw[2 * k2 + 1]);
        x[2 * k] = ar;
        x[m - 1 - 2 * k] = -ai;
        x[2 * k2] = br;
        x[m - 1 - 2 * k2] = -bi;
    }
    return e;
}

/* Samples 0 .. 2m-1 of the inverse MDCT from the DCT-IV output X. */
static void unfold(const int32_t *X, int m, int32_t *y)
{
    const int q = m / 2;
    for (int n = 0; n < q; ++n)
        y[n] = X[q + n];
    for (int n = q; n < 3 * q; ++n)
        y[n] = -X[3 * q - 1 - n];
    for (int n = 3 * q; n < 2 * m; ++n)
        y[n] = -X[n - 3 * q];
}

/* Shift that turns y * w (w in Q31) into output units; kept where a 64-bit
 * product can be shifted (outside it the stream is garbage anyway). */
static inline int outputShift(int e)
{
    const int shift = 31 - e;
    return shift < 1 ? 1 : shift > 62 ? 62 : shift;
}

/* y * w * 2^-shift with rounding and saturation. */
static inline int32_t windowed(int32_t y, int32_t w, int shift)
{
    return saturate32(((int64_t)y * w + ((int64_t)1 << (shift - 1))) >> shift);
}

/* x[n] = y[n] * w[n] (rising half) or y[n] * w[len-1-n] (falling half). */
static void applyHalf(const int32_t *y, const int32_t *w, int len, int rising, int shift, int32_t *x)
{
    if (rising)
        for (int n = 0; n < len; ++n)
            x[n] = windowed(y[n], w[n], shift);
    else
        for (int n = 0; n < len; ++n)
            x[n] = windowed(y[n], w[len - 1 - n], shift);
}

static void applyFlat(const int32_t *y, int len, int shift, int32_t *x)
{
    for (int n = 0; n < len; ++n)
        x[n] = windowed(y[n], INT32_MAX, shift);
}

static void clearSamples(int32_t *x, int len)
{
    for (int n = 0; n < len; ++n)
        x[n] = 0;
}

static inline void putPcm(uint8_t *out, int32_t v)
{
    int32_t s = (int32_t)(((int64_t)v + 4) >> 3);
    if (s > 32767)
        s = 32767;
    else if (s < -32768)
        s = -32768;
    out[0] = (uint8_t)(s & 0xff);
    out[1] = (uint8_t)((s >> 8) & 0xff);
}

void aacSynthesis(AacChannel *c, uint8_t *out, int channel, int channels)
{
    const int seq = c->ics.windowSequence;
    const int shape = c->ics.windowShape;
    const int prev = c->previousShape;
    const int32_t *longPrev = prev ? aacKbdLong : aacSineLong;
    const int32_t *longCur = shape ? aacKbdLong : aacSineLong;
    const int32_t *shortPrev = prev ? aacKbdShort : aacSineShort;
    const int32_t *shortCur = shape ? aacKbdShort : aacSineShort;
    int32_t *ov = c->overlap;
    int32_t y[2048];
    int32_t frame[2048]; /* windowed samples of this block */
    c->headroom = (int8_t)headroom(c->spec, 1024);

    if (seq != AAC_EIGHT_SHORT) {
        /* Spectral values carry F fraction bits, output 3: y = 2/N X, so
         * out = X(data) * 2^(e - 10) for F = 3. */
        const int shift = outputShift(dct4(c->spec, 1024) - AAC_SPEC_FRACTION_BITS + 3 - 10);
        unfold(c->spec, 1024, y);
        if (seq == AAC_LONG_STOP) {
            clearSamples(frame, 448);
            applyHalf(y + 448, shortPrev, 128, 1, shift, frame + 448);
            applyFlat(y + 576, 448, shift, frame + 576);
        } else {
            applyHalf(y, longPrev, 1024, 1, shift, frame);
        }
        if (seq == AAC_LONG_START) {
            applyFlat(y + 1024, 448, shift, frame + 1024);
            applyHalf(y + 1472, shortCur, 128, 0, shift, frame + 1472);
            clearSamples(frame + 1600, 448);
        } else {
            applyHalf(y + 1024, longCur, 1024, 0, shift, frame + 1024);
        }
    } else {
        clearSamples(frame, 2048);
        for (int j = 0; j < 8; ++j) {
            const int shift = outputShift(dct4(c->spec + 128 * j, 128) - AAC_SPEC_FRACTION_BITS + 3 - 7);
            int32_t part[256];
            unfold(c->spec + 128 * j, 128, y);
            applyHalf(y, j == 0 ? shortPrev : shortCur, 128, 1, shift, part);
            applyHalf(y + 128, shortCur, 128, 0, shift, part + 128);
            int32_t *dst = frame + 448 + 128 * j;
            for (int i = 0; i < 256; ++i)
                dst[i] = saturate32((int64_t)dst[i] + part[i]);
        }
    }
    uint8_t *o = out + 2 * channel;
    const size_t stride = 2 * (size_t)channels;
    for (int n = 0; n < 1024; ++n, o += stride)
        putPcm(o, saturate32((int64_t)ov[n] + frame[n]));
    for (int n = 0; n < 1024; ++n)
        ov[n] = frame[1024 + n];
    c->previousShape = (uint8_t)shape;
}
