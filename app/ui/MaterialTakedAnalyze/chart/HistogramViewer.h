#ifndef APP_UI_MATERIALTAKEDANALYZE_CHART_HISTOGRAMVIEWER_H
#define APP_UI_MATERIALTAKEDANALYZE_CHART_HISTOGRAMVIEWER_H

#include "platform/chartkit/QChartViewer.h"

namespace Ovrana {

// The viewer of the temperature histogram; paints a no-data picture while
// it has no chart.
class HistogramViewer : public ChartKit::QChartViewer
{
    Q_OBJECT

public:
    explicit HistogramViewer(QWidget *parent = nullptr);

    // Where the no-data picture goes in a w x h viewer.
    static QRect noDataRect(int w, int h);
    static QString noDataPicture();

signals:
    void signalDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CHART_HISTOGRAMVIEWER_H
