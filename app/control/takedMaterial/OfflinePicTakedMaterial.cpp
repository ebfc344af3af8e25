#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"

#include "app/control/algo/OfflinePicImgAnlyzAlgo.h"
#include "app/control/algo/OfflinePicTempAnlyzAlgo.h"
#include "app/control/offlinePic/OfflinePictureConversion.h"
#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/picfile/PictureFileReader.h"
#include "app/control/picfile/PictureType.h"
#include "app/control/picfile/TakedMaterialConversion.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterialRecord.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/ThreadARelease.h"
#include "codecs/jpegdec/JpegDecoder.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/task/TaskCancellation.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace Ovrana {

namespace {

QSize jpegSizeOf(const char *bytes, int length)
{
    QByteArray data = QByteArray::fromRawData(bytes, length);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.size();
}

} // namespace

OfflinePicTakedMaterial::OfflinePicTakedMaterial(const std::string &path, int takedId)
    : IRTakedMaterial(path, takedId)
{
    setPictureType(OfflinePicture);
}

OfflinePicTakedMaterial::OfflinePicTakedMaterial(OfflinePicTakedMaterialRecord &&record)
    : IRTakedMaterial(std::move(static_cast<IRTakedMaterialRecord &>(record)))
    , m_voice(std::move(record.voiceRemark))
    , m_calibration(std::move(record.calibrationData))
    , m_parameters(std::move(record.parameterData))
    , m_temperatureLines(std::move(record.temperatureLines))
    , m_containerHeader(record.containerHeader)
{
}

OfflinePicTakedMaterial::~OfflinePicTakedMaterial()
{
    finishRunningTask();
    destroyAlgorithms();
    m_calibration.reset();
    m_parameters.reset();
    releaseVector(m_voice.data);
    releaseVector(m_temperatureLines);
    releaseVector(m_refreshMatched.bytes);
    if (m_grayMap && m_grayMap.use_count() == 1)
        releaseVector(*m_grayMap);
}

std::shared_ptr<TakedMaterial> OfflinePicTakedMaterial::loadPicture(const std::string &path)
{
    if (path.empty())
        return nullptr;
    return std::shared_ptr<TakedMaterial>(parseOfflinePicture(path));
}

std::shared_ptr<TakedMaterial> OfflinePicTakedMaterial::loadFromFile(const std::string &path)
{
    return loadPicture(path);
}

void OfflinePicTakedMaterial::takeVector(std::shared_ptr<std::vector<char>> &mine,
                                         std::shared_ptr<std::vector<char>> &theirs, bool modified)
{
    if (mine && theirs && modified) {
        // The contents change places, so that this picture's algorithm keeps
        // referring to a live vector.
        mine->swap(*theirs);
        return;
    }
    if (theirs || !mine)
        mine = theirs;
}

void OfflinePicTakedMaterial::assign(OfflinePicTakedMaterial &other)
{
    const bool modified = isModified();
    assignFrom(other);
    // Unmodified, the picture took the other's algorithms and raw frame.
    if (!modified)
        m_grayMap = std::move(other.m_grayMap);
    // A voice remark recorded since the last save stays until it is saved.
    if (!modified)
        m_voice = std::move(other.m_voice);
    m_containerHeader = other.m_containerHeader;
    m_temperatureLines = other.m_temperatureLines;
    takeVector(m_calibration, other.m_calibration, modified);
    takeVector(m_parameters, other.m_parameters, modified);
}

void OfflinePicTakedMaterial::replaceWith(std::shared_ptr<TakedMaterial> fresh)
{
    auto *copy = dynamic_cast<OfflinePicTakedMaterial *>(fresh.get());
    if (!copy)
        return;
    assign(*copy);
    if (!copy->m_refreshed) {
        fresh.reset();
        releaseMemory(1);
        cacheMemory();
        return;
    }
    TakedDataBlock matched = std::move(copy->m_refreshMatched);
    copy->m_refreshMatched = TakedDataBlock();
    fresh.reset();
    // The grey image and the decoded photo stay: the canvas colours from
    // the one, the image algorithm is made from the other.
    releaseMemory(1);
    if (!matched.bytes.empty())
        replaceColorImageBlock(std::move(matched));
    cacheMemory();
}

