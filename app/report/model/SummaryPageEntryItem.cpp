/*
 * Keeps the summary page and its list entry in step. On a mouse press the main picture cells of
 * the container's content entries are gathered and handed to the page's table. The other way, a
 * notice from the page reaches update(), which takes a new thumbnail from it. The entry detaches
 * itself before the base class disposes of the page.
 */
#include "app/report/model/SummaryPageEntryItem.h"

#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/SummaryPageItemObj.h"

namespace Ovrana {

SummaryPageEntryItem::SummaryPageEntryItem(QGraphicsItem *parent)
    : PixmapEntryItem(parent)
{
    // The page has to be set before the thumbnail is taken from it.
    setPage(new SummaryPageItemObj);
    setCaption(QObject::tr("SummaryPageYqpmBgbduR"));
    takePageThumbnail();
}

SummaryPageEntryItem::~SummaryPageEntryItem()
{
    // The page goes with the base; it must not report back to a half-gone entry.
    if (auto *own = static_cast<SummaryPageItemObj *>(page()))
        own->ISubject<SummaryPageItemObj>::detach(this);
}

SummaryPageItemObj *SummaryPageEntryItem::summaryPage() const
{
    return static_cast<SummaryPageItemObj *>(page());
}

QList<RadiometricCellItem *> SummaryPageEntryItem::refreshSummaryPictures()
{
    QList<RadiometricCellItem *> cells;
    EntryContainer *owner = container();
    if (!owner)
        return cells;
    const QList<EntryItem *> entries = owner->entryItems();
    for (EntryItem *entry : entries) {
        if (entry->type() != PageListItemType::ContentEntry)
            continue;
        auto *contentPage = qobject_cast<ContentPageItemObj *>(entry->page());
        if (!contentPage)
            continue;
        if (RadiometricCellItem *cell = contentPage->mainRadiometricCell())
            cells.append(cell);
    }
    // An empty list is passed on too, which clears the rows of earlier pictures.
    summaryPage()->setSummaryPictures(std::vector<RadiometricCellItem *>(cells.begin(), cells.end()));
    return cells;
}

void SummaryPageEntryItem::update(ISubject<SummaryPageItemObj> *subject)
{
    if (subject)
        setThumbnail(subjectOf(subject)->thumbnail());
}

void SummaryPageEntryItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Refreshed before the base handles the press, so whatever the press sets off finds the table
    // current.
    refreshSummaryPictures();
    EntryItem::mousePressEvent(event);
}

} // namespace Ovrana
