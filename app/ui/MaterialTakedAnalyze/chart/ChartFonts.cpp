/*
 * Passes the report font family to the chart kit as its fallback.
 */
#include "app/ui/MaterialTakedAnalyze/chart/ChartFonts.h"

#include "platform/chartkit/ChartKit.h"
#include "senv/svc/util/ReportFont.h"

namespace Ovrana {

void ChartFonts::install()
{
    ChartKit::setFallbackFamily(reportFontFamily());
}

} // namespace Ovrana
