#ifndef APP_REPORT_EDITOR_DEVICEINFOWGT_H
#define APP_REPORT_EDITOR_DEVICEINFOWGT_H

#include "app/report/editor/ItemStateCheckList.h"

namespace Ovrana {

// The fourteen boxes of the device-information items, all ticked at first.
class DeviceInfoWgt : public ItemStateCheckList
{
    Q_OBJECT
public:
    explicit DeviceInfoWgt(QWidget *parent = nullptr);
};

} // namespace Ovrana

#endif
