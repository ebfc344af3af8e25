/*
 * jpegdec_progressive.c - progressive (SOF2) scans: DC first and
 * refinement, AC first with end-of-band runs, AC refinement with correction
 * bits (ISO/IEC 10918-1 G.1.2). Coefficients of the whole picture are kept
 * dequantised in the coefficient store; a component's blocks are turned
 * into samples by the AC scan with Al = 0 that completes its spectrum.
 */
#include "codecs/jpegdec/jpegdec_internal.h"

#include <string.h>

static int factor(uint32_t code, int component, int vertical)
{
    return (int)((code >> (28 - 8 * component - 4 * vertical)) & 15);
}

void jpegLayoutCoefficientStore(struct JpegDecoder *dec, uint8_t *memory)
{
    const int h1 = factor(dec->samplingCode, 0, 0), v1 = factor(dec->samplingCode, 0, 1);
    const int32_t mcusAcross = (dec->width + 8 * h1 - 1) / (8 * h1);
    const int32_t mcusDown = (dec->height + 8 * v1 - 1) / (8 * v1);
    size_t blocks[3] = {0, 0, 0};
    for (int c = 0; c < dec->componentCount; ++c) {
        dec->coefBlocksPerRow[c] = factor(dec->samplingCode, c, 0) * mcusAcross;
        dec->coefBlockRows[c] = factor(dec->samplingCode, c, 1) * mcusDown;
        blocks[c] = (size_t)dec->coefBlocksPerRow[c] * (size_t)dec->coefBlockRows[c];
        dec->coefficients[c] = (int16_t *)memory;
        memory += blocks[c] * 64 * sizeof(int16_t);
    }
    for (int c = 0; c < dec->componentCount; ++c) {
        dec->highestCoded[c] = memory;
        memory += blocks[c];
    }
}

JpegResult jpegClearCoefficientStore(struct JpegDecoder *dec)
{
    for (int c = 0; c < dec->componentCount; ++c) {
        if (!dec->coefficients[c] || !dec->highestCoded[c])
            return JPEGDEC_ERR_COEFFICIENTS;
        const size_t blocks = (size_t)dec->coefBlocksPerRow[c] * (size_t)dec->coefBlockRows[c];
        memset(dec->coefficients[c], 0, blocks * 64 * sizeof(int16_t));
        memset(dec->highestCoded[c], 0, blocks);
        dec->coefMask[c] = 0;
    }
    dec->eobRun = 0;
    return JPEGDEC_OK;
}

static inline size_t blockIndex(const struct JpegDecoder *dec, int c, int32_t bx, int32_t by)
{
    return (size_t)by * (size_t)dec->coefBlocksPerRow[c] + (size_t)bx;
}

/* Blocks of an MCU outside the picture (inPicture 0: an MCU of a larger
 * sampling than the layout's may reach past the planes) are read into a
 * scratch block. */
static int decodeDcBlock(struct JpegDecoder *dec, int scanIndex, int c, int32_t bx, int32_t by, int inPicture)
{
    int16_t scratch[64];
    int16_t *block = inPicture ? dec->coefficients[c] + blockIndex(dec, c, bx, by) * 64 : scratch;
    if (block == scratch)
        scratch[0] = 0;
    const uint32_t q = dec->quant[dec->component[c].quantTable][0];
    if (dec->approxHigh == 0) {
        const int s = jpegDecodeSymbol(dec, &dec->dc[dec->scanDc[scanIndex]]);
        if (s < 0)
            return 0;
        const int32_t diff = jpegWrapScale(jpegExtend(jpegGetBits(dec, s), s), q, dec->approxLow);
        dec->predictor[c] = jpegWrapAdd(dec->predictor[c], diff);
        block[0] = (int16_t)dec->predictor[c];
    } else if (jpegGetBits(dec, 1)) {
        block[0] = (int16_t)jpegWrapAdd(block[0], jpegWrapScale(1, q, dec->approxLow));
    }
    return 1;
}

