/*
 * Holds two fixed tables, material emissivities and alarm texts, and hands them out by row.
 * Callers ask for a count and then read rows from 0 to count - 1; a row outside gives an empty
 * text or 0 instead of reading past the table. Texts are stored as untranslated keys and looked up
 * at each call, so they follow the translator installed at that moment.
 */
#include "app/ui/MaterialTakedAnalyze/ThermalParameterPresets.h"

#include <QCoreApplication>

namespace Ovrana {

namespace {

// Must equal the context written in the QT_TRANSLATE_NOOP marks below; with another string the
// lookups would miss the translations and return the bare keys.
const char context[] = "Ovrana::ThermalParameterPresets";

struct EmissivityPreset
{
    const char *key;
    double value;
};

// The position is the row number callers use, so inserting an entry in the middle shifts the rows
// after it. Name and value share one entry and cannot drift apart.
const EmissivityPreset emissivityPresets[] = {
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "APersonsSkinypFkldYbZe"), 0.98},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "PrintedCircuitBoardBkTTzTHVdx"), 0.91},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "CementConcretevWIUfTGBN"), 0.95},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "CeramicHhcEkXBsWa"), 0.92},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "RubberfAgEXfxFnz"), 0.95},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "ThePaintiHHnCjPyzt"), 0.93},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "WoodiBdlJiDiD"), 0.85},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "AsphaltkQqmrVvBCq"), 0.96},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "BrickwLTuPBWXCL"), 0.95},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "SandQFdgEzjxWh"), 0.90},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "SoilyNfMfFRxPX"), 0.92},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "CottonFabricyOzXmMqdWf"), 0.98},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "CardboardDHIwrFgmWi"), 0.90},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "BlankSheetOfPaperqqQORERXAn"), 0.90},
    {QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "Sui"), 0.96},
};

// The index is the alarm mode itself, 0 to 6; reordering would give existing modes the wrong text.
const char *const alarmKeys[] = {
    QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "Disabled"),
    QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "HighTemperatureIsGreaterThanThe"),
    QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "HighTemperatureIsLessThan"),
    QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "LowTemperatureIsGreaterThanThe"),
    QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "LowTemperatureIsLessThan"),
    QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "AverageTemperatureIstCfHLOLq"),
    QT_TRANSLATE_NOOP("Ovrana::ThermalParameterPresets", "AverageTemperatureIsSfBbvhDO"),
};

} // namespace

int emissivityPresetCount()
{
    // Taken from the array, so an added entry needs no change here.
    return int(sizeof(emissivityPresets) / sizeof(emissivityPresets[0]));
}

QString emissivityPresetName(int row)
{
    if (row < 0 || row >= emissivityPresetCount())
        return QString();
    return QCoreApplication::translate(context, emissivityPresets[row].key);
}

double emissivityPresetValue(int row)
{
    // The same bounds as for the name, so a row without a name has no emissivity either.
    if (row < 0 || row >= emissivityPresetCount())
        return 0;
    return emissivityPresets[row].value;
}

int alarmTypeCount()
{
    return int(sizeof(alarmKeys) / sizeof(alarmKeys[0]));
}

QString alarmTypeText(int mode)
{
    if (mode < 0 || mode >= alarmTypeCount())
        return QString();
    return QCoreApplication::translate(context, alarmKeys[mode]);
}

} // namespace Ovrana
