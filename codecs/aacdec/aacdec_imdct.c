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

static int headroom(const int32_t *x, int n)
{
    uint32_t bits = 0;
    for (int i = 0; i < n; ++i)
        bits |= (uint32_t)(x[i] < 0 ? ~x[i] : x[i]);
    if (!bits)
        return 31;
    return __builtin_clz(bits) - 1;
}

/* Shifts x so that it has exactly `need` headroom bits; returns the shift
 * to the right that was applied (negative for a shift to the left). */
static int normalise(int32_t *x, int n, int need)
{
    const int h = headroom(x, n);
    if (h == 31)
        return 0;
    const int s = need - h;
    if (s > 0) {
        const int32_t round = (int32_t)1 << (s - 1);
        for (int i = 0; i < n; ++i)
            x[i] = (int32_t)(((int64_t)x[i] + round) >> s);
    } else if (s < 0) {
        for (int i = 0; i < n; ++i)
            x[i] = (int32_t)((uint32_t)x[i] << -s);
    }
    return s;
}

/* z * conj-free twiddle (c - i s), the twiddle stored as cos, sin. */
static inline void rotate(int32_t *re, int32_t *im, int32_t c, int32_t s)
{
    const int64_t r = (int64_t)*re * c + (int64_t)*im * s;
    const int64_t i = (int64_t)*im * c - (int64_t)*re * s;
    *re = (int32_t)((r + ((int64_t)1 << 30)) >> 31);
    *im = (int32_t)((i + ((int64_t)1 << 30)) >> 31);
}

/* First pass of a 512-point FFT: 8-point DFTs over bit-reversed input. */
static void radix8Pass(int32_t *z, int points)
{
    const int32_t h = 1518500250; /* sqrt(1/2), Q31 */
    for (int s = 0; s < points; s += 8) {
        int32_t *p = z + 2 * s;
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
        tr[1] = mulQ31(p[10] + 0, h) + mulQ31(p[11], h);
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
    }
}

/* Combines four DFTs of length l into DFTs of length 4l. */
static void radix4Pass(int32_t *z, int points, int l)
{
    const int stride = 512 / (4 * l);
    for (int s = 0; s < points; s += 4 * l) {
        for (int k = 0; k < l; ++k) {
            int32_t *p0 = z + 2 * (s + k), *p1 = p0 + 2 * l, *p2 = p1 + 2 * l, *p3 = p2 + 2 * l;
            /* p1 holds the sub-DFT of x[4m+2], p2 of x[4m+1] (bit-reversed order) */
            int32_t u0r = p0[0], u0i = p0[1];
            int32_t u1r = p2[0], u1i = p2[1];
            int32_t u2r = p1[0], u2i = p1[1];
            int32_t u3r = p3[0], u3i = p3[1];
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
        }
    }
}

/* In-place DCT-IV of m = 1024 or 128 values; returns the exponent e with
 * result = data * 2^e. */
static int dct4(int32_t *x, int m)
{
    const int half = m / 2; /* complex points */
    const int32_t *tw = m == 1024 ? aacTwiddleLong : aacTwiddleShort;
    const uint16_t *rev = m == 1024 ? aacBitReverse512 : aacBitReverse64;
    int e = normalise(x, m, 1);
    /* z[n] = (x[2n] + i x[m-1-2n]) * exp(-i pi (n + 1/8) / m), pairs n and half-1-n share their four slots */
    for (int n = 0; n < half / 2; ++n) {
        const int n2 = half - 1 - n;
        int32_t ar = x[2 * n], ai = x[m - 1 - 2 * n];
        int32_t br = x[2 * n2], bi = x[m - 1 - 2 * n2];
        rotate(&ar, &ai, tw[2 * n], tw[2 * n + 1]);
        rotate(&br, &bi, tw[2 * n2], tw[2 * n2 + 1]);
        x[2 * n] = ar;
        x[2 * n + 1] = ai;
        x[2 * n2] = br;
        x[2 * n2 + 1] = bi;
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
        e += normalise(x, m, 4);
        radix8Pass(x, half);
        l = 8;
    }
    for (; l < half; l *= 4) {
        e += normalise(x, m, 3);
        radix4Pass(x, half, l);
    }
    e += normalise(x, m, 1);
    /* X[2k] = Re(Z[k] w), X[m-1-2k] = -Im(Z[k] w), w = exp(-i pi (k + 1/8) / m) */
    for (int k = 0; k < half / 2; ++k) {
        const int k2 = half - 1 - k;
        int32_t ar = x[2 * k], ai = x[2 * k + 1];
        int32_t br = x[2 * k2], bi = x[2 * k2 + 1];
        rotate(&ar, &ai, tw[2 * k], tw[2 * k + 1]);
        rotate(&br, &bi, tw[2 * k2], tw[2 * k2 + 1]);
        x[2 * k] = ar;
        x[m - 1 - 2 * k] = -ai;
        x[2 * k2] = br;
        x[m - 1 - 2 * k2] = -bi;
    }
    return e;
}

