#ifndef APP_CONTROL_TAKEDMATERIAL_RULERESULT_H
#define APP_CONTROL_TAKEDMATERIAL_RULERESULT_H

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Ovrana {

// The last measurement of a rule. Temperatures are degrees Celsius except
// `difference`, which the result table keeps in the display unit; positions
// are per mille of the picture. The condition codes say how a value stands
// against the measurement range (0 inside, 1 just outside, 2 below the
// margin, 3 above it).
struct RuleResult
{
    std::string name;
    float maxTemperature = 0;
    std::int32_t maxX = 0;
    std::int32_t maxY = 0;
    float minTemperature = 0;
    std::int32_t minX = 0;
    std::int32_t minY = 0;
    float centreTemperature = 0; // the whole-picture rule only
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    float averageTemperature = 0;
    float difference = 0;
    std::uint8_t alarm = 0;
    std::int32_t pixelCacheId = 0; // 0: the pixels are held in `pixels`
    std::vector<double> pixels;
    std::int32_t maxCondition = 0;
    std::int32_t minCondition = 0;
    std::int32_t centreCondition = 0;
    std::int32_t averageCondition = 0;
    std::int32_t differenceCondition = 0;
};

// The result of a rule whose temperatures could not be computed: it keeps the
// rule's name, and every temperature is not a number, so that no display can
// take it for a measured 0.
inline RuleResult uncomputedRuleResult(const std::string &name)
{
    RuleResult result;
    result.name = name;
    const float none = std::numeric_limits<float>::quiet_NaN();
    result.maxTemperature = result.minTemperature = result.centreTemperature = none;
    result.averageTemperature = result.difference = none;
    return result;
}

inline bool isComputed(float temperature)
{
    return temperature == temperature; // false for NaN only
}

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_RULERESULT_H
