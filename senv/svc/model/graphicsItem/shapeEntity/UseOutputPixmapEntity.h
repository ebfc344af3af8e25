#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_USEOUTPUTPIXMAPENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_USEOUTPUTPIXMAPENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QPixmap>

namespace Ovrana {

class OutputPixmap;

// Draws the provider's ready-made preview unscaled (charts, page thumbnails);
// owns no picture.
class UseOutputPixmapEntity : public RectAreaEntity
{
public:
    // The provider is not owned; without one only the placeholder shows.
    explicit UseOutputPixmapEntity(OutputPixmap *provider);

    QPainterPath shape() const override { return QPainterPath(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    virtual QPixmap sourcePixmap();
    // The provider's picture for exported documents.
    virtual QPixmap outputPixmap();
    QPixmap exportPixmap() { return outputPixmap(); }
    OutputPixmap *provider() const { return m_provider; }

private:
    OutputPixmap *m_provider = nullptr;
};

} // namespace Ovrana

#endif
