/*
 * Holds the state shared by thermal pictures: measuring values, four image blocks, the rules drawn
 * on the picture and the algorithms that compute from its raw data. A block's bytes live in the
 * common cache under an id or resident in the block, and its getter reloads or rebuilds them when
 * they are gone. Algorithms are made on first use through the factory methods of the derived
 * picture. A refresh or a record replaces this state in one go, and a picture with unsaved changes
 * then keeps its own values and rules. Rules and algorithms are raw pointers owned here, so
 * replacing one also decides who deletes it.
 */
#include "app/control/takedMaterial/IRTakedMaterial.h"

#include "app/control/algo/IspRunRecord.h"
#include "app/control/algo/PicImgAnlyzAlgo.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/TakedMaterialConversion.h"
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/takedMaterial/IRTakedMaterialRecord.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/ThreadARelease.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/util/CodeTables.h"

#include "VexoIA.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

namespace Ovrana {

namespace {

// Casting to const void * gives the address of the whole object, so two base pointers to one
// algorithm compare equal even though their own addresses may differ. Null stays null.
const void *identityOf(const PicTempStatisticAlgo *algo)
{
    return algo ? dynamic_cast<const void *>(algo) : nullptr;
}

// The same address for the other algorithm interface; installAlgorithms compares results of both
// overloads with each other.
const void *identityOf(const PicTempAnlyzAlgo *algo)
{
    return algo ? dynamic_cast<const void *>(algo) : nullptr;
}

// Ends an algorithm that is no longer installed: at once when the picture itself is being
// destroyed, otherwise handed to deleteOnThreadA.
template<class T>
void retire(T *object, bool now)
{
    if (now)
        delete object;
    else
        deleteOnThreadA(object);
}

} // namespace

IRTakedMaterial::IRTakedMaterial(const std::string &path, int takedId)
    : TakedMaterial(path, takedId)
{
}

// The cast passes only the base part of the record on, so the fields of the derived record are
// still intact when the body takes them.
IRTakedMaterial::IRTakedMaterial(IRTakedMaterialRecord &&record)
    : TakedMaterial(std::move(static_cast<TakedMaterialRecord &>(record)))
{
    takeRecordValues(record);
}

IRTakedMaterial::~IRTakedMaterial()
{
    // Comes before any teardown, because the steps below free the algorithms, blocks and rules one
    // after the other.
    finishRunningTask();
    // The algorithms go before the blocks and rules and are deleted directly, not through thread
    // A.
    destroyAlgorithms();
    for (TakedDataBlock *block : {&m_grayImage, &m_visibleJpeg, &m_visibleYuv, &m_colorImage})
        releaseBlock(*block);
    for (auto &entry : m_rules)
        delete entry.second;
    for (auto &entry : m_arithmeticRules)
        delete entry.second;
}

// Takes a record's values over, leaving the record without its blocks. The rule maps are swapped,
// so whatever rules this picture still had end up in the record; callers arrive here with empty
// maps.
void IRTakedMaterial::takeRecordValues(IRTakedMaterialRecord &record)
{
    m_pseudoColorSettings = std::move(record.pseudoColorSettings);
    m_measureParameters = record.measureParameters;
    // The frame geometry is copied as 12 consecutive values starting at its first element, so both
    // arrays must hold the same number of rows and columns.
    std::copy(&record.frameGeometry[0][0], &record.frameGeometry[0][0] + 12, &m_frameGeometry.values[0][0]);
    m_displayMode = record.displayMode;
    std::copy(std::begin(record.imagingParameters), std::end(record.imagingParameters), m_imagingParameters.values);
    std::copy(std::begin(record.imagingGeometry), std::end(record.imagingGeometry), m_imagingGeometry.values);
    std::copy(std::begin(record.imagingRange), std::end(record.imagingRange), m_imagingRange.values);
    std::copy(std::begin(record.imagingOptics), std::end(record.imagingOptics), m_imagingOptics.values);
    std::copy(std::begin(record.frameInfo), std::end(record.frameInfo), m_frameInfo.values);
    // Makes a separate copy, so that the picture and whoever else holds the record's pointer do
    // not change each other's raw data info.
    m_rawDataInfo = record.rawDataInfo ? std::make_shared<RawDataInfo>(*record.rawDataInfo) : nullptr;
    moveBlock(m_grayImage, record.grayImage);
    moveBlock(m_visibleJpeg, record.visibleJpeg);
    moveBlock(m_visibleYuv, record.visibleYuv);
    moveBlock(m_colorImage, record.colorImage);
    m_rules.swap(record.rules);
    m_arithmeticRules.swap(record.arithmeticRules);
    // The rules arrive with whatever owner they had before, so they are pointed at this picture
    // once the swap is done.
    adoptRules();
    updateRangeSnapshot();
}

void IRTakedMaterial::adoptRules()
{
    for (auto &entry : m_rules) {
        if (entry.second)
            entry.second->setOwner(this);
    }
}

// Has to follow any assignment to m_measureParameters, or rangeSnapshot goes on returning the old
// limits.
void IRTakedMaterial::updateRangeSnapshot()
{
    m_rangeLowSnapshot.store(m_measureParameters.rangeLow);
    m_rangeHighSnapshot.store(m_measureParameters.rangeHigh);
}

std::pair<float, float> IRTakedMaterial::rangeSnapshot() const
{
    return {m_rangeLowSnapshot.load(), m_rangeHighSnapshot.load()};
}

// ---- memory ----

void IRTakedMaterial::releaseMemory(int level)
{
    TakedMaterial::releaseMemory(level);
    // Level 2 drops the grey image and the decoded photo but leaves the JPEG and colour image,
    // which isValid asks for. Level 3 drops these too, along with the rules' pixels. Other levels
    // release only what the base class does.
    if (level == 2) {
        releaseBlock(m_grayImage);
        releaseBlock(m_visibleYuv);
    } else if (level == 3) {
        for (TakedDataBlock *block : {&m_grayImage, &m_visibleJpeg, &m_visibleYuv, &m_colorImage})
            releaseBlock(*block);
        for (auto &entry : m_rules)
            entry.second->releasePixels(true);
    }
}

void IRTakedMaterial::cacheMemory()
{
    TakedMaterial::cacheMemory();
    for (TakedDataBlock *block : {&m_grayImage, &m_visibleJpeg, &m_visibleYuv, &m_colorImage})
        cacheBlock(*block);
    for (auto &entry : m_rules)
        entry.second->cachePixels();
    // Only an algorithm that already exists caches its input; none is created just to be put away.
    if (m_tempStatisticAlgo)
        m_tempStatisticAlgo->cacheInput();
}

// A picture whose capability includes a visible image also needs its JPEG and colour image
// resident. The base class has the last word.
bool IRTakedMaterial::isValid() const
{
    if (!m_capability || !m_tempStatisticAlgo)
        return false;
    if (m_capability->hasVisibleImage() && !(hasVisibleJpeg() && hasColorImage()))
        return false;
    return TakedMaterial::isValid();
}

// Looser than isValid: missing image blocks do not matter here, but the capability and the
// statistic algorithm must exist, and a picture of type 3 needs its raw data info as well.
bool IRTakedMaterial::answersWithoutFile() const
{
    if (isValid())
        return true;
    if (!m_capability || !m_tempStatisticAlgo)
        return false;
    return pictureType() != 3 || m_rawDataInfo != nullptr;
}

// ---- colouring ----

void IRTakedMaterial::setPseudoColorSettings(const PseudoColorSettings &settings)
{
    m_pseudoColorSettings = settings;
    markChanged();
}

// The base class colours nothing and leaves rgb untouched; a picture kind that can colour
// temperatures overrides this and the list version below.
bool IRTakedMaterial::colorOfTemperature(std::uint8_t *, int, int)
{
    return false;
}

bool IRTakedMaterial::colorsOfTemperatures(std::vector<std::uint32_t> &, const std::vector<float> &)
{
    return false;
}

// Gives one end of the colour span. When both ends are within 1e-6 of zero the span counts as
// unset, and the minimum or maximum measured by rule 0 is used. A span of 0 to 30 is set, since
// only one end is zero, so it returns 0 and 30 as they are.
float IRTakedMaterial::spanEnd(bool upper)
{
    const PseudoColorSettings settings = m_pseudoColorSettings;
    if (std::fabs(settings.spanMax) < 1e-6f && std::fabs(settings.spanMin) < 1e-6f) {
        // Without rule 0 the result keeps its initial values, and one of those is returned.
        RuleResult result;
        if (Rule *whole = rule(0))
            whole->getResultValues(result);
        return upper ? result.maxTemperature : result.minTemperature;
    }
    return upper ? settings.spanMax : settings.spanMin;
}

void IRTakedMaterial::maxTemperature(float &out)
{
    out = spanEnd(true);
}

void IRTakedMaterial::minTemperature(float &out)
{
    out = spanEnd(false);
}

// Goes from grey to level through the settings' map, then from level to colour through the
// palette. A grey missing from the map gets level 0. When the library call fails, rgb is left as
// it was.
bool IRTakedMaterial::colourOfGray(std::uint8_t rgb[3], std::uint16_t gray) const
{
    const auto found = m_pseudoColorSettings.grayToLevel.find(gray);
    const std::uint8_t level = found == m_pseudoColorSettings.grayToLevel.end() ? 0 : found->second;
    std::uint32_t colour = 0;
    const std::uint8_t palette = std::uint8_t(uiPaletteToIsp(m_pseudoColorSettings.colourCode));
    if (!VEXOIA_PSEUDO_COLOR_PERPIXEL(&colour, palette, level))
        return false;
    // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
    // 0x00FF8000 becomes 255, 128, 0.
    rgb[0] = std::uint8_t(colour >> 16);
    rgb[1] = std::uint8_t(colour >> 8);
    rgb[2] = std::uint8_t(colour);
    return true;
}

// Looks the levels up first, so that the library is called once for the whole list. The output
// keeps the order of the greys and is resized to their count even when the call then fails.
bool IRTakedMaterial::coloursOfGrays(std::vector<std::uint32_t> &colours, const std::vector<std::uint16_t> &grays) const
{
    const GreyLevelMap &levels = m_pseudoColorSettings.grayToLevel;
    std::vector<std::uint8_t> keys(grays.size());
    for (std::size_t i = 0; i < grays.size(); ++i) {
        const auto found = levels.find(grays[i]);
        keys[i] = found == levels.end() ? 0 : found->second;
    }
    colours.resize(grays.size());
    const std::uint8_t palette = std::uint8_t(uiPaletteToIsp(m_pseudoColorSettings.colourCode));
    return VEXOIA_PSEUDO_COLOR_PERPIXELS(colours.data(), palette, keys.data(), std::uint32_t(keys.size()));
}

// ---- values ----

void IRTakedMaterial::setMeasureParameters(const MeasureParameters &parameters)
{
    m_measureParameters = parameters;
    // Follows the assignment directly, so the snapshot is taken from the new limits.
    updateRangeSnapshot();
    markChanged();
}

void IRTakedMaterial::setFrameGeometry(const FrameGeometry &geometry)
{
    m_frameGeometry = geometry;
    markChanged();
}

void IRTakedMaterial::setDisplayMode(int mode)
{
    m_displayMode = mode;
    markChanged();
}

void IRTakedMaterial::setImagingParameters(const ImagingParameters &parameters)
{
    m_imagingParameters = parameters;
    markChanged();
}

void IRTakedMaterial::setImagingGeometry(const ImagingGeometry &geometry)
{
    m_imagingGeometry = geometry;
    markChanged();
}

void IRTakedMaterial::setImagingRange(const ImagingRange &range)
{
    m_imagingRange = range;
    markChanged();
}

void IRTakedMaterial::setImagingOptics(const ImagingOptics &optics)
{
    m_imagingOptics = optics;
    markChanged();
}

void IRTakedMaterial::setRawDataInfo(std::shared_ptr<RawDataInfo> info)
{
    m_rawDataInfo = std::move(info);
    markChanged();
}

// ---- image blocks ----

TakedDataBlock IRTakedMaterial::getGrayImageBlock()
{
    // The grey image is made from the raw data, not read from the file.
    return fetchBlock(m_grayImage, [this] {
        reloadData(1);
        const CommonFreeCache *cache = commonCache();
        // The reload may have put the grey image back already; it is built only when the cache
        // still has nothing under its id, or when there is no cache.
        if (!cache || !cache->hasData(m_grayImage.cacheId))
            buildImages();
    });
}

// Gives the size, kind, format and cache id with empty bytes, so asking for them never reloads or
// rebuilds the image.
TakedDataBlock IRTakedMaterial::grayImageBlockValues() const
{
    TakedDataBlock values;
    values.kind = m_grayImage.kind;
    values.cacheId = m_grayImage.cacheId;
    values.width = m_grayImage.width;
    values.height = m_grayImage.height;
    std::copy(std::begin(m_grayImage.formatBytes), std::end(m_grayImage.formatBytes), std::begin(values.formatBytes));
    return values;
}

TakedDataBlock IRTakedMaterial::getVisibleJpegBlock()
{
    return fetchBlock(m_visibleJpeg, [this] { reloadData(1); });
}

TakedDataBlock IRTakedMaterial::getVisibleYuvBlock()
{
    return fetchBlock(m_visibleYuv, [this] { reloadData(1); });
}

// A lost colour image is built again rather than reloaded, unlike the JPEG and the decoded photo.
TakedDataBlock IRTakedMaterial::getColorImageBlock()
{
    return fetchBlock(m_colorImage, [this] { buildImages(); });
}

// The block's bytes go under its cache id, or a new one when that id is not
// known; an id of 0 keeps them resident unless `cacheAlways`.
void IRTakedMaterial::storeBlock(TakedDataBlock &target, const TakedDataBlock &block)
{
    CommonFreeCache *cache = commonCache();
    // New bytes under the id the cache holds already are written over its
    // block: a re-measure stores picture-sized blocks again and again, and
    // made anew each time they come as fresh pages to fault in.
    if (cache && target.cacheId != 0 && block.cacheId == target.cacheId && !block.bytes.empty()
        && cache->replaceWithCopy(target.cacheId, block.bytes.data(), block.bytes.size())) {
        // The cache holds the new bytes now, so only the describing fields are copied.
        target.kind = block.kind;
        target.width = block.width;
        target.height = block.height;
        std::copy(std::begin(block.formatBytes), std::end(block.formatBytes), std::begin(target.formatBytes));
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<char>().swap(target.bytes);
        return;
    }
    // The target is about to take another id, so the entry under its old one is removed here while
    // that id is still known.
    if (target.cacheId != 0 && target.cacheId != block.cacheId && cache)
        cache->remove(target.cacheId);
    target = block;
    if (target.cacheId == 0 || !cache)
        return;
    // A failed replace means that the cache does not hold this id, so the bytes are inserted and
    // the block takes the id that comes back.
    if (!cache->replace(target.cacheId, target.bytes)) {
        const int id = cache->insert(target.bytes);
        target.cacheId = id;
    }
}

void IRTakedMaterial::setGrayImageBlock(const TakedDataBlock &block)
{
    storeBlock(m_grayImage, block);
    CommonFreeCache *cache = commonCache();
    // A grey image is cached even when it arrives with id 0, where storeBlock alone would keep it
    // resident. The picture is not marked as changed, since this image is derived from the raw
    // data.
    if (m_grayImage.cacheId == 0 && cache && !m_grayImage.bytes.empty())
        m_grayImage.cacheId = cache->insert(m_grayImage.bytes);
}

void IRTakedMaterial::setColorImageBlock(const TakedDataBlock &block)
{
    storeBlock(m_colorImage, block);
    markChanged();
}

void IRTakedMaterial::setVisibleJpegBlock(const TakedDataBlock &block)
{
    storeBlock(m_visibleJpeg, block);
    markChanged();
}

void IRTakedMaterial::setVisibleYuvBlock(const TakedDataBlock &block)
{
    storeBlock(m_visibleYuv, block);
    markChanged();
}

void IRTakedMaterial::replaceColorImageBlock(const TakedDataBlock &block)
{
    // Works on a copy so that the caller's block stays intact. Marking the change happens here,
    // because the moving overload does not do it.
    TakedDataBlock copy = block;
    replaceColorImageBlock(std::move(copy));
    markChanged();
}

// The new bytes go under the id the target had, or a new one when the
// cache no longer knows it.
void IRTakedMaterial::cacheUnderKeptId(TakedDataBlock &target, int keptId)
{
    // Any id the new block brought along is overwritten. With empty bytes nothing is stored and
    // the target just carries the kept id.
    target.cacheId = keptId;
    CommonFreeCache *cache = commonCache();
    if (cache && !target.bytes.empty() && (keptId == 0 || !cache->replace(keptId, target.bytes)))
        target.cacheId = cache->insert(target.bytes);
}

// Does not mark the picture as changed; a caller that needs this must do it itself.
void IRTakedMaterial::replaceColorImageBlock(TakedDataBlock &&block)
{
    // Read before the move, which overwrites the id together with the rest of the block.
    const int keptId = m_colorImage.cacheId;
    // Frees the old image before the new one is taken over and cached, to hold less memory at the
    // same time.
    releaseVector(m_colorImage.bytes);
    m_colorImage = std::move(block);
    cacheUnderKeptId(m_colorImage, keptId);
}

// The block's own cache id is ignored: the new JPEG stays under the id this picture already used,
// where the cache still knows it.
void IRTakedMaterial::replaceVisibleJpegBlock(const TakedDataBlock &block)
{
    const int keptId = m_visibleJpeg.cacheId;
    m_visibleJpeg = block;
    cacheUnderKeptId(m_visibleJpeg, keptId);
    markChanged();
}

bool IRTakedMaterial::hasVisibleJpeg() const
{
    return isResident(m_visibleJpeg);
}

bool IRTakedMaterial::hasColorImage() const
{
    return isResident(m_colorImage);
}

// ---- rules ----

bool IRTakedMaterial::addRule(Rule *newRule)
{
    // On any refusal the caller still owns the rule, because nothing here has stored or deleted
    // it.
    if (!newRule || newRule->type() < Rule::WholePicture || newRule->type() > Rule::NinthKind)
        return false;
    // The whole-picture rule may only have id 0, the id that spanEnd looks up and that removeRule
    // and clearRules protect.
    if (newRule->type() == Rule::WholePicture && newRule->id() != 0)
        return false;
    if (m_rules.count(newRule->id()) != 0)
        return false;
    // From here on the picture owns the rule and deletes it on removal, on clearing or in the
    // destructor.
    newRule->setOwner(this);
    m_rules[newRule->id()] = newRule;
    markChanged();
    return true;
}

// Accepts only the Difference kind under an unused id, and takes ownership only when it returns
// true. Unlike a rule, it is given no owner.
bool IRTakedMaterial::addArithmeticRule(ArithmeticRule *newRule)
{
    if (!newRule || newRule->kind() != ArithmeticRule::Difference || m_arithmeticRules.count(newRule->id()) != 0)
        return false;
    m_arithmeticRules[newRule->id()] = newRule;
    markChanged();
    return true;
}

bool IRTakedMaterial::removeRule(int id)
{
    // Rule 0 cannot be removed, since spanEnd takes the picture's minimum and maximum from it.
    if (id == 0)
        return false;
    const auto found = m_rules.find(id);
    if (found == m_rules.end())
        return false;
    delete found->second;
    m_rules.erase(found);
    markChanged();
    return true;
}

bool IRTakedMaterial::removeArithmeticRule(int id)
{
    const auto found = m_arithmeticRules.find(id);
    if (found == m_arithmeticRules.end())
        return false;
    delete found->second;
    m_arithmeticRules.erase(found);
    markChanged();
    return true;
}

// Deletes the rules except rule 0. The loop goes on from the iterator that erase returns, because
// the erased one is no longer usable. The picture is marked even when there was nothing to delete.
void IRTakedMaterial::clearRules()
{
    for (auto it = m_rules.begin(); it != m_rules.end();) {
        if (it->first == 0) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_rules.erase(it);
    }
    markChanged();
}

void IRTakedMaterial::clearArithmeticRules()
{
    for (auto it = m_arithmeticRules.begin(); it != m_arithmeticRules.end();) {
        // An entry with id 0 is kept here too, although removeArithmeticRule would delete it.
        if (it->first == 0) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_arithmeticRules.erase(it);
    }
    markChanged();
}

// Gives null for an unknown id. The picture keeps ownership, so the pointer is good only until the
// rule is removed or replaced by a refresh.
Rule *IRTakedMaterial::rule(int id) const
{
    const auto found = m_rules.find(id);
    return found == m_rules.end() ? nullptr : found->second;
}

ArithmeticRule *IRTakedMaterial::arithmeticRule(int id) const
{
    const auto found = m_arithmeticRules.find(id);
    return found == m_arithmeticRules.end() ? nullptr : found->second;
}

// One more than the highest id in use, so gaps are not filled: ids 0, 1 and 5 give 6. An empty map
// gives 0, the id of the whole-picture rule.
int IRTakedMaterial::nextRuleId() const
{
    return m_rules.empty() ? 0 : m_rules.rbegin()->first + 1;
}

// Numbering starts at 1 here, unlike the rules, which start at 0.
int IRTakedMaterial::nextArithmeticRuleId() const
{
    return m_arithmeticRules.empty() ? 1 : m_arithmeticRules.rbegin()->first + 1;
}

std::vector<Rule *> IRTakedMaterial::rulesInIdOrder() const
{
    std::vector<Rule *> list;
    list.reserve(m_rules.size());
    for (const auto &entry : m_rules)
        list.push_back(entry.second);
    return list;
}

// ---- measurement range ----

int IRTakedMaterial::clampToRange(float &out, float t, float low, float high)
{
    // A margin of 10 degrees below and 5 percent above the range is tolerated. For a range of -20
    // to 150 the bounds are -30 and 157.5: 100 gives code 0, -25 and 155 give code 1 unchanged,
    // -40 gives code 2 and is set to -30, and 200 gives code 3 and is set to 157.5.
    const float bottom = low - 10.0f;
    const float top = float(double(high) * 1.05);
    if (t < bottom) {
        out = bottom;
        return 2;
    }
    if (t < low) {
        out = t;
        return 1;
    }
    if (t > top) {
        out = top;
        return 3;
    }
    out = t;
    return t > high ? 1 : 0;
}

int IRTakedMaterial::clampToRange(float &out, float t) const
{
    return clampToRange(out, t, m_measureParameters.rangeLow, m_measureParameters.rangeHigh);
}

// Reports the same code as clampToRange but hands the temperature back unclamped: with a range of
// -20 to 150, 200 gives code 3 and stays 200.
int IRTakedMaterial::rangeCheck(float &out, float t) const
{
    float clamped = t;
    const int code = clampToRange(clamped, t);
    out = t;
    return code;
}

// ---- algorithms ----

void IRTakedMaterial::installAlgorithms(PicTempStatisticAlgo *statistic, PicTempAnlyzAlgo *convert, bool now)
{
    PicTempStatisticAlgo *oldStatistic = m_tempStatisticAlgo;
    PicTempAnlyzAlgo *oldConvert = m_tempConvertAlgo;
    // The new pointers are in place before an old algorithm is retired, so the members never point
    // at a deleted object.
    m_tempStatisticAlgo = statistic;
    m_tempConvertAlgo = convert;
    // An old algorithm may be installed again in either role, so each old identity is compared
    // with both new ones before it is retired.
    const void *keptA = identityOf(statistic);
    const void *keptB = identityOf(convert);
    const void *oldA = identityOf(oldStatistic);
    const void *oldB = identityOf(oldConvert);
    // An offline algorithm sits behind both pointers: delete it once.
    if (oldA && oldA != keptA && oldA != keptB)
        retire(oldStatistic, now);
    if (oldB && oldB != oldA && oldB != keptA && oldB != keptB)
        retire(oldConvert, now);
}

void IRTakedMaterial::destroyAlgorithms()
{
    installAlgorithms(nullptr, nullptr, true);
    m_imageAlgo.reset();
}

// Creates the algorithm on first use and leaves its input alone. Null comes back when the derived
// class can make none, and the next call tries again.
PicTempStatisticAlgo *IRTakedMaterial::tempStatisticAlgoNoCache()
{
    if (!m_tempStatisticAlgo) {
        if (PicTempStatisticAlgo *made = createTempStatisticAlgo())
            setTempStatisticAlgo(made);
    }
    return m_tempStatisticAlgo;
}

// As above, but also has the algorithm cache its input before handing it out.
PicTempStatisticAlgo *IRTakedMaterial::tempStatisticAlgo()
{
    PicTempStatisticAlgo *algo = tempStatisticAlgoNoCache();
    if (algo)
        algo->cacheInput();
    return algo;
}

PicTempAnlyzAlgo *IRTakedMaterial::tempConvertAlgo()
{
    if (!m_tempConvertAlgo) {
        if (PicTempAnlyzAlgo *made = createTempConvertAlgo())
            setTempConvertAlgo(made);
    }
    return m_tempConvertAlgo;
}

// Callers share ownership, so an algorithm they hold stays alive when a refresh drops the
// picture's own pointer.
std::shared_ptr<PicImgAnlyzAlgo> IRTakedMaterial::imageAlgo()
{
    if (!m_imageAlgo)
        m_imageAlgo = createImageAlgo();
    return m_imageAlgo;
}

void IRTakedMaterial::setTempStatisticAlgo(PicTempStatisticAlgo *algo)
{
    PicTempAnlyzAlgo *convert = m_tempConvertAlgo;
    // In a picture of type 3 one object plays both roles, so the convert pointer follows the
    // statistic one, and is null if the object lacks that interface. Other types keep their
    // convert algorithm.
    if (pictureType() == 3)
        convert = algo ? dynamic_cast<PicTempAnlyzAlgo *>(algo) : nullptr;
    installAlgorithms(algo, convert, false);
}

void IRTakedMaterial::setTempConvertAlgo(PicTempAnlyzAlgo *algo)
{
    PicTempStatisticAlgo *statistic = m_tempStatisticAlgo;
    // The mirror case: for type 3 the statistic pointer follows the convert algorithm. Setting
    // null clears both.
    if (pictureType() == 3)
        statistic = algo ? dynamic_cast<PicTempStatisticAlgo *>(algo) : nullptr;
    installAlgorithms(statistic, algo, false);
}

void IRTakedMaterial::setImageAlgo(std::shared_ptr<PicImgAnlyzAlgo> algo)
{
    m_imageAlgo = std::move(algo);
}

// Never null: a picture without a capability of its own answers with a default object shared by
// such pictures, which is const so that nobody alters it for the others.
const IRTakedMaterialCapability *IRTakedMaterial::capability() const
{
    static const IRTakedMaterialCapability sharedDefault;
    return m_capability ? m_capability.get() : &sharedDefault;
}

void IRTakedMaterial::setCapability(IRTakedMaterialCapability *capability)
{
    // The picture takes ownership. Resetting to the pointer already held would delete the object
    // and then keep its address, hence the check.
    if (capability != m_capability.get())
        m_capability.reset(capability);
}

// ---- taking over ----

void IRTakedMaterial::assignFrom(IRTakedMaterial &other)
{
    // Moving the members out of the same object would lose them.
    if (&other == this)
        return;
    TakedMaterial::assignFrom(other);
    // A changed picture keeps its own values, algorithms and rules; only the image blocks further
    // down are taken in both cases.
    if (!isModified()) {
        // The image algorithm reads the raw frame that is taken below, and
        // the copy's was made (if at all) from blocks a refresh frees: this
        // picture makes its own again from its own data on first use.
        if (std::shared_ptr<PicImgAnlyzAlgo> old = std::move(m_imageAlgo))
            runOnThreadA([old]() mutable { old.reset(); });
        m_imageAlgo.reset();
        if (std::shared_ptr<PicImgAnlyzAlgo> theirs = std::move(other.m_imageAlgo))
            runOnThreadA([theirs]() mutable { theirs.reset(); });
        other.m_imageAlgo.reset();
        // Both pointers leave the other picture, so that it never deletes
        // what this one now owns.
        PicTempStatisticAlgo *statistic = other.m_tempStatisticAlgo;
        PicTempAnlyzAlgo *convert = other.m_tempConvertAlgo;
        other.m_tempStatisticAlgo = nullptr;
        other.m_tempConvertAlgo = nullptr;
        // The replaced algorithms go to thread A instead of being deleted here, as others may have
        // been using them until now.
        installAlgorithms(statistic, convert, false);

        m_measureParameters = other.m_measureParameters;
        updateRangeSnapshot();
        m_frameGeometry = other.m_frameGeometry;
        m_pseudoColorSettings = std::move(other.m_pseudoColorSettings);
        m_displayMode = other.m_displayMode;
        m_imagingParameters = other.m_imagingParameters;
        m_imagingGeometry = other.m_imagingGeometry;
        m_imagingRange = other.m_imagingRange;
        m_imagingOptics = other.m_imagingOptics;
        m_rawDataInfo = std::move(other.m_rawDataInfo);
    }
    for (auto blocks : {std::make_pair(&m_grayImage, &other.m_grayImage),
                        std::make_pair(&m_visibleJpeg, &other.m_visibleJpeg),
                        std::make_pair(&m_visibleYuv, &other.m_visibleYuv),
                        std::make_pair(&m_colorImage, &other.m_colorImage)})
        takeFilledBlock(*blocks.first, *blocks.second);
    if (isModified())
        return;
    // The swap hands the old rules to the other picture, which then deletes them with itself.
    m_rules.swap(other.m_rules);
    m_arithmeticRules.swap(other.m_arithmeticRules);
    // Both sides are adopted again, because after the swap the rules in each map still point at
    // the other picture.
    adoptRules();
    other.adoptRules();
    // A copy without a capability leaves the present one in place.
    if (other.m_capability)
        m_capability = std::move(other.m_capability);
}

// A refreshed copy arrives with its derived images (grey image, decoded
// photo) freed: an emptied block leaves this picture's own in place, which
// the canvas colours from and the image algorithm is made from; neither
// getter can make them again from nothing.
void IRTakedMaterial::takeFilledBlock(TakedDataBlock &mine, TakedDataBlock &theirs)
{
    // A cache id alone is enough to count as filled, since the bytes may be in the cache.
    if (theirs.cacheId == 0 && theirs.bytes.empty())
        return;
    moveBlock(mine, theirs);
}

void IRTakedMaterial::assignFromRecord(IRTakedMaterialRecord &&record)
{
    TakedMaterial::assignFromRecord(record);
    for (auto &entry : m_rules)
        delete entry.second;
    for (auto &entry : m_arithmeticRules)
        delete entry.second;
    // The maps must be empty before takeRecordValues swaps them, or the record would receive
    // pointers to the rules just deleted and delete them again.
    m_rules.clear();
    m_arithmeticRules.clear();
    takeRecordValues(record);
}

// Fits the decoded photo to the size in the first row of the frame geometry, columns 2 and 3, over
// a background of 0. Without a picture or a visible image the block is empty.
TakedDataBlock IRTakedMaterial::matchedVisibleBlock(IRTakedMaterial *picture)
{
    if (!picture || !picture->capability()->hasVisibleImage())
        return {};
    const FrameGeometry geometry = picture->getFrameGeometry();
    return matchVisibleOnto(picture->getVisibleYuvBlock(), picture->getImagingParameters(), geometry.values[0][2],
                            geometry.values[0][3], 0);
}

TakedDataBlock IRTakedMaterial::matchVisibleOnto(const TakedDataBlock &visible, const ImagingParameters &imaging,
                                                 int width, int height, std::uint8_t fill)
{
    // The photo is taken as two bytes per pixel: 640 x 480 needs 614400 bytes. Sizes above 0xFFFF
    // are refused because the library's frame fields receive them as 16-bit values.
    const std::size_t visibleBytes = std::size_t(visible.width) * visible.height * 2;
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || visibleBytes == 0
        || visible.bytes.size() < visibleBytes)
        return {};
    // The frame structure gets a pointer to plain bytes, so the library works on a copy and the
    // caller's const block stays untouched.
    std::vector<std::uint8_t> visibleCopy(visible.bytes.begin(), visible.bytes.begin() + std::ptrdiff_t(visibleBytes));
    // The thermal side is a flat plane of the fill value, so no thermal detail enters the result.
    std::vector<std::uint8_t> thermal(std::size_t(width) * height, fill);
    std::vector<std::uint8_t> output(std::size_t(width) * height * 2, 0);
    VEXOIA_TVMParamInfo param;
    std::memset(&param, 0, sizeof(param));
    param.VisionImageFrame.uFrameLenth = std::uint32_t(visibleBytes);
    param.VisionImageFrame.uFrameW = visible.width;
    param.VisionImageFrame.uFrameH = visible.height;
    param.VisionImageFrame.fPixelBytes = 2.0f;
    param.VisionImageFrame.uFramePicType = VEXOIA_PIC_YUV422;
    param.VisionImageFrame.pFrame = visibleCopy.data();
    param.ThermalImageFrame.uFrameLenth = std::uint32_t(thermal.size());
    param.ThermalImageFrame.uFrameW = std::uint16_t(width);
    param.ThermalImageFrame.uFrameH = std::uint16_t(height);
    param.ThermalImageFrame.fPixelBytes = 1.0f;
    param.ThermalImageFrame.uFramePicType = VEXOIA_PIC_GRAY8;
    param.ThermalImageFrame.pFrame = thermal.data();
    // The library wants the values in another order: its entry 1 comes from values[2] and its last
    // entry from values[3], while values[1] is not passed. Fractions are cut off by the conversion
    // to integers.
    const int order[7] = {0, 2, 4, 5, 6, 7, 3};
    for (int i = 0; i < 7; ++i)
        param.nMatchValue[i] = std::int32_t(imaging.values[order[i]]);
    VEXOIA_ImageFrameInfo out;
    std::memset(&out, 0, sizeof(out));
    out.uFrameLenth = std::uint32_t(output.size());
    out.pFrame = output.data();
    // The length the library reports is checked against the buffer, because it sets how many bytes
    // are copied out below.
    if (!VEXOIA_TVM_THERMAL_VISIONG_MATCH_C(&out, &param) || out.uFrameLenth > output.size())
        return {};
    TakedDataBlock block;
    block.kind = TakedDataBlock::DecodedImage;
    block.width = out.uFrameW;
    block.height = out.uFrameH;
    block.formatBytes[0] = TakedDataBlock::TwoBytesPerPixel;
    block.bytes.assign(output.begin(), output.begin() + std::ptrdiff_t(out.uFrameLenth));
    return block;
}

