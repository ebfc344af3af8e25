/*
 * Draws the cell's ground, white or grey depending on whether it holds a picture, and then the
 * cached picture over it.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/PictureItemEntity.h"

#include <QPainter>

namespace Ovrana {

PictureItemEntity::PictureItemEntity(OutputPixmap *provider)
    : PixmapWithCacheEntity(provider)
{
}

void PictureItemEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    // The pen is left as the caller set it, because it draws the outline.
    painter->setBrush(cellHasPicture() ? QColor(Qt::white) : QColor(230, 230, 230));
    painter->drawRect(boundingRect());
    painter->restore();
    paintCachedPixmap(painter);
}

} // namespace Ovrana
