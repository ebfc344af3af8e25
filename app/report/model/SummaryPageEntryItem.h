#ifndef APP_REPORT_MODEL_SUMMARYPAGEENTRYITEM_H
#define APP_REPORT_MODEL_SUMMARYPAGEENTRYITEM_H

#include "app/report/model/IObserver.h"
#include "app/report/model/PixmapEntryItem.h"

#include <QList>

namespace Ovrana {

class RadiometricCellItem;
class SummaryPageItemObj;

// The summary page's entry; it creates and owns the summary page and feeds
// it the main pictures of the content pages of its list.
class SummaryPageEntryItem : public PixmapEntryItem, public IObserver<SummaryPageItemObj>
{
public:
    enum { Type = PageListItemType::SummaryEntry };

    explicit SummaryPageEntryItem(QGraphicsItem *parent = nullptr);
    ~SummaryPageEntryItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || EntryItem::isTypeOf(type); }

    SummaryPageItemObj *summaryPage() const;

    // Hands the main radiometric cells of the list's content pages, in list
    // order, to the summary page and returns them; none leaves the summary
    // listing no picture, not the pictures of pages that are gone. Outside
    // a container nothing happens.
    QList<RadiometricCellItem *> refreshSummaryPictures();

    using QGraphicsItem::update;
    void update(ISubject<SummaryPageItemObj> *subject) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};

} // namespace Ovrana

#endif
