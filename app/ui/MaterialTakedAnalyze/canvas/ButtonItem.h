#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_BUTTONITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_BUTTONITEM_H

#include <QGraphicsItem>
#include <QObject>

namespace Ovrana {

// The delete cross of a thumbnail card: a 24 x 24 picture that reports a
// left click released inside it.
class ButtonItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    explicit ButtonItem(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    int m_iWidth = 24;
    int m_iHeight = 24;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CANVAS_BUTTONITEM_H
