#ifndef APP_UI_MATERIALTAKEDANALYZE_CHART_CHARTFONTS_H
#define APP_UI_MATERIALTAKEDANALYZE_CHART_CHARTFONTS_H

#include <QString>

namespace Ovrana {

// Font names the analysis charts hand to the chart kit; the kit draws them
// in the report font family where they are not installed.
struct ChartFonts
{
    static QString defaultFont() { return QStringLiteral("YaHei UI"); }
    static QString titleFont() { return QStringLiteral("YaHei UI;simsun.ttc"); }
    static QString cursorFont() { return QStringLiteral("arialbd.ttf"); }
    // Points the kit at the report font family (once, GUI thread).
    static void install();
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CHART_CHARTFONTS_H
