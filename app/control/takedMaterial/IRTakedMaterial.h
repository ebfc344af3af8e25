#ifndef APP_CONTROL_TAKEDMATERIAL_IRTAKEDMATERIAL_H
#define APP_CONTROL_TAKEDMATERIAL_IRTAKEDMATERIAL_H

#include "app/control/takedMaterial/ImagingRecords.h"
#include "app/control/takedMaterial/MeasureParameters.h"
#include "app/control/takedMaterial/PseudoColorSettings.h"
#include "app/control/takedMaterial/RawDataInfo.h"
#include "app/control/takedMaterial/RuleComputation.h"
#include "app/control/takedMaterial/TakedMaterial.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Ovrana {

class ArithmeticRule;
class IRTakedMaterialCapability;
class PicImgAnlyzAlgo;
class PicTempAnlyzAlgo;
class PicTempStatisticAlgo;
class Rule;
struct IRTakedMaterialRecord;

// Base of the opened radiometric pictures: colouring, measurement
// parameters, frame and imaging values, the raw frame, four image blocks,
// the rules and difference rules, the capability record and the analysis
// algorithms, which are made on first use. Used on the GUI thread; the
// kinds' refreshFrom() works on a fresh copy on a pool thread.
class IRTakedMaterial : public TakedMaterial
{
public:
    IRTakedMaterial(const std::string &path, int takedId);
    // Takes over the record's blocks, maps and lookup map.
    explicit IRTakedMaterial(IRTakedMaterialRecord &&record);
    ~IRTakedMaterial() override;

    void releaseMemory(int level) override;
    void cacheMemory() override;
    bool isValid() const override;
    // Its algorithms and raw data: the analysis tab measures and colours
    // from these; the images made from them are made again when asked for.
    bool answersWithoutFile() const override;

    // ---- colouring ----
    virtual PseudoColorSettings getPseudoColorSettings() const { return m_pseudoColorSettings; }
    virtual void setPseudoColorSettings(const PseudoColorSettings &settings);
    // Colour of a value given as numerator / denominator, 0xRR 0xGG 0xBB.
    virtual bool colorOfTemperature(std::uint8_t rgb[3], int numerator, int denominator);
    // One 0xRRGGBB colour per value.
    virtual bool colorsOfTemperatures(std::vector<std::uint32_t> &colours, const std::vector<float> &temperatures);
    // The colour span: rule 0's maximum and minimum while the span is automatic.
    virtual void maxTemperature(float &out);
    virtual void minTemperature(float &out);

