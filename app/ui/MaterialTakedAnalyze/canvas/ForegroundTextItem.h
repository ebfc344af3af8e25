#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_FOREGROUNDTEXTITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_FOREGROUNDTEXTITEM_H

#include "senv/svc/model/graphicsItem/GraphicsItemTypes.h"

#include <QGraphicsTextItem>

namespace Ovrana {

// Rich text on a translucent dark rounded box, at screen scale.
class ForegroundTextItem : public QGraphicsTextItem
{
    Q_OBJECT

public:
    enum { Type = ItemType::ForegroundText };

    explicit ForegroundTextItem(QGraphicsItem *parent = nullptr);
    ~ForegroundTextItem() override;

    void setHtmlText(const QString &html);
    // The text as last given, before the document normalised it.
    QString htmlText() const { return m_htmlText; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QPainterPath shape() const override;
    int type() const override { return Type; }

private:
    QString m_htmlText;
    bool m_laidOut = false;
};

} // namespace Ovrana

#endif
