#include "senv/svc/model/graphicsItem/shapeEntity/UseOutputPixmapEntity.h"

#include "senv/svc/model/graphicsItem/OutputPixmap.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

#include <QPainter>

namespace Ovrana {

UseOutputPixmapEntity::UseOutputPixmapEntity(OutputPixmap *provider)
    : m_provider(provider)
{
}

QPixmap UseOutputPixmapEntity::sourcePixmap()
{
    return m_provider ? m_provider->sourcePixmap() : QPixmap();
}

QPixmap UseOutputPixmapEntity::outputPixmap()
{
    return m_provider ? m_provider->exportPixmap() : QPixmap();
}

void UseOutputPixmapEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF bounds = boundingRect();
    painter->save();
    const QPixmap preview = m_provider ? m_provider->previewPixmap() : QPixmap();
    if (!preview.isNull()) {
        painter->drawPixmap(bounds.topLeft(), preview);
    } else {
        painter->save();
        painter->setBrush(QColor(230, 230, 230));
        painter->drawRect(bounds);
        painter->restore();
        PixmapWithCacheEntity::drawPlaceholder(painter, bounds,
                                               QString::fromLatin1(PixmapWithCacheEntity::DefaultPlaceholder));
    }
    painter->restore();
}

} // namespace Ovrana
