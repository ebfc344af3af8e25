#include "app/control/takedMaterial/HotPicTakedMaterial.h"

#include "app/control/algo/HotPicImgAnlyzAlgo.h"
#include "app/control/algo/HotPicTempAnlyzAlgo.h"
#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/PictureFileReader.h"
#include "app/control/picfile/PictureType.h"
#include "app/control/picfile/TakedMaterialConversion.h"
#include "app/control/picfile/VexoRecordConversion.h"
#include "app/control/takedMaterial/IRTakedMaterialRecord.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/ThreadARelease.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/task/TaskCancellation.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ovrana {

namespace {

bool differs(float a, float b)
{
    return std::fabs(a - b) > 1e-4f;
}

} // namespace

HotPicTakedMaterial::HotPicTakedMaterial(const std::string &path, int takedId)
    : IRTakedMaterial(path, takedId)
{
    setPictureType(CameraPicture);
}

HotPicTakedMaterial::HotPicTakedMaterial(HotPicTakedMaterialRecord &&record)
    : IRTakedMaterial(std::move(static_cast<IRTakedMaterialRecord &>(record)))
    , m_paletteIndex(record.paletteIndex)
{
    moveBlock(m_temperatureMap, record.temperatureMap);
}

HotPicTakedMaterial::~HotPicTakedMaterial()
{
    qDebug("~HotPicTakedMaterial()");
    finishRunningTask();
    destroyAlgorithms();
    releaseBlock(m_temperatureMap);
}

void HotPicTakedMaterial::releaseMemory(int level)
{
    IRTakedMaterial::releaseMemory(level);
    if (level == 3)
        releaseBlock(m_temperatureMap);
}

void HotPicTakedMaterial::cacheMemory()
{
    IRTakedMaterial::cacheMemory();
    cacheBlock(m_temperatureMap);
}

bool HotPicTakedMaterial::hasTemperatureMap() const
{
    return isResident(m_temperatureMap);
}

bool HotPicTakedMaterial::isValid() const
{
    return IRTakedMaterial::isValid() && hasTemperatureMap();
}

bool HotPicTakedMaterial::answersWithoutFile() const
{
    // The temperatures come from the map, which only the file gives.
    return IRTakedMaterial::answersWithoutFile() && hasTemperatureMap();
}

std::shared_ptr<TakedMaterial> HotPicTakedMaterial::loadPicture(const std::string &path)
{
    if (path.empty())
        return nullptr;
    return std::shared_ptr<TakedMaterial>(parseVexoPicture(path));
}

std::shared_ptr<TakedMaterial> HotPicTakedMaterial::loadFromFile(const std::string &path)
{
    return loadPicture(path);
}

void HotPicTakedMaterial::replaceWith(std::shared_ptr<TakedMaterial> fresh)
{
    auto *copy = dynamic_cast<HotPicTakedMaterial *>(fresh.get());
    if (!copy)
        return;
    assignFrom(*copy);
    // The map follows the file even under unsaved edits.
    moveBlock(m_temperatureMap, copy->m_temperatureMap);
    m_paletteIndex = copy->m_paletteIndex;
    m_grayScale = copy->m_grayScale;
    fresh.reset();
    releaseMemory(1);
    cacheMemory();
}

void HotPicTakedMaterial::refreshFrom(std::shared_ptr<TakedMaterial> fresh)
{
    auto *copy = dynamic_cast<HotPicTakedMaterial *>(fresh.get());
    if (!copy)
        return;
    const std::map<int, RuleResultEntry> results = computeRuleResults(copy);
    // No results means none could be computed: the rules stay, without values.
    for (const auto &entry : copy->rules()) {
        const auto found = results.find(entry.first);
        entry.second->setResult(found == results.end() ? uncomputedRuleResult(entry.second->getSettings().name)
                                                       : found->second.result);
    }
    cplusplusx::checkTaskCancelled();
    copy->releaseMemory(2);
    cplusplusx::checkTaskCancelled();
    postSwap(std::move(fresh));
}

void HotPicTakedMaterial::reloadData(int)
{
    // Blocks of another picture written into the file would mix with this one's.
    if (!fileHoldsThisPicture())
        return;
    VexoPictureRecordPtr record = newVexoPictureRecord();
    CommonFreeCache *cache = commonCache();
    QByteArray file;
    if (!cache || !PictureFileReader::readWhole(fullPath(), file)
        || !readZerfDataStream(record.get(), file.constData(), file.size()))
        return;
    const VexoPicturePart &picture = record->picture;
    if (picture.pictureBytes) {
        std::vector<char> bytes(picture.pictureBytes, picture.pictureBytes + picture.pictureLength);
        if (pictureBytesCacheId() != 0)
            cache->remove(pictureBytesCacheId());
        setPictureBytesCacheId(cache->insert(bytes));
    }
    const VexoTemperaturePart &temperature = record->temperature;
    const std::size_t mapBytes = std::size_t(temperature.mapWidth) * temperature.mapHeight * sizeof(float);
    if (temperature.map && mapBytes > 0) {
        const char *map = reinterpret_cast<const char *>(temperature.map);
        std::vector<char> bytes(map, map + mapBytes);
        if (m_temperatureMap.cacheId != 0)
            cache->remove(m_temperatureMap.cacheId);
        m_temperatureMap.cacheId = cache->insert(bytes);
    }
}

TakedDataBlock HotPicTakedMaterial::getTemperatureMap()
{
    return fetchBlock(m_temperatureMap, [this] { reloadData(0); });
}

