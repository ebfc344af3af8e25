/*
 * jpegdec_internal.h - decoder state shared by the units of the JPEG decoder.
 */
#ifndef KORVESSA_JPEGDEC_INTERNAL_H
#define KORVESSA_JPEGDEC_INTERNAL_H

#include "codecs/jpegdec/JpegDecoder.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#define JPEGDEC_EXTRACT_CAPACITY 1000000
#define JPEGDEC_MAX_SIDE 16000

typedef struct JpegHuffTable {
    uint8_t defined;
    uint8_t counts[16]; /* codes of length 1..16 */
    uint8_t symbols[256];
    uint16_t fast[256];      /* (length << 8) | symbol for codes up to 8 bits, else 0 */
    int32_t maxCode[17];     /* by length, -1 when there is none */
    int32_t valueOffset[17]; /* symbol index minus code, by length */
} JpegHuffTable;

typedef struct JpegComponent {
    uint8_t id;
    uint8_t h;
    uint8_t v;
    uint8_t quantTable;
    uint8_t reduceH; /* halve horizontally into the 4:2:0 plane */
    uint8_t reduceV; /* halve vertically */
} JpegComponent;

/* Turns one 8x8 coefficient block into samples at out (an 8x8 area of a
 * plane), halving it into the quarter or half given by halfX/halfY where the
 * routine reduces; the block is cleared afterwards. */
typedef void (*JpegBlockRoutine)(int16_t *block, uint8_t *out, int stride, int halfX, int halfY);

struct JpegDecoder {
    uint16_t quant[4][64]; /* natural order */
    JpegHuffTable dc[4];
    JpegHuffTable ac[4];

    /* Frame, as given at creation and as read from SOF. */
    int32_t width;
    int32_t height;
    int32_t paddedWidth;
    int32_t paddedHeight;
    int32_t mcuWidth;
    int32_t mcuHeight;
    uint32_t samplingCode;
    int32_t componentCount;
    int32_t progressive;
    int32_t frameWidth;
    int32_t frameHeight;
    int32_t frameProgressive;
    JpegComponent component[3];
    int32_t maxH;
    int32_t maxV;

    /* Scan. */
    int32_t scanComponents;
    int32_t scanComponent[3];
    uint8_t scanDc[3];
    uint8_t scanAc[3];
    int32_t predictor[3];
    int32_t restartInterval;
    int32_t restartCounter;
    int32_t frameSeen;
    int32_t scanDecoded;
    int32_t spectralStart;
    int32_t spectralEnd;
    int32_t approxHigh;
    int32_t approxLow;
    int32_t eobRun;

    /* Output planes and their strides. */
    uint8_t *plane[3];
    int32_t stride[3];
    int32_t internalPlanes;
    uint8_t *internalPlane[3];
    /* Plane rows from which blocks go to the internal planes (row 0 of
     * each), the rows above straight to the caller's: 0 when the caller's
     * rows are narrower than the padded ones, else the first block row that
     * reaches past the caller's rows. */
    int32_t internalFrom[3];

    /* Bit reader over the compacted scan data. */
    const uint8_t *bitData;
    size_t bitLength;
    uint64_t bitPosition;
    uint64_t bitsAvailable;

    JpegBlockRoutine routine[5];

    /* Progressive coefficient store. */
    int16_t *coefficients[3];
    uint8_t *highestCoded[3];
    int32_t coefBlocksPerRow[3];
    int32_t coefBlockRows[3];
    uint64_t coefMask[3];

    /* Data embedded in the coefficients of 4:2:0 pictures. */
    int32_t extractOn;
    int32_t extractOverflow;
    int32_t extractCount;
    uint8_t *extractArea;

    /* Per AC table: an AC code and the bits of its value when together they
     * take at most 9 bits, looked up by the next 9 bits; 0 where the code or
     * its value is longer. See jpegBuildFastAc. */
    int16_t acFast[4][512];

    /* Coefficients of the block being decoded; interleaved scans decode
     * into the two in turn, so that one is transformed while the next is
     * read. */
    int16_t block[2][64];
};

extern const uint8_t jpegZigzag[64]; /* zigzag position -> natural index */

