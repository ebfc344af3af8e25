#include "VexoImageAnalyze.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "AlignedMemory.h"
#include "BandWorkers.h"
#include "VexoLog.h"
#include "Yuv422ToRgb.h"
#include "huecheck.h"

namespace {

constexpr const char *kFile = "VexoImageAnalyze";
constexpr size_t kMapBytes = PC_MAP_BYTES;
constexpr size_t kAlarmInputBytes = CA_ALARM_INPUT_BYTES;
// The matching block begins with the instance's four records and a reserved
// area (176 bytes); its output buffer follows.
constexpr size_t kMatchOutputOffset = 176;

size_t pixelsOf(const VEXOIA_ImageFrameInfo &frame)
{
    return size_t(frame.uFrameW) * frame.uFrameH;
}

// The frame's length covers bytesPerPixel bytes for each of its pixels.
bool holdsBytesPerPixel(const VEXOIA_ImageFrameInfo &frame, uint32_t bytesPerPixel)
{
    return uint64_t(frame.uFrameLenth) >= uint64_t(pixelsOf(frame)) * bytesPerPixel;
}

void describeOutput(VEXOIA_ImageFrameInfo *out, uint8_t picType, uint16_t width, uint16_t height,
                    float pixelBytes, uint32_t length)
{
    out->uFramePicType = picType;
    out->uFrameW = width;
    out->uFrameH = height;
    out->fPixelBytes = pixelBytes;
    out->uFrameLenth = length;
}

void putU16(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Reads the whole default-parameter file; an empty result stands for a file
// that could not be opened, sized or read. At least a header's worth of
// bytes is kept readable, zero-filled, for the capability query.
std::vector<uint8_t> readParamFile(const char *path, uint32_t *size)
{
    std::vector<uint8_t> bytes;
    *size = 0;
    if (!path)
        return bytes;
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return bytes;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length > 0 && length <= 0x7FFFFFFF && std::fseek(file, 0, SEEK_SET) == 0) {
        bytes.assign(std::max<size_t>(size_t(length), IFR_ISP_PARAM_HEADER), 0);
        if (std::fread(bytes.data(), 1, size_t(length), file) == size_t(length))
            *size = uint32_t(length);
        else
            bytes.clear();
    }
    std::fclose(file);
    return bytes;
}

int64_t nanoseconds(const struct timespec &t)
{
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The file's bytes as the last call read them while the file is unchanged
// (same file, size and times), else read anew; an empty result as above.
const std::vector<uint8_t> &currentParamFile(vexoia::ScratchMemory::ParamFile &kept, const char *path,
                                             uint32_t *size)
{
    struct stat info {};
    const bool known = path && ::stat(path, &info) == 0;
    if (known && kept.valid && kept.path == path && kept.device == uint64_t(info.st_dev)
        && kept.inode == uint64_t(info.st_ino) && kept.size == uint64_t(info.st_size)
        && kept.modified == nanoseconds(info.st_mtim) && kept.changed == nanoseconds(info.st_ctim)) {
        *size = kept.length;
        return kept.bytes;
    }
    kept.valid = false;
    kept.bytes = readParamFile(path, size);
    kept.length = *size;
    if (known && !kept.bytes.empty()) {
        kept.path = path;
        kept.device = uint64_t(info.st_dev);
        kept.inode = uint64_t(info.st_ino);
        kept.size = uint64_t(info.st_size);
        kept.modified = nanoseconds(info.st_mtim);
        kept.changed = nanoseconds(info.st_ctim);
        kept.valid = true;
    }
    return kept.bytes;
}

// count copies of word; a plain loop of 16-bit stores is not widened here.
void fillWords(uint16_t *words, size_t count, uint16_t word)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi16(short(word));
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(words + i), v);
#endif
    for (; i < count; ++i)
        words[i] = word;
}

// The 14-bit values of a raw frame of little-endian words, top bits dropped.
void fourteenBitValues(const uint8_t *raw, uint16_t *values, size_t pixels)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi16(0x3FFF);
    for (; i + 8 <= pixels; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(raw + 2 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(values + i), _mm_and_si128(v, mask));
    }
#endif
    for (; i < pixels; ++i)
        values[i] = uint16_t((raw[2 * i + 1] & 0x3F) << 8 | raw[2 * i]);
}

