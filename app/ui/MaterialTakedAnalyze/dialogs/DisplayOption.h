#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_DISPLAYOPTION_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_DISPLAYOPTION_H

#include <cstdint>

namespace Ovrana {

// Which statistics the overlay shows: 0 no rule, 1 every rule it applies to,
// 2 some rules.
struct DisplayOption
{
    std::int32_t maximum = 0;
    std::int32_t minimum = 0;
    std::int32_t average = 0;
    std::int32_t difference = 0;
    std::int32_t centre = 0;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_DISPLAYOPTION_H
