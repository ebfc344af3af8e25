// Drawing rules with the mouse: previews, their conversion into measure
// items, and deleting by click.
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"

#include "app/ui/MaterialTakedAnalyze/canvas/CircleMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/EggMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/LineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolyLineItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolyLineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolygonMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"

#include <QDebug>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <cmath>

namespace Ovrana {

QPen DiagramScene::drawingPen() const
{
    // The width is two view units mapped to the scene, so the outline looks equally thick whatever
    // the zoom is at the press.
    return QPen(QBrush(m_ruleColor, Qt::SolidPattern), mapViewLengthToScene(view(), 2), Qt::SolidLine,
                Qt::SquareCap, Qt::BevelJoin);
}

// These two shapes take several clicks, so press and release must treat them apart from the ones
// made by a single drag. True only once the first click has made the preview.
bool DiagramScene::isDrawingPolyShape() const
{
    return m_workMode == DrawMode && (m_shapeType == PolygonShape || m_shapeType == PolyLineShape) && m_previewItem;
}

QPointF DiagramScene::clampToPicture(const QPointF &p) const
{
    if (!m_pictureItem)
        return QPointF(0, 0);
    const QRect r = m_pictureItem->boundingRect().toRect();
    // QRect::right() is left + width - 1, so on a picture 100 pixels wide x stays within 0 to 99,
    // and a pointer at 120 gives 99.
    return QPointF(qBound(qreal(r.left()), p.x(), qreal(r.right())), qBound(qreal(r.top()), p.y(), qreal(r.bottom())));
}

void DiagramScene::discardPreview()
{
    if (!m_previewItem)
        return;
    QGraphicsItem *preview = m_previewItem;
    // Cleared first, so that code run by removeItem() or the delete can't reach the dying item
    // through this member.
    m_previewItem = nullptr;
    if (preview->scene() == this)
        removeItem(preview);
    delete preview;
    // Nothing is being drawn any more, so selections count again.
    m_paintFinished = true;
}

// Conversion only reads the preview and builds a new item, so the preview is still there to be
// discarded, whether or not a rule came out of it.
void DiagramScene::finishPreview()
{
    if (MeasureItem *item = convertPreviewItem(m_previewItem))
        insertMeasureItem(item);
    discardPreview();
}

void DiagramScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A press off the picture neither starts a shape, adds a vertex nor deletes a rule.
    if (!m_pictureItem || !m_pictureItem->contains(m_pictureItem->mapFromScene(event->scenePos()))) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // A right press cancels a shape made by dragging. A polygon or polyline is left alone
        // here, because its right release decides whether it is kept.
        if (m_previewItem && !isDrawingPolyShape()) {
            discardPreview();
            event->accept();
            return;
        }
        GraphicsScene::mousePressEvent(event);
        return;
    }
    const QPen pen = drawingPen();
    switch (m_workMode) {
    case DeleteMode:
        deleteItemAt(event->scenePos());
        break;
    case DrawMode:
        m_startPoint = event->scenePos();
        // The last point has followed the mouse until now; appending another fixes it as a vertex
        // and gives the mouse a new one to move. With A clicked, a move to B and a click there
        // turn A, B into A, B, B.
        if (isDrawingPolyShape()) {
            if (auto *polygon = qgraphicsitem_cast<QGraphicsPolygonItem *>(m_previewItem))
                polygon->setPolygon(polygon->polygon() << m_startPoint);
            else if (m_previewItem->type() == ItemType::PolyLinePreview) {
                auto *polyline = static_cast<PolyLineItem *>(m_previewItem);
                polyline->setScenePoints(polyline->scenePoints() << m_startPoint);
            }
        } else {
            // Null for an unknown shape value, in which case the scene stays as it is.
            m_previewItem = createPreviewItem(m_shapeType, m_startPoint, pen);
            if (m_previewItem)
                addItem(m_previewItem);
        }
        break;
    default:
        GraphicsScene::mousePressEvent(event);
        break;
    }
}

void DiagramScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_workMode == DrawMode) {
        // While no shape is begun, DrawMode keeps moves from the base handler.
        if (!m_previewItem)
            return;
        // Clamping lets a drag run off the picture while the shape stops at its edge.
        updatePreviewItem(m_shapeType, m_previewItem, m_startPoint, clampToPicture(event->scenePos()));
    }
    QGraphicsScene::mouseMoveEvent(event);
}

void DiagramScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        if (isDrawingPolyShape()) {
            event->accept();
            // The count includes the point that follows the mouse, so more than 3 means at least
            // three clicks. Two clicks give 3 points, and the shape is dropped.
            if (previewVertexCount(m_previewItem) > 3)
                finishPreview();
            else
                discardPreview();
            return;
        }
        // Lets contextMenuEvent() open a menu. The release that ends a polygon has returned above,
        // so it doesn't count.
        ++m_rightReleaseCount;
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    if (!m_previewItem) {
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    if (isDrawingPolyShape()) {
        // After n clicks there are n + 1 points, so the tenth click gives 11 and the shape
        // finishes by itself with ten vertices.
        if (previewVertexCount(m_previewItem) > 10)
            finishPreview();
        QGraphicsScene::mouseReleaseEvent(event);
        return;
    }
    // A point is exempt, as one click is enough for it. For the others the length is that of the
    // whole path shape() returns, in picture units, not the distance dragged.
    if (m_previewItem->type() != ItemType::PointMeasure) {
        // Too short to be meant: a slip of the hand.
        if (m_previewItem->shape().length() < 32.0) {
            discardPreview();
            return;
        }
    }
    finishPreview();
    QGraphicsScene::mouseReleaseEvent(event);
}

// Counts the clicked points and the one that follows the mouse. Other kinds give 2, which is below
// both limits in mouseReleaseEvent().
int DiagramScene::previewVertexCount(const QGraphicsItem *preview)
{
    if (const auto *polygon = qgraphicsitem_cast<const QGraphicsPolygonItem *>(preview))
        return polygon->polygon().size();
    if (preview && preview->type() == ItemType::PolyLinePreview)
        return static_cast<const PolyLineItem *>(preview)->scenePoints().size();
    return 2;
}

QGraphicsItem *DiagramScene::createPreviewItem(int shape, const QPointF &start, const QPen &pen)
{
    // Set before clearSelection(), so that whoever hears of that selection change already finds
    // paintFinished() false.
    m_paintFinished = false;
    clearSelection();
    switch (shape) {
    case PointShape: {
        auto *point = new PointMeasureItem(-1, nullptr);
        point->setPen(pen);
        point->setPos(start);
        return point;
    }
    case LineShape: {
        auto *line = new QGraphicsLineItem(QLineF(start, start));
        line->setPen(pen);
        return line;
    }
    case RectShape: {
        auto *rect = new QGraphicsRectItem(QRectF(start, start));
        rect->setPen(pen);
        return rect;
    }
    case CircleShape:
    case EllipseShape: {
        auto *ellipse = new QGraphicsEllipseItem(QRectF(start, start));
        ellipse->setPen(pen);
        return ellipse;
    }
    case PolygonShape: {
        // The first point is the clicked vertex, the second the one that updatePreviewItem()
        // moves.
        auto *polygon = new QGraphicsPolygonItem(QPolygonF() << start << start);
        polygon->setPen(pen);
        return polygon;
    }
    case PolyLineShape: {
        auto *polyline = new PolyLineItem;
        polyline->setPen(pen);
        polyline->setScenePoints(QPolygonF() << start << start);
        return polyline;
    }
    default:
        // Nothing is drawn, so nothing is in progress either.
        m_paintFinished = true;
        return nullptr;
    }
}

// setShapeType() leaves a running preview alone, so `shape` may no longer match the item. Each
// case therefore tests the item's own type before it touches it.
void DiagramScene::updatePreviewItem(int shape, QGraphicsItem *preview, const QPointF &start, const QPointF &p)
{
    if (!preview)
        return;
    switch (shape) {
    case PointShape:
        if (preview->type() == ItemType::PointMeasure)
            preview->setPos(p);
        break;
    case LineShape:
        if (auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(preview))
            line->setLine(QLineF(start, p));
        break;
    case RectShape:
        // A drag up or to the left gives negative sizes, which normalized() turns into a proper
        // rectangle.
        if (auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(preview))
            rect->setRect(QRectF(start, p).normalized());
        break;
    case CircleShape:
        if (auto *ellipse = qgraphicsitem_cast<QGraphicsEllipseItem *>(preview)) {
            QRectF r = QRectF(start, p).normalized();
            // The circle fills the shorter side from the top-left corner, as
            // CircleMeasureItem::setEllipseRect() does: a drag from (0, 0) to (30, 20) gives 20 by
            // 20 at (0, 0).
            const qreal side = std::min(r.height(), r.width());
            r.setHeight(side);
            r.setWidth(side);
            ellipse->setRect(r);
        }
        break;
    case EllipseShape:
        if (auto *ellipse = qgraphicsitem_cast<QGraphicsEllipseItem *>(preview))
            ellipse->setRect(QRectF(start, p).normalized());
        break;
    case PolygonShape:
        if (auto *polygon = qgraphicsitem_cast<QGraphicsPolygonItem *>(preview)) {
            QPolygonF points = polygon->polygon();
            if (!points.isEmpty()) {
                // Only the last point follows the mouse; the clicked ones stay.
                points.last() = p;
                polygon->setPolygon(points);
            }
        }
        break;
    case PolyLineShape:
        if (preview->type() == ItemType::PolyLinePreview) {
            auto *polyline = static_cast<PolyLineItem *>(preview);
            QPolygonF points = polyline->scenePoints();
            if (!points.isEmpty()) {
                points.last() = p;
                polyline->setScenePoints(points);
            }
        }
        break;
    default:
        break;
    }
}