// One band of rows of the highlight step with its colour-alarm instance,
// whose blocks are released on every way out.
struct AlarmBand {
    CA_MemTab table[CA_MEMTAB_COUNT]{};
    CA_Handle handle = nullptr;
    uint32_t firstRow = 0, rows = 0;
    int32_t rc = HC_OK;
    AlarmBand() = default;
    AlarmBand(const AlarmBand &) = delete;
    AlarmBand &operator=(const AlarmBand &) = delete;
    ~AlarmBand() { CA_FreeMemTab(table, CA_MEMTAB_COUNT); }
};

// Frames of at least this many pixels are highlighted in bands of rows at
// once; a smaller one costs less than waking the band workers.
constexpr size_t kBandedPixels = 16384;

// Bands of a frame: two for each thread, so that one thread held up by
// other work on the machine leaves its later band to the others.
size_t bandsOf(size_t pixels)
{
    return pixels >= kBandedPixels ? 2 * vexoia::BandWorkers::threads() : 1;
}

// Rows of each band: as even as the frame allows, and an even number of
// pixels in every band but the last, so 4:2:2 pairs never span two bands.
std::vector<uint32_t> bandRows(uint32_t width, uint32_t height, size_t bands)
{
    uint32_t step = uint32_t((height + bands - 1) / bands);
    if (width % 2 && step % 2)
        ++step;
    std::vector<uint32_t> rows;
    for (uint32_t first = 0; first < height; first += step)
        rows.push_back(std::min(step, height - first));
    return rows;
}

} // namespace

VexoImageAnalyze::VexoImageAnalyze() = default;

VexoImageAnalyze::~VexoImageAnalyze()
{
    releaseColorDealLib();
    releaseMatchLib();
    releaseFusionLib();
}

int32_t VexoImageAnalyze::initColorDealLib(uint32_t width, uint32_t height, const char *path)
{
    uint32_t paramSize = 0;
    const std::vector<uint8_t> &params = currentParamFile(scratch().paramFile(), path, &paramSize);
    ispParams = params.empty() ? nullptr : params.data();

    IFR_ISP_CreateParam create{};
    create.width = width;
    create.height = height;
    IFR_ISP_GetAlgCapInfo(ispParams, create.capability);

    pIspMemTab = new IFR_ISP_MemTab[IFR_ISP_MEMTAB_COUNT]();
    int32_t rc = IFR_ISP_GetMemSize(&create, pIspMemTab);
    if (rc != IFR_ISP_OK) {
        VEXO_ERROR(kFile, "ISP_GetMemSize Error:%d\n", rc);
        return rc;
    }
    rc = IFR_ISP_AllocMemTab(pIspMemTab, IFR_ISP_MEMTAB_COUNT);
    if (rc != IFR_ISP_OK) {
        VEXO_ERROR(kFile, "ISP alloc memory failed:%d.\n", rc);
        return rc;
    }
    rc = IFR_ISP_Create(&create, pIspMemTab, &hIsp);
    if (rc != IFR_ISP_OK) {
        VEXO_ERROR(kFile, "ISP Create handle failed:%d.\n", rc);
        return rc;
    }
    rc = IFR_ISP_SetConfig(hIsp, IFR_ISP_CMD_DEFAULTS, ispParams, paramSize);
    if (rc != IFR_ISP_OK) {
        VEXO_ERROR(kFile, "ISP set default params failed:%d.\n", rc);
        return rc;
    }
    VEXO_NORMAL(kFile, "initColorDealLib is OK\n");
    return IFR_ISP_OK;
}

void VexoImageAnalyze::releaseColorDealLib()
{
    if (pIspMemTab) {
        const int32_t rc = IFR_ISP_FreeMemTab(pIspMemTab, IFR_ISP_MEMTAB_COUNT);
        if (rc != IFR_ISP_OK)
            VEXO_ERROR(kFile, "ISP_FreeMemTab failed:%d\n", rc);
        delete[] pIspMemTab;
        pIspMemTab = nullptr;
    }
    ispParams = nullptr;
    hIsp = nullptr;
}

