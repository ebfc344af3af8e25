#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"

#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "senv/svc/model/graphicsItem/GraphicsItem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QPainter>

namespace Ovrana {

TextItem::TextItem(const QColor &color, QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_colorProvider([color] { return color; })
{
}

TextItem::TextItem(QGraphicsItem *owner)
    : QGraphicsItem(owner)
{
    m_colorProvider = [owner] {
        const GraphicsItem *framework = GraphicsItem::frameworkItem(owner);
        return framework ? framework->penColor() : QColor(Qt::white);
    };
}

TextItem::~TextItem() = default;

QFont TextItem::labelFont()
{
    QFont font = QApplication::font();
    if (font.pointSize() > 0)
        font.setPointSize(int(font.pointSize() / 0.618));
    else
        font.setPointSize(14);
    return font;
}

int TextItem::textFlags() const
{
    if (m_alignment & Qt::AlignVCenter)
        return Qt::AlignLeft | Qt::AlignVCenter;
    // Text above the anchor sits on the bottom of its rectangle and the other way round.
    int flags = m_alignment & ~(Qt::AlignTop | Qt::AlignBottom);
    if (m_alignment & Qt::AlignTop)
        flags |= Qt::AlignBottom;
    if (m_alignment & Qt::AlignBottom)
        flags |= Qt::AlignTop;
    return Qt::AlignLeft | flags;
}

void TextItem::setText(const QString &text, int alignment)
{
    setFlag(ItemIgnoresTransformations, true);
    setFlag(ItemSendsGeometryChanges, !text.isEmpty());
    // The same text in the same font needs neither a new layout nor a
    // repaint; a re-measurement sets every label again.
    if (m_laidOut && text == m_text && alignment == m_alignment && labelFont() == m_font)
        return;
    m_text = text;
    m_alignment = alignment;
    updateTextRect();
}

void TextItem::updateTextRect()
{
    QRectF r;
    m_font = labelFont();
    m_laidOut = true;
    if (!m_text.isEmpty()) {
        const QFontMetrics metrics(m_font);
        r = QRectF(metrics.boundingRect(QRect(), textFlags(), m_text).normalized());
        if (m_alignment & Qt::AlignBottom) {
            r.moveTopLeft(QPointF(0, 0));
        } else if (m_alignment & Qt::AlignVCenter) {
            r.moveCenter(QPointF(0, 0));
            r.moveLeft(0);
        } else {
            r.moveBottomLeft(QPointF(0, 0));
        }
    }
    prepareGeometryChange();
    m_textRect = r;
}

QPainterPath TextItem::shape() const
{
    return QPainterPath();
}

void TextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_text.isEmpty())
        return;
    painter->save();
    QPen pen = painter->pen();
    pen.setColor(m_colorProvider ? m_colorProvider() : QColor(Qt::white));
    painter->setPen(pen);
    painter->setFont(labelFont());
    painter->drawText(m_textRect, textFlags(), m_text);
    painter->restore();
}

QPointF TextItem::keptInsidePicture(const QPointF &proposed) const
{
    const auto *diagram = qobject_cast<const DiagramScene *>(scene());
    const QGraphicsPixmapItem *picture = diagram ? diagram->pictureItem() : nullptr;
    if (!picture)
        return proposed;
    const QRectF area = picture->boundingRect();
    // The label is drawn at screen scale: its extent in picture units is
    // its size over the view's scale (estimated where no view shows it).
    const qreal shrink = diagram->view() ? 1.0 / diagram->viewScale() : 0.618 * 0.618 * 0.618 * 0.618;
    QRectF r(m_textRect.topLeft(), m_textRect.size() * shrink);
    r.setTopLeft(m_textRect.topLeft() * shrink);
    QPointF n = proposed;
    const QPointF a = mapToItem(picture, r.topLeft()) + n - pos();
    const QPointF b = mapToItem(picture, r.bottomRight()) + n - pos();
    if (a.x() < 0)
        n.rx() += -a.x();
    else if (b.x() > area.width())
        n.rx() -= b.x() - area.width();
    if (a.y() < 0)
        n.ry() += -a.y();
    else if (b.y() > area.height())
        n.ry() -= b.y() - area.height();
    return n;
}

QVariant TextItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange) {
        const auto *diagram = qobject_cast<const DiagramScene *>(scene());
        if (diagram && diagram->pictureItem())
            return keptInsidePicture(value.toPointF());
    }
    return QGraphicsItem::itemChange(change, value);
}

} // namespace Ovrana
