/*
 * Gives the device-information cell its own type and code, and replaces the older reader with
 * loadCurrent(), which matches what the inherited save() writes.
 */
#ifndef APP_REPORT_MODEL_DEVICEINFOITEMV2_H
#define APP_REPORT_MODEL_DEVICEINFOITEMV2_H

#include "app/report/model/DeviceInfoItem.h"

namespace Ovrana {

// The device-information cell the editor creates; reads the current payload.
class DeviceInfoItemV2 : public DeviceInfoItem
{
public:
    enum { Type = ReportItemType::DeviceInfoV2 };
    static constexpr int Code = ReportItemCode::DeviceInfoV2;

    DeviceInfoItemV2(int rows, int columns, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    // Also answers to the older type, so a check for DeviceInfo accepts this cell.
    bool isTypeOf(int type) const override { return type == Type || DeviceInfoItem::isTypeOf(type); }
    void load(QDataStream &stream) override { loadCurrent(stream); }
    int itemTypeCode() const override { return Code; }
};

} // namespace Ovrana

#endif
