#ifndef APP_UI_MATERIALTAKEDANALYZE_THERMALPARAMETERPRESETS_H
#define APP_UI_MATERIALTAKEDANALYZE_THERMALPARAMETERPRESETS_H

#include <QString>

namespace Ovrana {

// The material emissivities offered wherever a rule's parameters are edited,
// in menu order, and the texts of the seven alarm types (row = alarm mode).
int emissivityPresetCount();
// Translated material name of preset `row`; empty outside the table.
QString emissivityPresetName(int row);
// Emissivity of preset `row`; 0 outside the table.
double emissivityPresetValue(int row);

int alarmTypeCount();
// Translated text of alarm mode `mode` (0 "Disabled" to 6); empty otherwise.
QString alarmTypeText(int mode);

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_THERMALPARAMETERPRESETS_H
