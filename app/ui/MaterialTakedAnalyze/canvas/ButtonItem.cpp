/*
 * Shows a small picture from the resources as a button and emits clicked() when a left press on it
 * is followed by a release within its bounds.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/ButtonItem.h"

#include "app/ui/MaterialTakedAnalyze/canvas/CanvasResources.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

namespace Ovrana {

ButtonItem::ButtonItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    // Runs for each button made; the canvas resources are registered here, before paint() asks for
    // a ":/" path.
    initCanvasResources();
}

QRectF ButtonItem::boundingRect() const
{
    return QRectF(0, 0, m_iWidth, m_iHeight);
}

QPainterPath ButtonItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void ButtonItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QImage image(QStringLiteral(":/Editor/Button/Images/Button/icon_delete_corss_nor.svg"));
    painter->drawImage(QPointF(0, 0), image);
}

void ButtonItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepted, so that the release comes here.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QGraphicsItem::mousePressEvent(event);
}

void ButtonItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The item that took the press also gets the release after the pointer has left it, so the
    // position is tested: a release at (30, 10) gives no click.
    if (event->button() == Qt::LeftButton && boundingRect().contains(event->pos())) {
        event->accept();
        emit clicked();
    }
}

} // namespace Ovrana
