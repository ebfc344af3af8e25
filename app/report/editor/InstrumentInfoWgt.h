#ifndef APP_REPORT_EDITOR_INSTRUMENTINFOWGT_H
#define APP_REPORT_EDITOR_INSTRUMENTINFOWGT_H

#include "app/report/editor/ItemStateCheckList.h"

namespace Ovrana {

// The boxes of model, serial number and shooting time, all ticked at first.
class InstrumentInfoWgt : public ItemStateCheckList
{
    Q_OBJECT
public:
    explicit InstrumentInfoWgt(QWidget *parent = nullptr);
};

} // namespace Ovrana

#endif