void OfflinePicTakedMaterial::refreshFrom(std::shared_ptr<TakedMaterial> fresh)
{
    auto *copy = dynamic_cast<OfflinePicTakedMaterial *>(fresh.get());
    if (!copy)
        return;
    const std::map<int, RuleResultEntry> results = computeRuleResults(copy);
    cplusplusx::checkTaskCancelled();
    TakedDataBlock matched = matchedVisibleBlock(copy);
    copy->releaseMemory(2);
    cplusplusx::checkTaskCancelled();
    // The range as the GUI thread last set it: the registered picture's
    // members are not read on this thread.
    const std::pair<float, float> range = rangeSnapshot();
    for (const auto &entry : copy->rules()) {
        const auto found = results.find(entry.first);
        // No results means none could be computed: the rules stay, without values.
        RuleResult result = found == results.end() ? uncomputedRuleResult(entry.second->getSettings().name)
                                                   : found->second.result;
        result.maxCondition = clampToRange(result.maxTemperature, result.maxTemperature, range.first, range.second);
        result.minCondition = clampToRange(result.minTemperature, result.minTemperature, range.first, range.second);
        result.averageCondition
            = clampToRange(result.averageTemperature, result.averageTemperature, range.first, range.second);
        if (entry.first == 0 && entry.second->type() == Rule::WholePicture)
            result.centreCondition
                = clampToRange(result.centreTemperature, result.centreTemperature, range.first, range.second);
        float unchanged = result.difference;
        result.differenceCondition = clampToRange(unchanged, result.difference, range.first, range.second);
        entry.second->setResult(result);
    }
    copy->m_refreshMatched = std::move(matched);
    copy->m_refreshed = true;
    postSwap(std::move(fresh));
}

void OfflinePicTakedMaterial::reloadData(int what)
{
    // Blocks of another picture written into the file would mix with this one's.
    if (!fileHoldsThisPicture())
        return;
    CommonFreeCache *cache = commonCache();
    QByteArray bytes;
    if (!cache || !PictureFileReader::readWhole(fullPath(), bytes))
        return;
    auto record = std::make_unique<OFFLINE_PIC_INFO>();
    if (!decomposeOfflinePicture(record.get(), OfflinePicture, bytes.constData(), bytes.size()))
        return;
    auto store = [cache](const char *data, std::uint32_t length, int oldId) {
        std::vector<char> copy(data, data + length);
        if (oldId != 0)
            cache->remove(oldId);
        return cache->insert(copy);
    };
    if (record->has_thermal_JPEG_flag && record->thermal_JPEG.address && record->thermal_JPEG.length) {
        const char *jpeg = reinterpret_cast<const char *>(record->thermal_JPEG.address);
        setPictureBytesCacheId(store(jpeg, record->thermal_JPEG.length, pictureBytesCacheId()));
    }
    if (what == 0 || !record->has_visible_JPEG_flag || !record->visible_JPEG.address || !record->visible_JPEG.length)
        return;
    const char *jpeg = reinterpret_cast<const char *>(record->visible_JPEG.address);
    const int length = int(record->visible_JPEG.length);
    const QSize size = jpegSizeOf(jpeg, length);
    std::vector<char> yuv(std::size_t(qMax(0, size.width())) * std::size_t(qMax(0, size.height())) * 2);
    if (yuv.empty()
        || decodeJpegToYuv(reinterpret_cast<const std::uint8_t *>(jpeg), length,
                           reinterpret_cast<std::uint8_t *>(yuv.data()), std::int32_t(yuv.size()))
               != 1)
        return;
    setVisibleJpegCacheId(store(jpeg, std::uint32_t(length), visibleJpegCacheId()));
    if (visibleYuvCacheId() != 0)
        cache->remove(visibleYuvCacheId());
    setVisibleYuvCacheId(cache->insert(yuv));
}

bool OfflinePicTakedMaterial::colorOfTemperature(std::uint8_t rgb[3], int numerator, int denominator)
{
    if (denominator == 0 || !rgb)
        return false;
    const std::int64_t gray = std::int64_t(numerator) / denominator;
    return gray >= 1 && gray <= 16383 && colourOfGray(rgb, std::uint16_t(gray));
}

bool OfflinePicTakedMaterial::colorsOfTemperatures(std::vector<std::uint32_t> &colours,
                                                   const std::vector<float> &values)
{
    if (values.empty())
        return false;
    std::vector<std::uint16_t> grays(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float value = values[i];
        grays[i] = std::uint16_t(value > -2147483520.0f && value < 2147483520.0f ? int(value) : 0);
    }
    return coloursOfGrays(colours, grays);
}

