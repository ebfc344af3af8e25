#ifndef APP_UI_MATERIALTAKEDANALYZE_RULEMEASUREMEMO_H
#define APP_UI_MATERIALTAKEDANALYZE_RULEMEASUREMEMO_H

#include "app/control/algo/RuleMeasureRecord.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Ovrana {

class IRTakedMaterial;
class PicTempStatisticAlgo;
class Rule;

// The last measurement of each rule of one picture with what it was made
// from: the frame, the rule's region and the pixels the rule was left with.
// A measurement follows neither the thermal parameters nor the rule's other
// settings, so after a parameter change a rule whose region, frame and
// pixels are as they were needs neither measuring nor its pixels storing
// again: only its values are converted anew. Only an algorithm that vouches
// for its frame (PicTempStatisticAlgo::measuredFrame) is kept.
class RuleMeasureMemo
{
public:
    // Starts a re-measure of `picture` with `algo`: what was kept for
    // another picture, algorithm or frame is forgotten.
    void begin(const IRTakedMaterial *picture, const PicTempStatisticAlgo *algo);
    // True when the measurement of `rule` is kept: `record`, prepared for
    // the rule, then holds it, without pixels (the rule has them).
    bool take(const Rule *rule, RuleMeasureRecord &record) const;
    // Keeps `record` as measured for `rule`, once the rule stored its
    // result with the record's pixels; the pixels stay in the record.
    void remember(const Rule *rule, RuleMeasureRecord &record);
    void clear();

private:
    struct Kept
    {
        const Rule *rule = nullptr;
        std::uint64_t pixelStamp = 0;
        RuleMeasureRecord measured; // without pixels
    };

    bool m_active = false;
    const IRTakedMaterial *m_picture = nullptr;
    const PicTempStatisticAlgo *m_algo = nullptr;
    std::weak_ptr<const void> m_frame;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::map<int, Kept> m_kept; // by rule id
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_RULEMEASUREMEMO_H
