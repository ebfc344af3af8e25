/*
 * Sets the type number, the item code and the record load() reads; rows, values and units stay
 * with the base class.
 */
#ifndef APP_REPORT_MODEL_GLOBALMEASUREITEMV2_H
#define APP_REPORT_MODEL_GLOBALMEASUREITEMV2_H

#include "app/report/model/GlobalMeasureItem.h"

namespace Ovrana {

// The global-measurement table the editor makes: reads the current record.
class GlobalMeasureItemV2 : public GlobalMeasureItem
{
public:
    enum { Type = 65815 };
    static constexpr int Code = 23;

    explicit GlobalMeasureItemV2(int rows = 1, int columns = 2, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    // Also accepts the base's type number, so a check for GlobalMeasureItem holds for this class
    // too.
    bool isTypeOf(int type) const override { return type == Type || GlobalMeasureItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    void load(QDataStream &stream) override;
};

} // namespace Ovrana

#endif
