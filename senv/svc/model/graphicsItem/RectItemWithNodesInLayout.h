/*
 * Declares a rectangle that is a graphics item and a layout item at once. User resizing enters
 * through setItemRect, the layout's answer arrives through setGeometry, and m_sizeOverride carries
 * the wanted size between them.
 */
#ifndef SENV_SVC_MODEL_GRAPHICSITEM_RECTITEMWITHNODESINLAYOUT_H
#define SENV_SVC_MODEL_GRAPHICSITEM_RECTITEMWITHNODESINLAYOUT_H

#include "senv/svc/model/graphicsItem/GraphicsLayoutItem.h"
#include "senv/svc/model/graphicsItem/RectItemWithNodes.h"

namespace Ovrana {

class LayoutNodeRectLayout;

// A resizable rectangle placed by a graphics layout: a handle drag asks the
// layout for the new size instead of resizing the item directly.
class RectItemWithNodesInLayout : public RectItemWithNodes, public GraphicsLayoutItem
{
public:
    enum { Type = ItemType::RectWithNodesInLayout };

    RectItemWithNodesInLayout(QSize size, int nodeFlags, QGraphicsItem *parent = nullptr);
    ~RectItemWithNodesInLayout() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    // Ignores moveItem, since the position belongs to the layout.
    void setItemRect(const QRectF &rect, bool moveItem) override;

    void setGeometry(const QRectF &rect) override;

    void setLayoutMaximumSize(const QSizeF &size);
    void setLayoutMinimumSize(const QSizeF &size);
    QSizeF layoutMaximumSize() const;
    QSizeF layoutMinimumSize() const;
    bool keepAspectRatio() const;
    void setKeepAspectRatio(bool keep, QSize aspect);
    QSizeF layoutAspectRatio() const;
    Qt::Alignment layoutAlignment() const;
    // Stays in force until clearSizeOverride() or the end of the next setItemRect, which resets it
    // too.
    void setSizeOverride(const QSizeF &size) { m_sizeOverride = size; }
    void clearSizeOverride() { m_sizeOverride = QSizeF(); }
    // The rectangle last given to the layout item, as opposed to entityGeometry(), which comes
    // from the graphics item.
    QRectF layoutGeometry() const { return QGraphicsLayoutItem::geometry(); }
    QSizeF initialSize() const { return m_initialSize; }

protected:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;

private:
    LayoutNodeRectLayout *rectLayout() const;

    // The constructor's size; later resizing leaves it alone.
    QSizeF m_initialSize;
    // Invalid except while a size is being requested; a valid value takes precedence in sizeHint.
    QSizeF m_sizeOverride;
};

} // namespace Ovrana

#endif
