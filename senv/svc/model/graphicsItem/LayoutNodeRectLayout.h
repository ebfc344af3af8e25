#ifndef SENV_SVC_MODEL_GRAPHICSITEM_LAYOUTNODERECTLAYOUT_H
#define SENV_SVC_MODEL_GRAPHICSITEM_LAYOUTNODERECTLAYOUT_H

#include "senv/svc/model/graphicsItem/NodeRectLayout.h"

namespace Ovrana {

// Rectangle handles that keep the size between a minimum and a maximum,
// measured from the rectangle at the drag's start, and optionally an aspect
// ratio at the corners.
class LayoutNodeRectLayout : public NodeRectLayout
{
public:
    explicit LayoutNodeRectLayout(ItemWithNodes *item = nullptr);
    ~LayoutNodeRectLayout() override;

    QVariant topNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant rightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant bottomNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant leftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant topRightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant bottomRightNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant bottomLeftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    QVariant topLeftNodeChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;

    QSizeF aspectRatio() const;
    // The largest size of the aspect ratio inside size; size itself for an
    // aspect with a component that is not positive.
    static QSizeF fitToAspect(QSizeF size, QSizeF aspect);

    QSizeF maximumSize() const { return m_maximumSize; }
    QSizeF minimumSize() const { return m_minimumSize; }
    void setMaximumSize(const QSizeF &size) { m_maximumSize = size; }
    void setMinimumSize(const QSizeF &size) { m_minimumSize = size; }

private:
    qreal clampTop(qreal y) const;
    qreal clampRight(qreal x) const;
    qreal clampBottom(qreal y) const;
    qreal clampLeft(qreal x) const;
    // The corner point of a corner drag, with the aspect kept when asked.
    QPointF cornerPoint(int id, const QPointF &clamped, int anchorId) const;

    QSizeF m_maximumSize = QSizeF(8388608, 8388608);
    QSizeF m_minimumSize = QSizeF(0, 0);
};

} // namespace Ovrana

#endif
