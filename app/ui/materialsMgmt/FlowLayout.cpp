/*
 * Arranges child items in rows at their preferred sizes. setGeometry and heightForWidth both go
 * through layoutItems, the first moving the items and the second only measuring, so a height
 * computed for a width matches what is later placed at that width. A spacing set in the
 * constructor wins; otherwise the parent's style or layout is asked, and last the item's own
 * style.
 */
#include "app/ui/materialsMgmt/FlowLayout.h"

#include <QApplication>
#include <QWidget>

namespace Ovrana {

FlowLayout::FlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , hSpace(hSpacing)
    , vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing)
    : hSpace(hSpacing)
    , vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. The layout owns its items,
    // though not the widgets they wrap.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    itemList.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < itemList.size() ? itemList.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < itemList.size() ? itemList.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return itemList.size();
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    // An item may stand alone in its row, so the largest width and height suffice: 50x20 and 30x40
    // give 50x40 plus margins, not a sum.
    QSize size(0, 0);
    for (const QLayoutItem *item : itemList)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    layoutItems(rect, false);
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return layoutItems(QRect(0, 0, width, 0), true);
}

int FlowLayout::horizontalSpacing() const
{
    return hSpace >= 0 ? hSpace : defaultSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return vSpace >= 0 ? vSpace : defaultSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::defaultSpacing(QStyle::PixelMetric pm) const
{
    // Without an owner the answer is -1, which layoutItems replaces with the style's layout
    // spacing.
    QObject *owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(owner);
        return widget->style()->pixelMetric(pm, nullptr, widget);
    }
    return static_cast<QLayout *>(owner)->spacing();
}

int FlowLayout::layoutItems(const QRect &rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect effective = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = effective.x();
    int y = effective.y();
    int lineHeight = 0;

    for (QLayoutItem *item : itemList) {
        int spaceX = horizontalSpacing();
        int spaceY = verticalSpacing();
        // A non-widget item has no style of its own; the application's stands in.
        QStyle *style = item->widget() ? item->widget()->style() : QApplication::style();
        if (spaceX == -1)
            spaceX = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        if (spaceY == -1)
            spaceY = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);

        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        // With width 100, no margins, spacing 10 and two items 50 wide, the second gives nextX
        // 120; less the trailing gap that is 110, past right() at 99, so it wraps. The lineHeight
        // test keeps an over-wide first item from leaving an empty row above it.
        if (nextX - spaceX > effective.right() && lineHeight > 0) {
            x = effective.x();
            y = y + lineHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // y started below the top margin, so only the bottom one is added; subtracting rect.y() turns
    // the position into a height.
    return y + lineHeight - rect.y() + m.bottom();
}

} // namespace Ovrana
