/*
 * Paints list entries as picture tiles with a caption and, as a side effect of painting, switches
 * the serial number of the entry's cell on and off. An entry supplies its icon, its display text
 * and, as user data, a cell pointer. While a tile is hovered its cell gets its position on the
 * page as a number, and a repaint without hover takes it away. Because only repainted tiles are
 * handled here, RelatedPicSelectWidget clears the rest when the mouse leaves the list.
 */
#include "app/report/editor/RelatedPicDelegate.h"

#include "app/report/model/RadiometricCellItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

namespace Ovrana {

// Scaled once here, so painting a tile without a picture costs no scaling.
RelatedPicDelegate::RelatedPicDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_placeholder(QPixmap(QString::fromLatin1(RadioMetricItemEntity::ThermalPlaceholder))
                        .scaled(TileWidth, TileHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation))
{
}

QSize RelatedPicDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The 154 is the tile height of 134 plus the 20 of the caption line.
    return QSize(TileWidth, 154);
}

void RelatedPicDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    const QRect tile(r.topLeft(), QSize(TileWidth, TileHeight));
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    // An icon made from an empty pixmap is null as well, so such cells get the placeholder.
    if (icon.isNull())
        painter->drawPixmap(tile, m_placeholder);
    else
        painter->drawPixmap(tile, icon.pixmap(QSize(TileWidth, TileHeight), QIcon::Normal, QIcon::Off));

    auto *cell = index.data(Qt::UserRole).value<RadiometricCellItem *>();
    if (cell) {
        if (option.state & QStyle::State_MouseOver) {
            const int n = cell->indexInPage();
            // The index counts from 0 and the number from 1: index 0 is drawn as "1". At -1 the
            // tile gets no number and the cell is left alone.
            if (n != -1) {
                painter->save();
                QFont font = option.font;
                font.setPixelSize(64);
                painter->setFont(font);
                painter->setPen(Qt::white);
                painter->drawText(tile, Qt::AlignCenter, QString::number(n + 1));
                painter->restore();
                // Only the first paint of a hover writes to the cell; repaints under the same
                // hover skip it. The number is set before it is shown.
                if (!cell->isSerialShown()) {
                    cell->setSerialNumber(n + 1);
                    cell->setSerialShown(true);
                }
            }
        } else if (cell->isSerialShown()) {
            cell->setSerialShown(false);
        }
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        painter->setPen(QPen(QColor(7, 141, 245), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(tile, 2, 2);
    }
    const QFontMetrics metrics = painter->fontMetrics();
    const QString text = metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, TileWidth);
    if (selected) {
        // The highlight is as wide as the elided text and centred: in a row 174 wide, a text of
        // 100 starts 37 from the left.
        const int width = metrics.horizontalAdvance(text);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(QStringLiteral("#078DF5")));
        painter->drawRoundedRect(QRect(r.left() + (r.width() - width) / 2, r.top() + 136, width, 20), 2, 2);
    }
    painter->setPen(Qt::white);
    painter->drawText(QRect(r.left(), r.top() + TileHeight, TileWidth, 20), Qt::AlignCenter, text);
    painter->restore();
}

} // namespace Ovrana
