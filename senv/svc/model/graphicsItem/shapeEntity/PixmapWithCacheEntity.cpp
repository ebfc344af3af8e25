/*
 * Shows a provider's picture from a PNG copy held in the server's report cache, scaled to the size
 * on screen. A paint takes the decoded copy from QPixmapCache, else the stored PNG, else the
 * provider's source. If the size is wrong, it draws and stores a quick copy at once and queues a
 * smooth one, which returns through the helper to setPixmap. Changing the stored picture must go
 * with forgetDecoded(), or an outdated decoded copy would be shown.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

#include "app/TServer.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapEntityScaledPixmapHelper.h"
#include "senv/svc/task/MainThreadRunner.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QThread>

#include <atomic>
#include <mutex>

// Stands outside the namespace because Q_INIT_RESOURCE declares a global function and does not
// work inside one.
static void registerPainterImages()
{
    Q_INIT_RESOURCE(PainterImages);
}

namespace Ovrana {

namespace {

void initPainterImages()
{
    static std::once_flag once;
    std::call_once(once, registerPainterImages);
}

} // namespace

PixmapWithCacheEntity::PixmapWithCacheEntity(OutputPixmap *provider)
    : m_provider(provider)
    , m_scaleHelper(new PixmapEntityScaledPixmapHelper(this, nullptr))
{
    initPainterImages();
}

PixmapWithCacheEntity::~PixmapWithCacheEntity()
{
    // Comes first, so that a rescale still queued for the main thread finds the entity gone and
    // does not touch it.
    m_lifeGuard.release();
    forgetDecoded();
    if (CommonFreeCache *cache = reportCache()) {
        if (m_cacheId != 0 && cache->contains(m_cacheId))
            cache->remove(m_cacheId);
    }
    // On the GUI thread a late smooth copy queued to the helper is dropped
    // together with it.
    delete m_scaleHelper;
    m_scaleHelper = nullptr;
}

CommonFreeCache *PixmapWithCacheEntity::reportCache()
{
    TServer *server = TServer::instance();
    // Null without a server; callers then work straight from the provider's picture.
    return server ? &server->reportPixmapCache() : nullptr;
}

QPixmap PixmapWithCacheEntity::sourcePixmap()
{
    return m_provider ? m_provider->sourcePixmap() : QPixmap();
}

QPixmap PixmapWithCacheEntity::outputPixmap()
{
    if (m_provider) {
        // Export asks the provider directly, since the cached copy may already be reduced to
        // screen size.
        const QPixmap exported = m_provider->exportPixmap();
        if (!exported.isNull())
            return exported;
    }
    return QPixmap(placeholderPath());
}

QString PixmapWithCacheEntity::placeholderPath() const
{
    return QString::fromLatin1(DefaultPlaceholder);
}

bool PixmapWithCacheEntity::encodePng(const QPixmap &pixmap, std::vector<char> &bytes)
{
    QByteArray png;
    QBuffer buffer(&png);
    // For PNG, quality affects compression and not the pixels; 100 trades larger data for less
    // packing work. The output vector is left untouched on failure.
    if (!buffer.open(QIODevice::WriteOnly) || !pixmap.save(&buffer, "PNG", 100))
        return false;
    bytes.assign(png.constData(), png.constData() + png.size());
    return true;
}

bool PixmapWithCacheEntity::hasCachedPixmap() const
{
    CommonFreeCache *cache = reportCache();
    return cache && m_cacheId != 0 && cache->contains(m_cacheId);
}

QPixmap PixmapWithCacheEntity::cachedPixmap()
{
    CommonFreeCache *cache = reportCache();
    if (cache && hasCachedPixmap()) {
        // A repaint under the translucent progress cover, once per step of
        // an export, would decode the PNG and convert it for the screen each
        // time, the conversion waiting for Qt's pool behind the export's
        // pictures: the last decoded copy is kept while it fits.
        const bool onGuiThread = QCoreApplication::instance()
                                 && QThread::currentThread() == QCoreApplication::instance()->thread();
        QPixmap pixmap;
        // QPixmapCache may be used just from the GUI thread, so other threads decode the PNG
        // themselves.
        if (onGuiThread && QPixmapCache::find(decodedKey(), &pixmap))
            return pixmap;
        std::vector<char> bytes;
        if (cache->getResource(m_cacheId, bytes)) {
            pixmap.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), uint(bytes.size()), "PNG");
            cache->replace(m_cacheId, bytes);
            // Bytes that do not decode fall through to the provider's source.
            if (!pixmap.isNull()) {
                if (onGuiThread)
                    QPixmapCache::insert(decodedKey(), pixmap);
                return pixmap;
            }
        }
    }
    return sourcePixmap();
}

QString PixmapWithCacheEntity::decodedKey() const
{
    // The serial changes whenever the picture does, so a key stands for one particular content.
    return QStringLiteral("Ovrana.reportPixmap.%1").arg(m_decodedSerial.load());
}

void PixmapWithCacheEntity::forgetDecoded()
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QPixmapCache::remove(decodedKey());
    // A copy left behind off the GUI thread is never found under a new key.
    m_decodedSerial = nextDecodedSerial();
}

quint64 PixmapWithCacheEntity::nextDecodedSerial()
{
    static std::atomic<quint64> last{0};
    // The counter is shared by all entities and atomic, so two of them cannot draw the same
    // serial, even from different threads.
    return ++last;
}

// Stores the picture and returns its cache id, or 0 if there is no cache or the encoding fails. An
// existing entry is overwritten under its old id, so holders of that id stay valid.
int PixmapWithCacheEntity::setPixmap(const QPixmap &pixmap)
{
    forgetDecoded();
    if (hasCachedPixmap()) {
        updateCachedPixmap(pixmap);
        return m_cacheId;
    }
    CommonFreeCache *cache = reportCache();
    std::vector<char> bytes;
    if (!cache || !encodePng(pixmap, bytes)) {
        m_cacheId = 0;
        return 0;
    }
    m_cacheId = cache->insert(bytes);
    return m_cacheId;
}

// Overwrites an existing entry and never creates one; false means nothing was stored or the
// encoding failed.
bool PixmapWithCacheEntity::updateCachedPixmap(const QPixmap &pixmap)
{
    forgetDecoded();
    CommonFreeCache *cache = reportCache();
    if (!cache || !hasCachedPixmap())
        return false;
    std::vector<char> bytes;
    if (!encodePng(pixmap, bytes))
        return false;
    return cache->replace(m_cacheId, bytes);
}

bool PixmapWithCacheEntity::releaseCachedPixmap()
{
    forgetDecoded();
    CommonFreeCache *cache = reportCache();
    // Having nothing to release counts as success. After a removal m_cacheId keeps its value, and
    // hasCachedPixmap() relies on contains() to see that the entry is gone.
    if (!cache || !hasCachedPixmap())
        return true;
    return cache->remove(m_cacheId);
}

void PixmapWithCacheEntity::scaleSourceInBackground(const QSize &size)
{
    if (!m_provider)
        return;
    // Taken from the provider and not from the cache, which by now holds the quick, coarse copy.
    const QPixmap source = m_provider->sourcePixmap();
    if (!source.isNull())
        m_scaleHelper->scaleInBackground(source, size);
}

void PixmapWithCacheEntity::drawPlaceholder(QPainter *painter, const QRectF &bounds, const QString &path)
{
    initPainterImages();
    QPixmap placeholder(path);
    if (placeholder.isNull())
        return;
    // A placeholder is shrunk to fit but not enlarged.
    if (bounds.width() < placeholder.width() || bounds.height() < placeholder.height())
        placeholder = placeholder.scaled(bounds.size().toSize(), Qt::KeepAspectRatio, Qt::FastTransformation);
    // The cast drops the fraction, so the offset is whole units: 101 wide with a 40 wide
    // placeholder gives 30, not 30.5.
    const QPointF offset(int((bounds.width() - placeholder.width()) * 0.5),
                         int((bounds.height() - placeholder.height()) * 0.5));
    painter->drawPixmap(bounds.topLeft() + offset, placeholder);
}

void PixmapWithCacheEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintCachedPixmap(painter);
}

QRectF PixmapWithCacheEntity::fittedRect(const QRectF &bounds, const QSizeF &pictureSize)
{
    if (pictureSize.isEmpty() || bounds.isEmpty())
        return bounds;
    // A 200 by 100 picture in a 100 by 100 rectangle becomes 100 by 50, placed 25 down. Smaller
    // pictures are enlarged in the same way.
    const QSizeF fitted = pictureSize.scaled(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(bounds.x() + (bounds.width() - fitted.width()) / 2,
                  bounds.y() + (bounds.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

qreal PixmapWithCacheEntity::exportScale(const QSizeF &pictureSize, const QSizeF &bounds, const QSizeF &whole)
{
    // Never coarser than half a pixel per unit, never longer than 4096 pixels.
    constexpr qreal minScale = 0.5;
    constexpr qreal maxSide = 4096;
    const QRectF place = fittedRect(QRectF(QPointF(0, 0), bounds), pictureSize);
    // Pixels per unit that keep the picture's own resolution: 2000 by 1000 in 500 by 500 is placed
    // 500 wide, so the scale is 4. A picture that is stretched gets less than 1, down to minScale.
    qreal scale = place.width() > 0 ? qMax(minScale, pictureSize.width() / place.width()) : 1;
    const qreal longest = qMax(whole.width(), whole.height());
    if (longest > 0)
        scale = qMin(scale, maxSide / longest);
    return scale;
}

QImage PixmapWithCacheEntity::letterboxed(const QPixmap &picture, const QSizeF &bounds, const QColor &ground)
{
    // Without a picture or an area there is nothing to centre, so the picture is returned as it
    // is, with no ground added.
    if (picture.isNull() || bounds.isEmpty())
        return picture.toImage();
    const qreal scale = exportScale(picture.size(), bounds, bounds);
    // At least one pixel per side, as a very thin rectangle could round to 0 and give a null
    // image. The format has no alpha, so transparent parts of the picture show the ground.
    QImage image(qMax(1, qRound(bounds.width() * scale)), qMax(1, qRound(bounds.height() * scale)),
                 QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here drawing is in the units of bounds, which lets fittedRect work without knowing the
    // scale.
    painter.scale(scale, scale);
    painter.drawPixmap(fittedRect(QRectF(QPointF(0, 0), bounds), picture.size()), picture, QRectF(picture.rect()));
    painter.end();
    return image;
}

QSize PixmapWithCacheEntity::displaySize(const QSize &pictureSize) const
{
    const QSize target = boundingRect().size().toSize();
    // A null picture has no proportions, so it gets the whole rectangle; paintCachedPixmap thus
    // still reaches its placeholder branch.
    if (!keepsAspectRatio() || pictureSize.isEmpty() || target.isEmpty())
        return target;
    return pictureSize.scaled(target, Qt::KeepAspectRatio);
}

void PixmapWithCacheEntity::paintCachedPixmap(QPainter *painter)
{
    const QRectF bounds = boundingRect();
    painter->save();
    const QPixmap pixmap = cachedPixmap();
    // Whole pixels for comparing and scaling, while place keeps fractions for drawing. A 400 by
    // 200 picture in a 100 by 100 cell that keeps proportions gives a target of 100 by 50, placed
    // 25 down.
    const QSize target = displaySize(pixmap.size());
    const QRectF place = keepsAspectRatio() ? fittedRect(bounds, pixmap.size()) : bounds;
    if (target.isEmpty()) {
        // Nothing to show in a rectangle without area.
    } else if (pixmap.isNull()) {
        drawPlaceholder(painter, bounds, placeholderPath());
    } else if (pixmap.size() == target) {
        // The usual case once a copy of the right size is stored: no scaling and no new background
        // work.
        painter->drawPixmap(place, pixmap, QRectF(pixmap.rect()));
    } else {
        const QPixmap quick = pixmap.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter->drawPixmap(place, quick, QRectF(quick.rect()));
        // Storing the quick copy makes the next paint take the branch above, so repaints do not
        // queue the same work again while the smooth copy is being made.
        setPixmap(quick);
        // Not through the coalescing queue: every painter needs its own copy.
        const LifeGuardObserver alive = m_lifeGuard.observer();
        // Fetching the full source is put off until after this paint. The entity may be destroyed
        // before the task runs, so the captured pointer is used after the observer confirms it is
        // alive.
        runOnMainThread([this, alive, target] {
            if (alive.isAlive())
                scaleSourceInBackground(target);
        });
    }
    painter->restore();
}

} // namespace Ovrana
