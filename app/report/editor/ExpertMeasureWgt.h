#ifndef APP_REPORT_EDITOR_EXPERTMEASUREWGT_H
#define APP_REPORT_EDITOR_EXPERTMEASUREWGT_H

#include "app/report/editor/ParameterCheckWgt.h"

namespace Ovrana {

// Which rule parameters the expert-measurement table lists: emissivity,
// reflected temperature, distance.
class ExpertMeasureWgt : public ParameterCheckWgt
{
    Q_OBJECT
public:
    explicit ExpertMeasureWgt(QWidget *parent = nullptr);
};

} // namespace Ovrana

#endif
