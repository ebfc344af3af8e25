#ifndef APP_REPORT_EDITOR_HISTOGRAMCHARTCONFIGUI_H
#define APP_REPORT_EDITOR_HISTOGRAMCHARTCONFIGUI_H

#include "app/report/editor/ChartCellConfigUI.h"

namespace TesselControl {
class CDoubleSpinBox;
}

namespace Ovrana {

class HistogramChartItem;

// Panel of the histogram cell: size, linked picture, rule and bin count.
class HistogramChartConfigUI : public ChartCellConfigUI
{
    Q_OBJECT
public:
    explicit HistogramChartConfigUI(HistogramChartItem *cell);

    TesselControl::CLabel *binCountLabel() const;
    TesselControl::CDoubleSpinBox *binCountEdit() const;

public slots:
    // Rounded to a whole count; outside 2..64, or the cell's count, ignored.
    void onBinCountChanged(double value);
    void onBinCountEditingFinished();

protected:
    Form form() const override;
    ChartCellItem *chartCell() const override;
    bool askRules(RadiometricCellItem *picture, std::map<int, Rule *> &rules) const override;
    int cellRuleId() const override;
    void setCellRuleId(int ruleId) override;
    int entryAfterPictureChosen() const override;
    void buildExtra(QWidget *container, QVBoxLayout *main) override;
    void fillExtra() override;
    void connectExtra() override;

private:
    HistogramChartItem *histogramCell() const;

    QPointer<TesselControl::CLabel> m_binCountLabel;
    QPointer<TesselControl::CDoubleSpinBox> m_binCountEdit;
};

} // namespace Ovrana

#endif
