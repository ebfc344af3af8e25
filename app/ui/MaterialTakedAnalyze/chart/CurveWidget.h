#ifndef APP_UI_MATERIALTAKEDANALYZE_CHART_CURVEWIDGET_H
#define APP_UI_MATERIALTAKEDANALYZE_CHART_CURVEWIDGET_H

#include "app/report/model/CurveSeriesData.h"

#include <QWidget>

#include <vector>

class QMouseEvent;

namespace Ovrana {

class CurveViewer;

// The temperature profile of a line or polyline rule, with a track cursor
// that follows the nearest sample.
class CurveWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CurveWidget(QWidget *parent = nullptr);
    ~CurveWidget() override;

    void setCurve(const CurveSeriesData &curve);
    // No chart at all, as for a line without computed temperatures.
    void clearChart();
    CurveViewer *viewer() const { return m_pCurveViewer; }

    // The track cursor as last drawn: line position and the last label.
    struct TrackCursor
    {
        int lineX = -1;
        int labelX = -1;
        int labelY = -1;
        int alignment = 0;
        QString label;
    };
    TrackCursor trackCursor() const { return m_track; }

public slots:
    void onMouseMovePlotArea(QMouseEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawChart();

    CurveViewer *m_pCurveViewer;
    std::vector<CurveSeriesData> m_curves;
    TrackCursor m_track;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CHART_CURVEWIDGET_H
