/*
 * Draws one thumbnail cell and filters the events that reach it. paint works in layers: the
 * picture, then check box or selection frame, then the name strip and, last, the colour tag; three
 * flags set from outside choose among them. The geometry is fixed to the size that sizeHint
 * reports, and helpEvent repeats the name rectangle used beside a colour tag, so a change to one
 * of these numbers must be carried into the others.
 */
#include "app/model/materialInfoListModel/BaseDelegate.h"

#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/PictureCellArt.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>

namespace Ovrana {

BaseDelegate::BaseDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QSize BaseDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // 136 rows of picture plus the 32-row name strip that paint keeps free at the bottom.
    return QSize(180, 168);
}

void BaseDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    const auto [L, T, W, H, R, B] = PictureCellArt::Edges(r);

    painter->save();
    PictureCellArt::drawDecoration(painter, index, QRect(L, T, W, H - 32));
    const bool selected = option.state & QStyle::State_Selected;
    if (localFileMode) {
        // In local-file mode role 257 holds the item's path.
        const QString path = index.data(ColorTagRole).toString();
        // A file shows its check box all the time, a folder only while hovered or selected.
        bool showCheck = true;
        if (QFileInfo(path).isDir())
            showCheck = (option.state & QStyle::State_MouseOver) || selected;
        else
            PictureCellArt::fillTopShade(painter, QRect(L, T, W, 44));
        if (showCheck)
            PictureCellArt::drawImage(painter,
                                      selected ? QStringLiteral(":/Editor/Button/Images/Button/common_check_box_sel_nor_l.svg")
                                               : QStringLiteral(":/Editor/Button/Images/Button/common_check_box_nor_l.svg"),
                                      QRect(R - 26, T + 4, 24, 24));
    } else if (selected) {
        // Without check boxes this frame is what shows the selection; its outline runs one pixel
        // outside the cell.
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QColor(7, 141, 245, 255));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(L - 1, T - 1, W + 1, H + 1));
    }
    painter->restore();

    painter->save();
    painter->setPen(QColor(255, 255, 255, 179));
    QString name = index.data(Qt::DisplayRole).toString();
    if (!suffixVisible)
        name = PictureCellArt::withoutSuffix(name, PictureCellArt::LastSection);
    // The widths match the rectangles below for a cell 180 wide: 180 - 34 = 146 beside the colour
    // tag, 180 - 8 = 172 without it.
    const QString elided =
        option.fontMetrics.elidedText(name, Qt::ElideRight, colorTagVisible ? W - 34 : W - 8, Qt::TextShowMnemonic);
    painter->drawText(colorTagVisible ? QRect(L + 22, B - 32, 146, 32) : QRect(L + 4, B - 32, 172, 32),
                      Qt::AlignHCenter | Qt::AlignVCenter, elided);
    painter->restore();

    if (colorTagVisible)
        PictureCellArt::drawColorTag(painter, PictureCellArt::enumRole(index, ColorTagRole, "ColorTag"),
                                     QRect(L + 2, B - 26, 20, 20));
}

bool BaseDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // True marks the event as handled, and the base class does not see it.
    if (!index.isValid() || event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool BaseDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    const QRect r = option.rect;
    if (!event || !index.isValid() || !QRect(r.left() + 22, r.bottom() - 32, 146, 32).contains(event->pos()))
        return false;
    // The tip gives the full name, extension included, even where paint has shortened it.
    PictureCellArt::showNameTip(event->globalPos(), index.data(Qt::DisplayRole).toString());
    return true;
}

} // namespace Ovrana