void HotPicTakedMaterial::setTemperatureMap(const TakedDataBlock &block)
{
    if (m_temperatureMap.cacheId != 0 && m_temperatureMap.cacheId != block.cacheId) {
        if (CommonFreeCache *cache = commonCache())
            cache->remove(m_temperatureMap.cacheId);
    }
    m_temperatureMap = block;
}

void HotPicTakedMaterial::setPaletteIndex(std::int16_t index)
{
    m_paletteIndex = index;
    setModified(true, false);
}

void HotPicTakedMaterial::setPseudoColorSettings(const PseudoColorSettings &settings)
{
    const PseudoColorSettings &old = m_pseudoColorSettings;
    bool changed = settings.rangeMode != old.rangeMode || settings.rangeModeCode != old.rangeModeCode
                   || settings.colourCode != old.colourCode || settings.highlightOn != old.highlightOn
                   || differs(settings.value4, old.value4) || differs(settings.value12, old.value12)
                   || differs(settings.highlightFirst, old.highlightFirst)
                   || differs(settings.highlightSecond, old.highlightSecond);
    // value32 .. value52: the image adjustments after the fixed first value.
    for (int i = 1; i < 7; ++i)
        changed = changed || settings.imageAdjustments[i] != old.imageAdjustments[i];
    m_pseudoColorSettings = settings;
    if (changed)
        markChanged();
}

bool HotPicTakedMaterial::grayScaleOf(float &low, int &k)
{
    Rule *whole = rule(0);
    // Only the values are read: the pixels are megabytes, and every grey of
    // a rebuild asks again.
    if (!whole || !whole->hasPixels())
        return false;
    RuleResult result;
    whole->getResultValues(result);
    const float max = result.maxTemperature;
    const float min = result.minTemperature;
    const float half = (max - min) * 0.5f;
    low = min - half;
    const float span = (max + half) - low;
    // A flat picture has no scale to spread its colours over.
    if (!(span > 0.0f))
        return false;
    const double factor = 16384.0 / double(span);
    if (!(factor < 2147483647.0))
        return false;
    k = int(factor);
    return true;
}

int HotPicTakedMaterial::grayOf(float t, float low, int k) const
{
    const float gray = float(k) * (t - low) * m_grayScale;
    if (!(gray > -2147483520.0f && gray < 2147483520.0f))
        return gray < 0 ? INT32_MIN : INT32_MAX;
    return int(gray);
}

int HotPicTakedMaterial::temperatureToGray(float t)
{
    float low = 0;
    int k = 0;
    return grayScaleOf(low, k) ? grayOf(t, low, k) : -1;
}

float HotPicTakedMaterial::grayToTemperature(std::uint16_t gray)
{
    float low = 0;
    int k = 0;
    if (!grayScaleOf(low, k) || k == 0)
        return -275.13f;
    return float(gray / k) / m_grayScale + low;
}

bool HotPicTakedMaterial::colorOfTemperature(std::uint8_t rgb[3], int numerator, int denominator)
{
    if (denominator == 0 || !rgb)
        return false;
    const int gray = temperatureToGray(float(numerator) / float(denominator));
    return gray >= 1 && gray <= 16383 && colourOfGray(rgb, std::uint16_t(gray));
}

bool HotPicTakedMaterial::colorsOfTemperatures(std::vector<std::uint32_t> &colours,
                                               const std::vector<float> &temperatures)
{
    if (temperatures.empty())
        return false;
    float low = 0;
    int k = 0;
    const bool scaled = grayScaleOf(low, k);
    std::vector<std::uint16_t> grays(temperatures.size());
    for (std::size_t i = 0; i < temperatures.size(); ++i)
        grays[i] = std::uint16_t(scaled ? grayOf(temperatures[i], low, k) : -1);
    return coloursOfGrays(colours, grays);
}

bool HotPicTakedMaterial::mapValues(std::vector<float> &values, std::uint32_t &width, std::uint32_t &height)
{
    const FrameGeometry geometry = getFrameGeometry();
    const std::int64_t w = geometry.values[0][0];
    const std::int64_t h = geometry.values[0][1];
    TakedDataBlock map = getTemperatureMap();
    // A map that does not hold width x height floats cannot be measured.
    if (w <= 0 || h <= 0 || map.bytes.size() != std::size_t(w * h) * sizeof(float))
        return false;
    values.resize(std::size_t(w * h));
    std::memcpy(values.data(), map.bytes.data(), map.bytes.size());
    releaseVector(map.bytes);
    width = std::uint32_t(w);
    height = std::uint32_t(h);
    return true;
}

PicTempStatisticAlgo *HotPicTakedMaterial::createTempStatisticAlgo()
{
    HotTempInput input;
    if (!mapValues(input.map, input.width, input.height))
        return nullptr;
    return new HotPicTempAnlyzAlgo(std::move(input), commonCache());
}

std::shared_ptr<PicImgAnlyzAlgo> HotPicTakedMaterial::createImageAlgo()
{
    HotImgInput input;
    if (!mapValues(input.map, input.width, input.height))
        return nullptr;
    input.minTemperature = *std::min_element(input.map.begin(), input.map.end());
    input.maxTemperature = *std::max_element(input.map.begin(), input.map.end());
    input.grayScale = m_grayScale;
    return std::make_shared<HotPicImgAnlyzAlgo>(std::move(input), commonCache());
}

void HotPicTakedMaterial::buildImages()
{
    buildGrayImage(m_measureParameters.rangeIndex, 0);
}

void HotPicTakedMaterial::remeasureRulePixels()
{
    remeasurePixelsWith(tempStatisticAlgo());
}

bool HotPicTakedMaterial::writeOwnFormat(const std::string &target)
{
    return savePictureCopy(target);
}

} // namespace Ovrana
