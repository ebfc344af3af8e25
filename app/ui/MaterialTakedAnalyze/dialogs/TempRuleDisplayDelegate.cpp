/*
 * Draws the cells of a check table by hand and turns a left press into a new check state. `paint`
 * splits cells three ways: plain text in column 0, box plus text in row 0, and a box or a dash
 * elsewhere. Boxes go through `drawCheck` to the static `paintCheckBox`, which needs no delegate
 * instance. `editorEvent` keeps no state of its own: it reads the check state from the index and
 * writes the new one to the model.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/TempRuleDisplayDelegate.h"

#include "app/ui/MaterialTakedAnalyze/dialogs/TempRuleDisplayTableModel.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace Ovrana {

// States 2 and 1 pick the ticked and half-ticked pictures; other values fall through to the empty
// box.
void TempRuleDisplayDelegate::paintCheckBox(QPainter *painter, const QRect &rect, int state)
{
    const QString picture = state == 2 ? QStringLiteral(":/Editor/Button/Images/Button/common_check_box_sel_nor_l.svg")
        : state == 1 ? QStringLiteral(":/Editor/Button/Images/Button/common_check_box_halfsel_nor_l.svg")
                     : QStringLiteral(":/Editor/Button/Images/Button/common_check_box_nor_l.svg");
    const QIcon icon(picture);
    // A QIcon built from a missing file reports no error, so it is probed for sizes and then for a
    // pixmap before it is used.
    if (!icon.availableSizes().isEmpty() || !icon.pixmap(rect.size()).isNull()) {
        icon.paint(painter, rect);
        return;
    }
    // Without the picture set, the style's own check box.
    QStyleOptionButton box;
    // A 24 x 24 rect leaves a 16 x 16 indicator in its middle.
    box.rect = rect.adjusted(4, 4, -4, -4);
    box.state = QStyle::State_Enabled
        | (state == 2 ? QStyle::State_On : state == 1 ? QStyle::State_NoChange : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
}

void TempRuleDisplayDelegate::drawCheck(QPainter *painter, const QStyleOptionViewItem &, const QRect &rect,
                                        Qt::CheckState state) const
{
    paintCheckBox(painter, rect, int(state));
}

void TempRuleDisplayDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    painter->save();
    const bool title = index.row() == 0;
    QRect cell = option.rect;
    if (index.column() == 4)
        cell.setRight(cell.right() - 1);
    painter->fillRect(cell, title ? QColor(59, 65, 76) : QColor(49, 55, 66));
    painter->setPen(QColor(255, 255, 255, 102));
    // An outline covers one pixel more than its rect in each direction, so the rect shrinks by one
    // to keep the border inside the cell.
    painter->drawRect(cell.adjusted(0, 0, -1, -1));
    painter->setPen(option.palette.color(QPalette::Text));
    QFont font = option.font;
    font.setBold(title);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int state = index.data(Qt::CheckStateRole).toInt();

    if (index.column() == 0) {
        const QRect area(cell.x() + 6, cell.y() + (cell.height() - 24) / 2, cell.width() - 12, 24);
        painter->drawText(area, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, area.width()));
    } else if (title) {
        int w = metrics.horizontalAdvance(text) + 2;
        QString shown = text;
        Qt::Alignment alignment = Qt::AlignCenter;
        // Box, gap and text take w + 26 pixels. In a cell 100 wide, w = 42 puts the box at 16 and
        // the text at 42, leaving 16 free on both sides. In a cell 60 wide, w = 52 does not fit,
        // so w becomes 30, the text is elided and 2 pixels remain at each edge.
        if (cell.width() < w + 30) {
            w = cell.width() - 30;
            shown = metrics.elidedText(text, Qt::ElideRight, w);
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
        const int y = cell.y() + (cell.height() - 24) / 2;
        const QRect box(cell.x() + (cell.width() - w - 26) / 2, y, 24, 24);
        drawCheck(painter, option, box, Qt::CheckState(state));
        painter->drawText(QRect(box.right() + 3, y, w, 24), alignment, shown);
    } else {
        // Comes after the fill, so that a selection or background colour lies over it and under
        // the box.
        drawBackground(painter, option, index);
        if (index.data(TempRuleDisplayTableModel::ApplicableRole).toBool()) {
            const QRect box(cell.center().x() - 11, cell.center().y() - 11, 24, 24);
            drawCheck(painter, option, box, Qt::CheckState(state));
            drawFocus(painter, option, box);
        } else {
            painter->setPen(QColor(151, 151, 151));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRect(cell.center().x() - 6, cell.center().y(), 12, 1));
        }
    }
    painter->restore();
}

QSize TempRuleDisplayDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QItemDelegate::sizeHint(option, index).width(), 36);
}

// The base implementation is not called, so a click toggles once, on the press, and its release is
// merely reported as handled.
bool TempRuleDisplayDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &,
                                          const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonPress)
        return true;
    if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return false;
    if (index.column() == 0)
        return true;
    const int state = index.data(Qt::CheckStateRole).toInt();
    // Both 0 and 1 turn into 2, so a half-ticked title becomes fully ticked on the first press.
    // Whether the cell accepts the value is left to the model.
    return model->setData(index, state == 2 ? 0 : 2, Qt::CheckStateRole);
}

} // namespace Ovrana
