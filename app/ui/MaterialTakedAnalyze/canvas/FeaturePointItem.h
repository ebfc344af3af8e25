#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_FEATUREPOINTITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_FEATUREPOINTITEM_H

#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "senv/svc/model/graphicsItem/GraphicsItem.h"

namespace Ovrana {

// Marker of the whole picture's minimum (kind 0), maximum (1) or centre (2)
// pixel with a caption in the marker's colour.
class FeaturePointItem : public GraphicsItem
{
public:
    enum { Type = ItemType::FeaturePoint };

    FeaturePointItem(int kind, QGraphicsItem *parent);
    ~FeaturePointItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;

    QPointF labelAnchor() const;
    // Ignored for a point with a negative coordinate.
    void setPointText(const QPointF &point, const QString &text);

    int kind() const { return m_kind; }
    const TextItem &label() const { return m_label; }

private:
    int m_kind;
    TextItem m_label;
};

} // namespace Ovrana

#endif
