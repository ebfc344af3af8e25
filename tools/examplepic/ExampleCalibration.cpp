#include "ExampleCalibration.h"

#include "platform/vexota/vexota.h"
#include "thermcalc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace examplepic {

std::vector<char> calibrationRecord()
{
    MT_CalibRecord record;
    std::memset(&record, 0, sizeof(record));
    record.version = 1028;
    record.length = MT_RECORD_SIZE;
    record.deviceType = 16;
    std::strncpy(record.model, "KV example calibration", sizeof(record.model) - 1);
    record.lowerLimit[0] = -40.0f;
    record.upperLimit[0] = 180.0f;
    // Range 0, lens 0, the default mode 2.
    const int mode = 2;
    record.C[mode] = 25.0f; // cavity temperature at calibration
    record.planck[mode].R = 300000.0f;
    record.planck[mode].B = 1400.0f;
    record.planck[mode].O = 0.0f;
    record.planck[mode].F = 1.0f;
    record.coeff[mode].pCalibCoeff[1] = 1.0f;
    record.calibOptTrnsmit = 1.0f;
    // The atmosphere of every lens and range, as a camera's calibration
    // carries it: at 20 degC and 50 % humidity 100 m of air pass about 96 %
    // and 1 km about two thirds; the blackbody stood so close that its own
    // path counts as none.
    for (MT_AtmosphereEntry &atmosphere : record.atmosphere) {
        atmosphere.waterCoeff = 2.5f;
        atmosphere.co2Coeff = 1.0f;
        atmosphere.calibDistance = 0.0f;
    }
    std::vector<char> bytes(sizeof(record));
    std::memcpy(bytes.data(), &record, sizeof(record));
    return bytes;
}

bool GreyScale::build(const std::vector<char> &calibration, const Conditions &conditions)
{
    VEXOTA_MeasureParams params;
    std::memset(&params, 0, sizeof(params));
    params.uWidth = std::uint16_t(conditions.width);
    params.uHeight = std::uint16_t(conditions.height);
    params.fP1 = conditions.ambient;
    params.fP2 = conditions.reflected;
    params.fP3 = conditions.humidity;
    params.fP4 = conditions.distance;
    params.fP5 = conditions.emissivity;
    params.fP6 = 1.0f;
    params.uCalibLen = std::uint32_t(calibration.size());
    params.pCalib = calibration.data();

    // Greys below the calibrated span have no temperature at all: the table
    // starts at the grey of the lowest calibrated temperature.
    const float lowest = reinterpret_cast<const MT_CalibRecord *>(calibration.data())->lowerLimit[0];
    std::int32_t first = 0;
    if (!VEXOTA_TEMP_MAP_TO_GRAY_C(&first, std::int32_t(lowest * 10000), &params)
        && VEXOTA_GET_LAST_ERROR_CODE() != VEXOTA_STS_WARNING_MIN)
        return false;
    first &= 0xFFFF;
    std::vector<std::int32_t> greys(std::size_t(MT_GRAY_MAX + 1 - first)), temperatures(greys.size());
    for (std::size_t i = 0; i < greys.size(); ++i)
        greys[i] = first + std::int32_t(i);
    VEXOTA_ValueArray in{greys.data(), std::int32_t(greys.size())};
    VEXOTA_ValueArray out{temperatures.data(), std::int32_t(temperatures.size())};
    // Greys beyond the calibrated span come back limited, with a warning.
    if (!VEXOTA_BATCH_POINT_MEASUREMENT(&out, &in, &params)) {
        const int code = VEXOTA_GET_LAST_ERROR_CODE();
        if (code != VEXOTA_STS_WARNING_MAX && code != VEXOTA_STS_WARNING_MIN)
            return false;
    }
    temperatures.insert(temperatures.begin(), std::size_t(first), temperatures.front());
    m_celsius.resize(temperatures.size());
    for (std::size_t i = 0; i < temperatures.size(); ++i)
        m_celsius[i] = temperatures[i] / 10000.0;
    // The span where the curve rises: below and above it the values are held.
    m_first = 0;
    while (m_first + 1 < int(m_celsius.size()) && m_celsius[m_first + 1] <= m_celsius[m_first])
        ++m_first;
    m_last = m_first;
    while (m_last + 1 < int(m_celsius.size()) && m_celsius[m_last + 1] >= m_celsius[m_last])
        ++m_last;
    return m_last > m_first;
}

std::uint16_t GreyScale::greyOf(double celsius) const
{
    const auto begin = m_celsius.begin() + m_first, end = m_celsius.begin() + m_last + 1;
    auto at = std::lower_bound(begin, end, celsius);
    if (at == end)
        return std::uint16_t(m_last);
    if (at != begin && celsius - *(at - 1) < *at - celsius)
        --at;
    return std::uint16_t(at - m_celsius.begin());
}

} // namespace examplepic
