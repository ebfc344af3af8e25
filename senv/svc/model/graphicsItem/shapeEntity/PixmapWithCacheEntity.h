#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PIXMAPWITHCACHEENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PIXMAPWITHCACHEENTITY_H

#include "senv/svc/cache/LifeGuard.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QPixmap>
#include <QString>

#include <atomic>
#include <vector>

namespace Ovrana {

class CommonFreeCache;
class OutputPixmap;
class PixmapEntityScaledPixmapHelper;

// Paints the provider's picture through a display copy kept as PNG bytes in
// the report pixmap cache. A new size shows a fast copy at once; a smooth
// one made on the thread pool replaces it when it still fits.
class PixmapWithCacheEntity : public RectAreaEntity
{
public:
    static constexpr const char *DefaultPlaceholder = ":/Editor/Default/Images/Default/default_picture2.svg";

    // The provider is not owned and may be null.
    explicit PixmapWithCacheEntity(OutputPixmap *provider);
    ~PixmapWithCacheEntity() override;

    QPainterPath shape() const override { return QPainterPath(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The provider's full picture, null without one.
    virtual QPixmap sourcePixmap();
    // The picture for exported documents: the provider's, else the placeholder.
    virtual QPixmap outputPixmap();
    virtual QString placeholderPath() const;
    QPixmap exportPixmap() { return outputPixmap(); }

    OutputPixmap *provider() const { return m_provider; }
    QPixmap cachedPixmap();
    // Stores the display copy; answers the cache id, 0 when refused.
    int setPixmap(const QPixmap &pixmap);
    bool updateCachedPixmap(const QPixmap &pixmap);
    bool releaseCachedPixmap();
    bool hasCachedPixmap() const;
    int cacheId() const { return m_cacheId; }
    void setCacheId(int id)
    {
        forgetDecoded();
        m_cacheId = id;
    }
    // Asks the pool for a smooth copy of the provider's picture at that size.
    void scaleSourceInBackground(const QSize &size);
    PixmapEntityScaledPixmapHelper *scaleHelper() const { return m_scaleHelper; }

    // The application's report pixmap cache, null without an application object.
    static CommonFreeCache *reportCache();
    // Draws the placeholder centred in the bounds, scaled down to fit.
    static void drawPlaceholder(QPainter *painter, const QRectF &bounds, const QString &path);

    // Measured pictures keep their proportions: they are fitted into the
    // bounds and centred; other pictures fill them.
    virtual bool keepsAspectRatio() const { return false; }
    // The size a picture of that size is shown at in the current bounds.
    QSize displaySize(const QSize &pictureSize) const;
    // Where a picture of that size sits in the bounds.
    static QRectF fittedRect(const QRectF &bounds, const QSizeF &pictureSize);
    // Pixels per item unit that show the picture fitted into bounds at its
    // own resolution, within [minScale, maxSide / longest side of whole].
    static qreal exportScale(const QSizeF &pictureSize, const QSizeF &bounds, const QSizeF &whole);
    // The picture fitted into bounds on the ground, at its own resolution:
    // what an exported document shows in the cell's place.
    static QImage letterboxed(const QPixmap &picture, const QSizeF &bounds, const QColor &ground);

protected:
    void paintCachedPixmap(QPainter *painter);

private:
    static bool encodePng(const QPixmap &pixmap, std::vector<char> &bytes);
    // The display copy decoded last, kept in QPixmapCache (GUI thread only)
    // under a key of its own, made anew whenever the copy changes or goes.
    QString decodedKey() const;
    void forgetDecoded();
    static quint64 nextDecodedSerial();

    OutputPixmap *m_provider = nullptr;
    PixmapEntityScaledPixmapHelper *m_scaleHelper = nullptr;
    int m_cacheId = 0;
    std::atomic<quint64> m_decodedSerial{nextDecodedSerial()};
    // Queued smooth-scaling requests skip a painter that is gone.
    LifeGuard m_lifeGuard;
};

} // namespace Ovrana

#endif
