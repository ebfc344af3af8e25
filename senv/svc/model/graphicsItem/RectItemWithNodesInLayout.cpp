/*
 * Lets a graphics layout decide the size of a rectangle the user drags. setItemRect offers the
 * wanted size through sizeHint and runs the parent layout, which answers through setGeometry, and
 * that is where the rectangle is really resized. Size limits and aspect ratio are kept in the
 * LayoutNodeRectLayout, with fallback values when there is none.
 */
#include "senv/svc/model/graphicsItem/RectItemWithNodesInLayout.h"

#include "senv/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "senv/svc/model/graphicsItem/LayoutNodeRectLayout.h"

#include <QGraphicsLayout>
#include <QGraphicsLinearLayout>
#include <QtGlobal>

namespace Ovrana {

RectItemWithNodesInLayout::RectItemWithNodesInLayout(QSize size, int nodeFlags, QGraphicsItem *parent)
    : RectItemWithNodes(size, nodeFlags, parent, new LayoutNodeRectLayout(nullptr))
    , m_initialSize(size)
{
    setGraphicsItem(this);
    GrahphicsItemMimeStruct::registerMetaType();
}

RectItemWithNodesInLayout::~RectItemWithNodesInLayout()
{
    // Unlinks the graphics item before the base class destructors start taking it apart.
    setGraphicsItem(nullptr);
}

bool RectItemWithNodesInLayout::isTypeOf(int type) const
{
    return type == ItemType::RectWithNodesInLayout || RectItemWithNodes::isTypeOf(type);
}

void RectItemWithNodesInLayout::setItemRect(const QRectF &rect, bool)
{
    // Must be set before the layout runs, because sizeHint reads it during that pass. The rect's
    // position is ignored, as the layout places the item.
    m_sizeOverride = rect.size();
    QGraphicsLayoutItem *parent = parentLayoutItem();
    if (parent && parent->isLayout()) {
        auto *layout = static_cast<QGraphicsLayout *>(parent);
        // Drops the layout's cached hints; without this, activate() could find nothing to do.
        layout->invalidate();
        layout->activate();
    }
    // From here sizeHint reports the entity's own size again. Without a parent layout the call
    // changes nothing.
    m_sizeOverride = QSizeF();
}

void RectItemWithNodesInLayout::setGeometry(const QRectF &rect)
{
    // The base version is named explicitly: this class's override would start another layout pass
    // from inside the current one.
    RectItemWithNodes::setItemRect(rect, true);
    QGraphicsLayoutItem::setGeometry(rect);
    // The hints follow the entity's size, which has just changed, so the cached ones are
    // discarded.
    updateGeometry();
}

QSizeF RectItemWithNodesInLayout::sizeHint(Qt::SizeHint which, const QSizeF &) const
{
    // A default QSizeF is invalid (-1 by -1) and means no override, while 0 by 0 is valid and
    // would be used.
    if (m_sizeOverride.isValid())
        return m_sizeOverride;
    switch (which) {
    case Qt::MinimumSize:
    case Qt::PreferredSize:
    case Qt::MaximumSize:
        // Equal minimum, preferred and maximum sizes pin the item at its present size, so the
        // layout does not stretch it.
        return entityGeometry().size();
    default:
        qWarning("QGraphicsWidget::sizeHint(): Don't know how to handle the value of 'which'");
        return QSizeF();
    }
}

LayoutNodeRectLayout *RectItemWithNodesInLayout::rectLayout() const
{
    // The cast relies on the layout that the constructor passed to the base class.
    return static_cast<LayoutNodeRectLayout *>(m_layout);
}

void RectItemWithNodesInLayout::setLayoutMaximumSize(const QSizeF &size)
{
    if (LayoutNodeRectLayout *layout = rectLayout())
        layout->setMaximumSize(size);
}

void RectItemWithNodesInLayout::setLayoutMinimumSize(const QSizeF &size)
{
    if (LayoutNodeRectLayout *layout = rectLayout())
        layout->setMinimumSize(size);
}

QSizeF RectItemWithNodesInLayout::layoutMaximumSize() const
{
    const LayoutNodeRectLayout *layout = rectLayout();
    return layout ? layout->maximumSize() : QSizeF(4194304, 4194304);
}

QSizeF RectItemWithNodesInLayout::layoutMinimumSize() const
{
    const LayoutNodeRectLayout *layout = rectLayout();
    return layout ? layout->minimumSize() : QSizeF(0, 0);
}

bool RectItemWithNodesInLayout::keepAspectRatio() const
{
    const LayoutNodeRectLayout *layout = rectLayout();
    return layout && layout->keepAspectRatio();
}

void RectItemWithNodesInLayout::setKeepAspectRatio(bool keep, QSize aspect)
{
    if (LayoutNodeRectLayout *layout = rectLayout())
        layout->setKeepAspectRatio(keep, aspect);
}

QSizeF RectItemWithNodesInLayout::layoutAspectRatio() const
{
    const LayoutNodeRectLayout *layout = rectLayout();
    return layout ? layout->aspectRatio() : QSizeF();
}

Qt::Alignment RectItemWithNodesInLayout::layoutAlignment() const
{
    QGraphicsLayoutItem *parent = parentLayoutItem();
    if (parent && parent->isLayout()) {
        // A linear layout is asked for its alignment; any other parent gives the centred default.
        if (auto *linear = dynamic_cast<QGraphicsLinearLayout *>(parent))
            return linear->alignment(const_cast<RectItemWithNodesInLayout *>(this));
    }
    return Qt::AlignCenter;
}

} // namespace Ovrana
