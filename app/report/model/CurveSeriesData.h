#ifndef APP_REPORT_MODEL_CURVESERIESDATA_H
#define APP_REPORT_MODEL_CURVESERIESDATA_H

#include <QColor>
#include <QString>

#include <vector>

namespace Ovrana {

// One chart curve: the samples along a rule, with the caller's colour and
// name.
struct CurveSeriesData
{
    std::vector<double> values;
    QColor colour;
    QString name;
};

} // namespace Ovrana

#endif // APP_REPORT_MODEL_CURVESERIESDATA_H
