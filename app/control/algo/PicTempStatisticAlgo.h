#ifndef APP_CONTROL_ALGO_PICTEMPSTATISTICALGO_H
#define APP_CONTROL_ALGO_PICTEMPSTATISTICALGO_H

#include "app/control/algo/RuleMeasureRecord.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Ovrana {

// Measures rules and single positions of a radiometric picture.
class PicTempStatisticAlgo
{
public:
    virtual ~PicTempStatisticAlgo() = default;

    // Writes the results of one rule into its record.
    virtual bool measureRule(RuleMeasureRecord &record) = 0;
    // Every record in order, going on past failures; true when all succeeded
    // (false for none).
    virtual bool measureRules(std::vector<RuleMeasureRecord> &records) = 0;
    // The value at one position as {value x 100, 100}.
    virtual bool temperatureAt(std::pair<int, int> &out, int x, int y) = 0;
    // Hands the input to the common free cache where it is still held by the object.
    virtual void cacheInput() = 0;

    // What every measurement reads, for a caller that keeps results while it
    // stays the same: `values` stands for the frame's values and is the same
    // object only as long as they are; null when the algorithm cannot tell.
    // Such a caller holds it weakly.
    struct Frame
    {
        std::shared_ptr<const void> values;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    virtual Frame measuredFrame() const { return {}; }

protected:
    bool measureEach(std::vector<RuleMeasureRecord> &records);
};

} // namespace Ovrana

#endif // APP_CONTROL_ALGO_PICTEMPSTATISTICALGO_H
