#include "senv/svc/model/graphicsItem/shapeEntity/TableAreaEntity.h"

#include <QPainter>

#include <cmath>

namespace Ovrana {

void TableAreaEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintBorders(painter, boundingRect(), m_borders);
}

void TableAreaEntity::paintBorders(QPainter *painter, const QRectF &rect, const TableBorders &borders)
{
    qreal scale = std::abs(painter->worldTransform().m11());
    if (scale < 1e-12)
        scale = 1;
    auto edge = [&](int side, const QPointF &from, const QPointF &to) {
        const TableBorder &border = borders[side];
        if (!border.visible)
            return;
        painter->setPen(QPen(QBrush(border.color), (border.bold ? 2 : 1) / scale, Qt::SolidLine, Qt::SquareCap,
                             Qt::BevelJoin));
        painter->drawLine(from, to);
    };
    painter->save();
    edge(Top, rect.topLeft(), rect.topRight());
    edge(Bottom, rect.bottomLeft(), rect.bottomRight());
    edge(Right, rect.topRight(), rect.bottomRight());
    edge(Left, rect.topLeft(), rect.bottomLeft());
    painter->restore();
}

} // namespace Ovrana
