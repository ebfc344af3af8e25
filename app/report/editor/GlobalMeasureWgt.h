#ifndef APP_REPORT_EDITOR_GLOBALMEASUREWGT_H
#define APP_REPORT_EDITOR_GLOBALMEASUREWGT_H

#include "app/report/editor/ParameterCheckWgt.h"

namespace Ovrana {

// Which picture-wide parameters the global-measurement table shows:
// distance, humidity, emissivity, reflected and ambient temperature.
class GlobalMeasureWgt : public ParameterCheckWgt
{
    Q_OBJECT
public:
    explicit GlobalMeasureWgt(QWidget *parent = nullptr);
};

} // namespace Ovrana

#endif
