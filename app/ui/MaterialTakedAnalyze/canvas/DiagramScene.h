/*
 * Holds one picture and the rules drawn on it, and tells its owner by signals what was inserted,
 * moved, selected or deleted. In DrawMode a press makes a temporary preview item, moves reshape
 * it, and a release can turn it into a measure item placed under the picture. Rules, feature
 * points and overlay texts need the picture, so setPicture() comes first; without it the calls
 * that add them do nothing. Position changes are gathered and reported only when the items have
 * come to rest.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_DIAGRAMSCENE_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_DIAGRAMSCENE_H

#include "app/WheelEventFilter.h"
#include "senv/svc/model/graphicsItem/GraphicsScene.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <map>
#include <set>

class QGraphicsPixmapItem;
class QMenu;

namespace Ovrana {

class FeaturePointItem;
class ForegroundTextItem;
class MeasureItem;
class TextItem;

// The scene of the analysis canvas: one picture at the origin (one unit per
// pixel) on which the user draws, selects, moves and deletes rules.
class DiagramScene : public GraphicsScene
{
    Q_OBJECT

public:
    enum WorkMode { SelectMode = 0, DeleteMode = 1, DrawMode = 2 };
    // Passed around as plain int; a value outside this list starts no preview.
    enum ShapeType { PointShape = 1, LineShape, RectShape, CircleShape, EllipseShape, PolygonShape, PolyLineShape };

    explicit DiagramScene(QObject *parent = nullptr);
    ~DiagramScene() override;

    // Also throws away a shape that is still being drawn.
    void setWorkMode(int mode);
    int workMode() const { return m_workMode; }
    void setShapeType(int type) { m_shapeType = type; }
    int shapeType() const { return m_shapeType; }
    void setRuleColor(const QColor &color) { m_ruleColor = color; }
    QColor ruleColor() const { return m_ruleColor; }
    void setItemMenu(QMenu *menu) { m_itemMenu = menu; }
    void setSceneMenu(QMenu *menu) { m_sceneMenu = menu; }

    // Puts the item under the picture, gives it pen width, colour and menu, announces it and only
    // then selects it. False, with the item left to the caller, when there is no picture.
    bool insertMeasureItem(MeasureItem *item);
    // Takes any item, but signalItemDeleted follows only for a measure item.
    void removeAndDeleteItem(QGraphicsItem *item);
    // Sends one signalItemDeleted for the whole batch and skips items that aren't rules.
    void removeMeasureItems(const QList<QGraphicsItem *> &items);
    void clearMeasureItems();
    void clearAll();
    QList<MeasureItem *> measureItems() const;
    QList<MeasureItem *> selectedMeasureItems() const;

    // False when `image` is the one already shown.
    bool setPicture(QImage image);
    QGraphicsPixmapItem *pictureItem() const { return m_pictureItem; }
    // `index` runs from 0 to 2. An invalid `pos` hides the marker; a point off the picture returns
    // false and leaves the marker as it was.
    bool setFeaturePoint(int index, const QVariant &pos, const QString &text);
    FeaturePointItem *featurePoint(int index) const;
    // With `first` empty, `second` takes its place; the sub text shows only when both have text.
    void setOverlayTexts(const QString &first, const QString &second);
    QString overlayHtml() const;
    QString overlayPlainText() const;
    void setOverlayVisible(bool visible);
    ForegroundTextItem *overlayText() const { return m_overlayText; }
    ForegroundTextItem *overlaySubText() const { return m_overlaySubText; }
    // The picture with what the analysis shows on it, as it is stored: what
    // follows the pointer or the selection is left out.
    QImage renderPicture();

    // False from the start of a preview until it is converted or discarded.
    bool paintFinished() const { return m_paintFinished; }
    QGraphicsItem *previewItem() const { return m_previewItem; }

    // Readout state kept for the diagram widget.
    WheelEventFilter *wheelFilter() { return &m_wheelFilter; }
    std::function<QString(QPointF, MeasureItem *)> textProvider;
    std::function<QPointF(QPointF, MeasureItem *)> cursorPointProvider;
    TextItem *readoutItem = nullptr;

    // The item as a rule: itself, or the measure item whose handle it is.
    static MeasureItem *measureItemOf(QGraphicsItem *item);
    QPointF clampToPicture(const QPointF &p) const;
    void onViewResized() override;
    // Device pixels per picture pixel in the view; 1 without a view.
    qreal viewScale() const;

signals:
    void signalItemInserted(MeasureItem *item);
    void signalItemSelectionChange();
    void signalItemDeleted(QList<int> itemId);
    void signalItemNodeBeginEdit(MeasureItem *item);
    void signalItemNodeEndEdit(MeasureItem *item);
    void signalItemPositionChange(MeasureItem *item);
    // Sent for each moved item once no position change has come for 32 ms.
    void signalItemStayedNewPosition(MeasureItem *item);
    // The list is a local of dropEvent(), so the reference holds only during the emit.
    void signalFileDragInDiagramScence(QList<QUrl> &lstFiles);

protected slots:
    void onSceneSelectionChanged();
    void onItemPositionChange(MeasureItem *item);
    void onStayedTimerOut();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    class StoredLook;

    QPen drawingPen() const;
    bool isDrawingPolyShape() const;
    QGraphicsItem *createPreviewItem(int shape, const QPointF &start, const QPen &pen);
    void updatePreviewItem(int shape, QGraphicsItem *preview, const QPointF &start, const QPointF &p);
    MeasureItem *convertPreviewItem(QGraphicsItem *preview);
    static int previewVertexCount(const QGraphicsItem *preview);
    void discardPreview();
    void finishPreview();
    void deleteItemAt(const QPointF &p);
    void deleteItemOrSelection(QGraphicsItem *item);
    void placeOverlay();
    void fitOverlay(qreal devicePixelsPerPicturePixel);

    QMenu *m_itemMenu = nullptr;
    QMenu *m_sceneMenu = nullptr;
    // Right releases that ended no polygon or polyline. At 0 contextMenuEvent() opens nothing; it
    // sets the count back to 0 after use.
    int m_rightReleaseCount = 0;
    QGraphicsPixmapItem *m_pictureItem = nullptr;
    qint64 m_shownImageKey = 0;  // the image the picture item's pixmap was made from
    // Compared with the item's present pixmap, so a pixmap replaced elsewhere makes setPicture()
    // load the image again.
    qint64 m_shownPixmapKey = 0;
    ForegroundTextItem *m_overlayText = nullptr;
    ForegroundTextItem *m_overlaySubText = nullptr;
    std::map<int, FeaturePointItem *> m_featurePoints;
    int m_workMode = SelectMode;
    int m_shapeType = PointShape;
    QColor m_ruleColor = QColor(Qt::black);
    // At most one, owned here until discardPreview() removes and deletes it.
    QGraphicsItem *m_previewItem = nullptr;
    // Rules selected themselves or through a handle; kept to tell whether a selection change
    // touched the rules at all.
    std::set<MeasureItem *> m_selectedItems;
    // Plain pointers that the timer handler follows later, so a rule must be erased from here
    // before it is deleted.
    std::set<MeasureItem *> m_movedItems;
    QTimer m_stayTimer;
    QPointF m_startPoint;
    bool m_paintFinished = true;
    WheelEventFilter m_wheelFilter;
};

} // namespace Ovrana

#endif
