#include "app/control/algo/IspRun.h"

#include "app/control/algo/IspParamFile.h"

#include "lumivor.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Ovrana {

namespace {

constexpr std::uint32_t rangeModeKey = 1312;
constexpr std::int32_t fixedRangeMode = 9;
constexpr std::uint32_t orderedKeys[7] = {164, 774, 775, 776, 770, 768, 769};

std::int32_t modeOf(const IspRunRecord &record)
{
    return record.rangeMode == 2 ? fixedRangeMode : std::int32_t(record.ispMode);
}

// The processor refuses a limit that is no 14-bit grey.
bool limitTaken(std::int32_t limit)
{
    return limit >= 0 && limit <= 0x3FFF;
}

// Owns the processor's memory for one run and releases it on every path.
class IspInstance
{
public:
    ~IspInstance()
    {
        if (m_allocated && IFR_ISP_FreeMemTab(m_memTab, IFR_ISP_MEMTAB_COUNT) != IFR_ISP_OK)
            qDebug("ISP free memory failed.\n");
    }

    bool create(std::uint32_t width, std::uint32_t height, const std::vector<char> *params)
    {
        IFR_ISP_CreateParam create;
        std::memset(&create, 0, sizeof(create));
        create.width = width;
        create.height = height;
        // The capability query reads the file's header; a shorter file has none.
        if (params && params->size() >= IFR_ISP_PARAM_HEADER)
            IFR_ISP_GetAlgCapInfo(reinterpret_cast<const std::uint8_t *>(params->data()), create.capability);
        std::memset(m_memTab, 0, sizeof(m_memTab));
        if (IFR_ISP_GetMemSize(&create, m_memTab) != IFR_ISP_OK) {
            qDebug("ISP estimate get memory size failed.\n");
            return false;
        }
        if (IFR_ISP_AllocMemTab(m_memTab, IFR_ISP_MEMTAB_COUNT) != IFR_ISP_OK) {
            qDebug("ISP alloc memory failed.\n");
            return false;
        }
        m_allocated = true;
        if (IFR_ISP_Create(&create, m_memTab, &m_handle) != IFR_ISP_OK) {
            qDebug("ISP create handle failed.\n");
            return false;
        }
        // Without the file (or with an empty one) the processor keeps its built-in values.
        const void *data = params && !params->empty() ? params->data() : nullptr;
        const std::uint32_t size = params ? std::uint32_t(params->size()) : 0u;
        if (IFR_ISP_SetConfig(m_handle, IFR_ISP_CMD_DEFAULTS, data, size) != IFR_ISP_OK) {
            qDebug("ISP set default params failed.\n");
            return false;
        }
        return true;
    }

    bool set(std::uint32_t key, std::int32_t value)
    {
        const IFR_ISP_KeyValue pair{key, value};
        if (IFR_ISP_SetConfig(m_handle, IFR_ISP_CMD_KEY, &pair, sizeof(pair)) == IFR_ISP_OK)
            return true;
        qDebug("ISP Set Config failed.\n");
        return false;
    }

    bool get(std::uint32_t key, std::int32_t &value)
    {
        IFR_ISP_KeyValue pair{key, 0};
        if (IFR_ISP_GetConfig(m_handle, IFR_ISP_CMD_KEY, &pair, sizeof(pair)) != IFR_ISP_OK) {
            qDebug("ISP Set Config failed.\n");
            return false;
        }
        value = pair.value;
        return true;
    }

    IFR_ISP_Handle handle() const { return m_handle; }

private:
    IFR_ISP_MemTab m_memTab[IFR_ISP_MEMTAB_COUNT];
    IFR_ISP_Handle m_handle = nullptr;
    bool m_allocated = false;
};

} // namespace

bool IspRun::run(Source source, const std::vector<std::uint16_t> &values, std::uint32_t width,
                 std::uint32_t height, IspRunRecord &record, std::vector<std::uint8_t> &display)
{
    const std::size_t pixels = std::size_t(width) * height;
    if (pixels == 0 || values.size() != pixels)
        return false;
    const bool offline = source == Source::OfflineFrame;
    const std::shared_ptr<const std::vector<char>> params = IspParamFile::bytes();

    IspInstance isp;
    if (!isp.create(width, height, params.get()))
        return false;

    const std::int32_t mode = modeOf(record);
    std::vector<std::pair<std::uint32_t, std::int32_t>> keys{
        {rangeModeKey, mode}, {524, record.upperLimit}, {525, record.lowerLimit}};
    if (offline)
        keys.emplace_back(1321, record.offlineValue);
    for (int i = 0; i < 7; ++i)
        keys.emplace_back(orderedKeys[i], record.ispValues[i]);
    for (const auto &key : keys) {
        if (isp.set(key.first, key.second))
            continue;
        // The offline picture only needs its range limits to be taken.
        if (!offline || key.first == 524 || key.first == 525)
            return false;
    }

    std::vector<std::uint16_t> zeroPlane(pixels, 0);
    std::vector<std::uint16_t> biasPlane(pixels, 0x8000);
    std::vector<std::uint8_t> firstImage(pixels, 0);
    std::vector<std::uint8_t> displayImage(pixels, 0);
    std::vector<std::uint8_t> table(IFR_ISP_LEVEL_COUNT, 0);
    const IFR_ISP_Input input{width, height, values.data()};
    const IFR_ISP_Planes planes{zeroPlane.data(), biasPlane.data(), 1};
    IFR_ISP_Output output;
    std::memset(&output, 0, sizeof(output));
    output.image = firstImage.data();
    output.displayImage = displayImage.data();
    output.levels = table.data();
    if (IFR_ISP_Process(isp.handle(), &input, planes, &output) != IFR_ISP_OK) {
        qDebug("ISP process failed.\n");
        return false;
    }

    std::int32_t out1 = record.ispOut1, out2 = record.ispOut2;
    if (record.rangeMode != 2) {
        const bool read = isp.get(offline ? 533 : 1446, out1) && isp.get(offline ? 532 : 1447, out2);
        if (!read && !offline)
            return false;
    }
    record.grayToLevel.reserve(record.grayToLevel.size() + IFR_ISP_LEVEL_COUNT);
    for (std::uint16_t i = 0; i < IFR_ISP_LEVEL_COUNT; ++i)
        record.grayToLevel.emplace(std::uint16_t(i + 1), table[i]);
    record.ispOut1 = out1;
    record.ispOut2 = out2;
    display.swap(displayImage);
    return true;
}

bool IspRun::sameOutputs(const IspRunRecord &a, const IspRunRecord &b)
{
    const std::int32_t mode = modeOf(a);
    if (mode != modeOf(b) || a.rangeMode != b.rangeMode || a.offlineValue != b.offlineValue
        || !std::equal(std::begin(a.ispValues), std::end(a.ispValues), std::begin(b.ispValues)))
        return false;
    if (mode == fixedRangeMode)
        return a.upperLimit == b.upperLimit && a.lowerLimit == b.lowerLimit;
    return limitTaken(a.upperLimit) == limitTaken(b.upperLimit) && limitTaken(a.lowerLimit) == limitTaken(b.lowerLimit);
}

} // namespace Ovrana
