#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PIXMAPENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PIXMAPENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QPixmap>

namespace Ovrana {

// Paints a source pixmap stretched over its rectangle; the scaled copy is
// kept until the size or the source changes.
class PixmapEntity : public RectAreaEntity
{
public:
    QPainterPath shape() const override { return QPainterPath(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QPixmap pixmap() const { return m_pixmap; }
    // Drops the scaled copy, so the next paint rescales.
    void setPixmap(const QPixmap &pixmap);
    QPixmap scaledPixmap() const { return m_scaledPixmap; }

protected:
    // Rescales smoothly when the copy does not have the rectangle's size;
    // false when there is no source.
    bool ensureScaled(const QSize &target);

    QPixmap m_pixmap;
    QPixmap m_scaledPixmap;
};

} // namespace Ovrana

#endif
