/*
 * Builds the marker as an ordinary cell of width 1, drawn by a PromptEntity.
 */
#include "app/report/model/PromptItem.h"

#include "senv/svc/model/graphicsItem/shapeEntity/PromptEntity.h"

namespace Ovrana {

PromptItem::PromptItem(int height, QGraphicsItem *parent)
    : ReportCellItem(1, height, 0, nullptr, new PromptEntity, parent)
{
}

} // namespace Ovrana
