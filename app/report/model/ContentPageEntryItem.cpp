/*
 * Shows a content page as a thumbnail with a caption, both taken from the page's main radiometric
 * cell. The entry observes the page, to learn of another main cell, and that cell, to learn of its
 * changes; setMainCell() then renews key and caption. Painting asks cachedOutputPixmap(), which
 * answers from the thumbnail cache or, on a miss, scales the full picture quickly and requests a
 * smooth one from the pool. That result enters the cache through an idle task, provided the entry
 * still lives. Pending tasks are found by key text.
 */
#include "app/report/model/ContentPageEntryItem.h"

#include "app/TServer.h"
#include "app/control/takedMaterial/TakedMaterialInfo.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/model/graphicsItem/shapeEntity/UseOutputPixmapEntity.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/task/TaskCancellation.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

namespace Ovrana {

namespace {

using Handle = ContentPageEntryItem::TaskHandle;

PixmapKeyCache *thumbnailCache()
{
    // Null when there is no server; the callers then go on without a cache.
    TServer *server = TServer::instance();
    return server ? &server->thumbnailCache() : nullptr;
}

bool isPending(const std::shared_ptr<Handle> &handle)
{
    if (!handle)
        return false;
    const auto state = handle->state();
    // A task asked to cancel counts as gone, so requestThumbnail() can start a new one for the
    // same key.
    return state != cplusplusx::TaskHandle::TaskFinished && state != cplusplusx::TaskHandle::TaskCancelRequested;
}

// The queued thumbnail tasks by key text; GUI thread only.
QHash<QString, std::weak_ptr<Handle>> &pendingTasks()
{
    // The pointers are weak, so being listed here does not keep a task alive; requestThumbnail()
    // drops the expired ones.
    static QHash<QString, std::weak_ptr<Handle>> tasks;
    return tasks;
}

QString noPictureCaption()
{
    return QObject::tr("ThereIsNoHeatcOvjWepmcj");
}

} // namespace

ContentPageEntryItem::ContentPageEntryItem(ContentPageItemObj *page, QGraphicsItem *parent)
    : EntryItem(QSizeF(Width, Height), new UseOutputPixmapEntity(this), parent)
{
    setPage(page);
    m_observedPage = page;
    if (!page)
        return;
    page->ISubject<ContentPageItemObj>::attach(this);
    // The page may have no main cell yet; update() attaches to one when the page reports it.
    if (RadiometricCellItem *cell = page->mainRadiometricCell()) {
        m_observedCell = cell;
        cell->ISubject<RadiometricCellItem>::attach(this);
    }
}

ContentPageEntryItem::~ContentPageEntryItem()
{
    // Released before the key is removed: an idle task still queued then finds the entry gone and
    // cannot put the thumbnail back.
    m_lifeGuard.release();
    if (PixmapKeyCache *cache = thumbnailCache())
        cache->remove(m_thumbnailKey);
    detachFromPage(m_observedPage);
    // Its result is no longer wanted; what has started is waited for.
    cancelThumbnailTask();
    waitThumbnailTask();
}

ContentPageItemObj *ContentPageEntryItem::contentPage() const
{
    return static_cast<ContentPageItemObj *>(page());
}

void ContentPageEntryItem::detachFromPage(ContentPageItemObj *page)
{
    // Another page than the observed one is ignored, and so is a second call, as m_observedPage is
    // null by then.
    if (!page || page != m_observedPage)
        return;
    if (m_observedCell)
        m_observedCell->ISubject<RadiometricCellItem>::detach(this);
    m_observedCell = nullptr;
    m_observedPage->ISubject<ContentPageItemObj>::detach(this);
    m_observedPage = nullptr;
}

void ContentPageEntryItem::update(ISubject<ContentPageItemObj> *subject)
{
    if (!subject)
        return;
    ContentPageItemObj *notifying = IObserver<ContentPageItemObj>::subjectOf(subject);
    RadiometricCellItem *main = notifying->mainRadiometricCell();
    // Notifications that leave the main cell unchanged end here, so the entry does not attach to
    // it twice.
    if (main == m_observedCell)
        return;
    if (m_observedCell)
        m_observedCell->ISubject<RadiometricCellItem>::detach(this);
    m_observedCell = main;
    // Without a new main cell caption and key stay as they were.
    if (!main)
        return;
    main->ISubject<RadiometricCellItem>::attach(this);
    setMainCell(main);
}

void ContentPageEntryItem::subjectDestroyed(ISubject<ContentPageItemObj> *subject)
{
    // The dying page is forgotten rather than detached from, so the destructor no longer touches
    // it.
    if (subject && IObserver<ContentPageItemObj>::subjectOf(subject) == m_observedPage)
        m_observedPage = nullptr;
}

void ContentPageEntryItem::update(ISubject<RadiometricCellItem> *subject)
{
    if (subject)
        setMainCell(IObserver<RadiometricCellItem>::subjectOf(subject));
}

void ContentPageEntryItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    if (!subject || IObserver<RadiometricCellItem>::subjectOf(subject) != m_observedCell)
        return;
    // With null this just sets the no-picture caption and repaints; the dying cell is not read.
    setMainCell(nullptr);
    m_observedCell = nullptr;
}

void ContentPageEntryItem::takeKeyFrom(RadiometricCellItem *cell)
{
    TakedMaterialInfo info;
    cell->pictureInfo(info);
    // Material id, path and picture id go into the key together, so that thumbnails of different
    // pictures are kept apart.
    m_thumbnailKey.setId(info.materialId);
    m_thumbnailKey.setName(info.fullPath);
    m_thumbnailKey.setParamA(ThumbnailKind);
    m_thumbnailKey.setParamB(cell->pictureTakedId());
}

