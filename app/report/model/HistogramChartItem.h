#ifndef APP_REPORT_MODEL_HISTOGRAMCHARTITEM_H
#define APP_REPORT_MODEL_HISTOGRAMCHARTITEM_H

#include "app/report/model/ChartCellItem.h"

#include <vector>

namespace Ovrana {

// The distribution of the pixel temperatures of one rule of the linked
// picture, drawn as a bar chart of percentages.
class HistogramChartItem : public ChartCellItem
{
public:
    enum { Type = ReportItemType::Histogram };
    static constexpr int Code = 7;
    static constexpr int DefaultBinCount = 25;
    static constexpr int MinBinCount = 2;
    static constexpr int MaxBinCount = 64;

    HistogramChartItem(int width, int height, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ChartCellItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    // 1: the content size changed, the chart is drawn again.
    QVariant command(int code, const QVariant &argument) override;
    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    int ruleId() const { return m_ruleId; }
    // Counts the pixel temperatures of that rule of the linked picture.
    void setRuleId(int ruleId);
    int binCount() const { return m_binCount; }
    // False, nothing changed, outside 2..64.
    bool setBinCount(int count);

    const std::vector<double> &values() const { return m_values; }
    const std::vector<double> &bins() const { return m_bins; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // Sets the values directly and counts them (the rule's pixels elsewhere).
    void setValues(const std::vector<double> &values);
    // Bins as percentages of the values; nothing while hidden or empty.
    void computeHistogram();

protected:
    void fillChartInput(ChartCellInput &input) const override;
    qint32 savedRuleId() const override { return m_ruleId; }
    void applyLoadedRule(qint32 ruleId) override { setRuleId(ruleId); }

private:
    // The rule's temperatures into the values and counted; false, nothing
    // changed, when the picture cannot give them.
    bool takeRule(int ruleId);

    int m_ruleId = 0;
    std::vector<double> m_values;
    std::vector<double> m_bins;
    double m_minimum = 0;
    double m_maximum = 0;
    int m_binCount = DefaultBinCount;
};

} // namespace Ovrana

#endif
