/*
 * Shows a coloured point with a caption to its right. The kind picks the colour once, in the
 * constructor; setPointText later moves the marker and its caption together.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/FeaturePointItem.h"

#include "senv/svc/util/ProgramConstants.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PointEntity.h"

namespace Ovrana {

namespace {

QColor colourOfKind(int kind)
{
    switch (kind) {
    case 0: return minimumMarkerColor;
    case 1: return maximumMarkerColor;
    // Any kind other than 0 and 1 takes this colour.
    default: return centreMarkerColor;
    }
}

} // namespace

FeaturePointItem::FeaturePointItem(int kind, QGraphicsItem *parent)
    : GraphicsItem(new PointEntity(1), parent)
    , m_kind(kind)
    , m_label(this)
{
    m_entity->setPenColor(colourOfKind(kind));
    m_label.setPos(labelAnchor());
}

FeaturePointItem::~FeaturePointItem() = default;

bool FeaturePointItem::isTypeOf(int type) const
{
    return type == ItemType::FeaturePoint || GraphicsItem::isTypeOf(type);
}

QPointF FeaturePointItem::labelAnchor() const
{
    return QPointF(shape().boundingRect().right() + 0.618, 0);
}

void FeaturePointItem::setPointText(const QPointF &point, const QString &text)
{
    // A point such as (-1, 5) leaves the previous caption and position standing.
    if (point.x() < 0 || point.y() < 0)
        return;
    m_label.setText(text, Qt::AlignVCenter);
    setPos(point);
}

} // namespace Ovrana
