/*
 * Counts the pixel temperatures of one rule into equally wide bins and hands them to the chart as
 * percentages. A new picture, a picture update or a chosen rule leads to takeRule(), which fetches
 * the temperatures and passes them through setValues() to computeHistogram(), and that redraws the
 * chart. The values are kept in m_values, so a new bin count is applied without asking the picture
 * again.
 */
#include "app/report/model/HistogramChartItem.h"

#include "app/control/takedMaterial/Rule.h"
#include "app/report/editor/HistogramChartConfigUI.h"
#include "app/report/model/ChartCellRenderer.h"
#include "app/report/model/RadiometricCellItem.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <map>

namespace Ovrana {

HistogramChartItem::HistogramChartItem(int width, int height, QGraphicsItem *parent)
    : ChartCellItem(width, height, 4, parent)
{
    setConfigUI(new HistogramChartConfigUI(this));
}

QVariant HistogramChartItem::command(int code, const QVariant &argument)
{
    if (code == 1) {
        refreshChart();
        return QVariant();
    }
    return ChartCellItem::command(code, argument);
}

bool HistogramChartItem::setBinCount(int count)
{
    if (count < MinBinCount || count > MaxBinCount)
        return false;
    m_binCount = count;
    computeHistogram();
    QGraphicsItem::update();
    return true;
}

void HistogramChartItem::setValues(const std::vector<double> &values)
{
    m_values = values;
    computeHistogram();
}

bool HistogramChartItem::takeRule(int ruleId)
{
    std::vector<double> temperatures;
    if (!linkedPic() || !linkedPic()->rulePixelTemperatures(ruleId, temperatures))
        return false;
    m_ruleId = ruleId;
    setValues(temperatures);
    return true;
}

void HistogramChartItem::setRuleId(int ruleId)
{
    RadiometricCellItem *picture = linkedPic();
    if (!picture || !picture->isTypeOf(RadiometricCellItem::Type))
        return;
    std::map<int, Rule *> rules;
    if (!picture->rules(rules)) {
        qDebug() << "Get zero rules.";
        rules.clear();
    }
    // Without rules the id is only remembered; update() takes it once the picture has a rule with
    // that id.
    if (rules.empty()) {
        m_ruleId = ruleId;
        return;
    }
    takeRule(ruleId);
}

void HistogramChartItem::setLinkedPic(RadiometricCellItem *cell)
{
    // Null never unlinks a chart cell.
    if (!cell)
        return;
    // The base goes first, because setRuleId() below reaches the picture through linkedPic().
    ChartCellItem::setLinkedPic(cell);
    std::map<int, Rule *> rules;
    if (!cell->rules(rules)) {
        qDebug() << "Get zero rule.";
        return;
    }
    if (!rules.empty())
        setRuleId(rules.begin()->first);
}

void HistogramChartItem::update(ISubject<RadiometricCellItem> *)
{
    RadiometricCellItem *picture = linkedPic();
    if (!picture || !picture->isTypeOf(RadiometricCellItem::Type))
        return;
    std::map<int, Rule *> rules;
    if (!picture->rules(rules))
        rules.clear();
    int id = m_ruleId;
    // The chosen rule is kept while it exists, otherwise the lowest id steps in: with id 3 chosen
    // and rules 1 and 4 present, rule 1 is taken.
    if (rules.find(id) == rules.end()) {
        if (rules.empty()) {
            m_values.clear();
            refreshChart();
            return;
        }
        id = rules.begin()->first;
    }
    if (id == -1) {
        m_values.clear();
        refreshChart();
        return;
    }
    takeRule(id);
}

void HistogramChartItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    ChartCellItem::subjectDestroyed(subject);
    m_minimum = 0;
    m_ruleId = 0;
    m_values.clear();
    m_bins.clear();
    refreshChart();
}

void HistogramChartItem::computeHistogram()
{
    // Stopping on empty values also protects the dereferences of the range and the division by the
    // count below.
    if (!isVisible() || m_values.empty())
        return;
    const auto range = std::minmax_element(m_values.begin(), m_values.end());
    m_minimum = *range.first;
    m_maximum = *range.second;
    // A single value has no spread, so it gets a range of 100: with 25 bins each is 4 wide, and
    // the value fills bin 0 with 100 percent.
    if (m_values.size() == 1 && m_maximum - m_minimum < 1e-6)
        m_maximum = m_minimum + 100;
    const int n = m_binCount;
    const double width = (m_maximum - m_minimum) / n;
    m_bins.assign(std::size_t(n), 0.0);
    // Equal values give a width of 0: nothing is counted, every bin stays 0.
    if (width > 0 && std::isfinite(width)) {
        for (double v : m_values) {
            double index = std::floor((v - m_minimum) / width);
            if (!std::isfinite(index))
                continue;
            // The maximum falls just past the last bin. From 20 to 70 in 25 bins the width is 2,
            // so 70 gives index 25 and is counted in bin 24.
            if (index == n)
                index = n - 1;
            if (index >= 0 && index < n)
                m_bins[std::size_t(index)] += 1;
        }
    }
    const double count = double(m_values.size());
    for (double &bin : m_bins)
        bin = bin / count * 100;
    refreshChart();
}

void HistogramChartItem::fillChartInput(ChartCellInput &input) const
{
    input.kind = ChartCellInput::Histogram;
    input.bins = m_bins;
    // Judged by the values, not the bins: update() can clear m_values while the bins of the last
    // count remain.
    input.hasValues = !m_values.empty();
    input.minimum = m_minimum;
    input.maximum = m_maximum;
}

} // namespace Ovrana
