#ifndef APP_CONTROL_ALGO_HOTPICTEMPANLYZALGO_H
#define APP_CONTROL_ALGO_HOTPICTEMPANLYZALGO_H

#include "app/control/algo/HotTempInput.h"
#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/algo/SpilledArray.h"

namespace Ovrana {

class CommonFreeCache;

// Rules and point queries on the temperature map of a camera-format
// picture. The map lives in the common free cache and in the object's spill
// file; every use reads it where it lies, for the time of the call.
class HotPicTempAnlyzAlgo : public PicTempStatisticAlgo
{
public:
    HotPicTempAnlyzAlgo(HotTempInput &&input, CommonFreeCache *cache);
    HotPicTempAnlyzAlgo(const HotTempInput &input, CommonFreeCache *cache);
    ~HotPicTempAnlyzAlgo() override = default;

    bool measureRule(RuleMeasureRecord &record) override;
    bool measureRules(std::vector<RuleMeasureRecord> &records) override;
    // x, y in map pixels; the map's width and height count as the last column and row.
    bool temperatureAt(std::pair<int, int> &out, int x, int y) override;
    void cacheInput() override;
    // The map, stored once when the algorithm is made.
    Frame measuredFrame() const override { return {m_mapIdentity, m_width, m_height}; }

    // A copy of the map (width x height values); false when it is lost.
    bool input(std::vector<float> &map);
    int cacheId() const { return m_map.cacheId(); }
    void setCacheId(int id)
    {
        m_map.setCacheId(id);
        m_mapIdentity = std::make_shared<const int>(0);
    }
    const std::string &spillPath() const { return m_map.spillPath(); }

private:
    void storeMap(std::vector<float> map);

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    SpilledArray m_map;
    // Stands for the map's values: made anew whenever they may change.
    std::shared_ptr<const int> m_mapIdentity = std::make_shared<const int>(0);
};

} // namespace Ovrana

#endif // APP_CONTROL_ALGO_HOTPICTEMPANLYZALGO_H
