/*
 * Draws a check box from one of two pictures and flips its state on a left release inside its
 * bounds. paint reads the state that setChecked stores, and the press handler makes sure the
 * release arrives.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/GraphicsCheckBoxItem.h"

#include "app/model/materialInfoListModel/PictureCellArt.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

namespace Ovrana {

GraphicsCheckBoxItem::GraphicsCheckBoxItem(QGraphicsItem *parent)
    : QGraphicsItem(parent)
{
    // The check-box pictures are the library grid's.
    PictureCellArt::ensureImages();
}

QRectF GraphicsCheckBoxItem::boundingRect() const
{
    return QRectF(0, 0, m_iWidth, m_iHeight);
}

QPainterPath GraphicsCheckBoxItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void GraphicsCheckBoxItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QImage image(m_bChecked ? QStringLiteral(":/Editor/Button/Images/Button/common_check_box_sel_nor_l.svg")
                                  : QStringLiteral(":/Editor/Button/Images/Button/common_check_box_nor_l.svg"));
    painter->drawImage(QPointF(0, 0), image);
}

void GraphicsCheckBoxItem::setChecked(bool checked)
{
    m_bChecked = checked;
    update();
}

void GraphicsCheckBoxItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press makes this item the mouse grabber; without that the release would not be
    // delivered here.
    event->accept();
}

void GraphicsCheckBoxItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A press dragged off the box before the release leaves the state alone.
    if (event->button() == Qt::LeftButton && boundingRect().contains(event->pos()))
        setChecked(!m_bChecked);
    QGraphicsItem::mouseReleaseEvent(event);
}

} // namespace Ovrana
