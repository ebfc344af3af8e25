#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_LOGOITEMENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_LOGOITEMENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

#include <functional>

namespace Ovrana {

// Painter of the logo cell: a white ground while the logo file exists, a
// grey one otherwise, then the logo (or the placeholder) over it.
class LogoItemEntity : public PixmapWithCacheEntity
{
public:
    explicit LogoItemEntity(OutputPixmap *provider);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The owning cell tells whether its logo file exists.
    void setFileExistsQuery(std::function<bool()> query) { m_fileExists = std::move(query); }
    bool logoFileExists() const { return m_fileExists && m_fileExists(); }

private:
    std::function<bool()> m_fileExists;
};

} // namespace Ovrana

#endif
