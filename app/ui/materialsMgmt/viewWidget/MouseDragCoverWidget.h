#ifndef APP_UI_MATERIALSMGMT_VIEWWIDGET_MOUSEDRAGCOVERWIDGET_H
#define APP_UI_MATERIALSMGMT_VIEWWIDGET_MOUSEDRAGCOVERWIDGET_H

#include <QPoint>
#include <QRect>
#include <QWidget>

class QTimer;

namespace Ovrana {

// Transparent cover over its parent that draws the rubber band of a drag
// and scrolls the parent while the pointer rests in its top or bottom 10
// pixels. Presses and hover events are passed on to the parent's child
// under the pointer; the owner turns the band into a selection.
class MouseDragCoverWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MouseDragCoverWidget(QWidget *parent = nullptr);

    QRect dragRect() const { return bandRect; }
    void autoScrollStep();
    void connectAutoScrollTimer();

    bool isDragging() const { return dragging; }
    bool isScrollingUp() const { return scrollUp; }
    bool isScrollingDown() const { return scrollDown; }
    QTimer *scrollTimer() const { return autoScrollTimer; }

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The parent's child under `pos` (cover coordinates), the cover itself
    // left out of the search.
    QWidget *childUnder(const QPoint &pos);

    QPoint pressPos;
    QPoint currentPos;
    bool dragging = false;
    QRect bandRect;
    bool scrollUp = false;
    bool scrollDown = false;
    QTimer *autoScrollTimer = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_VIEWWIDGET_MOUSEDRAGCOVERWIDGET_H
