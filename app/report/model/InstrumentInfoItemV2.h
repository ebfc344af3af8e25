/*
 * Gives InstrumentInfoItem a second type identity whose load goes to loadCurrent, the reader that
 * matches what the inherited save writes.
 */
#ifndef APP_REPORT_MODEL_INSTRUMENTINFOITEMV2_H
#define APP_REPORT_MODEL_INSTRUMENTINFOITEMV2_H

#include "app/report/model/InstrumentInfoItem.h"

namespace Ovrana {

// The instrument-information cell the editor creates; reads the current payload.
class InstrumentInfoItemV2 : public InstrumentInfoItem
{
public:
    enum { Type = ReportItemType::InstrumentInfoV2 };
    static constexpr int Code = ReportItemCode::InstrumentInfoV2;

    InstrumentInfoItemV2(int rows, int columns, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    // Also answers true for the base's type, so code that asks for InstrumentInfoItem accepts this
    // one.
    bool isTypeOf(int type) const override { return type == Type || InstrumentInfoItem::isTypeOf(type); }
    void load(QDataStream &stream) override { loadCurrent(stream); }
    int itemTypeCode() const override { return Code; }
};

} // namespace Ovrana

#endif