bool VexoImageAnalyze::colourFrame(VEXOIA_ImageFrameInfo *out, const VEXOIA_ImageFrameInfo &in, const uint8_t *map,
                                   uint8_t picType, uint8_t twoByteKind)
{
    const uint16_t w = in.uFrameW, h = in.uFrameH;
    const size_t pixels = pixelsOf(in);
    if (picType != VEXOIA_PIC_RGB && picType != twoByteKind) {
        VEXO_ERROR(kFile, "PC_Process failed:pInGrayImage->uPicType=%d is Unknow!\n", picType);
        return false;
    }
    const bool rgbWanted = picType == VEXOIA_PIC_RGB;
    uint8_t *spare = scratch().bytes(vexoia::ScratchMemory::ColourSpare, pixels * (rgbWanted ? 2 : 3));
    uint8_t *rgb = rgbWanted ? out->pFrame : spare;
    uint8_t *twoByte = rgbWanted ? spare : out->pFrame;
    const int32_t rc = PC_Process(hIsp, in.pFrame, h, w, map, rgb, twoByte);
    if (rc != HC_OK) {
        VEXO_ERROR(kFile, "PC_Process failed:%d\n", rc);
        return false;
    }
    if (rgbWanted)
        describeOutput(out, VEXOIA_PIC_RGB, w, h, 3.0f, uint32_t(pixels * 3));
    else
        describeOutput(out, twoByteKind, w, h, 2.0f, uint32_t(pixels * 2));
    return true;
}

bool VexoImageAnalyze::imagePseudoColorPSC(VEXOIA_ImageFrameInfo *out, const VEXOIA_PSCParamInfo *in)
{
    if (!out || !out->pFrame || !in || !in->InImageFrame.pFrame) {
        VEXO_ERROR(kFile, "Input Param is Null.\n");
        return false;
    }
    if (!holdsBytesPerPixel(in->InImageFrame, 1)) {
        VEXO_ERROR(kFile, "InImageFrame holds less than one byte per pixel.\n");
        return false;
    }
    const int32_t rc = initColorDealLib(in->InImageFrame.uFrameW, in->InImageFrame.uFrameH, in->pIspParamPath);
    if (rc != IFR_ISP_OK) {
        VEXO_ERROR(kFile, "initColorDealLib failed:%d\n", rc);
        releaseColorDealLib();
        return false;
    }
    uint8_t map[kMapBytes] = {};
    const int32_t mapRc = PC_GetMapColor(in->uPalette, map);
    bool ok = false;
    if (mapRc != HC_OK)
        VEXO_ERROR(kFile, "PC_GetMapColor failed:%d\n", mapRc);
    else
        ok = colourFrame(out, in->InImageFrame, map, in->uPicType, VEXOIA_PIC_COLOR16);
    releaseColorDealLib();
    if (ok)
        VEXO_NORMAL(kFile, "imagePseudoColorPSC is OK\n");
    return ok;
}

bool VexoImageAnalyze::imagePseudoColorCSC(VEXOIA_ImageFrameInfo *out, const VEXOIA_CPCParamInfo *in)
{
    if (!out || !out->pFrame || !in || !in->uCMap || !in->InImageFrame.pFrame) {
        VEXO_ERROR(kFile, "Input Param is Null.\n");
        return false;
    }
    if (!holdsBytesPerPixel(in->InImageFrame, 1)) {
        VEXO_ERROR(kFile, "InImageFrame holds less than one byte per pixel.\n");
        return false;
    }
    // The colour library reads a whole map; the caller's may be shorter.
    uint8_t map[kMapBytes] = {};
    std::memcpy(map, in->uCMap, in->uMapLen);

    initColorDealLib(in->InImageFrame.uFrameW, in->InImageFrame.uFrameH, in->pIspParamPath);
    const bool ok = colourFrame(out, in->InImageFrame, map, in->uPicType, VEXOIA_PIC_YUV422);
    releaseColorDealLib();
    if (ok)
        VEXO_NORMAL(kFile, "imagePseudoColorCSC is OK\n");
    return ok;
}

bool VexoImageAnalyze::pseudoColorPerPixel(uint32_t *color, uint8_t palette, uint8_t gray)
{
    return pseudoColorPerPixels(color, palette, &gray, 1);
}

