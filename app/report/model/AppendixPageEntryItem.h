/*
 * Represents the appendix page in a page list and renews its thumbnail when update() is called
 * with the page as subject.
 */
#ifndef APP_REPORT_MODEL_APPENDIXPAGEENTRYITEM_H
#define APP_REPORT_MODEL_APPENDIXPAGEENTRYITEM_H

#include "app/report/model/IObserver.h"
#include "app/report/model/PixmapEntryItem.h"

namespace Ovrana {

class AppendixPageItemObj;

// The appendix page's entry; it creates and owns the appendix page.
class AppendixPageEntryItem : public PixmapEntryItem, public IObserver<AppendixPageItemObj>
{
public:
    enum { Type = PageListItemType::AppendixEntry };

    explicit AppendixPageEntryItem(QGraphicsItem *parent = nullptr);
    ~AppendixPageEntryItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || EntryItem::isTypeOf(type); }

    // The static cast behind this holds because the constructor sets an AppendixPageItemObj as the
    // page.
    AppendixPageItemObj *appendixPage() const;

    using QGraphicsItem::update;
    void update(ISubject<AppendixPageItemObj> *subject) override;
};

} // namespace Ovrana

#endif