// Runs the image algorithm with the current colour settings and stores its grey image. The present
// image is touched only after the run succeeded, so a failure leaves it in place.
bool IRTakedMaterial::buildGrayImage(std::int32_t offlineValue, std::uint8_t ispMode)
{
    const std::shared_ptr<PicImgAnlyzAlgo> algo = imageAlgo();
    CommonFreeCache *cache = commonCache();
    if (!algo || !cache)
        return false;
    const PseudoColorSettings &settings = m_pseudoColorSettings;
    IspRunRecord run;
    run.rangeMode = settings.rangeMode;
    run.ispMode = ispMode;
    run.upperLimit = settings.value8;
    run.lowerLimit = settings.value16;
    run.offlineValue = offlineValue;
    std::copy(std::begin(settings.imageAdjustments), std::end(settings.imageAdjustments), run.ispValues);
    if (!algo->process(run) || run.grayImage.empty())
        return false;
    std::vector<char> bytes(run.grayImage.begin(), run.grayImage.end());
    // Frees the algorithm's output as soon as it is copied, so that two copies are not held while
    // the cache takes the bytes.
    releaseVector(run.grayImage);
    if (m_grayImage.cacheId != 0)
        cache->remove(m_grayImage.cacheId);
    releaseVector(m_grayImage.bytes);
    m_grayImage.width = std::uint16_t(run.width);
    m_grayImage.height = std::uint16_t(run.height);
    setGrayImageCacheId(cache->insert(bytes));
    // Id 0 means the cache did not take the image, so the bytes stay resident in the block.
    if (m_grayImage.cacheId == 0)
        m_grayImage.bytes.swap(bytes);
    return true;
}