bool VexoImageAnalyze::pseudoColorPerPixels(uint32_t *colors, uint8_t palette, const uint8_t *gray, uint32_t count)
{
    if (!colors || (!gray && count > 0))
        return false;
    uint8_t map[kMapBytes] = {};
    int32_t rc = PC_GetMapColor(palette, map);
    if (rc != HC_OK) {
        VEXO_ERROR(kFile, "PC_GetMapColor failed:%d\n", rc);
        return false;
    }
    rc = PC_8bitToRGB(gray, count, map, colors);
    if (rc != HC_OK) {
        VEXO_ERROR(kFile, "PC_8bitToRGB failed:%d\n", rc);
        return false;
    }
    return true;
}

void VexoImageAnalyze::computeAlarmGrayLevels(AlarmLevels *levels, const VEXOIA_HighLightParamInfo *in)
{
    const VEXOIA_ImageFrameInfo &raw = in->In14BitsImageFrame;
    const size_t pixels = pixelsOf(raw);
    using vexoia::ScratchMemory;
    uint16_t *zeroPlane = scratch().items<uint16_t>(ScratchMemory::ZeroPlane, pixels);
    uint16_t *biasPlane = scratch().items<uint16_t>(ScratchMemory::BiasPlane, pixels);
    uint16_t *values = scratch().items<uint16_t>(ScratchMemory::RawValues, pixels);
    uint8_t *image = scratch().bytes(ScratchMemory::LevelImage, pixels);
    uint8_t *display = scratch().bytes(ScratchMemory::LevelDisplay, pixels);
    uint8_t *table = scratch().bytes(ScratchMemory::LevelTable, IFR_ISP_LEVEL_COUNT);
    // Kept memory: the planes the processor reads start as fresh ones would;
    // its three outputs it writes whole.
    const size_t bands = bandsOf(pixels);
    const size_t step = (pixels + bands - 1) / bands;
    vexoia::BandWorkers::run(bands, [&](size_t band) {
        const size_t first = std::min(pixels, band * step), count = std::min(step, pixels - first);
        std::memset(zeroPlane + first, 0, count * sizeof *zeroPlane);
        fillWords(biasPlane + first, count, 0x8000);
        fourteenBitValues(raw.pFrame + 2 * first, values + first, count);
    });

    const bool bandMode = in->uAlarmMode == 11;
    const IFR_ISP_KeyValue keys[] = {
        {0x20C, in->nIspValue[0]}, {0x20D, in->nIspValue[1]}, {0x529, in->nIspValue[2]},
        {0x0A4, in->nIspValue[3]}, {0x306, in->nIspValue[4]}, {0x307, in->nIspValue[5]},
        {0x308, in->nIspValue[6]}, {0x302, in->nIspValue[7]}, {0x300, in->nIspValue[8]},
        {0x301, in->nIspValue[9]},
        {IFR_ISP_KEY_ALARM_LOW, bandMode ? in->uBandLow : in->uAlarmLow},
        {IFR_ISP_KEY_ALARM_HIGH, bandMode ? in->uBandHigh : in->uAlarmHigh},
    };
    for (const IFR_ISP_KeyValue &kv : keys) {
        const int32_t rc = IFR_ISP_SetConfig(hIsp, IFR_ISP_CMD_KEY, &kv, sizeof kv);
        if (rc != IFR_ISP_OK)
            VEXO_ERROR(kFile, "IFR_ISP_SetConfig Error:%d\n", rc);
    }

    const IFR_ISP_Input input{raw.uFrameW, raw.uFrameH, values};
    const IFR_ISP_Planes planes{zeroPlane, biasPlane, 0};
    IFR_ISP_Output output{};
    output.image = image;
    output.displayImage = display;
    output.levels = table;
    int32_t rc = IFR_ISP_Process(hIsp, &input, planes, &output);
    if (rc != IFR_ISP_OK)
        VEXO_ERROR(kFile, "IFR_ISP_Process Error:%d\n", rc);

    IFR_ISP_KeyValue answers[] = {
        {IFR_ISP_KEY_ALARM_HIGH_LEVEL, levels->levelHigh}, {IFR_ISP_KEY_ALARM_LOW_LEVEL, levels->levelLow},
        {0x212, levels->level212}, {0x213, levels->level213},
        {IFR_ISP_KEY_SPAN_HIGH, levels->spanHigh}, {IFR_ISP_KEY_SPAN_LOW, levels->spanLow},
        {IFR_ISP_KEY_SPAN_LOW_OUT, 0}, {IFR_ISP_KEY_SPAN_HIGH_OUT, 0},
    };
    for (IFR_ISP_KeyValue &kv : answers) {
        rc = IFR_ISP_GetConfig(hIsp, IFR_ISP_CMD_KEY, &kv, sizeof kv);
        if (rc != IFR_ISP_OK)
            VEXO_ERROR(kFile, "IFR_ISP_GetConfig Error:%d\n", rc);
    }
    levels->levelHigh = uint8_t(answers[0].value);
    levels->levelLow = uint8_t(answers[1].value);
    levels->level212 = uint8_t(answers[2].value);
    levels->level213 = uint8_t(answers[3].value);
    levels->spanHigh = uint16_t(answers[4].value);
    levels->spanLow = uint16_t(answers[5].value);
}

