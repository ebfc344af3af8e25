#include "app/control/algo/OfflinePicTempAnlyzAlgo.h"

#include "app/control/algo/RegionMeasure.h"

#include "senv/svc/util/CodeTables.h"

#include <QDebug>

#include <cmath>
#include <cstring>
#include <limits>

namespace Ovrana {

OfflinePicTempAnlyzAlgo::OfflinePicTempAnlyzAlgo(OfflineTempInput &&input)
    : m_input(std::move(input))
{
}

OfflinePicTempAnlyzAlgo::OfflinePicTempAnlyzAlgo(const OfflineTempInput &input)
    : m_input(input)
{
}

bool OfflinePicTempAnlyzAlgo::measureRule(RuleMeasureRecord &record)
{
    const auto locked = m_input.grayMap.lock();
    const std::size_t count = std::size_t(m_input.width) * m_input.height;
    if (!locked || count == 0 || locked->size() < count || m_input.width > 0xFFFF || m_input.height > 0xFFFF)
        return false;
    // The measurement only reads the frame; a copy per rule cost more than measuring it.
    VEXOTA_MeasureFrame frame{locked->data(), std::uint32_t(count * 2), std::uint16_t(m_input.width),
                              std::uint16_t(m_input.height), 2.0f};
    return RegionMeasure::measureRecord(record, frame);
}

bool OfflinePicTempAnlyzAlgo::measureRules(std::vector<RuleMeasureRecord> &records)
{
    return measureEach(records);
}

PicTempStatisticAlgo::Frame OfflinePicTempAnlyzAlgo::measuredFrame() const
{
    return {m_input.grayMap.lock(), m_input.width, m_input.height};
}

bool OfflinePicTempAnlyzAlgo::temperatureAt(std::pair<int, int> &out, int x, int y)
{
    const auto locked = m_input.grayMap.lock();
    if (!locked || x < 0 || y < 0 || m_input.viewWidth == 0 || m_input.viewHeight == 0
        || std::uint32_t(x) > m_input.viewWidth || std::uint32_t(y) > m_input.viewHeight)
        return false;
    if (std::uint32_t(x) == m_input.viewWidth)
        --x;
    if (std::uint32_t(y) == m_input.viewHeight)
        --y;
    const double column
        = std::floor((x + 0.5) * m_input.width / double(float(m_input.viewWidth)) - 0.5 + 0.5);
    const double row = std::floor((y + 0.5) * m_input.height / double(float(m_input.viewHeight)) - 0.5 + 0.5);
    if (column < 0 || row < 0 || column >= m_input.width)
        return false;
    const double index = row * m_input.width + column;
    if (index >= double(locked->size()))
        return false;
    out = {int((*locked)[std::size_t(index)]) * 100, 100};
    return true;
}

float OfflinePicTempAnlyzAlgo::truncatedToTenth(std::int32_t libraryValue)
{
    return float(int(libraryValue / 10000.0 * 10)) / 10.0f;
}

std::int32_t OfflinePicTempAnlyzAlgo::truncatedLibraryTemperature(float temperature)
{
    const double scaled = temperature * 10000.0;
    if (!(std::fabs(scaled) < double(std::numeric_limits<std::int32_t>::max())))
        return scaled < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    return std::int32_t(scaled);
}

std::int32_t OfflinePicTempAnlyzAlgo::roundedLibraryTemperature(float temperature)
{
    const double scaled = std::floor(temperature * 10000.0 + 0.5);
    if (!(std::fabs(scaled) < double(std::numeric_limits<std::int32_t>::max())))
        return scaled < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    return std::int32_t(scaled);
}

bool OfflinePicTempAnlyzAlgo::makeParams(Params &params, float p1, float p2, float p3, float p4, float p5, int flag,
                                         float p6) const
{
    params.calibration = m_input.calibration.lock();
    params.parameters = m_input.parameters.lock();
    if (!params.calibration || !params.parameters || m_input.width > 0xFFFF || m_input.height > 0xFFFF)
        return false;
    VEXOTA_MeasureParams &p = params.library;
    std::memset(&p, 0, sizeof(p));
    p.uWidth = std::uint16_t(m_input.width);
    p.uHeight = std::uint16_t(m_input.height);
    p.fP1 = p1;
    p.fP2 = p2;
    p.fP3 = p3;
    p.fP4 = p4;
    p.fP5 = p5;
    p.uCalibLen = std::uint32_t(params.calibration->size());
    p.pCalib = params.calibration->data();
    p.pParams = params.parameters->data();
    p.uParamLen = std::uint32_t(params.parameters->size());
    p.nFlag = flagToAlgo(flag);
    p.fP6 = p6;
    return true;
}

bool OfflinePicTempAnlyzAlgo::acceptResult(bool ok, const char *warningLine)
{
    if (ok)
        return true;
    const int code = VEXOTA_GET_LAST_ERROR_CODE();
    if (code != VEXOTA_STS_WARNING_MAX && code != VEXOTA_STS_WARNING_MIN)
        return false;
    qDebug("%s", warningLine);
    return true;
}

bool OfflinePicTempAnlyzAlgo::pointTemperature(PointTempRecord &record)
{
    Params params;
    if (!makeParams(params, record))
        return false;
    std::int32_t out = 0;
    const bool ok = VEXOTA_POINT_TEMP_MEASUREMENT(&out, record.grayValue, &params.library);
    if (!acceptResult(ok, "VEXOTA_POINT_TEMP_MEASUREMENT ERROR:VEXOTA_STS_WARNING_MAX or VEXOTA_STS_WARNING_MIN"))
        return false;
    record.temperature = truncatedToTenth(out);
    return true;
}

bool OfflinePicTempAnlyzAlgo::temperatureToGray(TempGrayRecord &record)
{
    Params params;
    if (!makeParams(params, record))
        return false;
    std::int32_t out = 0;
    const bool ok = VEXOTA_TEMP_MAP_TO_GRAY_C(&out, truncatedLibraryTemperature(record.temperature), &params.library);
    if (!acceptResult(ok, "VEXOTA_TEMP_MAP_TO_GRAY_C ERROR:VEXOTA_STS_WARNING_MAX or VEXOTA_STS_WARNING_MIN"))
        return false;
    record.grayValue = std::uint16_t(out & 0xFFFF);
    return true;
}

bool OfflinePicTempAnlyzAlgo::runBatch(BatchCall call, const BatchConvertRecord &record,
                                       const std::vector<std::int32_t> &in, std::vector<std::int32_t> &out,
                                       const char *warningLine) const
{
    Params params;
    if (!makeParams(params, record) || in.size() > std::size_t(std::numeric_limits<int32_t>::max()))
        return false;
    std::vector<std::int32_t> input(in);
    std::vector<std::int32_t> output(in.size(), 0);
    VEXOTA_ValueArray inArray{input.data(), std::int32_t(input.size())};
    VEXOTA_ValueArray outArray{output.data(), std::int32_t(output.size())};
    if (!acceptResult(call(&outArray, &inArray, &params.library), warningLine))
        return false;
    out.swap(output);
    return true;
}

bool OfflinePicTempAnlyzAlgo::batchPointTemperature(BatchConvertRecord &record)
{
    const std::vector<std::int32_t> in(record.grayValues.begin(), record.grayValues.end());
    std::vector<std::int32_t> out;
    if (!runBatch(VEXOTA_BATCH_POINT_MEASUREMENT, record, in, out,
                  "VEXOTA_BATCH_POINT_MEASUREMENT ERROR: VEXOTA_STS_WARNING_MAX or VEXOTA_STS_WARNING_MIN"))
        return false;
    record.temperatures.resize(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        record.temperatures[i] = truncatedToTenth(out[i]);
    return true;
}

bool OfflinePicTempAnlyzAlgo::batchTemperatureToGray(BatchConvertRecord &record)
{
    std::vector<std::int32_t> in(record.temperatures.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = roundedLibraryTemperature(record.temperatures[i]);
    std::vector<std::int32_t> out;
    if (!runBatch(VEXOTA_BATCH_TEMP_MAP_TO_GRAY_C, record, in, out,
                  "VEXOTA_BATCH_TEMP_MAP_TO_GRAY_C ERROR: VEXOTA_STS_WARNING_MAX or VEXOTA_STS_WARNING_MIN"))
        return false;
    record.grayValues.resize(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        record.grayValues[i] = std::uint16_t(out[i] & 0xFFFF);
    return true;
}

} // namespace Ovrana
