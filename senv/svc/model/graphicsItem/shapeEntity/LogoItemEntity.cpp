/*
 * Fills the cell's ground according to whether the logo file exists, then leaves the picture to
 * the cached painting of the base class.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/LogoItemEntity.h"

#include <QPainter>

namespace Ovrana {

LogoItemEntity::LogoItemEntity(OutputPixmap *provider)
    : PixmapWithCacheEntity(provider)
{
}

void LogoItemEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Without an owner no ground is drawn, just the picture.
    if (owner()) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(logoFileExists() ? QColor(Qt::white) : QColor(230, 230, 230));
        painter->drawRect(boundingRect());
        painter->restore();
    }
    paintCachedPixmap(painter);
}

} // namespace Ovrana
