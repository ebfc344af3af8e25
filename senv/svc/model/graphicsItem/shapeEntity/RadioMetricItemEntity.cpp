/*
 * Paints a report cell in layers, each over the one before: ground, picture, badge, serial number.
 * The picture comes from the inherited cache painting, while the badge needs an owner, a main cell
 * and a selection at the same time. Each layer drawn here restores the painter, so its pen, brush
 * and font do not reach the next.
 */
#include "senv/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"

#include "senv/svc/model/graphicsItem/GraphicsItem.h"

#include <QFontMetrics>
#include <QPainter>

namespace Ovrana {

namespace {

QFont badgeFont(int pointSize)
{
    QFont font(QStringLiteral("Segoe UI"));
    // Qt rejects point sizes of zero or less, which bounds under 3 units high would otherwise give
    // for the serial number.
    font.setPointSize(qMax(1, pointSize));
    return font;
}

} // namespace

RadioMetricItemEntity::RadioMetricItemEntity(OutputPixmap *provider)
    : PixmapWithCacheEntity(provider)
{
}

QString RadioMetricItemEntity::placeholderPath() const
{
    return QString::fromLatin1(ThermalPlaceholder);
}

void RadioMetricItemEntity::setSerialNumber(int number)
{
    if (number != m_serialNumber)
        m_serialNumber = number;
}

QRect RadioMetricItemEntity::mainBadgeRect(const QRectF &bounds, const QString &text)
{
    // Must be the font paint uses for the badge, or the text would not match its box.
    const QFontMetrics metrics(badgeFont(27));
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    const QRect area = bounds.toRect();
    // A null rectangle tells paint to leave the badge out.
    if (width >= area.width() || height >= area.height())
        return QRect();
    // The box ends 8 units from the right edge and starts 12 below the top.
    return QRect(bounds.topRight().toPoint() + QPoint(-width - 8, 12), QSize(width, height));
}

void RadioMetricItemEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF bounds = boundingRect();
    painter->save();
    painter->setBrush(QColor(230, 230, 230));
    painter->drawRect(bounds);
    painter->restore();

    paintCachedPixmap(painter);

    GraphicsItem *cell = owner();
    if (cell && isMainCell() && cell->isSelfOrChildSelected()) {
        const QString text = tr("TheMainFigureVMFgLwgCSS");
        const QRect box = mainBadgeRect(bounds, text);
        if (!box.isEmpty()) {
            painter->save();
            painter->setFont(badgeFont(27));
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0, 0, 0, 180));
            painter->drawRoundedRect(box, 4, 4, Qt::AbsoluteSize);
            // The box was drawn without a pen, but text needs one.
            painter->setPen(Qt::white);
            painter->drawText(box, Qt::AlignCenter, text);
            painter->restore();
        }
    }
    if (m_serialShown) {
        painter->save();
        // The number grows with the cell: a height of 300 gives 100 points.
        painter->setFont(badgeFont(int(bounds.height() / 3)));
        painter->setPen(Qt::white);
        painter->drawText(bounds.toRect(), Qt::AlignCenter, QString::number(m_serialNumber));
        painter->restore();
    }
}

} // namespace Ovrana
