/*
 * Draws two filled triangles pointing at each other and joins their tips, all in whole units taken
 * from the bounds.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/PromptEntity.h"

#include <QPainter>

namespace Ovrana {

void PromptEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRect r = boundingRect().toRect();
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    QColor fill(QStringLiteral("#078DF5"));
    fill.setAlpha(120);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QColor(QStringLiteral("#078DF5")));
    painter->setBrush(fill);
    // A width of 20 and a height of 100 put the base from x + 5 to x + 15 and the tips at y + 10
    // and y + 90, which the line connects.
    painter->drawPolygon(QPolygon({QPoint(x + w / 4, y), QPoint(x + 3 * w / 4, y), QPoint(x + w / 2, y + w / 2)}));
    painter->drawLine(QPoint(x + w / 2, y + w / 2), QPoint(x + w / 2, y + h - w / 2));
    painter->drawPolygon(
        QPolygon({QPoint(x + w / 4, y + h), QPoint(x + 3 * w / 4, y + h), QPoint(x + w / 2, y + h - w / 2)}));
}

} // namespace Ovrana
