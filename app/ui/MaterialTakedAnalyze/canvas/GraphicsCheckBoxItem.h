/*
 * Declares a scene item that draws itself and carries its own checked state. QObject comes first
 * among the bases because moc requires it, and Q_INTERFACES lets qobject_cast reach the
 * QGraphicsItem side.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_GRAPHICSCHECKBOXITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_GRAPHICSCHECKBOXITEM_H

#include <QGraphicsItem>
#include <QObject>

namespace Ovrana {

// A 24 x 24 check box inside a scene; a left click released inside it
// toggles it.
class GraphicsCheckBoxItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    explicit GraphicsCheckBoxItem(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    bool isChecked() const { return m_bChecked; }
    void setChecked(bool checked);
    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool m_bChecked = false;
    // The bounds have no setter, so the geometry stays fixed for the item's life and
    // prepareGeometryChange is not needed.
    int m_iWidth = 24;
    int m_iHeight = 24;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CANVAS_GRAPHICSCHECKBOXITEM_H
