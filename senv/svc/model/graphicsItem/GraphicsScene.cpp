#include "senv/svc/model/graphicsItem/GraphicsScene.h"

#include <QEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QTimer>

namespace Ovrana {

GraphicsScene::GraphicsScene(QGraphicsView *view, QObject *parent)
    : QGraphicsScene(parent)
    , m_view(view)
{
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

GraphicsScene::~GraphicsScene() = default;

void GraphicsScene::setView(QGraphicsView *view)
{
    m_view = view;
    if (!view)
        return;
    if (view->scene() != this)
        view->setScene(this);
    view->installEventFilter(this);
}

bool GraphicsScene::eventFilter(QObject *watched, QEvent *event)
{
    // The type is asked first: a view being destroyed still sends events but
    // is no longer a QGraphicsView, and reading m_view then would cast it to one.
    if (event->type() == QEvent::Resize && watched && watched == m_view.data()) {
        // The receiver ties the call to the scene's life.
        QTimer::singleShot(0, this, [this] { onViewResized(); });
    }
    return QGraphicsScene::eventFilter(watched, event);
}

qreal GraphicsScene::mapViewLengthToScene(const QGraphicsView *view, int length)
{
    if (!view)
        return length;
    const QTransform inverse = view->transform().inverted();
    return inverse.map(QPointF(length, 0)).x() - inverse.map(QPointF(0, 0)).x();
}

void GraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->buttons() & Qt::RightButton)
        return;
    QGraphicsScene::mousePressEvent(event);
}

void GraphicsScene::onViewResized()
{
}

} // namespace Ovrana
