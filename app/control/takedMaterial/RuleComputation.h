#ifndef APP_CONTROL_TAKEDMATERIAL_RULECOMPUTATION_H
#define APP_CONTROL_TAKEDMATERIAL_RULECOMPUTATION_H

#include "app/control/takedMaterial/RuleResult.h"
#include "app/control/takedMaterial/RuleSettings.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace Ovrana {

class PicTempAnlyzAlgo;
class PicTempStatisticAlgo;
struct RuleMeasureRecord;

struct RuleResultEntry
{
    int id = 0;
    int type = 0;
    RuleResult result;
};

// A self-contained batch of rule measurements: copies of the rules'
// settings and the picture's algorithms, so that it can run on a pool
// thread without touching the rule objects.
struct RuleComputeContext
{
    struct RuleEntry
    {
        int id = 0;
        int type = 0;
        RuleSettings settings;
    };

    PicTempStatisticAlgo *statisticAlgo = nullptr; // not owned
    PicTempAnlyzAlgo *convertAlgo = nullptr;       // not owned; null for camera-format pictures
    float ambientTemperature = 0;
    float humidity = 0;
    std::map<int, RuleEntry> ruleEntries;
    std::map<int, RuleResultEntry> results;
    std::int32_t conversionFlag = 0;
    float conversionValue = 0;
    // Temperatures of greys converted ahead (convertGreysAhead), by the
    // bits of a rule's reflected temperature, distance and emissivity and
    // the grey; a conversion looks here first.
    std::map<std::array<std::uint32_t, 4>, float> convertedGreys;
};

// The shape type and settings of the rule a measured record belongs to.
struct RecordRule
{
    int type = 0;
    RuleSettings settings;
};

// The measurement record of one rule: id, type, points; denominators 1.
void prepareMeasureRecord(RuleMeasureRecord &record, int id, int type, const RuleSettings &settings);

// The values of one measured record into `result`: temperatures as they
// are, or grey values converted with the context's conversion algorithm and
// the rule's own thermal values; false when a conversion fails.
bool fillRuleResult(const RuleMeasureRecord &record, const RuleComputeContext &context, const RuleSettings &settings,
                    int type, RuleResult &result);

// The positions of the extremes and the centre, and the per-pixel values,
// which move out of the record (a whole-picture rule holds megabytes).
void takeRecordPositions(RuleMeasureRecord &record, RuleResult &result);

// Converts the greys that fillRuleResult will convert for `records`
// (`rules[i]` being the rule of records[i]) into context.convertedGreys,
// with one library call per set of the rules' thermal values instead of one
// per grey. A set whose call fails is left out, so its greys are converted
// one by one as before, with the same failures.
void convertGreysAhead(RuleComputeContext &context, const std::vector<RuleMeasureRecord> &records,
                       const std::vector<RecordRule> &rules);

// Measures every rule of the context in one batch into its results; false
// without an algorithm or rules, or when a measurement or a conversion fails.
bool computeRulesInContext(RuleComputeContext &context);

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_RULECOMPUTATION_H
