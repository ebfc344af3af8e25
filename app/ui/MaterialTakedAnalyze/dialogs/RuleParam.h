#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULEPARAM_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULEPARAM_H

#include <QString>

#include <cstdint>

namespace Ovrana {

// What the rule parameter dialog returns; temperatures in Celsius, distance
// in metres.
struct RuleParam
{
    QString name;
    std::uint32_t colour = 0;
    float emissivity = 0;
    float distance = 0;
    float reflectedTemperature = 0;
    float ambientTemperature = 0;
    float humidity = 0;
    std::int32_t alarmMode = 0;
    float alarmThreshold = 0;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULEPARAM_H
