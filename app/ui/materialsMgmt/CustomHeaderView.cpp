/*
 * Paints a table header by hand and decides what a left press means. A press in the box of section
 * 0 flips the check state and reports it; a press elsewhere on a section changes the sort
 * indicator and goes on to the base class. Painting takes the check state from m_checkState and
 * the sorting from the base class.
 */
#include "app/ui/materialsMgmt/CustomHeaderView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace Ovrana {

namespace {

QString boxPicture(int state)
{
    switch (state) {
    case Qt::Unchecked:
        return QStringLiteral(":/Editor/Button/Images/Button/common_check_box_nor_l.svg");
    case Qt::PartiallyChecked:
        return QStringLiteral(":/Editor/Button/Images/Button/common_check_box_halfsel_nor_l.svg");
    case Qt::Checked:
        return QStringLiteral(":/Editor/Button/Images/Button/common_check_box_sel_nor_l.svg");
    default:
        return QString();
    }
}

QColor white(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

} // namespace

CustomHeaderView::CustomHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
}

// Sends no signal, so a state set from outside is not reported back. A value outside
// Qt::CheckState draws no box.
void CustomHeaderView::setCheckState(int state)
{
    m_checkState = state;
    viewport()->update();
}

// Follows horizontal scrolling. It must match the picture rectangle in paintSection, or presses
// would miss the drawn box.
QRect CustomHeaderView::checkBoxRect() const
{
    return QRect(sectionViewportPosition(0) + 4, 4, 24, 24);
}

void CustomHeaderView::mousePressEvent(QMouseEvent *event)
{
    const int section = logicalIndexAt(event->pos());
    if (event->button() == Qt::LeftButton) {
        if (section == 0 && checkBoxRect().contains(event->pos())) {
            // A partly checked box becomes checked. The return below keeps this press from
            // sorting.
            m_checkState = m_checkState == Qt::Checked ? Qt::Unchecked : Qt::Checked;
            viewport()->update();
            emit signalCheckStateChanged(Qt::CheckState(m_checkState));
            return;
        }
        if (section >= 0) {
            // The order flips from the current one even on another section: sorted ascending by 0,
            // a press on 2 gives descending by 2.
            const Qt::SortOrder next =
                sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
            setSortIndicator(section, next);
        }
    }
    QHeaderView::mousePressEvent(event);
}

void CustomHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString()
                                 : QString();
    int offset = 4;
    if (logicalIndex == 0) {
        const QString picture = boxPicture(m_checkState);
        if (!picture.isEmpty())
            painter->drawPixmap(QRect(rect.topLeft() + QPoint(4, 4), QSize(24, 24)), QPixmap(picture));
        // Margin 4, box 24 and gap 4: a first section starting at x 100 puts its text at 132.
        offset = 32;
    }
    painter->setPen(white(179));
    painter->drawText(QRect(rect.topLeft() + QPoint(offset, 6), QSize(250, 20)), Qt::AlignLeft | Qt::AlignVCenter,
                      text);
    const int columns = model() ? model()->columnCount(rootIndex()) : 0;
    // The section with the highest logical index gets no divider at its right edge.
    if (logicalIndex + 1 != columns) {
        painter->setPen(white(31));
        painter->drawLine(rect.topRight() + QPoint(0, 6), rect.topRight() + QPoint(0, 26));
    }
    if (logicalIndex == sortSection()) {
        const QString arrow = sortIndicatorOrder() == Qt::DescendingOrder
                                  ? QStringLiteral(":/Editor/Button/Images/Button/common_angle_down_sm.svg")
                                  : QStringLiteral(":/Editor/Button/Images/Button/common_angle_up_sm.svg");
        painter->drawPixmap(QRect(rect.topRight() + QPoint(-28, 4), QSize(24, 24)), QPixmap(arrow));
    }
    painter->setPen(white(31));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

} // namespace Ovrana
