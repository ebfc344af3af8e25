#ifndef APP_CONTROL_TAKEDMATERIAL_TAKEDRULEROWS_H
#define APP_CONTROL_TAKEDMATERIAL_TAKEDRULEROWS_H

#include "app/control/takedMaterial/Rule.h"

#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Ovrana {

// The colour and alarm settings of a library picture's rules as stored rows
// (rule name, colour, alarm type, upper and lower threshold). Written over
// any store with the library database's three row operations, so the rules
// of matching and replacing live in one place.
namespace TakedRuleRows {

// Thresholds are stored times 100, formed in single precision and truncated
// toward zero, as the alarm comparison does (36.6 is stored as 3659).
inline std::int32_t storedThreshold(float threshold)
{
    const float scaled = threshold * 100.0f;
    if (std::isnan(scaled))
        return 0;
    if (scaled >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (scaled <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

inline float thresholdFromStored(std::int32_t stored)
{
    return static_cast<float>(stored) / 100.0f;
}

template<class Row>
Row rowOf(const Rule &rule)
{
    const RuleSettings settings = rule.getSettings();
    Row row;
    row.ruleName = settings.name;
    row.ruleColor = static_cast<decltype(row.ruleColor)>(settings.colour);
    row.alarmType = settings.alarmMode;
    row.alarmUpperThreshold = storedThreshold(settings.alarmThreshold);
    row.alarmLowerThreshold = 0;
    return row;
}

// Each rule takes colour, alarm mode and threshold from a row of its name:
// the rows were written one per rule in id order, so among rules of one name
// the n-th in id order takes the n-th row of that name. Rules without such a
// row keep what the file gave them.
template<class Row>
void applyRows(const std::vector<Row> &rows, const std::vector<Rule *> &rules)
{
    std::vector<bool> taken(rows.size(), false);
    for (Rule *rule : rules) {
        if (!rule)
            continue;
        RuleSettings settings = rule->getSettings();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row &row = rows[i];
            if (taken[i] || row.ruleName != settings.name)
                continue;
            taken[i] = true;
            settings.colour = static_cast<std::int32_t>(row.ruleColor);
            settings.alarmMode = row.alarmType;
            settings.alarmThreshold = thresholdFromStored(row.alarmUpperThreshold);
            rule->setSettings(settings);
            break;
        }
    }
}

template<class Row, class Store>
bool applyStoredRows(Store &store, int materialId, const std::vector<Rule *> &rules)
{
    std::vector<Row> rows;
    if (!store.getMaterialExtendData(rows, materialId))
        return false;
    applyRows(rows, rules);
    return true;
}

// Replaces the picture's rows with one per rule. The store runs the delete
// and the insert as two transactions, so when the insert fails the rows read
// before the delete are put back: colours and alarms live only there.
template<class Row, class Store>
bool replaceStoredRows(Store &store, int materialId, const std::vector<Rule *> &rules)
{
    std::vector<Row> previous;
    const bool havePrevious = store.getMaterialExtendData(previous, materialId);
    if (!store.deleteMaterialExtendData(materialId))
        return false;
    std::vector<Row> rows;
    rows.reserve(rules.size());
    for (const Rule *rule : rules) {
        if (rule)
            rows.push_back(rowOf<Row>(*rule));
    }
    if (store.insertMaterialExtendData(materialId, rows))
        return true;
    if (havePrevious && !previous.empty() && !store.insertMaterialExtendData(materialId, previous))
        qCritical("%s %s%d%s", "[FAIL]", "rule rows lost for material ", materialId, ".\n");
    return false;
}

} // namespace TakedRuleRows

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_TAKEDRULEROWS_H
