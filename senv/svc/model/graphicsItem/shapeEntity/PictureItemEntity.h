#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PICTUREITEMENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PICTUREITEMENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

#include <functional>

namespace Ovrana {

// Painter of the picture cells: a white ground while the cell holds a
// picture, a grey one otherwise, outlined with the current pen, then the
// picture (or the placeholder) over it.
class PictureItemEntity : public PixmapWithCacheEntity
{
public:
    explicit PictureItemEntity(OutputPixmap *provider);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    bool keepsAspectRatio() const override { return true; }

    // The owning cell tells whether it holds a picture.
    void setHasPictureQuery(std::function<bool()> query) { m_hasPicture = std::move(query); }
    bool cellHasPicture() const { return m_hasPicture && m_hasPicture(); }

private:
    std::function<bool()> m_hasPicture;
};

} // namespace Ovrana

#endif
