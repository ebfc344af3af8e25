#include "senv/svc/model/graphicsItem/GraphicsLayoutItem.h"

#include "senv/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "senv/svc/model/graphicsItem/GraphicsItem.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLineF>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

namespace Ovrana {

namespace {

QRectF contentGeometry(const QGraphicsItem *item)
{
    if (const GraphicsItem *framework = GraphicsItem::frameworkItem(item))
        return framework->entityGeometry();
    return item->boundingRect().translated(item->pos());
}

} // namespace

GraphicsLayoutItem::GraphicsLayoutItem()
    : QGraphicsLayoutItem(nullptr, false)
{
}

GraphicsLayoutItem::~GraphicsLayoutItem() = default;

bool GraphicsLayoutItem::startDrag(QGraphicsSceneMouseEvent *event, QMimeData *mimeData)
{
    QGraphicsItem *item = graphicsItem();
    if (!event || !item || !item->scene())
        return false;
    const QRectF geometry = contentGeometry(item);
    const QPointF contentTopLeft = item->mapToScene(item->mapFromParent(geometry.topLeft()));
    const QPointF pressPos = event->buttonDownScenePos(Qt::LeftButton);

    GrahphicsItemMimeStruct payload;
    payload.itemAddress = quint64(reinterpret_cast<quintptr>(item));
    payload.hotSpot = (pressPos - contentTopLeft).toPoint();
    payload.pressScenePos = pressPos;
    QMimeData *mime = mimeData ? mimeData : new QMimeData;
    mime->setData(QString::fromLatin1(GrahphicsItemMimeStruct::mimeType()), payload.toByteArray());

    QWidget *source = event->widget();
    auto *drag = new QDrag(source);
    drag->setMimeData(mime);

    QTransform transform;
    if (source) {
        if (auto *view = qobject_cast<QGraphicsView *>(source->parent()))
            transform = view->transform();
    }
    const QPixmap pixmap = dragPicture(item, contentTopLeft, transform);
    drag->setPixmap(pixmap);
    drag->setHotSpot(transform.map(payload.hotSpot));

    m_dragging = true;
    item->update();
    drag->exec(Qt::MoveAction);
    m_dragging = false;
    item->update();
    drag->deleteLater();
    return true;
}

QPixmap GraphicsLayoutItem::dragPicture(QGraphicsItem *item, const QPointF &contentTopLeft, const QTransform &transform)
{
    if (!item || !item->scene())
        return QPixmap();
    QGraphicsScene *scene = item->scene();
    const QRectF geometry = contentGeometry(item);
    const QSize size = geometry.size().toSize();
    QPixmap pixmap(transform.mapRect(QRectF(QPointF(0, 0), QSizeF(size))).size().toSize());
    pixmap.fill(QColor(255, 255, 255, 120));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    QRectF sourceRect = geometry;
    sourceRect.moveTopLeft(contentTopLeft);
    scene->update(sourceRect);
    scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())), sourceRect, Qt::KeepAspectRatio);
    return pixmap;
}

bool GraphicsLayoutItem::isDragDistanceReached(QGraphicsSceneMouseEvent *event, int distance) const
{
    if (!event)
        return false;
    if (distance < 0)
        distance = QApplication::startDragDistance();
    return QLineF(event->buttonDownScenePos(Qt::LeftButton), event->scenePos()).length() >= distance;
}

} // namespace Ovrana