    // ---- values ----
    MeasureParameters getMeasureParameters() const { return m_measureParameters; }
    void setMeasureParameters(const MeasureParameters &parameters);
    FrameGeometry getFrameGeometry() const { return m_frameGeometry; }
    void setFrameGeometry(const FrameGeometry &geometry);
    int getDisplayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);
    ImagingParameters getImagingParameters() const { return m_imagingParameters; }
    void setImagingParameters(const ImagingParameters &parameters);
    ImagingGeometry getImagingGeometry() const { return m_imagingGeometry; }
    void setImagingGeometry(const ImagingGeometry &geometry);
    ImagingRange getImagingRange() const { return m_imagingRange; }
    void setImagingRange(const ImagingRange &range);
    ImagingOptics getImagingOptics() const { return m_imagingOptics; }
    void setImagingOptics(const ImagingOptics &optics);
    std::shared_ptr<RawDataInfo> rawDataInfo() const { return m_rawDataInfo; }
    void setRawDataInfo(std::shared_ptr<RawDataInfo> info);
    FrameInfo getFrameInfo() const { return m_frameInfo; }
    void setFrameInfo(const FrameInfo &info) { m_frameInfo = info; }
    // Display-only: none of these marks the picture modified.
    OverlaySettings getOverlaySettings() const { return m_overlaySettings; }
    void setOverlaySettings(const OverlaySettings &settings) { m_overlaySettings = settings; }
    int getOverlayPosition() const { return m_overlayPosition; }
    void setOverlayPosition(int position) { m_overlayPosition = position; }
    // The voice remark; only offline pictures carry one.
    virtual VoiceRemarkBlock getVoiceData() const { return {}; }

    // ---- image blocks ----
    TakedDataBlock getGrayImageBlock();
    // The grey image block without its bytes, for a caller that replaces
    // them all: fetched from the cache they would only be thrown away.
    TakedDataBlock grayImageBlockValues() const;
    TakedDataBlock getVisibleJpegBlock();
    TakedDataBlock getVisibleYuvBlock();
    TakedDataBlock getColorImageBlock();
    void setGrayImageBlock(const TakedDataBlock &block);
    void setColorImageBlock(const TakedDataBlock &block);
    void setVisibleJpegBlock(const TakedDataBlock &block);
    void setVisibleYuvBlock(const TakedDataBlock &block);
    // Like setColorImageBlock, but the block keeps its own cache id.
    void replaceColorImageBlock(const TakedDataBlock &block);
    // Takes the block over without marking the picture.
    void replaceColorImageBlock(TakedDataBlock &&block);
    void replaceVisibleJpegBlock(const TakedDataBlock &block);
    void setGrayImageCacheId(int id) { m_grayImage.cacheId = id; }
    void setVisibleJpegCacheId(int id) { m_visibleJpeg.cacheId = id; }
    void setVisibleYuvCacheId(int id) { m_visibleYuv.cacheId = id; }
    void setColorImageCacheId(int id) { m_colorImage.cacheId = id; }
    int grayImageCacheId() const { return m_grayImage.cacheId; }
    int visibleJpegCacheId() const { return m_visibleJpeg.cacheId; }
    int visibleYuvCacheId() const { return m_visibleYuv.cacheId; }
    int colorImageCacheId() const { return m_colorImage.cacheId; }
    bool hasVisibleJpeg() const;
    bool hasColorImage() const;

    // ---- rules ----
    bool addRule(Rule *rule);
    bool addArithmeticRule(ArithmeticRule *rule);
    bool removeRule(int id);
    bool removeArithmeticRule(int id);
    void clearRules();
    void clearArithmeticRules();
    Rule *rule(int id) const;
    ArithmeticRule *arithmeticRule(int id) const;
    std::map<int, Rule *> rules() const { return m_rules; }
    std::map<int, ArithmeticRule *> arithmeticRules() const { return m_arithmeticRules; }
    int ruleCount() const { return int(m_rules.size() + m_arithmeticRules.size()); }
    int measureRuleCount() const { return int(m_rules.size()); }
    int arithmeticRuleCount() const { return int(m_arithmeticRules.size()); }
    int nextRuleId() const;
    int nextArithmeticRuleId() const;
    std::vector<Rule *> rulesInIdOrder() const override;

    // ---- results ----
    // Every rule measured in one batch; empty on any failure. May run on a
    // pool thread on a picture no other thread uses.
    static std::map<int, RuleResultEntry> computeRuleResults(IRTakedMaterial *picture);
    // Every difference rule from the current rule results, in the display unit.
    void computeArithmeticRules();
    // Every rule's difference (maximum minus minimum) in the display unit.
    void updateRuleDifferences();
    // The same in a display unit the caller read once for a whole refresh.
    void computeArithmeticRules(int unit);
    void updateRuleDifferences(int unit);

    // ---- measurement range ----
    // 0 inside [low, high]; 1 outside but within 10 degrees below or 5 %
    // above; 2 and 3 beyond those margins, where `out` is clamped to them.
    int clampToRange(float &out, float t) const;
    // The same codes; `out` is always t.
    int rangeCheck(float &out, float t) const;
    static int clampToRange(float &out, float t, float low, float high);

    // ---- algorithms ----
    // Made on first use; may be null.
    PicTempStatisticAlgo *tempStatisticAlgo();
    PicTempStatisticAlgo *tempStatisticAlgoNoCache();
    PicTempAnlyzAlgo *tempConvertAlgo();
    std::shared_ptr<PicImgAnlyzAlgo> imageAlgo();
    // Replace the object; the old one is deleted on thread A. Offline
    // pictures keep both pointers on their one object.
    void setTempStatisticAlgo(PicTempStatisticAlgo *algo);
    void setTempConvertAlgo(PicTempAnlyzAlgo *algo);
    void setImageAlgo(std::shared_ptr<PicImgAnlyzAlgo> algo);
    // The picture's own record, or the shared default one, which is never
    // written through.
    const IRTakedMaterialCapability *capability() const;
    bool hasOwnCapability() const { return m_capability != nullptr; }
    // Installs the picture's own record, deleting the previous one.
    void setCapability(IRTakedMaterialCapability *capability);

    // ---- taking over and saving ----
    // A fresh copy's data: only the image blocks while this picture has
    // unsaved edits, everything otherwise; blocks the copy freed are not
    // taken, and the image algorithm is made anew from this picture.
    void assignFrom(IRTakedMaterial &other);
    void assignFromRecord(IRTakedMaterialRecord &&record);
    // The visible photo matched onto the thermal geometry; empty without one.
    static TakedDataBlock matchedVisibleBlock(IRTakedMaterial *picture);
    // The picture's values for a writer; rules and difference rules copied.
    void fillRecord(IRTakedMaterialRecord &record);
    // Saves a camera-format copy of the picture at `path`.
    bool savePictureCopy(const std::string &path);

    // Measures every rule's pixels again (the cache lost some).
    virtual void remeasureRulePixels() {}
    virtual void buildImages() {}