bool VexoImageAnalyze::imageColorHighlightCH(VEXOIA_ImageFrameInfo *out, const VEXOIA_HighLightParamInfo *in)
{
    if (!out || !out->pFrame || !in || !in->In14BitsImageFrame.pFrame || !in->In8BitsImageFrame.pFrame) {
        VEXO_ERROR(kFile, "Input Param is Null.\n");
        return false;
    }
    const VEXOIA_ImageFrameInfo &raw = in->In14BitsImageFrame;
    const VEXOIA_ImageFrameInfo &grey = in->In8BitsImageFrame;
    if (raw.uFrameW != grey.uFrameW || raw.uFrameH != grey.uFrameH || raw.fPixelBytes != 2.0f
        || grey.fPixelBytes != 1.0f || !holdsBytesPerPixel(raw, 2) || !holdsBytesPerPixel(grey, 1)) {
        VEXO_ERROR(kFile, "In14BitsImageFrame and In8BitsImageFrame do not describe one picture.\n");
        return false;
    }
    initColorDealLib(raw.uFrameW, raw.uFrameH, in->pIspParamPath);
    const bool ok = runColourAlarm(out, in);
    releaseColorDealLib();
    if (ok)
        VEXO_NORMAL(kFile, "imageColorHighlightCH is OK");
    return ok;
}