// Builds the rule that matches the preview's own type, not m_shapeType, which may have changed
// since. The caller owns the result and keeps the preview. Scene coordinates are taken over as
// they are, which fits a child of the picture because the picture lies at the origin.
MeasureItem *DiagramScene::convertPreviewItem(QGraphicsItem *preview)
{
    // Set before finishPreview() inserts and selects the new rule, so that this selection already
    // counts.
    m_paintFinished = true;
    if (!preview)
        return nullptr;
    MeasureItem *item = nullptr;
    switch (preview->type()) {
    case ItemType::PointMeasure: {
        // The preview is itself a point rule but is deleted by finishPreview(), so a second one is
        // made to stay.
        auto *point = new PointMeasureItem(-1, nullptr);
        point->setPen(static_cast<PointMeasureItem *>(preview)->pen());
        point->setPos(preview->pos());
        item = point;
        break;
    }
    case ItemType::PolyLinePreview: {
        auto *source = static_cast<PolyLineItem *>(preview);
        auto *polyline = new PolyLineMeasureItem(-1, nullptr);
        polyline->setPen(source->pen());
        QPolygonF points = source->scenePoints();
        // Drops the point that followed the mouse: four stored points leave the three clicked
        // ones. The list is never empty here, as a preview starts with two points.
        points.removeLast();
        polyline->setPoints(points);
        item = polyline;
        break;
    }
    case QGraphicsRectItem::Type: {
        auto *source = static_cast<QGraphicsRectItem *>(preview);
        auto *rect = new RectMeasureItem(-1, nullptr);
        rect->setPen(source->pen());
        rect->setRect(source->rect().normalized());
        item = rect;
        break;
    }
    case QGraphicsEllipseItem::Type: {
        auto *source = static_cast<QGraphicsEllipseItem *>(preview);
        const QRectF b = source->boundingRect();
        // The sides decide, not the shape type: an ellipse drawn 40 by 40 becomes a circle rule,
        // one of 40 by 30 does not. The tolerance allows for rounding.
        EggMeasureItem *egg = std::fabs(b.width() - b.height()) < 1e-6 ? new CircleMeasureItem(-1, nullptr)
                                                                        : new EggMeasureItem(-1, nullptr);
        egg->setPen(source->pen());
        egg->setEllipseRect(b.normalized());
        item = egg;
        break;
    }
    case QGraphicsPolygonItem::Type: {
        auto *source = static_cast<QGraphicsPolygonItem *>(preview);
        auto *polygon = new PolygonMeasureItem(-1, nullptr);
        polygon->setPen(source->pen());
        QPolygonF points = source->polygon();
        // As for the polyline, the point under the mouse is not a corner.
        points.removeLast();
        polygon->setPoints(points);
        item = polygon;
        break;
    }
    case QGraphicsLineItem::Type: {
        auto *source = static_cast<QGraphicsLineItem *>(preview);
        qDebug() << "line preview bounds" << source->boundingRect();
        auto *line = new LineMeasureItem(-1, nullptr);
        line->setPen(source->pen());
        line->setLine(source->line());
        item = line;
        break;
    }
    default:
        break;
    }
    return item;
}

void DiagramScene::deleteItemAt(const QPointF &p)
{
    // Topmost first, so of several rules under the pointer the one in front is taken. The picture
    // and other items that belong to no rule are passed over.
    const QList<QGraphicsItem *> found = items(p, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    for (QGraphicsItem *item : found) {
        if (measureItemOf(item)) {
            deleteItemOrSelection(item);
            // The loop must end here: the deletion may have freed other items in `found`, such as
            // handles of the same rule.
            return;
        }
    }
}

void DiagramScene::deleteItemOrSelection(QGraphicsItem *item)
{
    // A click on a handle stands for its rule, so the whole rule goes and not the handle alone.
    MeasureItem *measure = measureItemOf(item);
    if (!measure)
        return;
    // A copy, because each deletion can change the scene's selection and so m_selectedItems. A
    // click on one of three selected rules deletes all three.
    const QList<MeasureItem *> selected = selectedMeasureItems();
    if (selected.contains(measure)) {
        for (MeasureItem *each : selected)
            removeAndDeleteItem(each);
        return;
    }
    // The clicked rule was not part of the selection, so only this one is deleted and the others
    // merely lose their selection.
    clearSelection();
    removeAndDeleteItem(measure);
}

} // namespace Ovrana
