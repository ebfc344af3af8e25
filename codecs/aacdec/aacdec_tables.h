/*
 * aacdec_tables.h - constant tables of the AAC decoder. The definitions are
 * generated at build time (tools/aac_tablegen.cpp) from the table files in data/.
 */
#ifndef KORVESSA_AACDEC_TABLES_H
#define KORVESSA_AACDEC_TABLES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Huffman lookup entries: bits 0-4 code length (or sub-table index bits),
 * bit 5 sub-table flag, bits 8-31 payload (or sub-table offset). */
#define AAC_HUFF_ROOT_BITS 9
#define AAC_HUFF_SUBTABLE 0x20u

extern const int32_t aacSampleRates[12];
extern const uint8_t aacNumSwbLong[12];
extern const uint16_t aacSwbLong[12 * 64];   /* 64 offsets per rate, padded with 1024 */
extern const uint8_t aacNumSwbShort[12];
extern const uint16_t aacSwbShort[12 * 16];  /* 16 offsets per rate, padded with 128 */
extern const uint8_t aacTnsMaxBandsLong[12];
extern const uint8_t aacTnsMaxBandsShort[12];
extern const uint32_t aacHuffTables[];
extern const uint32_t aacHuffStart[12];      /* 0 scale factors, 1..11 spectrum books */
extern const uint8_t aacBookDimension[11];
extern const uint8_t aacBookSigned[11];
extern const uint32_t aacPow43[8192];        /* |q|^(4/3), 13 fraction bits */
extern const int32_t aacPow2Quarter[4];      /* 2^(b/4), Q30 */
extern const int32_t aacSineLong[1024];      /* first window halves, Q31 */
extern const int32_t aacSineShort[128];
extern const int32_t aacKbdLong[1024];
extern const int32_t aacKbdShort[128];
extern const int32_t aacTwiddleLong[1024];   /* cos, sin of pi*(n + 1/8)/1024 */
extern const int32_t aacTwiddleShort[128];   /* cos, sin of pi*(n + 1/8)/128 */
extern const int32_t aacFftTwiddle[768];     /* cos, sin of 2*pi*j/512 */
extern const uint16_t aacBitReverse512[512];
extern const uint16_t aacBitReverse64[64];
extern const int32_t aacTnsCoef[32];         /* Q31; [16 * (res - 3) + c + 8] */

#ifdef __cplusplus
}
#endif

#endif
