/*
 * AacDecoder.h - MPEG AAC Low Complexity (ADTS, ADIF or raw blocks) to
 * interleaved signed 16-bit PCM, in 32-bit fixed point.
 *
 * Usage: aacGetMemSize() for the size and alignment, one block of caller
 * memory aligned to it, aacCreate() in it, then aacDecodeFrame() once per raw
 * data block: each call consumes AacFrameIo.bytesConsumed bytes of the input
 * (headers and any bytes skipped before a sync word included) and writes
 * channels * 1024 samples. Blocks must come in stream order, since every
 * channel overlaps into the next block. No allocation, no global state.
 */
#ifndef KORVESSA_AAC_DECODER_H
#define KORVESSA_AAC_DECODER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AAC_OK 1u
#define AAC_ERR_PARAMETER 0x80000000u      /* memory query or creation without its records */
#define AAC_ERR_HANDLE 0x80000001u         /* no handle */
#define AAC_ERR_MEMORY 0x80000002u         /* creation without a memory base */
#define AAC_ERR_NEED_DATA 0x81000000u      /* input ends inside a header, element or block */
#define AAC_ERR_NO_STATE 0x81000001u       /* the handle carries no decoder state */
#define AAC_ERR_ADTS_HEADER 0x81000002u    /* ADTS header refused (profile, layer, rate, channels) */
#define AAC_ERR_ADIF_HEADER 0x81000003u    /* ADIF header refused */
#define AAC_ERR_SAMPLE_RATE 0x81000004u    /* aacSetRawFormat: rate not in the table */
#define AAC_ERR_NO_CHANNELS 0x81000006u    /* channel configuration 0 without any channel */
#define AAC_ERR_SYNTAX 0x81000007u         /* a syntactic element failed to parse */
#define AAC_ERR_DEQUANT 0x81000008u        /* scale factor or quantised value out of range */
#define AAC_ERR_STEREO 0x81000009u         /* stereo processing failed */
#define AAC_ERR_PNS 0x8100000au            /* noise substitution failed */
#define AAC_ERR_TNS 0x8100000cu            /* TNS filtering failed */
#define AAC_ERR_IMDCT 0x8100000du          /* inverse transform failed */
#define AAC_ERR_CHANNELS 0x8100000eu       /* not 1 or 2 channels */
#define AAC_ERR_RAW_FORMAT 0x81000016u     /* aacSetRawFormat: bad rate index or profile */
#define AAC_ERR_INCONSISTENT 0x81000017u   /* section lengths, pulse position, short-window lines */

#define AAC_MEM_SIZE 20656
#define AAC_MEM_ALIGNMENT 128

typedef uint32_t AacResult;

typedef struct AacMemInfo {
    void *base;        /* set by the caller to the aligned block; 0 after the query */
    int32_t size;      /* bytes */
    int32_t alignment; /* bytes */
} AacMemInfo;

typedef struct AacFrameIo {
    const uint8_t *input;
    uint8_t *output;        /* channels * 2048 bytes: interleaved s16 little-endian */
    int32_t inputBytes;     /* bytes available at input */
    int32_t bytesConsumed;  /* out */
    int32_t pcmBytes;       /* out */
    int32_t channels;       /* out */
    int32_t sampleRate;     /* out, Hz */
    int32_t profile;        /* out, audio object type (1 = LC) */
} AacFrameIo;

typedef struct AacDecoder *AacHandle;

/* The parameter record is only tested for presence. */
AacResult aacGetMemSize(const void *params, AacMemInfo *mem);
AacResult aacCreate(const void *params, AacMemInfo *mem, AacHandle *handle);
AacResult aacDecodeFrame(AacHandle handle, AacFrameIo *io);
/* Parses one ADTS header (searching its sync word from *bitOffset) and sets
 * the stream parameters without decoding. On success *data, *bitOffset
 * (0..7) and *bitsAvailable describe the bits after the header. */
AacResult aacParseAdtsHeader(AacHandle handle, const uint8_t **data, int32_t *bitOffset, int32_t *bitsAvailable);
/* Headerless streams: when keep is 0 stores channels, the index of the rate
 * and the profile; then publishes them. 1 when the format is decodable. */
AacResult aacSetRawFormat(AacHandle handle, int32_t keep, int32_t channels, int32_t sampleRate, int32_t profile);

#ifdef __cplusplus
}
#endif

#endif
