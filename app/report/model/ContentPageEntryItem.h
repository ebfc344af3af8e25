#ifndef APP_REPORT_MODEL_CONTENTPAGEENTRYITEM_H
#define APP_REPORT_MODEL_CONTENTPAGEENTRYITEM_H

#include "app/report/model/EntryItem.h"
#include "app/report/model/IObserver.h"
#include "app/report/model/ISubject.h"
#include "senv/svc/cache/LifeGuard.h"
#include "senv/svc/cache/PictureCacheKey.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"

#include <QImage>

#include <memory>

namespace cplusplusx {
template <class T> class SynableTaskHandle;
}

namespace Ovrana {

class ContentPageItemObj;
class RadiometricCellItem;

// The entry of one content page: it follows its page and the page's main
// radiometric cell, shows that cell's picture and its file name. The smooth
// thumbnail is scaled on the pool and kept in the application's thumbnail
// cache; until then a fast copy of the full picture is drawn.
class ContentPageEntryItem : public EntryItem,
                             public IObserver<ContentPageItemObj>,
                             public IObserver<RadiometricCellItem>,
                             public ISubject<ContentPageEntryItem>,
                             public OutputPixmap
{
public:
    enum { Type = PageListItemType::ContentEntry };
    static constexpr qreal Width = 82;
    static constexpr qreal Height = 88;
    // Second number of the thumbnail key: the kind of picture cached.
    static constexpr int ThumbnailKind = 2;

    using TaskHandle = cplusplusx::SynableTaskHandle<void>;

    // Owns the page (may be null) and observes it and its main cell.
    explicit ContentPageEntryItem(ContentPageItemObj *page, QGraphicsItem *parent = nullptr);
    ~ContentPageEntryItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || EntryItem::isTypeOf(type); }

    ContentPageItemObj *contentPage() const;
    ContentPageItemObj *observedPage() const { return m_observedPage; }
    RadiometricCellItem *observedCell() const { return m_observedCell; }
    PictureCacheKey thumbnailKey() const { return m_thumbnailKey; }

    // The main cell's picture at full size; null without an observed cell.
    QPixmap outputPixmap() override;
    // What the painter draws, at the thumbnail rectangle's size.
    QPixmap cachedOutputPixmap() override;

    void cancelThumbnailTask() override;
    // Waits for the last thumbnail task while it exists.
    void waitThumbnailTask();
    bool hasPendingThumbnailTask() const;
    // Stops observing `page` and its main cell when it is the observed page.
    void detachFromPage(ContentPageItemObj *page);

    using QGraphicsItem::update;
    void update(ISubject<ContentPageItemObj> *subject) override;
    void subjectDestroyed(ISubject<ContentPageItemObj> *subject) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;

    // Queues the scaling of `picture` to `size` on the pool; the result goes
    // into the thumbnail cache under `key` from the free-time queue while
    // `alive` holds. Null, with nothing queued, without a pool, after it
    // stopped or when called on one of its workers.
    static std::shared_ptr<TaskHandle> submitThumbnailTask(const PictureCacheKey &key, const QImage &picture,
                                                           const QSize &size, const LifeGuardObserver &alive);

private:
    void setMainCell(RadiometricCellItem *cell);
    void takeKeyFrom(RadiometricCellItem *cell);
    // One pending pool task per key: a miss while one runs shares it.
    void requestThumbnail(const QPixmap &picture);

    ContentPageItemObj *m_observedPage = nullptr;
    RadiometricCellItem *m_observedCell = nullptr;
    PictureCacheKey m_thumbnailKey;
    std::weak_ptr<TaskHandle> m_thumbnailTask;
    LifeGuard m_lifeGuard;
};

} // namespace Ovrana

#endif
