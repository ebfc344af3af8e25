#ifndef APP_REPORT_MODEL_CHARTCELLITEM_H
#define APP_REPORT_MODEL_CHARTCELLITEM_H

#include "app/report/model/ReportCellItemWithLinkedPic.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"

#include <memory>

namespace Ovrana {

class ChartCellRenderer;
struct ChartCellInput;

// What the curve and the histogram cell share: a chart of one rule of the
// linked picture, kept in the report pixmap cache and painted from there,
// and the payload of sizes, rectangle, link and rule id.
class ChartCellItem : public ReportCellItemWithLinkedPic, public OutputPixmap
{
public:
    ChartCellItem(int width, int height, int nodeFlags, QGraphicsItem *parent);
    ~ChartCellItem() override;

    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;
    // Values are kept in Celsius and converted when drawn.
    void onTempUnitChanged(int previous, int current) override;

    // The chart made afresh; null when there is nothing to draw.
    QPixmap outputPixmap() override;
    // What the painter draws: the cached chart, null (placeholder) while
    // there is none.
    QPixmap cachedOutputPixmap() override;
    QPixmap outputPixmapOrPlaceholder() override;

    // Draws the chart again (coalesced, in the background).
    void refreshChart();
    // What the chart shows now, in the current display unit.
    ChartCellInput chartInput() const;
    ChartCellRenderer *renderer() const { return m_renderer.get(); }
    int pixmapCacheId() const;

protected:
    virtual void fillChartInput(ChartCellInput &input) const = 0;
    // The rule id written last in the payload, and what a load does with it.
    virtual qint32 savedRuleId() const = 0;
    virtual void applyLoadedRule(qint32 ruleId) = 0;

private:
    std::unique_ptr<ChartCellRenderer> m_renderer;
};

} // namespace Ovrana

#endif
