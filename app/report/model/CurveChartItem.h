#ifndef APP_REPORT_MODEL_CURVECHARTITEM_H
#define APP_REPORT_MODEL_CURVECHARTITEM_H

#include "app/report/model/ChartCellItem.h"
#include "app/report/model/CurveSeriesData.h"

#include <QMap>

#include <map>

namespace Ovrana {

class Rule;

// The temperature profile along one line or polyline rule of the linked
// picture, drawn as a line chart.
class CurveChartItem : public ChartCellItem
{
public:
    enum { Type = ReportItemType::CurveChart };
    static constexpr int Code = 13;

    CurveChartItem(int width, int height, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ChartCellItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    // The smallest rule id with a curve, -1 without one.
    int ruleId() const;
    void setRuleId(int ruleId);
    // Takes the temperatures of a line or polyline rule of the linked
    // picture; anything else leaves the curves as they are.
    void addRuleCurve(int ruleId);
    const QMap<int, CurveSeriesData> &series() const { return m_series; }

protected:
    // Every placement, moves included, draws the chart again.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void fillChartInput(ChartCellInput &input) const override;
    qint32 savedRuleId() const override { return ruleId(); }
    void applyLoadedRule(qint32 ruleId) override;

private:
    // Empties the curves and adds the first of the given line rules.
    void takeFirstLineRule(const std::map<int, Rule *> &lineRules);

    QMap<int, CurveSeriesData> m_series;
};

} // namespace Ovrana

#endif
