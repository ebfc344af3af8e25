/*
 * Declares the widget other code talks to instead of the scene and view behind it. Calls go down
 * to the scene, and the scene's signals come back up under this widget's own signals. The
 * providers are stored in the scene but called from this widget as the mouse moves, so they should
 * return quickly.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_INFRAREDDIAGRAM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_INFRAREDDIAGRAM_H

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

class QGraphicsItem;
class QGridLayout;
class QMenu;

namespace Ovrana {

class DiagramScene;
class InfraredDiagramGraphicsView;
class MeasureItem;

// Shows the analysis scene: fits the picture into the view, relays the
// scene's item signals and shows a readout that follows the mouse.
class InfraredDiagram : public QWidget
{
    Q_OBJECT

public:
    // The scene is created without a parent, so the destructor deletes it by hand; the layout and
    // view are children of this widget.
    explicit InfraredDiagram(QWidget *parent = nullptr);
    ~InfraredDiagram() override;

    // Pictures larger than 2048 on a side are shown reduced to fit it.
    void setImage(QImage image);
    // The point is relative to the picture's position, and the item is null when no rule is under
    // the mouse.
    void setTextProvider(std::function<QString(QPointF, MeasureItem *)> provider);
    void setCursorPointProvider(std::function<QPointF(QPointF, MeasureItem *)> provider);
    void setShapeType(int type);
    QBrush backgroundBrush() const;
    void setBackgroundBrush(const QBrush &brush);
    bool paintFinished() const;

    void setWorkMode(int mode);
    bool insertMeasureItem(MeasureItem *item);
    void removeAndDeleteItem(QGraphicsItem *item);
    void clearMeasureItems();
    void clearAll();
    void clearSelection();
    QList<MeasureItem *> measureItems() const;
    QList<MeasureItem *> selectedMeasureItems() const;
    bool setFeaturePoint(int index, const QVariant &pos, const QString &text);
    void setOverlayTexts(const QString &first, const QString &second);
    QString overlayPlainText() const;
    void setOverlayVisible(bool visible);
    void setItemMenu(QMenu *menu);
    void setSceneMenu(QMenu *menu);
    void setRuleColor(const QColor &color);
    QColor ruleColor() const;
    QImage renderPicture();

    // Stays owned by this widget, so don't keep the pointer beyond its life.
    DiagramScene *scene() const { return m_scene; }
    InfraredDiagramGraphicsView *graphicsView() const { return m_graphicsView; }

    // Watches the view's viewport and returns false, so it consumes no event.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalItemInserted(MeasureItem *item);
    void signalItemPositionChange(MeasureItem *item);
    void signalItemStayedNewPosition(MeasureItem *item);
    void signalItemNodeEndEdit(MeasureItem *item);
    void signalItemSelectionChange();
    void signalItemDeleted(QList<int> itemId);
    // The list is passed by non-const reference, so directly connected receivers share one list
    // and can change it.
    void signalFileDragInDiagram(QList<QUrl> &lstFiles);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupUi();
    // Does nothing without a picture; resizeEvent calls it through a timer.
    void fitPicture();
    void followMouse(const QPoint &viewPos);

    QGridLayout *m_gridLayout = nullptr;
    InfraredDiagramGraphicsView *m_graphicsView = nullptr;
    DiagramScene *m_scene = nullptr;
};

} // namespace Ovrana

#endif
