#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COLORITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COLORITEM_H

#include <QGraphicsItem>
#include <QObject>
#include <QSize>

namespace Ovrana {

// One selectable 16 x 16 colour swatch; its ARGB colour is item data under
// ColorDataKey, set by the scene's owner.
class ColorItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    static constexpr int ColorDataKey = 356;

    ColorItem();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;
    QSize size() const;

private:
    QSize m_size;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_COLORITEM_H