bool VexoImageAnalyze::runColourAlarm(VEXOIA_ImageFrameInfo *out, const VEXOIA_HighLightParamInfo *in)
{
    const VEXOIA_ImageFrameInfo &grey = in->In8BitsImageFrame;
    const uint16_t w = grey.uFrameW, h = grey.uFrameH;
    const size_t pixels = pixelsOf(grey);
    const uint8_t mode = in->uAlarmMode;
    const bool levelMode = mode == 9 || mode == 10 || mode == 11;

    // The alarm paints each pixel, or pair for 4:2:2, on its own: bands of
    // rows, each with an instance of its own size, give the whole picture.
    const std::vector<uint32_t> rows =
        bandRows(w, h, bandsOf(pixels));
    std::vector<AlarmBand> bands(rows.size());
    uint32_t firstRow = 0;
    for (size_t b = 0; b < bands.size(); ++b) {
        AlarmBand &band = bands[b];
        band.firstRow = firstRow;
        band.rows = rows[b];
        firstRow += rows[b];
        const CA_Size size{w, uint16_t(band.rows)};
        if (CA_GetMemSize(&size, band.table) != HC_OK) {
            std::printf("CA estimate get memory size failed.\n");
            return false;
        }
        if (CA_AllocMemTab(band.table, CA_MEMTAB_COUNT) != HC_OK) {
            std::printf("CA alloc memory failed.\n");
            return false;
        }
        if (CA_Create(&size, band.table, &band.handle) != HC_OK) {
            std::printf("CA Create handle failed.\n");
            return false;
        }
        if (CA_SetConfig(band.handle, CA_CMD_DEFAULTS, nullptr, 0) != HC_OK)
            std::printf("CA set default params failed.\n");
        // One bar is drawn, by the first band.
        const CA_KeyValue keys[] = {
            {CA_KEY_MODE, mode},
            {CA_KEY_COLOR_ABOVE, int32_t(in->uAlarmColor1)},
            {CA_KEY_COLOR_BELOW, int32_t(in->uAlarmColor2)},
            {CA_KEY_COLOR_BAND, int32_t(in->uAlarmColor3)},
            {CA_KEY_BAR_FLIP, 0},
            {CA_KEY_BAR, levelMode && b == 0 ? 1 : 0},
        };
        for (const CA_KeyValue &kv : keys) {
            if (CA_SetConfig(band.handle, CA_CMD_KEY, &kv, sizeof kv) != HC_OK) {
                std::printf("CA Set Config failed.\n");
                return false;
            }
        }
    }

    uint8_t alarmInput[kAlarmInputBytes] = {};
    putU16(alarmInput + 6, in->uAlarmHigh);
    putU16(alarmInput + 8, in->uAlarmLow);
    if (mode == 8) {
        putU16(alarmInput + 10, in->uAlarmHigh);
        putU16(alarmInput + 12, in->uAlarmLow);
    } else if (mode == 3 || mode == 11) {
        putU16(alarmInput + 10, in->uBandHigh);
        putU16(alarmInput + 12, in->uBandLow);
    }
    // Each band's source is its rows' luma followed by as much neutral
    // chroma, at twice the band's first pixel.
    uint8_t *source = scratch().bytes(vexoia::ScratchMemory::AlarmSource, pixels * 2);
    std::vector<uint8_t> bar(VEXOIA_BAR_BYTES);
    // The colour library writes each band's 4:2:2 picture over the first
    // pixels x 2 bytes of its slice (three times its first pixel on), all
    // that is read back; nothing of an earlier call shows.
    uint8_t *image = scratch().bytes(vexoia::ScratchMemory::AlarmImage, pixels * 3);

    out->uBarW = 0;
    out->uBarH = 0;
    out->fBarPixelBytes = 0.0f;
    out->uBarPicType = 0;

    if (levelMode) {
        AlarmLevels levels;
        computeAlarmGrayLevels(&levels, in);
        alarmInput[0] = levels.level212;
        alarmInput[1] = levels.level213;
        alarmInput[2] = levels.levelHigh;
        alarmInput[3] = levels.levelLow;
        alarmInput[4] = levels.levelHigh;
        alarmInput[5] = levels.levelLow;
        putU16(alarmInput + 14, levels.spanHigh);
        putU16(alarmInput + 16, levels.spanLow);
    }

    if (in->uPicType != VEXOIA_PIC_RGB && in->uPicType != VEXOIA_PIC_GRAY8) {
        VEXO_ERROR(kFile, "PC_Process failed:pInGrayImage->uPicType=%d is Unknow!\n", in->uPicType);
        return false;
    }
    const bool rgbWanted = in->uPicType == VEXOIA_PIC_RGB;
    vexoia::BandWorkers::run(bands.size(), [&](size_t b) {
        AlarmBand &band = bands[b];
        const size_t first = size_t(band.firstRow) * w, count = size_t(band.rows) * w;
        uint8_t *bandSource = source + 2 * first;
        std::memcpy(bandSource, grey.pFrame + first, count);
        std::memset(bandSource + count, 128, count);
        CA_SourceImage src{};
        src.yuv422 = bandSource;
        src.raw14 = in->In14BitsImageFrame.pFrame + 2 * first;
        CA_DestImage dst{};
        dst.bar = b == 0 ? bar.data() : nullptr;
        dst.image = image + 3 * first;
        band.rc = CA_Process(band.handle, alarmInput, &src, &dst);
        if (band.rc != HC_OK)
            return;
        if (rgbWanted)
            vexoia::yuv422ToRgb(dst.image, out->pFrame + 3 * first, w, band.rows);
        else   // grey output: the highlighted picture's brightness
            std::memcpy(out->pFrame + first, dst.image, count);
    });
    for (const AlarmBand &band : bands) {
        if (band.rc != HC_OK) {
            VEXO_ERROR(kFile, "CA_Process failed:%d\n", band.rc);
            return false;
        }
    }
    if (rgbWanted)
        describeOutput(out, VEXOIA_PIC_RGB, w, h, 3.0f, uint32_t(pixels * 3));
    else
        describeOutput(out, VEXOIA_PIC_GRAY8, w, h, 1.0f, uint32_t(pixels));
    if (levelMode && out->pBar) {
        out->uBarW = VEXOIA_BAR_WIDTH;
        out->uBarH = VEXOIA_BAR_HEIGHT;
        out->fBarPixelBytes = 3.0f;
        out->uBarPicType = VEXOIA_PIC_RGB;
        std::memcpy(out->pBar, bar.data(), VEXOIA_BAR_BYTES);
    }
    return true;
}