static JpegResult decodeDcScan(struct JpegDecoder *dec)
{
    for (int i = 0; i < dec->scanComponents; ++i) {
        if (dec->approxHigh == 0 && !dec->dc[dec->scanDc[i]].defined)
            return JPEGDEC_ERR_STREAM;
        dec->coefMask[dec->scanComponent[i]] |= 1;
    }
    if (dec->scanComponents == 1) {
        const int c = dec->scanComponent[0];
        int32_t across, down;
        jpegComponentBlocks(dec, c, &across, &down);
        for (int32_t by = 0; by < down; ++by)
            for (int32_t bx = 0; bx < across; ++bx) {
                if (!decodeDcBlock(dec, 0, c, bx, by, 1) || jpegBitsOverrun(dec)
                    || !jpegAfterMcu(dec, by == down - 1 && bx == across - 1))
                    return JPEGDEC_ERR_STREAM;
            }
        return JPEGDEC_OK;
    }
    int32_t mcusAcross, mcusDown;
    jpegMcuCount(dec, &mcusAcross, &mcusDown);
    int32_t across[3], down[3];
    for (int i = 0; i < dec->scanComponents; ++i)
        jpegComponentBlocks(dec, dec->scanComponent[i], &across[i], &down[i]);
    for (int32_t my = 0; my < mcusDown; ++my)
        for (int32_t mx = 0; mx < mcusAcross; ++mx) {
            for (int i = 0; i < dec->scanComponents; ++i) {
                const int c = dec->scanComponent[i];
                const JpegComponent *comp = &dec->component[c];
                for (int v = 0; v < comp->v; ++v)
                    for (int h = 0; h < comp->h; ++h) {
                        const int32_t bx = mx * comp->h + h, by = my * comp->v + v;
                        if (!decodeDcBlock(dec, i, c, bx, by, bx < across[i] && by < down[i]))
                            return JPEGDEC_ERR_STREAM;
                    }
            }
            if (jpegBitsOverrun(dec) || !jpegAfterMcu(dec, my == mcusDown - 1 && mx == mcusAcross - 1))
                return JPEGDEC_ERR_STREAM;
        }
    return JPEGDEC_OK;
}

/* The blocks that follow this one in an end-of-band run after symbol run r:
 * 2^r - 1 + (r bits). */
static int32_t eobRunLength(JpegBitCache *b, int r)
{
    return (int32_t)((1u << r) - 1 + jpegBitsTake(b, r));
}

static int decodeAcFirst(struct JpegDecoder *dec, int c, int16_t *block, uint8_t *highest)
{
    if (dec->eobRun > 0) {
        --dec->eobRun;
        return 1;
    }
    const JpegHuffTable *table = &dec->ac[dec->scanAc[0]];
    const int16_t *acFast = dec->acFast[dec->scanAc[0]];
    const uint16_t *q = dec->quant[dec->component[c].quantTable];
    const int end = dec->spectralEnd, al = dec->approxLow;
    JpegBitCache b;
    b.position = dec->bitPosition;
    jpegBitsLoad(dec, &b);
    int ok = 1;
    for (int k = dec->spectralStart; k <= end;) {
        jpegBitsEnsure(dec, &b);
        const int fast = acFast[b.word >> 55];
        int r, s;
        int32_t value;
        if (fast) {
            r = (fast >> 4) & 15;
            value = fast >> 8;
            s = value != 0;
            jpegBitsSkip(&b, fast & 15);
        } else {
            int length = 0;
            const int rs = jpegSymbolOf(table, b.word, &length);
            if (rs < 0) {
                ok = 0;
                break;
            }
            r = rs >> 4;
            s = rs & 15;
            value = jpegExtendedAfter(b.word, length, s);
            jpegBitsSkip(&b, length + s);
        }
        if (s) {
            k += r;
            if (k > end) {
                ok = 0;
                break;
            }
            const int pos = jpegZigzag[k];
            block[pos] = (int16_t)jpegWrapScale(value, q[pos], al);
            if (k > *highest)
                *highest = (uint8_t)k;
            ++k;
        } else if (r == 15) {
            k += 16;
            if (k > end) {
                ok = 0;
                break;
            }
        } else {
            dec->eobRun = eobRunLength(&b, r);
            break;
        }
    }
    dec->bitPosition = b.position;
    return ok;
}

/* One correction bit for a coefficient that is already non-zero. */
static inline void refine(const struct JpegDecoder *dec, JpegBitCache *b, int16_t *coefficient, int32_t step)
{
    jpegBitsEnsure(dec, b);
    if (jpegBitsTake(b, 1))
        *coefficient = (int16_t)jpegWrapAdd(*coefficient, *coefficient > 0 ? step : jpegWrapScale(-1, (uint32_t)step, 0));
}