/* Annex K tables: counts then symbols. */
extern const uint8_t jpegStdDcLuminanceCounts[16];
extern const uint8_t jpegStdDcLuminanceSymbols[12];
extern const uint8_t jpegStdDcChrominanceCounts[16];
extern const uint8_t jpegStdDcChrominanceSymbols[12];
extern const uint8_t jpegStdAcLuminanceCounts[16];
extern const uint8_t jpegStdAcLuminanceSymbols[162];
extern const uint8_t jpegStdAcChrominanceCounts[16];
extern const uint8_t jpegStdAcChrominanceSymbols[162];
extern const uint8_t jpegStdLuminanceQuant[64];   /* natural order */
extern const uint8_t jpegStdChrominanceQuant[64]; /* natural order */

/* Block routines: 0 and 1 plain, 2 horizontal pair average, 3 vertical pair
 * average, 4 2x2 average. simd 0 picks the scalar routines, 1 SSE2, 2 AVX2,
 * each falling back to the one below where the processor lacks it. */
void jpegSelectBlockRoutines(JpegBlockRoutine routine[5], int simd);
/* Inverse DCT of one block into 64 samples (row by row); clears the block. */
void jpegIdctScalar(int16_t *block, uint8_t *samples);
int jpegIdctSse2Available(void);
/* What a block routine makes of a block with only its DC coefficient: one
 * value over the routine's area (reduceH/reduceV select the halving
 * routines); clears the DC coefficient. */
void jpegFlatBlock(int16_t *block, uint8_t *out, int stride, int reduceH, int reduceV, int halfX, int halfY);
void jpegIdctSse2(int16_t *block, uint8_t *samples);
int jpegIdctAvx2Available(void);
void jpegIdctAvx2(int16_t *block, uint8_t *samples);

/* Coefficient arithmetic on crafted streams may leave 32 bits: it wraps as
 * unsigned arithmetic does, which is defined and, for every valid picture,
 * the same value. */
static inline int32_t jpegWrapAdd(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a + (uint32_t)b);
}
/* value x q x 2^al */
static inline int32_t jpegWrapScale(int32_t value, uint32_t q, int al)
{
    return (int32_t)(((uint32_t)value * q) << al);
}

/* Bit reader and Huffman decoding, shared with the progressive scans. The
 * scan data is compacted first, so any position can be read without marker
 * tests; bytes past the data read as 0. */

/* The next 64 bits from a bit position, the first one highest. At least
 * 57 of them are exact. */
static inline uint64_t jpegPeek64(const struct JpegDecoder *dec, uint64_t position)
{
    const uint64_t byte = position >> 3;
    uint64_t word;
    if (byte + 8 <= dec->bitLength) {
        memcpy(&word, dec->bitData + byte, 8);
        word = __builtin_bswap64(word);
    } else {
        word = 0;
        for (uint64_t i = 0; i < 8; ++i)
            word = (word << 8) | (byte + i < dec->bitLength ? dec->bitData[byte + i] : 0u);
    }
    return word << (position & 7);
}

/* One Huffman symbol from the top 16 bits of a peeked word; *length gets its
 * code length. -1 for a code the table does not hold. */
static inline int jpegSymbolOf(const JpegHuffTable *table, uint64_t word, int *length)
{
    const uint32_t peek = (uint32_t)(word >> 48);
    const uint16_t fast = table->fast[peek >> 8];
    if (fast) {
        *length = fast >> 8;
        return fast & 0xFF;
    }
    for (int n = 9; n <= 16; ++n) {
        const int32_t code = (int32_t)(peek >> (16 - n));
        if (code <= table->maxCode[n]) {
            const int32_t index = table->valueOffset[n] + code;
            if (index < 0 || index > 255)
                return -1;
            *length = n;
            return table->symbols[index];
        }
    }
    return -1;
}

static inline int32_t jpegExtend(uint32_t value, int size)
{
    if (size == 0)
        return 0;
    return value < (1u << (size - 1)) ? (int32_t)value - (int32_t)(1u << size) + 1 : (int32_t)value;
}

