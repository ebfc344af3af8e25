#ifndef APP_UI_MATERIALTAKEDANALYZE_CHART_CURVEVIEWER_H
#define APP_UI_MATERIALTAKEDANALYZE_CHART_CURVEVIEWER_H

#include "platform/chartkit/QChartViewer.h"

namespace Ovrana {

// The viewer of the line-temperature curve.
class CurveViewer : public ChartKit::QChartViewer
{
    Q_OBJECT

public:
    explicit CurveViewer(QWidget *parent = nullptr)
        : ChartKit::QChartViewer(parent)
    {
    }
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CHART_CURVEVIEWER_H
