#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_TEXTITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_TEXTITEM_H

#include "senv/svc/model/graphicsItem/GraphicsItemTypes.h"

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QString>

#include <functional>

namespace Ovrana {

// A label drawn at screen scale whatever the zoom, placed above (AlignTop),
// below (AlignBottom) or right of (AlignVCenter) its origin. Never picked.
class TextItem : public QGraphicsItem
{
public:
    enum { Type = ItemType::Text };

    TextItem(const QColor &color, QGraphicsItem *parent);
    // Child of a framework item whose pen colour the text follows.
    explicit TextItem(QGraphicsItem *owner);
    ~TextItem() override;

    void setText(const QString &text, int alignment);
    QString text() const { return m_text; }
    int alignment() const { return m_alignment; }
    QRectF textRect() const { return m_textRect; }
    void updateTextRect();
    static QFont labelFont();

    // The position near n that keeps the label inside the picture of its
    // analysis scene; n itself elsewhere.
    QPointF keptInsidePicture(const QPointF &n) const;

    QRectF boundingRect() const override { return m_textRect; }
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    int textFlags() const;

    int m_alignment = Qt::AlignTop;
    bool m_laidOut = false;
    QFont m_font; // the font m_textRect was measured in
    QRectF m_textRect;
    QString m_text;
    std::function<QColor()> m_colorProvider;
};

} // namespace Ovrana

#endif