int32_t VexoImageAnalyze::initTVMatchLib(const MP_Param &param)
{
    matchMem = MP_MemRecord{};
    int32_t rc = MP_GetMemSize(&param, &matchMem);
    if (rc != MP_OK) {
        VEXO_ERROR(kFile, "MP_GetMemSize Error:%d\n", rc);
        return rc;
    }
    // The block is kept with the working memory, and so is the instance
    // created in it: clearing a 50 MB block costs more than the matching.
    matchMem.base = scratch().alignedBlock(uint32_t(matchMem.size), uint32_t(matchMem.alignment));
    if (!matchMem.base) {
        VEXO_ERROR(kFile, "MallocAlign Error\n");
        return MP_E_MEMORY;
    }
    if (MP_Handle kept = scratch().matchInstance(param)) {
        // Every key the instance uses is set again before each match; what a
        // fresh instance holds besides is its cleared output buffer, returned
        // as it is when the window cannot be served.
        std::memset(static_cast<uint8_t *>(matchMem.base) + kMatchOutputOffset, 0,
                    2 * size_t(param.thermalWidth) * size_t(param.thermalHeight));
        hMatch = kept;
    } else {
        rc = MP_Create(&param, &matchMem, &hMatch);
        scratch().keepMatchInstance(param, rc == MP_OK ? hMatch : nullptr);
        if (rc != MP_OK) {
            VEXO_ERROR(kFile, "MP_Create Error:%d\n", rc);
            return rc;
        }
    }
    VEXO_NORMAL(kFile, "initTVMatchLib is OK\n");
    return MP_OK;
}

void VexoImageAnalyze::releaseMatchLib()
{
    matchMem.base = nullptr;
    hMatch = nullptr;
}

bool VexoImageAnalyze::imageThermalVisionMatchTVM(VEXOIA_ImageFrameInfo *out, const VEXOIA_TVMParamInfo *in)
{
    if (!out || !out->pFrame || !in || !in->VisionImageFrame.pFrame || !in->ThermalImageFrame.pFrame) {
        VEXO_ERROR(kFile, "Input Param is Null.\n");
        return false;
    }
    const VEXOIA_ImageFrameInfo &vis = in->VisionImageFrame;
    const VEXOIA_ImageFrameInfo &th = in->ThermalImageFrame;
    const MP_Param param{vis.uFrameW, vis.uFrameH, th.uFrameW, th.uFrameH};
    initTVMatchLib(param);

    MP_ConfigList list{};
    list.count = 11;
    list.items[0] = {MP_KEY_VISIBLE_WIDTH, vis.uFrameW};
    list.items[1] = {MP_KEY_VISIBLE_HEIGHT, vis.uFrameH};
    list.items[2] = {MP_KEY_THERMAL_WIDTH, th.uFrameW};
    list.items[3] = {MP_KEY_THERMAL_HEIGHT, th.uFrameH};
    for (int i = 0; i < 7; ++i)
        list.items[4 + i] = {MP_KEY_PARAM_A + i, in->nMatchValue[i]};
    int32_t rc = MP_SetConfig(hMatch, MP_CONFIG_LIST, &list, sizeof list);
    if (rc != MP_OK) {
        VEXO_ERROR(kFile, "MP_SetConfig failed:%d\n", rc);
        releaseMatchLib();
        return false;
    }

    // The visible picture is read where it lies: packing it with room for the
    // thermal frame, as Match_Process takes it, copied more than it resampled.
    // The frames must still make up the length that packed input would have.
    const uint64_t inputLength = uint64_t(vis.uFrameLenth) + 2ull * th.uFrameLenth;
    const uint64_t packedLength = 2 * (uint64_t(vis.uFrameW) * vis.uFrameH + uint64_t(th.uFrameW) * th.uFrameH);
    if (inputLength > 0x7FFFFFFFull || inputLength != packedLength) {
        VEXO_ERROR(kFile, "Match_Process failed:%d\n", MP_E_SIZE);
        releaseMatchLib();
        return false;
    }
    rc = Match_ProcessVisible(hMatch, vis.pFrame, int32_t(vis.uFrameLenth), out->pFrame, int32_t(out->uFrameLenth));
    if (rc != MP_OK) {
        VEXO_ERROR(kFile, "Match_Process failed:%d\n", rc);
        releaseMatchLib();
        return false;
    }
    describeOutput(out, VEXOIA_PIC_YUV422, th.uFrameW, th.uFrameH, 2.0f, out->uFrameLenth);
    releaseMatchLib();
    VEXO_NORMAL(kFile, "imageThermalVisionMatchTVM is OK");
    return true;
}

