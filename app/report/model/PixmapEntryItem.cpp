/*
 * Keeps the thumbnail in the shape entity, so the painter and thumbnail() read the same pixmap.
 */
#include "app/report/model/PixmapEntryItem.h"

#include "app/report/model/ReportPageItemObj.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

namespace Ovrana {

PixmapEntryItem::PixmapEntryItem(QGraphicsItem *parent)
    : EntryItem(QSizeF(Width, Height), new PixmapEntity, parent)
{
}

PixmapEntity *PixmapEntryItem::pixmapEntity() const
{
    // The cast relies on the constructor handing a PixmapEntity to the base.
    return static_cast<PixmapEntity *>(entity());
}

void PixmapEntryItem::setThumbnail(const QPixmap &pixmap)
{
    pixmapEntity()->setPixmap(pixmap);
    QGraphicsItem::update();
}

QPixmap PixmapEntryItem::thumbnail() const
{
    return pixmapEntity()->pixmap();
}

void PixmapEntryItem::takePageThumbnail()
{
    // An entry without a page keeps the thumbnail it has.
    if (page())
        setThumbnail(page()->thumbnail());
}

} // namespace Ovrana
