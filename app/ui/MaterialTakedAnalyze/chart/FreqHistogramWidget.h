#ifndef APP_UI_MATERIALTAKEDANALYZE_CHART_FREQHISTOGRAMWIDGET_H
#define APP_UI_MATERIALTAKEDANALYZE_CHART_FREQHISTOGRAMWIDGET_H

#include <QWidget>

#include <string>
#include <vector>

class QWheelEvent;

namespace ChartKit {
class XYChart;
}

namespace Ovrana {

class HistogramViewer;

// How a rule's pixel temperatures spread over N equal groups: one bar per
// group with its share of the pixels in per cent.
class FreqHistogramWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FreqHistogramWidget(QWidget *parent = nullptr);
    ~FreqHistogramWidget() override;

    // Celsius samples; non-finite ones are left out. Without samples the
    // chart stays as it is.
    void setTemperatures(std::vector<double> samples);
    // One colour list (0xRRGGBB) per group, drawn as a gradient along the bar.
    void setGroupColors(const std::vector<std::vector<unsigned>> &lists);
    int groupCount() const { return m_groupCount; }
    void clearChart();

    HistogramViewer *viewer() const { return m_pHistogramViewer; }
    ChartKit::XYChart *chart() const { return m_chart; }
    unsigned barColor() const { return m_barColor; }
    double highest() const { return m_highest; }
    double lowest() const { return m_lowest; }
    const std::vector<double> &shares() const { return m_shares; }
    const std::vector<std::string> &labels() const { return m_labels; }
    const std::vector<double> &samples() const { return m_samples; }
    // The gradient colour of group i in the last chart, 0 for plain bars.
    int groupGradient(int i) const;

public slots:
    void onMouseWheelChart(QWheelEvent *event);
    void onOpenSettingDlg();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawChart();

    HistogramViewer *m_pHistogramViewer;
    ChartKit::XYChart *m_chart = nullptr;
    int m_groupCount = 25;
    unsigned m_barColor = 0x6661FF;
    std::vector<std::vector<unsigned>> m_groupColors;
    double m_barGap = 0.25;
    double m_highest = 0;
    double m_lowest = 0;
    double m_groupWidth = 0;
    std::vector<double> m_shares;
    std::vector<std::string> m_labels;
    std::vector<double> m_samples;
    std::vector<int> m_gradients;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CHART_FREQHISTOGRAMWIDGET_H
