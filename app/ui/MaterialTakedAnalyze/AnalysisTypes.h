#ifndef APP_UI_MATERIALTAKEDANALYZE_ANALYSISTYPES_H
#define APP_UI_MATERIALTAKEDANALYZE_ANALYSISTYPES_H

#include <QMetaType>

namespace Ovrana {

// Palette choice of the tool bar with its two band bounds, in degrees Celsius
// whatever unit the user sees.
struct PseudoColorMode
{
    int pseudoColor = 0;
    float maxTemp = 0;
    float minTemp = 0;
};

// Which statistics the overlay shows; each field holds the overlay state.
struct ShowTemp
{
    int maximum = 0;
    int minimum = 0;
    int average = 0;
    int difference = 0;
    int centre = 0;
};

// Where the overlay's texts stand.
using TextShowPos = int;

// Gain control of a picture's palette.
enum AgcMode { AgcAutomatic = 1, AgcManual = 2 };

// Registers the types above for queued connections, under their plain and
// their qualified names; safe to call more than once.
void registerAnalysisTypes();

} // namespace Ovrana

Q_DECLARE_METATYPE(Ovrana::PseudoColorMode)
Q_DECLARE_METATYPE(Ovrana::ShowTemp)
Q_DECLARE_METATYPE(Ovrana::AgcMode)

#endif // APP_UI_MATERIALTAKEDANALYZE_ANALYSISTYPES_H
