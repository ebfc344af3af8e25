#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_TRIANGLEITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_TRIANGLEITEM_H

#include "senv/svc/model/graphicsItem/GraphicsItem.h"

namespace Ovrana {

// Marker of a rule's hottest (kind 0, pointing up) or coldest (kind 1,
// pointing down) pixel; its tip stands on the pixel. Never selected.
class TriangleItem : public GraphicsItem
{
public:
    enum { Type = ItemType::Triangle };

    TriangleItem(int kind, QGraphicsItem *parent);
    ~TriangleItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    int kind() const { return m_kind; }

private:
    int m_kind;
};

} // namespace Ovrana

#endif
