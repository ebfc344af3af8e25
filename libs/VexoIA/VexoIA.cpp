// The exports: one frame of checks around exactly one engine step.
#include "VexoIA.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "VexoImageAnalyze.h"
#include "VexoLog.h"

namespace {

constexpr const char *kFile = "VexoIA";

// Width x height x bytes per pixel equals the length, as the callers compute
// it in single precision; past 2^24 that comparison tolerates a length a few
// bytes short, so the exact byte count is required as well.
bool frameConsistent(const VEXOIA_ImageFrameInfo &frame)
{
    const uint32_t pixels = uint32_t(frame.uFrameW) * frame.uFrameH;
    const float expected = float(pixels) * frame.fPixelBytes;
    if (!(expected == float(frame.uFrameLenth)))
        return false;
    return double(frame.uFrameLenth) >= std::ceil(double(pixels) * double(frame.fPixelBytes));
}

bool framePresent(const VEXOIA_ImageFrameInfo &frame)
{
    return frame.pFrame && frame.uFrameLenth != 0;
}

// What differs between the five record families.
template <typename Record> struct Family;

template <typename Record, typename = void> struct StepCopiesInputs {
    static constexpr bool value = false;
};
template <typename Record>
struct StepCopiesInputs<Record, std::void_t<decltype(Family<Record>::stepCopiesInputs)>> {
    static constexpr bool value = Family<Record>::stepCopiesInputs;
};

template <> struct Family<VEXOIA_PSCParamInfo> {
    static constexpr const char *stepFailed = "imagePseudoColorPSC() return false.\n";
    static constexpr uint32_t capacityFactor = 3;
    static bool inputsPresent(const VEXOIA_PSCParamInfo &r)
    {
        if (framePresent(r.InImageFrame))
            return true;
        VEXO_ERROR(kFile,
                   "InImageFrame is NULL. pInGrayImage->InImageFrame.pFrame=%p;pInGrayImage->InImageFrame.uFrameLenth=%d\n",
                   static_cast<void *>(r.InImageFrame.pFrame), int(r.InImageFrame.uFrameLenth));
        return false;
    }
    static std::vector<VEXOIA_ImageFrameInfo *> inputs(VEXOIA_PSCParamInfo &r) { return {&r.InImageFrame}; }
    static const VEXOIA_ImageFrameInfo &sizing(const VEXOIA_PSCParamInfo &r) { return r.InImageFrame; }
    static bool run(VexoImageAnalyze &e, VEXOIA_ImageFrameInfo *out, const VEXOIA_PSCParamInfo &r)
    {
        return e.imagePseudoColorPSC(out, &r);
    }
};

template <> struct Family<VEXOIA_CPCParamInfo> {
    static constexpr const char *stepFailed = "imagePseudoColorCSC() return false.\n";
    static constexpr uint32_t capacityFactor = 3;
    static bool inputsPresent(const VEXOIA_CPCParamInfo &r)
    {
        if (framePresent(r.InImageFrame) && r.uCMap && r.uMapLen != 0)
            return true;
        VEXO_ERROR(kFile,
                   "InImageFrame is NULL. pInGrayImage->InImageFrame.pFrame=%p;pInGrayImage->InImageFrame.uFrameLenth=%d;"
                   "pInGrayImage->uCMap=%p;pInGrayImage->uMapLen=%d\n",
                   static_cast<void *>(r.InImageFrame.pFrame), int(r.InImageFrame.uFrameLenth),
                   static_cast<void *>(r.uCMap), int(r.uMapLen));
        return false;
    }
    static std::vector<VEXOIA_ImageFrameInfo *> inputs(VEXOIA_CPCParamInfo &r) { return {&r.InImageFrame}; }
    static const VEXOIA_ImageFrameInfo &sizing(const VEXOIA_CPCParamInfo &r) { return r.InImageFrame; }
    static bool run(VexoImageAnalyze &e, VEXOIA_ImageFrameInfo *out, const VEXOIA_CPCParamInfo &r)
    {
        return e.imagePseudoColorCSC(out, &r);
    }
};

template <> struct Family<VEXOIA_HighLightParamInfo> {
    static constexpr const char *stepFailed = "imageColorHighlightCH() return false.\n";
    static constexpr uint32_t capacityFactor = 3;
    static bool inputsPresent(const VEXOIA_HighLightParamInfo &r)
    {
        if (framePresent(r.In14BitsImageFrame) && framePresent(r.In8BitsImageFrame))
            return true;
        VEXO_ERROR(kFile,
                   "InImageFrame is NULL.             pInGrayImage->In14BitsImageFrame.pFrame=%p;"
                   "pInGrayImage->In14BitsImageFrame.uFrameLenth=%d;            "
                   "pInGrayImage->In8BitsImageFrame.pFrame=%p;pInGrayImage->In8BitsImageFrame.uFrameLenth=%d\n",
                   static_cast<void *>(r.In14BitsImageFrame.pFrame), int(r.In14BitsImageFrame.uFrameLenth),
                   static_cast<void *>(r.In8BitsImageFrame.pFrame), int(r.In8BitsImageFrame.uFrameLenth));
        return false;
    }
    static std::vector<VEXOIA_ImageFrameInfo *> inputs(VEXOIA_HighLightParamInfo &r)
    {
        return {&r.In14BitsImageFrame, &r.In8BitsImageFrame};
    }
    static const VEXOIA_ImageFrameInfo &sizing(const VEXOIA_HighLightParamInfo &r) { return r.In8BitsImageFrame; }
    static bool run(VexoImageAnalyze &e, VEXOIA_ImageFrameInfo *out, const VEXOIA_HighLightParamInfo &r)
    {
        return e.imageColorHighlightCH(out, &r);
    }
};

// Matching and fusion share their frames and their presence line.
template <typename Record> struct VisibleThermalFamily {
    static bool inputsPresent(const Record &r)
    {
        if (framePresent(r.VisionImageFrame) && framePresent(r.ThermalImageFrame))
            return true;
        VEXO_ERROR(kFile,
                   "InImageFrame is NULL.             pInGrayImage->VisionImageFrame.pFrame=%p;"
                   "pInGrayImage->VisionImageFrame.uFrameLenth=%d;            "
                   "pInGrayImage->ThermalImageFrame.pFrame=%p;pInGrayImage->ThermalImageFrame.uFrameLenth=%d\n",
                   static_cast<void *>(r.VisionImageFrame.pFrame), int(r.VisionImageFrame.uFrameLenth),
                   static_cast<void *>(r.ThermalImageFrame.pFrame), int(r.ThermalImageFrame.uFrameLenth));
        return false;
    }
    static std::vector<VEXOIA_ImageFrameInfo *> inputs(Record &r) { return {&r.VisionImageFrame, &r.ThermalImageFrame}; }
    static const VEXOIA_ImageFrameInfo &sizing(const Record &r) { return r.ThermalImageFrame; }
};

template <> struct Family<VEXOIA_TVMParamInfo> : VisibleThermalFamily<VEXOIA_TVMParamInfo> {
    static constexpr const char *stepFailed = "imageThermalVisionMatchTVM() return false.\n";
    static constexpr uint32_t capacityFactor = 2;
    // The library reads the frames only into its own block and writes the
    // output last, so the frames need no private copy.
    static constexpr bool stepCopiesInputs = true;
    static bool run(VexoImageAnalyze &e, VEXOIA_ImageFrameInfo *out, const VEXOIA_TVMParamInfo &r)
    {
        return e.imageThermalVisionMatchTVM(out, &r);
    }
};

template <> struct Family<VEXOIA_TVFParamInfo> : VisibleThermalFamily<VEXOIA_TVFParamInfo> {
    static constexpr const char *stepFailed = "imageThermalVisionFusionTVF() return false.\n";
    static constexpr uint32_t capacityFactor = 3;
    static bool run(VexoImageAnalyze &e, VEXOIA_ImageFrameInfo *out, const VEXOIA_TVFParamInfo &r)
    {
        return e.imageThermalVisionFusionTVF(out, &r);
    }
};

// Private copies of a record's input data for the const exports, made in
// the engine's kept working memory.
template <typename Record> class InputCopies
{
public:
    // Points the frames of record (a copy already) at copies of their data.
    void take(Record &record, vexoia::ScratchMemory &scratch)
    {
        int slot = vexoia::ScratchMemory::CopyFirst;
        for (VEXOIA_ImageFrameInfo *frame : Family<Record>::inputs(record)) {
            uint8_t *copy = scratch.bytes(vexoia::ScratchMemory::Slot(slot++), frame->uFrameLenth);
            std::memcpy(copy, frame->pFrame, frame->uFrameLenth);
            frame->pFrame = copy;
        }
        takeExtra(record);
    }

private:
    void takeExtra(Record &) {}
    std::vector<uint8_t> map;
};

template <> void InputCopies<VEXOIA_CPCParamInfo>::takeExtra(VEXOIA_CPCParamInfo &record)
{
    map.assign(record.uCMap, record.uCMap + record.uMapLen);
    record.uCMap = map.data();
}

template <typename Record>
bool runExport(const char *exportName, VEXOIA_ImageFrameInfo *out, Record *in, bool copyInputs)
{
    using F = Family<Record>;
    try {
        VexoImageAnalyze engine;
        if (!out || !in) {
            VEXO_ERROR(kFile, "Input Param is Null.pOutGrayImage=%p;pInGrayImage=%p\n", static_cast<void *>(out),
                       static_cast<void *>(in));
            return false;
        }
        if (!F::inputsPresent(*in))
            return false;
        for (VEXOIA_ImageFrameInfo *frame : F::inputs(*in)) {
            if (!frameConsistent(*frame)) {
                VEXO_ERROR(kFile, "InImageFrame is ERROR. uFrameLenth != uFrameH*uFrameW*fPixelBytes\n");
                return false;
            }
        }
        if (!framePresent(*out)) {
            VEXO_ERROR(kFile, "pOutGrayImage is NULL. pOutGrayImage->pFrame=%p;pOutGrayImage->uFrameLenth=%d\n",
                       static_cast<void *>(out->pFrame), int(out->uFrameLenth));
            return false;
        }
        const VEXOIA_ImageFrameInfo &sizing = F::sizing(*in);
        if (uint64_t(out->uFrameLenth) < uint64_t(F::capacityFactor) * sizing.uFrameW * sizing.uFrameH) {
            VEXO_ERROR(kFile, "pOutGrayImage->uFrameLenth is too small.\n");
            return false;
        }

        Record copy = *in;
        InputCopies<Record> copies;
        if (copyInputs && !StepCopiesInputs<Record>::value)
            copies.take(copy, engine.scratch());
        if (!F::run(engine, out, copyInputs ? copy : *in)) {
            VEXO_ERROR(kFile, "%s", F::stepFailed);
            return false;
        }
        if (!frameConsistent(*out)) {
            VEXO_ERROR(kFile, "pOutGrayImage->uFrameLenth!=uFrameH*uFrameW*fPixelBytes.\n");
            return false;
        }
        VEXO_NORMAL(kFile, "%s is OK.\n", exportName);
        return true;
    } catch (const std::bad_alloc &) {
        VEXO_ERROR(kFile, "%s: out of memory.\n", exportName);
        return false;
    }
}

template <typename Record>
bool runConstExport(const char *exportName, VEXOIA_ImageFrameInfo *out, const Record *in)
{
    // The record is only read; its copy is what the step sees.
    return runExport(exportName, out, const_cast<Record *>(in), true);
}

} // namespace

