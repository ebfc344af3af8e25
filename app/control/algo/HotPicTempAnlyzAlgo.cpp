#include "app/control/algo/HotPicTempAnlyzAlgo.h"

#include "app/control/algo/RegionMeasure.h"

#include <cstring>

namespace Ovrana {

HotPicTempAnlyzAlgo::HotPicTempAnlyzAlgo(HotTempInput &&input, CommonFreeCache *cache)
    : m_width(input.width)
    , m_height(input.height)
    , m_map(cache, "HotPicTempAnlyzAlgo")
{
    storeMap(std::move(input.map));
}

HotPicTempAnlyzAlgo::HotPicTempAnlyzAlgo(const HotTempInput &input, CommonFreeCache *cache)
    : HotPicTempAnlyzAlgo(HotTempInput(input), cache)
{
}

void HotPicTempAnlyzAlgo::storeMap(std::vector<float> map)
{
    std::vector<char> bytes(map.size() * sizeof(float));
    if (!bytes.empty())
        std::memcpy(bytes.data(), map.data(), bytes.size());
    map.clear();
    map.shrink_to_fit();
    m_map.store(std::move(bytes));
}

bool HotPicTempAnlyzAlgo::input(std::vector<float> &map)
{
    return m_map.fetchVector(map, std::size_t(m_width) * m_height);
}

bool HotPicTempAnlyzAlgo::measureRule(RuleMeasureRecord &record)
{
    const std::size_t count = std::size_t(m_width) * m_height;
    if (m_width > 0xFFFF || m_height > 0xFFFF || count == 0)
        return false;
    // The map is measured where it lies; a copy of it would cost more than the measurement.
    bool measured = false;
    const bool present = m_map.readInPlace(count * sizeof(float), [&](const char *bytes) {
        VEXOTA_MeasureFrame frame{const_cast<char *>(bytes), std::uint32_t(count * sizeof(float)),
                                  std::uint16_t(m_width), std::uint16_t(m_height), 4.0f};
        measured = RegionMeasure::measureRecord(record, frame);
    });
    return present && measured;
}

bool HotPicTempAnlyzAlgo::measureRules(std::vector<RuleMeasureRecord> &records)
{
    return measureEach(records);
}

bool HotPicTempAnlyzAlgo::temperatureAt(std::pair<int, int> &out, int x, int y)
{
    if (x < 0 || y < 0 || std::uint32_t(x) > m_width || std::uint32_t(y) > m_height)
        return false;
    const std::uint32_t column = std::uint32_t(x) == m_width ? m_width - 1 : std::uint32_t(x);
    const std::uint32_t row = std::uint32_t(y) == m_height ? m_height - 1 : std::uint32_t(y);
    const std::size_t count = std::size_t(m_width) * m_height;
    const std::size_t index = std::size_t(row) * m_width + column;
    if (count == 0 || index >= count)
        return false;
    float value = 0.0f;
    if (!m_map.readInPlace(count * sizeof(float), [&](const char *bytes) {
            std::memcpy(&value, bytes + index * sizeof(float), sizeof value);
        }))
        return false;
    out = {int(value * 100.0f), 100};
    return true;
}

void HotPicTempAnlyzAlgo::cacheInput()
{
    m_map.cacheHeldBytes();
}

} // namespace Ovrana