void ContentPageEntryItem::setMainCell(RadiometricCellItem *cell)
{
    if (!cell) {
        setCaption(noPictureCaption());
        QGraphicsItem::update();
        return;
    }
    takeKeyFrom(cell);
    // Observers are told once the key is new but before the caption changes.
    ISubject<ContentPageEntryItem>::notify();
    TakedMaterialInfo info;
    cell->pictureInfo(info);
    // The name up to its first dot ("a.b.jpg" shows "a").
    const QStringList parts = QString::fromStdString(info.fileName).split(QLatin1Char('.'));
    // A cell without a picture gets the no-picture caption even if its info carries a file name.
    if (!parts.isEmpty() && cell->hasPicture())
        setCaption(parts.first());
    else
        setCaption(noPictureCaption());
    QGraphicsItem::update();
}

// The page's picture as the page shows it, not the file's stored image,
// which after a save carries the canvas's rules and temperature table.
QPixmap ContentPageEntryItem::outputPixmap()
{
    return m_observedCell ? m_observedCell->outputPixmap() : QPixmap();
}

QPixmap ContentPageEntryItem::cachedOutputPixmap()
{
    if (!m_observedCell)
        return QPixmap();
    const QSize target = thumbnailRect().size().toSize();
    QPixmap cached;
    PixmapKeyCache *cache = thumbnailCache();
    if (cache && cache->get(m_thumbnailKey, cached)) {
        // A null thumbnail still counts as a hit, so a picture that could not be scaled is not
        // fetched again at the next paint.
        if (cached.isNull())
            return QPixmap();
        return cached.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QPixmap full = outputPixmap();
    if (full.isNull())
        return QPixmap();
    // The key is renewed before the request, so the thumbnail is filed under the cell's present
    // data even if no notification came since that changed.
    if (ContentPageItemObj *page = contentPage()) {
        if (RadiometricCellItem *main = page->mainRadiometricCell())
            takeKeyFrom(main);
    }
    requestThumbnail(full);
    // A quick scale serves this paint; once the task is done, later paints can take the smooth
    // thumbnail from the cache.
    return full.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void ContentPageEntryItem::requestThumbnail(const QPixmap &picture)
{
    QHash<QString, std::weak_ptr<Handle>> &pending = pendingTasks();
    // erase() already returns the next position, so the loop steps on by itself just past the
    // tasks it keeps.
    for (auto it = pending.begin(); it != pending.end();) {
        if (isPending(it.value().lock()))
            ++it;
        else
            it = pending.erase(it);
    }
    const QString id = m_thumbnailKey.toString();
    const std::shared_ptr<Handle> running = pending.value(id).lock();
    // Paints that come before the thumbnail is ready join the running task instead of queuing the
    // same work again.
    if (isPending(running)) {
        m_thumbnailTask = running;
        return;
    }
    // The picture becomes a QImage on this thread, because a worker may use a QImage while a
    // QPixmap belongs to the GUI thread.
    const std::shared_ptr<Handle> handle = submitThumbnailTask(
        m_thumbnailKey, picture.toImage(), QSize(int(Width), int(Height)), m_lifeGuard.observer());
    m_thumbnailTask = handle;
    // When no task could be queued nothing is listed, so a later paint asks again.
    if (handle)
        pending.insert(id, handle);
}

std::shared_ptr<Handle> ContentPageEntryItem::submitThumbnailTask(const PictureCacheKey &key, const QImage &picture,
                                                                  const QSize &size, const LifeGuardObserver &alive)
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    if (!pool)
        return nullptr;
    try {
        // The closure holds copies and no this, so the scaling does not depend on the entry.
        return pool->enqueueSynable([key, picture, size, alive] {
            QImage scaled;
            if (!picture.isNull())
                scaled = picture.size() == size ? picture
                                                : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // A task cancelled while it was scaling stops here and posts nothing to the cache.
            cplusplusx::checkTaskCancelled();
            postIdleTask([key, scaled, alive] {
                if (!alive.isAlive())
                    return;
                if (PixmapKeyCache *cache = thumbnailCache())
                    cache->insert(key, QPixmap::fromImage(scaled));
            });
        });
    } catch (const std::runtime_error &error) {
        // A refused task costs just the smooth thumbnail; cachedOutputPixmap() still returns its
        // quick one.
        qWarning("Page list: no thumbnail task (%s).", error.what());
        return nullptr;
    }
}

void ContentPageEntryItem::cancelThumbnailTask()
{
    // The lock fails once the handle has been freed, and then there is nothing left to cancel.
    if (const std::shared_ptr<Handle> handle = m_thumbnailTask.lock())
        handle->cancel();
}

void ContentPageEntryItem::waitThumbnailTask()
{
    const std::shared_ptr<Handle> handle = m_thumbnailTask.lock();
    if (!handle)
        return;
    try {
        // wait() can pass on an exception from the task. The destructor calls this method and must
        // not throw, so the exception is logged here.
        handle->wait();
    } catch (const std::exception &error) {
        qWarning("Page list: thumbnail task failed (%s).", error.what());
    }
}

bool ContentPageEntryItem::hasPendingThumbnailTask() const
{
    return isPending(m_thumbnailTask.lock());
}

} // namespace Ovrana
