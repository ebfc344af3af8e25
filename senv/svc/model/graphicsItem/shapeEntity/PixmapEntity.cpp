/*
 * Stretches a source pixmap over the entity's rectangle and reuses the scaled copy between paints.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

#include <QPainter>

namespace Ovrana {

void PixmapEntity::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    // ensureScaled compares sizes alone, so without this a new source would keep showing the old
    // picture at an unchanged size.
    m_scaledPixmap = QPixmap();
}

bool PixmapEntity::ensureScaled(const QSize &target)
{
    if (m_scaledPixmap.size() == target)
        return true;
    if (m_pixmap.isNull())
        return false;
    m_scaledPixmap = m_pixmap.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

void PixmapEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF bounds = boundingRect();
    if (!ensureScaled(bounds.size().toSize()))
        return;
    painter->drawPixmap(bounds.topLeft(), m_scaledPixmap);
}

} // namespace Ovrana
