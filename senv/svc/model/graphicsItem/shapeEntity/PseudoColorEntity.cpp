#include "senv/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace Ovrana {

void PseudoColorEntity::setTexts(const QString &topText, const QString &bottomText)
{
    m_topText = topText;
    m_bottomText = bottomText;
}

void PseudoColorEntity::clear()
{
    m_pixmap = QPixmap();
    m_scaledPixmap = QPixmap();
    m_topText.clear();
    m_bottomText.clear();
}

QRect PseudoColorEntity::barRect() const
{
    const QRectF bounds = boundingRect();
    // The left edge sits at (width - 5) / 2.
    return QRect(bounds.toRect().topLeft() + QPoint(int((bounds.width() - 5) * 0.5), TextHeight),
                 QSize(BarWidth, int(bounds.height() - 2 * TextHeight)));
}

QFont PseudoColorEntity::labelFont(const QString &top, const QString &bottom, double width, QPaintDevice *device)
{
    // 16 points unless a text would stand out over the bar's edges: then
    // smaller, the same for both, so that the numbers stay whole.
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(16);
    for (double size = 16; size > MinimumLabelPoints; size -= 0.5) {
        font.setPointSizeF(size);
        const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        if (std::max(metrics.horizontalAdvance(top), metrics.horizontalAdvance(bottom)) <= width - 2)
            break;
    }
    return font;
}

void PseudoColorEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The editor paints the bar again and again: its scaled copy is kept.
    ensureScaled(boundingRect().size().toSize());
    paintJob()(painter);
}

std::function<void(QPainter *)> PseudoColorEntity::paintJob()
{
    const QRectF bounds = boundingRect();
    const QSize target = bounds.size().toSize();
    // An export paints every bar of the report once: a bar without a copy
    // of its size is scaled in the job, and the copy goes with the job
    // instead of staying in the entity for as long as the report is open.
    const QPixmap kept = m_scaledPixmap.size() == target ? m_scaledPixmap : QPixmap();
    const QImage source = kept.isNull() ? m_pixmap.toImage() : QImage();
    return [bounds, target, kept, source, bar = barRect(), top = m_topText,
            bottom = m_bottomText](QPainter *painter) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(31, 36, 44, 255));
        painter->drawRect(bounds);

        painter->setPen(QColor(255, 255, 255, 178));
        painter->setFont(labelFont(top, bottom, bounds.width(), painter->device()));
        painter->drawText(QRectF(bounds.topLeft(), QSizeF(int(bounds.width()), TextHeight)), Qt::AlignCenter, top);

        if (kept.isNull() && source.isNull())
            return;
        painter->save();
        if (!kept.isNull())
            painter->drawPixmap(bar, kept);
        else
            painter->drawImage(bar, source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter->restore();

        painter->drawText(QRectF(bounds.bottomLeft() + QPointF(0, -TextHeight), QSizeF(int(bounds.width()), TextHeight)),
                          Qt::AlignCenter, bottom);
    };
}

} // namespace Ovrana
