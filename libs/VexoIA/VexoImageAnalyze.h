#ifndef VEXOIMAGEANALYZE_H
#define VEXOIMAGEANALYZE_H

#include <cstdint>
#include <vector>

#include "ScratchMemory.h"
#include "VexoIA.h"
#include "alignkit.h"
#include "huemerge.h"
#include "lumivor.h"

// The engine of one export call: owns the component instances a step needs
// and releases them before the step returns. Frame-sized working memory is
// leased for the engine's lifetime and kept for later calls.
class VexoImageAnalyze
{
public:
    VexoImageAnalyze();
    ~VexoImageAnalyze();
    VexoImageAnalyze(const VexoImageAnalyze &) = delete;
    VexoImageAnalyze &operator=(const VexoImageAnalyze &) = delete;

    bool imagePseudoColorPSC(VEXOIA_ImageFrameInfo *out, const VEXOIA_PSCParamInfo *in);
    bool imagePseudoColorCSC(VEXOIA_ImageFrameInfo *out, const VEXOIA_CPCParamInfo *in);
    bool imageColorHighlightCH(VEXOIA_ImageFrameInfo *out, const VEXOIA_HighLightParamInfo *in);
    bool imageThermalVisionMatchTVM(VEXOIA_ImageFrameInfo *out, const VEXOIA_TVMParamInfo *in);
    bool imageThermalVisionFusionTVF(VEXOIA_ImageFrameInfo *out, const VEXOIA_TVFParamInfo *in);
    bool pseudoColorPerPixel(uint32_t *color, uint8_t palette, uint8_t gray);
    bool pseudoColorPerPixels(uint32_t *colors, uint8_t palette, const uint8_t *gray, uint32_t count);
    vexoia::ScratchMemory &scratch() { return scratchLease.memory(); }

private:
    struct AlarmLevels {
        uint8_t levelHigh = 0;     // key 0x211
        uint8_t levelLow = 0;      // key 0x210
        uint8_t level212 = 0;
        uint8_t level213 = 0;
        uint16_t spanHigh = 0;     // key 0x214
        uint16_t spanLow = 0;      // key 0x215
    };

    int32_t initColorDealLib(uint32_t width, uint32_t height, const char *path);
    void releaseColorDealLib();
    int32_t initTVMatchLib(const MP_Param &param);
    void releaseMatchLib();
    int32_t initFusionLib(int32_t width, int32_t height);
    void releaseFusionLib();
    void computeAlarmGrayLevels(AlarmLevels *levels, const VEXOIA_HighLightParamInfo *in);
    bool colourFrame(VEXOIA_ImageFrameInfo *out, const VEXOIA_ImageFrameInfo &in, const uint8_t *map,
                     uint8_t picType, uint8_t twoByteKind);
    bool runColourAlarm(VEXOIA_ImageFrameInfo *out, const VEXOIA_HighLightParamInfo *in);

    IFR_ISP_Handle hIsp = nullptr;
    IFR_ISP_MemTab *pIspMemTab = nullptr;
    MP_Handle hMatch = nullptr;
    MP_MemRecord matchMem{};
    CF_Handle hFusion = nullptr;
    CF_MemTab fusionMemTab[CF_MEMTAB_COUNT]{};
    const uint8_t *ispParams = nullptr;   // the default-parameter file (kept bytes), while hIsp lives
    vexoia::ScratchMemory::Lease scratchLease;
};

#endif