protected:
    virtual PicTempStatisticAlgo *createTempStatisticAlgo() { return nullptr; }
    virtual PicTempAnlyzAlgo *createTempConvertAlgo() { return nullptr; }
    virtual std::shared_ptr<PicImgAnlyzAlgo> createImageAlgo() { return nullptr; }

    // Colours of 14-bit grey keys through the grey-to-level map and palette.
    bool colourOfGray(std::uint8_t rgb[3], std::uint16_t gray) const;
    bool coloursOfGrays(std::vector<std::uint32_t> &colours, const std::vector<std::uint16_t> &grays) const;

    // Runs the image processor with the colouring settings and keeps its
    // 8-bit image as the grey block; false without an image algorithm.
    bool buildGrayImage(std::int32_t offlineValue, std::uint8_t ispMode);
    // The visible photo matched onto a w x h thermal frame filled with `fill`.
    static TakedDataBlock matchVisibleOnto(const TakedDataBlock &visible, const ImagingParameters &imaging, int width,
                                           int height, std::uint8_t fill);

    // The statistic algorithm without creating it.
    PicTempStatisticAlgo *currentStatisticAlgo() const { return m_tempStatisticAlgo; }
    // Measures the rules' pixels again with `algo` and re-keys them in the cache.
    void remeasurePixelsWith(PicTempStatisticAlgo *algo);
    // The measurement range as last set on the GUI thread, for refreshes.
    std::pair<float, float> rangeSnapshot() const;
    // Deletes the algorithm objects now; the kinds' destructors call it first.
    void destroyAlgorithms();
    // Records a setter's change (modified with a change count).
    void markChanged() { setModified(true, true); }

    PseudoColorSettings m_pseudoColorSettings;
    MeasureParameters m_measureParameters;

private:
    void takeRecordValues(IRTakedMaterialRecord &record);
    void adoptRules();
    void installAlgorithms(PicTempStatisticAlgo *statistic, PicTempAnlyzAlgo *convert, bool now);
    void storeBlock(TakedDataBlock &target, const TakedDataBlock &block);
    static void cacheUnderKeptId(TakedDataBlock &target, int keptId);
    static void takeFilledBlock(TakedDataBlock &mine, TakedDataBlock &theirs);
    void updateRangeSnapshot();
    float spanEnd(bool upper);

    FrameGeometry m_frameGeometry;
    std::int32_t m_displayMode = 0;
    ImagingParameters m_imagingParameters;
    ImagingGeometry m_imagingGeometry;
    ImagingRange m_imagingRange;
    ImagingOptics m_imagingOptics;
    std::shared_ptr<RawDataInfo> m_rawDataInfo;
    FrameInfo m_frameInfo;
    TakedDataBlock m_grayImage;
    TakedDataBlock m_visibleJpeg;
    TakedDataBlock m_visibleYuv;
    TakedDataBlock m_colorImage;
    std::map<int, Rule *> m_rules;
    std::map<int, ArithmeticRule *> m_arithmeticRules;
    std::int32_t m_overlayPosition = 2;
    OverlaySettings m_overlaySettings;
    std::unique_ptr<IRTakedMaterialCapability> m_capability;
    PicTempStatisticAlgo *m_tempStatisticAlgo = nullptr;
    PicTempAnlyzAlgo *m_tempConvertAlgo = nullptr;
    std::shared_ptr<PicImgAnlyzAlgo> m_imageAlgo;
    // Read by refreshes on pool threads; written on the GUI thread only.
    std::atomic<float> m_rangeLowSnapshot{0};
    std::atomic<float> m_rangeHighSnapshot{0};
};

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_IRTAKEDMATERIAL_H