extern "C" {

bool VEXOIA_COLOR_PSEUDO_COLOR_C(VEXOIA_ImageFrameInfo *pOutGrayImage, const VEXOIA_PSCParamInfo *pInGrayImage)
{
    return runConstExport(__func__, pOutGrayImage, pInGrayImage);
}

bool VEXOIA_COLOR_PSEUDO_COLOR_R(VEXOIA_ImageFrameInfo *pOutGrayImage, VEXOIA_PSCParamInfo *pInGrayImage)
{
    return runExport(__func__, pOutGrayImage, pInGrayImage, false);
}

bool VEXOIA_CUSTOM_PSEUDO_COLOR_C(VEXOIA_ImageFrameInfo *pOutGrayImage, const VEXOIA_CPCParamInfo *pInGrayImage)
{
    return runConstExport(__func__, pOutGrayImage, pInGrayImage);
}

bool VEXOIA_CUSTOM_PSEUDO_COLOR_R(VEXOIA_ImageFrameInfo *pOutGrayImage, VEXOIA_CPCParamInfo *pInGrayImage)
{
    return runExport(__func__, pOutGrayImage, pInGrayImage, false);
}

bool VEXOIA_COLOR_COLORHIGHLIGHT_C(VEXOIA_ImageFrameInfo *pOutGrayImage, const VEXOIA_HighLightParamInfo *pInGrayImage)
{
    return runConstExport(__func__, pOutGrayImage, pInGrayImage);
}

bool VEXOIA_COLOR_COLORHIGHLIGHT_R(VEXOIA_ImageFrameInfo *pOutGrayImage, VEXOIA_HighLightParamInfo *pInGrayImage)
{
    return runExport(__func__, pOutGrayImage, pInGrayImage, false);
}

bool VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(VEXOIA_ImageFrameInfo *pOutGrayImage, const VEXOIA_TVMParamInfo *pInGrayImage)
{
    return runConstExport(__func__, pOutGrayImage, pInGrayImage);
}

bool VEXOIA_TVM_THERMAL_VISIONG_MATCH_R(VEXOIA_ImageFrameInfo *pOutGrayImage, VEXOIA_TVMParamInfo *pInGrayImage)
{
    return runExport(__func__, pOutGrayImage, pInGrayImage, false);
}

bool VEXOIA_TVF_THERMAL_VISIONG_FUSION_C(VEXOIA_ImageFrameInfo *pOutGrayImage, const VEXOIA_TVFParamInfo *pInGrayImage)
{
    return runConstExport(__func__, pOutGrayImage, pInGrayImage);
}

bool VEXOIA_TVF_THERMAL_VISIONG_FUSION_R(VEXOIA_ImageFrameInfo *pOutGrayImage, VEXOIA_TVFParamInfo *pInGrayImage)
{
    return runExport(__func__, pOutGrayImage, pInGrayImage, false);
}

bool VEXOIA_PSEUDO_COLOR_PERPIXEL(uint32_t *pColor, uint8_t uPalette, uint8_t uGray)
{
    VexoImageAnalyze engine;
    return engine.pseudoColorPerPixel(pColor, uPalette, uGray);
}

bool VEXOIA_PSEUDO_COLOR_PERPIXELS(uint32_t *pColors, uint8_t uPalette, const uint8_t *pGray, uint32_t uCount)
{
    VexoImageAnalyze engine;
    return engine.pseudoColorPerPixels(pColors, uPalette, pGray, uCount);
}

bool VEXOIA_SET_PRINTF_CALLBACK(VEXOIA_PrintfCallback callback)
{
    if (!callback)
        return false;
    vexoia::setLogSink(callback);
    return true;
}

} // extern "C"
