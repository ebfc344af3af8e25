#ifndef PLATFORM_CHARTKIT_QCHARTVIEWER_H
#define PLATFORM_CHARTKIT_QCHARTVIEWER_H

#include <QLabel>
#include <QRect>
#include <QString>
#include <QVector>

class QMouseEvent;
class QWheelEvent;

namespace ChartKit {

class BaseChart;
class XYChart;

// Shows a chart in a label. It tracks the mouse over the chart's plot area
// (signal mouseMovePlotArea), drops the chart's dynamic layer on the named
// mouse event, and shows the title of the image-map area under the mouse
// as its tool tip. The viewer does not own its chart.
class QChartViewer : public QLabel
{
    Q_OBJECT

public:
    explicit QChartViewer(QWidget *parent = nullptr);

    // Shows `chart` (may be null) and drops the image map.
    void setChart(BaseChart *chart);
    BaseChart *getChart() const { return m_chart; }
    // Draws the chart, dynamic layer included, again.
    void updateDisplay();
    // Mouse x and y in chart pixels, clamped into the plot area.
    int getPlotAreaMouseX() const;
    int getPlotAreaMouseY() const;
    bool isMouseOnPlotArea() const;
    // The dynamic layer goes on `eventName` ("mouseLeavePlotArea" or
    // "mouseLeaveChart"); empty: it stays.
    void removeDynamicLayer(const QString &eventName);

    // Image map text (FORMAT.md); empty removes it.
    void setImageMap(const QString &imageMap);
    bool hasImageMap() const { return !m_areas.isEmpty(); }
    // Title of the area at a widget position; empty outside every area.
    QString imageMapTitleAt(const QPoint &widgetPos) const;

    void setMouseWheelZoomRatio(double ratio) { m_zoomRatio = ratio; }
    double getMouseWheelZoomRatio() const { return m_zoomRatio; }

    // Widget position in chart pixels.
    QPointF toChart(const QPointF &widgetPos) const;

signals:
    void mouseMovePlotArea(QMouseEvent *event);
    // Before the viewer's own wheel handling.
    void mouseWheel(QWheelEvent *event);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Area
    {
        QRect rect;
        QString title;
    };
    void mouseLeft(bool leftChart);
    XYChart *xyChart() const;

    BaseChart *m_chart = nullptr;
    QVector<Area> m_areas;
    QPointF m_mouse{-1, -1};
    bool m_onPlotArea = false;
    QString m_removeOn;
    double m_zoomRatio = 1;
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_QCHARTVIEWER_H