int32_t VexoImageAnalyze::initFusionLib(int32_t width, int32_t height)
{
    const CF_Param param{width, height};
    std::memset(fusionMemTab, 0, sizeof fusionMemTab);
    if (CF_GetMemSize(&param, fusionMemTab) != CF_OK) {
        VEXO_ERROR(kFile, "SPT estimate get memory size failed.\n");
        return -1;
    }
    if (vexoia::MallocAlign(fusionMemTab) != 0) {
        VEXO_ERROR(kFile, "SPT alloc memory failed.\n");
        return -1;
    }
    if (CF_Create(&param, fusionMemTab, &hFusion) != CF_OK) {
        VEXO_ERROR(kFile, "SPT Create handle failed.\n");
        return -1;
    }
    VEXO_NORMAL(kFile, "SPT Create handle is OK.\n");
    return 0;
}

void VexoImageAnalyze::releaseFusionLib()
{
    if (vexoia::freeAlignMemTab(fusionMemTab) != 0)
        VEXO_ERROR(kFile, "SPT Free MemTab failed.\n");
    hFusion = nullptr;
}

bool VexoImageAnalyze::imageThermalVisionFusionTVF(VEXOIA_ImageFrameInfo *out, const VEXOIA_TVFParamInfo *in)
{
    if (!out || !out->pFrame || !in || !in->VisionImageFrame.pFrame || !in->ThermalImageFrame.pFrame) {
        VEXO_ERROR(kFile, "Input Param is Null.\n");
        return false;
    }
    const VEXOIA_ImageFrameInfo &vis = in->VisionImageFrame;
    const VEXOIA_ImageFrameInfo &th = in->ThermalImageFrame;
    // The fusion reads one byte per pixel of each plane.
    if (!holdsBytesPerPixel(vis, 1) || !holdsBytesPerPixel(th, 1)) {
        VEXO_ERROR(kFile, "InImageFrame holds less than one byte per pixel.\n");
        return false;
    }
    initFusionLib(th.uFrameW, th.uFrameH);

    const CF_Config config{in->uFuseMode, in->nFuseStrength};
    if (CF_SetConfig(hFusion, &config, sizeof config) != CF_OK) {
        VEXO_ERROR(kFile, "SPT Set Config failed.\n");
        releaseFusionLib();
        return false;
    }
    CF_Image visible{vis.uFrameW, vis.uFrameH, vis.pFrame};
    CF_Image thermal{th.uFrameW, th.uFrameH, th.pFrame};
    CF_Image fused{th.uFrameW, th.uFrameH, out->pFrame};
    if (CF_Process(hFusion, &visible, &thermal, &fused) != CF_OK) {
        VEXO_ERROR(kFile, "SPT CF_Process failed.\n");
        releaseFusionLib();
        return false;
    }
    const uint32_t length = uint32_t(uint64_t(uint32_t(fused.width) * uint32_t(fused.height)) * 3 / 2);
    describeOutput(out, VEXOIA_PIC_YUV420, uint16_t(fused.width), uint16_t(fused.height), 1.5f, length);
    releaseFusionLib();
    VEXO_NORMAL(kFile, "imageThermalVisionFusionTVF is OK");
    return true;
}
