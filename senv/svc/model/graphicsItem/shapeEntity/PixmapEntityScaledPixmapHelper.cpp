/*
 * Moves smooth scaling off the GUI thread. The pixmap is turned into an image, a pool task scales
 * it, and a sender object's signal brings the result back, where it becomes a pixmap again and
 * goes to the entity if the size still matches.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapEntityScaledPixmapHelper.h"

#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ScaledPixmapFinishedSignalSender.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <memory>

namespace Ovrana {

PixmapEntityScaledPixmapHelper::PixmapEntityScaledPixmapHelper(PixmapWithCacheEntity *entity, QObject *parent)
    : QObject(parent)
    , m_entity(entity)
{
}

bool PixmapEntityScaledPixmapHelper::scaleInBackground(const QPixmap &pixmap, const QSize &size)
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    if (!pool || pixmap.isNull())
        return false;
    // Deleted on the GUI thread whether the task runs or the pool drops it.
    std::shared_ptr<ScaledPixmapFinishedSignalSender> sender(new ScaledPixmapFinishedSignalSender,
                                                             [](ScaledPixmapFinishedSignalSender *s) { s->deleteLater(); });
    // The signal is emitted on a pool thread, so the automatic connection queues it to this
    // helper's thread; deleting the helper discards results still waiting.
    connect(sender.get(), &ScaledPixmapFinishedSignalSender::signalScalePixmapFinished, this,
            &PixmapEntityScaledPixmapHelper::onScaledImageFinished, Qt::AutoConnection);
    // QPixmap belongs to the GUI thread, whereas QImage can be scaled on a worker.
    const QImage image = pixmap.toImage();
    pool->enqueue([image, size, sender] {
        const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        emit sender->signalScalePixmapFinished(scaled, size);
    });
    return true;
}

void PixmapEntityScaledPixmapHelper::onScaledImageFinished(QImage scaledImage, QSize scaledPicSize)
{
    onScaledPixmapFinished(QPixmap::fromImage(scaledImage), scaledPicSize);
}

void PixmapEntityScaledPixmapHelper::onScaledPixmapFinished(QPixmap scaledPixmap, QSize scaledPicSize)
{
    // The entity owns this helper and deletes it in its destructor, so the plain pointer does not
    // outlive it.
    if (!m_entity || scaledPixmap.isNull())
        return;
    // Only the copy for the current size is kept; a later resize wins.
    if (scaledPicSize != m_entity->displaySize(scaledPixmap.size()))
        return;
    m_entity->setPixmap(scaledPixmap);
}

} // namespace Ovrana
