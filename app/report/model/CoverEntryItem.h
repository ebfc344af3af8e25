#ifndef APP_REPORT_MODEL_COVERENTRYITEM_H
#define APP_REPORT_MODEL_COVERENTRYITEM_H

#include "app/report/model/IObserver.h"
#include "app/report/model/PixmapEntryItem.h"

namespace Ovrana {

class CoverPageItemObj;

// The cover page's entry; it owns the cover page handed to it.
class CoverEntryItem : public PixmapEntryItem, public IObserver<CoverPageItemObj>
{
public:
    enum { Type = PageListItemType::CoverEntry };

    // The cover page must not be null.
    explicit CoverEntryItem(CoverPageItemObj *page, QGraphicsItem *parent = nullptr);
    ~CoverEntryItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || EntryItem::isTypeOf(type); }

    using QGraphicsItem::update;
    // Takes the notifying page's picture.
    void update(ISubject<CoverPageItemObj> *subject) override;
};

} // namespace Ovrana

#endif