/* Sample n (0 .. 2m-1) of the inverse MDCT from the DCT-IV output X. */
static inline int32_t imdctSample(const int32_t *X, int m, int n)
{
    if (n < m / 2)
        return X[m / 2 + n];
    if (n < 3 * m / 2)
        return -X[3 * m / 2 - 1 - n];
    return -X[n - 3 * m / 2];
}

/* y * w * 2^-shift with rounding and saturation. */
static inline int32_t windowed(int32_t y, int32_t w, int shift)
{
    const int64_t p = (int64_t)y * w;
    if (shift <= 0)
        return saturate32(shift < -31 ? (p ? (p > 0 ? INT64_MAX : INT64_MIN) : 0) : p * ((int64_t)1 << -shift));
    if (shift >= 63)
        return 0;
    return saturate32((p + ((int64_t)1 << (shift - 1))) >> shift);
}

/* Window value of a half of length len (first-half table) at i, rising when
 * rising is set, else falling. */
static inline int32_t halfWindow(const int32_t *table, int len, int i, int rising)
{
    return rising ? table[i] : table[len - 1 - i];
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
    const int32_t one = INT32_MAX;
    const int h = headroom(c->spec, 1024);
    c->headroom = (int8_t)h;

    if (seq != AAC_EIGHT_SHORT) {
        /* Spectral values carry F fraction bits, output 3: y = 2/N X, so
         * out = X(data) * 2^(e - 10) for F = 3. */
        const int e = dct4(c->spec, 1024) - AAC_SPEC_FRACTION_BITS + 3 - 10;
        const int shift = 31 - e;
        const int32_t *X = c->spec;
        for (int n = 0; n < 1024; ++n) {
            int32_t w;
            if (seq == AAC_LONG_STOP)
                w = n < 448 ? 0 : n < 576 ? halfWindow(shortPrev, 128, n - 448, 1) : one;
            else
                w = halfWindow(longPrev, 1024, n, 1);
            const int32_t v = w ? windowed(imdctSample(X, 1024, n), w, shift) : 0;
            putPcm(out + 2 * ((size_t)n * (size_t)channels + (size_t)channel), saturate32((int64_t)ov[n] + v));
        }
        for (int n = 1024; n < 2048; ++n) {
            int32_t w;
            if (seq == AAC_LONG_START)
                w = n < 1472 ? one : n < 1600 ? halfWindow(shortCur, 128, n - 1472, 0) : 0;
            else
                w = halfWindow(longCur, 1024, n - 1024, 0);
            ov[n - 1024] = w ? windowed(imdctSample(X, 1024, n), w, shift) : 0;
        }
    } else {
        int shifts[8];
        for (int j = 0; j < 8; ++j)
            shifts[j] = 31 - (dct4(c->spec + 128 * j, 128) - AAC_SPEC_FRACTION_BITS + 3 - 7);
        /* Windows 0..4 reach into the first half (448 + 128 j .. +255). */
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1)
                for (int n = 0; n < 1024; ++n)
                    ov[n] = 0;
            for (int j = 0; j < 8; ++j) {
                const int32_t *X = c->spec + 128 * j;
                const int32_t *rise = j == 0 ? shortPrev : shortCur;
                for (int i = 0; i < 256; ++i) {
                    const int pos = 448 + 128 * j + i;
                    if ((pass == 0) != (pos < 1024))
                        continue;
                    const int32_t w = i < 128 ? halfWindow(rise, 128, i, 1) : halfWindow(shortCur, 128, i - 128, 0);
                    const int32_t v = windowed(imdctSample(X, 128, i), w, shifts[j]);
                    int32_t *slot = ov + (pos & 1023);
                    *slot = saturate32((int64_t)*slot + v);
                }
            }
            if (pass == 0)
                for (int n = 0; n < 1024; ++n)
                    putPcm(out + 2 * ((size_t)n * (size_t)channels + (size_t)channel), ov[n]);
        }
    }
    c->previousShape = (uint8_t)shape;
}
