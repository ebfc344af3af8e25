#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_TEXTAREAENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_TEXTAREAENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

namespace Ovrana {

// Painter of the free-text cell: its text item draws the text, so this
// draws nothing and is never hit.
class TextAreaEntity : public RectAreaEntity
{
public:
    QPainterPath shape() const override { return QPainterPath(); }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

} // namespace Ovrana

#endif
