/*
 * Draws a cell from the index's display and check-state roles and sends a click back through the
 * model's setData. It keeps no state of its own, so a new tick appears once the model signals the
 * change.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffRuleDisplayDelegate.h"

#include "app/ui/MaterialTakedAnalyze/dialogs/TempRuleDisplayDelegate.h"

#include <QMouseEvent>
#include <QPainter>

namespace Ovrana {

void TempDiffRuleDisplayDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    painter->save();
    const QRect cell = option.rect;
    painter->setPen(QColor(49, 55, 66));
    painter->setBrush(Qt::NoBrush);
    // drawRect's outline reaches one pixel beyond the given size, hence the -1 to stay inside the
    // cell.
    painter->drawRect(cell.adjusted(0, 0, -1, -1));
    const QVariant name = index.data(Qt::DisplayRole);
    // Cells past the last item have no name and get only the frame.
    if (name.isValid()) {
        const int y = cell.y() + (cell.height() - 24) / 2;
        const QRect box(cell.x() + 6, y, 24, 24);
        TempRuleDisplayDelegate::paintCheckBox(painter, box, index.data(Qt::CheckStateRole).toInt());
        // The box ends at x + 29, so the text starts at x + 32; the width less 38 leaves 6 pixels
        // on the right, as on the left.
        const QRect text(box.right() + 3, y, cell.width() - 38, 24);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(name.toString(), Qt::ElideRight, text.width()));
    }
    painter->restore();
}

QSize TempDiffRuleDisplayDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 24);
}

bool TempDiffRuleDisplayDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                              const QStyleOptionViewItem &, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return false;
    const int state = index.data(Qt::CheckStateRole).toInt();
    // Any state other than fully checked becomes checked.
    return model->setData(index, state == 2 ? 0 : 2, Qt::CheckStateRole);
}

} // namespace Ovrana
