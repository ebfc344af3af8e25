/*
 * Keeps temperature curves keyed by rule id and hands their values to the chart renderer. Linking
 * a picture, a notification from it and loading a stored rule all end in addRuleCurve, which reads
 * the values through the linked picture. Callers that replace the curve empty the map first and
 * redraw themselves only if it stays empty, since a successful add has already redrawn.
 */
#include "app/report/model/CurveChartItem.h"

#include "app/control/takedMaterial/Rule.h"
#include "app/report/editor/CurveChartItemConfigUI.h"
#include "app/report/model/ChartCellRenderer.h"
#include "app/report/model/RadiometricCellItem.h"

#include <map>

namespace Ovrana {

CurveChartItem::CurveChartItem(int width, int height, QGraphicsItem *parent)
    : ChartCellItem(width, height, 1, parent)
{
    setConfigUI(new CurveChartItemConfigUI(this));
}

int CurveChartItem::ruleId() const
{
    // QMap sorts by key, so with curves for rules 3 and 7 this gives 3.
    return m_series.isEmpty() ? -1 : m_series.firstKey();
}

void CurveChartItem::setRuleId(int ruleId)
{
    m_series.clear();
    addRuleCurve(ruleId);
    // A rule that gives no curve leaves the placeholder, not the old curve.
    if (m_series.isEmpty())
        refreshChart();
}

void CurveChartItem::addRuleCurve(int ruleId)
{
    RadiometricCellItem *picture = linkedPic();
    if (!picture || !picture->isTypeOf(RadiometricCellItem::Type))
        return;
    std::map<int, Rule *> rules;
    if (!picture->rules(rules))
        return;
    const auto found = rules.find(ruleId);
    if (found == rules.end() || !found->second)
        return;
    const int shape = found->second->type();
    if (shape != Rule::Line && shape != Rule::Polyline)
        return;
    std::vector<double> temperatures;
    if (!picture->rulePixelTemperatures(ruleId, temperatures))
        return;
    // The entry is created only after every check has passed; indexing earlier would insert an
    // empty curve that ruleId() then reports.
    CurveSeriesData &curve = m_series[ruleId];
    curve.values = std::move(temperatures);
    curve.colour = QColor();
    curve.name.clear();
    refreshChart();
}

void CurveChartItem::takeFirstLineRule(const std::map<int, Rule *> &lineRules)
{
    m_series.clear();
    // std::map is ordered, so rules 4 and 9 give 4. Only the id is used; addRuleCurve looks the
    // rule up again.
    if (!lineRules.empty())
        addRuleCurve(lineRules.begin()->first);
    if (m_series.isEmpty())
        refreshChart();
}

void CurveChartItem::setLinkedPic(RadiometricCellItem *cell)
{
    // Null never unlinks a chart cell.
    if (!cell)
        return;
    // The link has to be made first, because addRuleCurve takes its data from linkedPic().
    ChartCellItem::setLinkedPic(cell);
    std::map<int, Rule *> lineRules;
    // Without a line rule the curve stays as it was.
    if (cell->lineRules(lineRules) && !lineRules.empty())
        takeFirstLineRule(lineRules);
}

void CurveChartItem::update(ISubject<RadiometricCellItem> *)
{
    RadiometricCellItem *picture = linkedPic();
    if (!picture)
        return;
    std::map<int, Rule *> lineRules;
    // A read that has to wait keeps the last curve; the picture calls again.
    if (!picture->lineRules(lineRules))
        return;
    // Unlike in setLinkedPic, a successful read that finds no line rules empties the chart.
    takeFirstLineRule(lineRules);
}

void CurveChartItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    ChartCellItem::subjectDestroyed(subject);
    m_series.clear();
    refreshChart();
}

void CurveChartItem::applyLoadedRule(qint32 ruleId)
{
    // The stored rule holds, also over the one the link chose.
    setRuleId(ruleId);
}

QVariant CurveChartItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt sends this change only to items with the ItemSendsGeometryChanges flag, and after the new
    // position has been set.
    if (change == ItemPositionHasChanged)
        refreshChart();
    return ChartCellItem::itemChange(change, value);
}

void CurveChartItem::fillChartInput(ChartCellInput &input) const
{
    input.kind = ChartCellInput::Curve;
    // Curves are passed in ascending rule id, values only; colour and name stay behind.
    for (const CurveSeriesData &curve : m_series)
        input.series.push_back(curve.values);
}

} // namespace Ovrana
