#ifndef SENV_SVC_MODEL_GRAPHICSITEM_GRAPHICSLAYOUTITEM_H
#define SENV_SVC_MODEL_GRAPHICSITEM_GRAPHICSLAYOUTITEM_H

#include <QGraphicsLayoutItem>

class QGraphicsSceneMouseEvent;
class QMimeData;
class QGraphicsItem;
class QPixmap;
class QPointF;
class QTransform;

namespace Ovrana {

// Companion base of items placed in a graphics layout: they can be dragged
// with the "application/x-Marlinet-graphic-item" payload.
class GraphicsLayoutItem : public QGraphicsLayoutItem
{
public:
    GraphicsLayoutItem();
    ~GraphicsLayoutItem() override;

    // Runs a move drag of graphicsItem() with a translucent picture of its
    // content; false without an item or a scene.
    virtual bool startDrag(QGraphicsSceneMouseEvent *event, QMimeData *mimeData = nullptr);

    // Straight-line distance of the move since the left press, against
    // `distance` or the application's drag distance when negative.
    bool isDragDistanceReached(QGraphicsSceneMouseEvent *event, int distance = -1) const;

    bool isDragging() const { return m_dragging; }

    // The translucent picture of the content from `contentTopLeft` (scene
    // coordinates), sized for a view with `transform`.
    static QPixmap dragPicture(QGraphicsItem *item, const QPointF &contentTopLeft, const QTransform &transform);

protected:
    // Set around the drag's run; a cell paints its drop shade meanwhile.
    void setDragging(bool on) { m_dragging = on; }

private:
    bool m_dragging = false;
};

} // namespace Ovrana

#endif
