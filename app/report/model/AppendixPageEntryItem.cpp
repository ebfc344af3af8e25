#include "app/report/model/AppendixPageEntryItem.h"

#include "app/report/model/AppendixPageItemObj.h"

namespace Ovrana {

AppendixPageEntryItem::AppendixPageEntryItem(QGraphicsItem *parent)
    : PixmapEntryItem(parent)
{
    setPage(new AppendixPageItemObj);
    setCaption(QObject::tr("TheAppendixOnPageClDleEvaGt"));
    takePageThumbnail();
}

AppendixPageEntryItem::~AppendixPageEntryItem()
{
    // The page goes with the base; it must not report back to a half-gone entry.
    if (auto *own = static_cast<AppendixPageItemObj *>(page()))
        own->ISubject<AppendixPageItemObj>::detach(this);
}

AppendixPageItemObj *AppendixPageEntryItem::appendixPage() const
{
    return static_cast<AppendixPageItemObj *>(page());
}

void AppendixPageEntryItem::update(ISubject<AppendixPageItemObj> *subject)
{
    if (subject)
        setThumbnail(subjectOf(subject)->thumbnail());
}

} // namespace Ovrana
