#include "app/report/model/CoverEntryItem.h"

#include "app/report/model/CoverPageItemObj.h"


namespace Ovrana {

CoverEntryItem::CoverEntryItem(CoverPageItemObj *page, QGraphicsItem *parent)
    : PixmapEntryItem(parent)
{
    Q_ASSERT(page);
    setPage(page);
    setCaption(QObject::tr("TheCoverPagekICbwtNWrg"));
    takePageThumbnail();
}

CoverEntryItem::~CoverEntryItem()
{
    // The page goes with the base; it must not report back to a half-gone entry.
    if (auto *own = static_cast<CoverPageItemObj *>(page()))
        own->ISubject<CoverPageItemObj>::detach(this);
}

void CoverEntryItem::update(ISubject<CoverPageItemObj> *subject)
{
    if (subject)
        setThumbnail(subjectOf(subject)->thumbnail());
}

} // namespace Ovrana