PicTempStatisticAlgo *OfflinePicTakedMaterial::createTempStatisticAlgo()
{
    const FrameGeometry geometry = getFrameGeometry();
    OfflineTempInput input;
    const std::shared_ptr<RawDataInfo> raw = rawDataInfo();
    if (!m_grayMap && raw && raw->frame) {
        const std::vector<char> &frame = *raw->frame;
        m_grayMap = std::make_shared<std::vector<std::uint16_t>>(frame.size() / 2);
        if (!m_grayMap->empty())
            std::memcpy(m_grayMap->data(), frame.data(), m_grayMap->size() * 2);
    }
    input.grayMap = m_grayMap;
    input.width = std::uint32_t(std::max(0, geometry.word(0)));
    input.height = std::uint32_t(std::max(0, geometry.word(1)));
    input.viewWidth = std::uint32_t(std::max(0, geometry.word(10)));
    input.viewHeight = std::uint32_t(std::max(0, geometry.word(11)));
    input.calibration = m_calibration;
    input.parameters = m_parameters;
    return new OfflinePicTempAnlyzAlgo(std::move(input));
}

PicTempAnlyzAlgo *OfflinePicTakedMaterial::createTempConvertAlgo()
{
    return static_cast<OfflinePicTempAnlyzAlgo *>(createTempStatisticAlgo());
}

std::shared_ptr<PicImgAnlyzAlgo> OfflinePicTakedMaterial::createImageAlgo()
{
    const FrameGeometry geometry = getFrameGeometry();
    OfflineImgInput input;
    input.rawData = rawDataInfo();
    input.visible = getVisibleYuvBlock();
    input.displayWidth = std::uint32_t(std::max(0, geometry.word(8)));
    input.displayHeight = std::uint32_t(std::max(0, geometry.word(9)));
    input.scaledWidth = std::uint32_t(std::max(0, geometry.word(10)));
    input.scaledHeight = std::uint32_t(std::max(0, geometry.word(11)));
    return std::make_shared<OfflinePicImgAnlyzAlgo>(std::move(input), commonCache());
}

void OfflinePicTakedMaterial::buildImages()
{
    if (!buildGrayImage(m_measureParameters.rangeIndex, m_pseudoColorSettings.rangeModeCode))
        return;
    if (!capability()->hasVisibleImage())
        return;
    const FrameGeometry geometry = getFrameGeometry();
    TakedDataBlock matched
        = matchVisibleOnto(getVisibleYuvBlock(), getImagingParameters(), geometry.word(6), geometry.word(7), 1);
    if (matched.bytes.empty() || !commonCache())
        return;
    // The block takes the matched photo's size and format with its bytes:
    // it may have held the canvas's RGB image before.
    replaceColorImageBlock(std::move(matched));
}

void OfflinePicTakedMaterial::remeasureRulePixels()
{
    remeasurePixelsWith(tempStatisticAlgo());
}

void OfflinePicTakedMaterial::setVoiceData(const VoiceRemarkBlock &voice)
{
    m_voice = voice;
    markChanged();
}

void OfflinePicTakedMaterial::setCalibrationData(std::shared_ptr<std::vector<char>> data)
{
    m_calibration = std::move(data);
    markChanged();
}

void OfflinePicTakedMaterial::setParameterData(std::shared_ptr<std::vector<char>> data)
{
    m_parameters = std::move(data);
    markChanged();
}

void OfflinePicTakedMaterial::setContainerHeader(const OfflineContainerHeader &header)
{
    m_containerHeader = header;
    markChanged();
}

void OfflinePicTakedMaterial::fillOfflineRecord(OfflinePicTakedMaterialRecord &record)
{
    fillRecord(record);
    record.voiceRemark = m_voice;
    record.calibrationData = m_calibration;
    record.parameterData = m_parameters;
    record.temperatureLines = m_temperatureLines;
    record.containerHeader = m_containerHeader;
}

bool OfflinePicTakedMaterial::writeOwnFormat(const std::string &target)
{
    OfflinePictureOutput output = toOfflinePictureRecord(this);
    return output.record && writeOfflinePicture(output.record.get(), target);
}

} // namespace Ovrana
