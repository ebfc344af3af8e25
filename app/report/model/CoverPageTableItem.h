#ifndef APP_REPORT_MODEL_COVERPAGETABLEITEM_H
#define APP_REPORT_MODEL_COVERPAGETABLEITEM_H

#include "app/report/model/TableUnitItem.h"

namespace Ovrana {

// The customer data of the cover page: fixed labels on the left, the
// values the user types on the right.
class CoverPageTableItem : public TableUnitItem
{
public:
    enum { Type = ReportItemType::CoverPageTable };
    static constexpr int RowCount = 4;

    explicit CoverPageTableItem(int width, QGraphicsItem *parent = nullptr);
    ~CoverPageTableItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || TableUnitItem::isTypeOf(type); }
    void save(QDataStream &stream) override;
    // Cover pages are never read back from streams.
    void load(QDataStream &stream) override;
    // The table does not depend on a picture.
    void update(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;
};

} // namespace Ovrana

#endif
