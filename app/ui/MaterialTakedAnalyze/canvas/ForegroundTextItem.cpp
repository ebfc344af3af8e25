/*
 * Draws rich text over a half-transparent dark rounded box: setHtmlText lays the text out and
 * fixes its width, and paint puts the box under the text that the base class draws.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/ForegroundTextItem.h"

#include <QPainter>

namespace Ovrana {

ForegroundTextItem::ForegroundTextItem(QGraphicsItem *parent)
    : QGraphicsTextItem(parent)
{
    setFlag(ItemIgnoresTransformations, true);
    setAcceptHoverEvents(false);
}

ForegroundTextItem::~ForegroundTextItem() = default;

void ForegroundTextItem::setHtmlText(const QString &html)
{
    // Laying the same text out again gives the same document and size, and
    // only repaints it.
    if (m_laidOut && html == m_htmlText)
        return;
    m_laidOut = true;
    m_htmlText = html;
    setHtml(html);
    adjustSize();
    // Adds 4 units to the width adjustSize chose, so 120 becomes 124.
    setTextWidth(textWidth() + 4);
}

void ForegroundTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    painter->save();
    painter->setBrush(QBrush(QColor(0, 0, 0, 127), Qt::SolidPattern));
    painter->setPen(Qt::NoPen);
    painter->drawRoundedRect(boundingRect(), 4, 4, Qt::AbsoluteSize);
    painter->restore();
    QGraphicsTextItem::paint(painter, option, widget);
}

QPainterPath ForegroundTextItem::shape() const
{
    // An empty outline gives shape-based hit tests nothing to find, so clicks can reach what lies
    // underneath.
    return QPainterPath();
}

} // namespace Ovrana