static int decodeAcRefine(struct JpegDecoder *dec, int c, int16_t *block, uint8_t *highest)
{
    const JpegHuffTable *table = &dec->ac[dec->scanAc[0]];
    const uint16_t *q = dec->quant[dec->component[c].quantTable];
    const int end = dec->spectralEnd, al = dec->approxLow;
    int k = dec->spectralStart;
    JpegBitCache b;
    b.position = dec->bitPosition;
    jpegBitsLoad(dec, &b);
    int ok = 1;

    if (dec->eobRun == 0) {
        for (; k <= end; ++k) {
            jpegBitsEnsure(dec, &b);
            int length = 0;
            const int rs = jpegSymbolOf(table, b.word, &length);
            if (rs < 0) {
                ok = 0;
                goto done;
            }
            jpegBitsSkip(&b, length);
            int r = rs >> 4;
            const int s = rs & 15;
            int sign = 0;
            if (s) {
                if (s != 1) {
                    ok = 0;
                    goto done;
                }
                sign = jpegBitsTake(&b, 1) ? 1 : -1;
            } else if (r != 15) {
                dec->eobRun = eobRunLength(&b, r) + 1;
                break;
            }
            /* Skip r coefficients that are still zero, refining the others.
             * Past the highest coded position every coefficient is zero. */
            for (; k <= end; ++k) {
                if (k > *highest) {
                    k += r;
                    if (k > end)
                        k = end + 1;
                    break;
                }
                const int pos = jpegZigzag[k];
                if (block[pos] != 0) {
                    refine(dec, &b, &block[pos], jpegWrapScale(1, q[pos], al));
                } else {
                    if (r == 0)
                        break;
                    --r;
                }
            }
            if (sign) {
                if (k > end) {
                    ok = 0;
                    goto done;
                }
                const int pos = jpegZigzag[k];
                block[pos] = (int16_t)jpegWrapScale(sign, q[pos], al);
                if (k > *highest)
                    *highest = (uint8_t)k;
            }
        }
    }
    if (dec->eobRun > 0) {
        const int last = end < *highest ? end : *highest;
        for (; k <= last; ++k) {
            const int pos = jpegZigzag[k];
            if (block[pos] != 0)
                refine(dec, &b, &block[pos], jpegWrapScale(1, q[pos], al));
        }
        --dec->eobRun;
    }
done:
    dec->bitPosition = b.position;
    return ok;
}

static JpegResult decodeAcScan(struct JpegDecoder *dec)
{
    const int c = dec->scanComponent[0];
    if (!dec->ac[dec->scanAc[0]].defined)
        return JPEGDEC_ERR_STREAM;
    int complete = 0;
    if (dec->approxLow == 0) {
        for (int k = dec->spectralStart; k <= dec->spectralEnd; ++k)
            dec->coefMask[c] |= (uint64_t)1 << k;
        complete = dec->coefMask[c] == UINT64_MAX;
    }
    int32_t across, down;
    jpegComponentBlocks(dec, c, &across, &down);
    for (int32_t by = 0; by < down; ++by)
        for (int32_t bx = 0; bx < across; ++bx) {
            const size_t index = blockIndex(dec, c, bx, by);
            int16_t *block = dec->coefficients[c] + index * 64;
            uint8_t *highest = dec->highestCoded[c] + index;
            const int ok = dec->approxHigh == 0 ? decodeAcFirst(dec, c, block, highest)
                                                : decodeAcRefine(dec, c, block, highest);
            if (!ok || jpegBitsOverrun(dec))
                return JPEGDEC_ERR_STREAM;
            /* No AC coefficient was ever coded where the highest is 0. */
            if (complete)
                jpegEmitBlock(dec, c, block, bx, by, *highest == 0);
            if (!jpegAfterMcu(dec, by == down - 1 && bx == across - 1))
                return JPEGDEC_ERR_STREAM;
        }
    return JPEGDEC_OK;
}

JpegResult jpegDecodeProgressiveScan(struct JpegDecoder *dec)
{
    for (int i = 0; i < dec->scanComponents; ++i)
        if (!dec->coefficients[dec->scanComponent[i]])
            return JPEGDEC_ERR_COEFFICIENTS;
    if (dec->spectralStart > dec->spectralEnd || dec->spectralEnd > 63)
        return JPEGDEC_ERR_STREAM;
    return dec->spectralStart == 0 ? decodeDcScan(dec) : decodeAcScan(dec);
}
