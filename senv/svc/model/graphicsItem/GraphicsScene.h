#ifndef SENV_SVC_MODEL_GRAPHICSITEM_GRAPHICSSCENE_H
#define SENV_SVC_MODEL_GRAPHICSITEM_GRAPHICSSCENE_H

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>

namespace Ovrana {

// Scene base of the analysis canvas and the report page: knows its view,
// hears of its resizes, and never lets a right-button press select.
class GraphicsScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit GraphicsScene(QGraphicsView *view = nullptr, QObject *parent = nullptr);
    ~GraphicsScene() override;

    void setView(QGraphicsView *view);
    QGraphicsView *view() const { return m_view; }

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Scene length of `length` view pixels; the length itself without a view.
    static qreal mapViewLengthToScene(const QGraphicsView *view, int length);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    // Runs after the view has handled a resize.
    virtual void onViewResized();

private:
    QPointer<QGraphicsView> m_view;
};

} // namespace Ovrana

#endif