// Fills a record that can outlive this picture. The getters may reload or rebuild blocks that have
// left memory, so this can take a while and change the picture's own cached state.
void IRTakedMaterial::fillRecord(IRTakedMaterialRecord &record)
{
    record.info = getInfo();
    getDeviceTexts(record.deviceTexts);
    record.pictureBytes = getPictureBytes();
    // The record must not carry the picture's cache ids: both would then refer to one cache entry,
    // and removing or replacing it for one would affect the other.
    record.pictureBytes.cacheId = 0;
    record.secondBlock = getSecondBlock();
    record.secondBlock.cacheId = 0;
    record.position = getPosition();
    record.captureInfo = getCaptureInfo();
    getFileRemarkTexts(record.descriptionTexts);
    record.textRemark = getTextRemark();
    record.pseudoColorSettings = getPseudoColorSettings();
    record.measureParameters = m_measureParameters;
    std::copy(&m_frameGeometry.values[0][0], &m_frameGeometry.values[0][0] + 12, &record.frameGeometry[0][0]);
    record.displayMode = m_displayMode;
    std::copy(std::begin(m_imagingParameters.values), std::end(m_imagingParameters.values), record.imagingParameters);
    std::copy(std::begin(m_imagingGeometry.values), std::end(m_imagingGeometry.values), record.imagingGeometry);
    std::copy(std::begin(m_imagingRange.values), std::end(m_imagingRange.values), record.imagingRange);
    std::copy(std::begin(m_imagingOptics.values), std::end(m_imagingOptics.values), record.imagingOptics);
    std::copy(std::begin(m_frameInfo.values), std::end(m_frameInfo.values), record.frameInfo);
    // The one value shared with the picture instead of copied; takeRecordValues makes its own copy
    // when a picture is built from the record.
    record.rawDataInfo = m_rawDataInfo;
    record.grayImage = getGrayImageBlock();
    record.visibleJpeg = getVisibleJpegBlock();
    record.visibleYuv = getVisibleYuvBlock();
    record.colorImage = getColorImageBlock();
    for (TakedDataBlock *block : {&record.grayImage, &record.visibleJpeg, &record.visibleYuv, &record.colorImage})
        block->cacheId = 0;
    // A record that was used before is emptied first. Both sides own their rules, so the ones
    // below are copied one by one.
    record.clearRules();
    record.clearArithmeticRules();
    for (const auto &entry : m_rules)
        record.rules[entry.first] = new Rule(*entry.second);
    for (const auto &entry : m_arithmeticRules)
        record.arithmeticRules[entry.first] = new ArithmeticRule(*entry.second);
}

// Writes through a temporary record and leaves this picture's path alone. False comes back when
// the conversion gives no record or the writing fails.
bool IRTakedMaterial::savePictureCopy(const std::string &path)
{
    VexoPictureRecordPtr record = toVexoPictureRecord(this);
    return record && writeZerfData(record.get(), path);
}

} // namespace Ovrana