/* The size bits that follow a code of `length` bits in a peeked word, as a
 * signed coefficient value (length + size at most 57). */
static inline int32_t jpegExtendedAfter(uint64_t word, int length, int size)
{
    if (size == 0)
        return 0;
    return jpegExtend((uint32_t)((word << length) >> (64 - size)), size);
}

/* The next count bits (at most 32). */
static inline uint32_t jpegGetBits(struct JpegDecoder *dec, int count)
{
    if (count <= 0)
        return 0;
    const uint32_t value = (uint32_t)(jpegPeek64(dec, dec->bitPosition) >> (64 - count));
    dec->bitPosition += (uint64_t)count;
    return value;
}

static inline int jpegDecodeSymbol(struct JpegDecoder *dec, const JpegHuffTable *table)
{
    int length = 0;
    const int symbol = jpegSymbolOf(table, jpegPeek64(dec, dec->bitPosition), &length);
    if (symbol >= 0)
        dec->bitPosition += (uint64_t)length;
    return symbol;
}

static inline int jpegBitsOverrun(const struct JpegDecoder *dec)
{
    return dec->bitPosition > dec->bitsAvailable;
}

/* The bits from a position on, kept in a register between symbols. */
typedef struct JpegBitCache {
    uint64_t word; /* the bits from position on, the first one highest */
    int valid;     /* how many of them are exact */
    uint64_t position;
} JpegBitCache;

static inline void jpegBitsLoad(const struct JpegDecoder *dec, JpegBitCache *b)
{
    b->word = jpegPeek64(dec, b->position);
    b->valid = 64 - (int)(b->position & 7);
}

/* A code and the value bits after it take at most 32 bits. */
static inline void jpegBitsEnsure(const struct JpegDecoder *dec, JpegBitCache *b)
{
    if (b->valid < 32)
        jpegBitsLoad(dec, b);
}

static inline void jpegBitsSkip(JpegBitCache *b, int count)
{
    b->word <<= count;
    b->valid -= count;
    b->position += (uint64_t)count;
}

/* The next count bits (0 to 25 after jpegBitsEnsure). */
static inline uint32_t jpegBitsTake(JpegBitCache *b, int count)
{
    if (count <= 0)
        return 0;
    const uint32_t value = (uint32_t)(b->word >> (64 - count));
    jpegBitsSkip(b, count);
    return value;
}

/* Fills dec->acFast[index] from a built AC table: entry (value << 8) |
 * (run << 4) | (code and value bits) for codes with a value of 1 to 7 bits,
 * (run << 4) | code bits for codes without value bits (end of block, 16
 * zeros), 0 where the next 9 bits do not hold the code and its value. */
void jpegBuildFastAc(struct JpegDecoder *dec, int index);

int jpegRestart(struct JpegDecoder *dec);
/* Counts the restart interval down after an MCU (not after the last one);
 * 0 when the restart marker is missing. */
static inline int jpegAfterMcu(struct JpegDecoder *dec, int last)
{
    if (dec->restartInterval == 0 || last)
        return 1;
    if (--dec->restartCounter > 0)
        return 1;
    return jpegRestart(dec);
}
/* Transforms a block of component c and places it in its plane; flat when
 * its AC coefficients are known to be zero. */
void jpegEmitBlock(struct JpegDecoder *dec, int c, int16_t *block, int32_t bx, int32_t by, int flat);
void jpegComponentBlocks(const struct JpegDecoder *dec, int c, int32_t *across, int32_t *down);
/* MCUs across and down an interleaved scan (ISO/IEC 10918-1 A.2.4). */
void jpegMcuCount(const struct JpegDecoder *dec, int32_t *across, int32_t *down);

/* Progressive scans. */
void jpegLayoutCoefficientStore(struct JpegDecoder *dec, uint8_t *memory);
JpegResult jpegClearCoefficientStore(struct JpegDecoder *dec);
JpegResult jpegDecodeProgressiveScan(struct JpegDecoder *dec);

/* For tests: switches a decoder between the vector and the scalar routines. */
void jpegDecUseSimd(JpegDecHandle handle, int on);

#ifdef __cplusplus
}
#endif

#endif
