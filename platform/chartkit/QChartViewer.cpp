/*
 * Shows a chart's rendered image in a label and turns mouse positions on the widget into chart
 * pixels. A mouse move stores the converted position, refreshes the tool tip from the image map,
 * then emits the plot area signal or, when the mouse has just left the plot, handles the leave.
 * setChart clears the map areas, so setImageMap has to come after it. The chart is held by a bare
 * pointer: its owner must call setChart with another chart or null before deleting it.
 */
#include "platform/chartkit/QChartViewer.h"

#include "platform/chartkit/XYChart.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QRegularExpression>
#include <QWheelEvent>

#include <algorithm>

namespace ChartKit {

QChartViewer::QChartViewer(QWidget *parent)
    : QLabel(parent)
{
    // Without tracking, Qt sends move events only while a mouse button is held down.
    setMouseTracking(true);
}

XYChart *QChartViewer::xyChart() const
{
    // Null without a chart and also for a chart of another kind; callers then work without a plot
    // area.
    return dynamic_cast<XYChart *>(m_chart);
}

void QChartViewer::setChart(BaseChart *chart)
{
    m_chart = chart;
    m_areas.clear();
    setToolTip(QString());
    updateDisplay();
}

void QChartViewer::updateDisplay()
{
    if (!m_chart) {
        setPixmap(QPixmap());
        return;
    }
    setPixmap(QPixmap::fromImage(m_chart->makeImage()));
}

QPointF QChartViewer::toChart(const QPointF &widgetPos) const
{
    if (!m_chart || width() <= 0 || height() <= 0)
        return widgetPos;
    if (!hasScaledContents())
        return widgetPos;
    // With scaled contents the image is stretched over the label: an 800 pixel wide chart in a 400
    // pixel wide label turns widget x 100 into chart x 200.
    return QPointF(widgetPos.x() * m_chart->getWidth() / width(), widgetPos.y() * m_chart->getHeight() / height());
}

int QChartViewer::getPlotAreaMouseX() const
{
    XYChart *chart = xyChart();
    if (!chart)
        return int(m_mouse.x());
    const PlotArea *pa = chart->getPlotArea();
    return std::clamp(int(m_mouse.x()), pa->getLeftX(), pa->getRightX());
}

int QChartViewer::getPlotAreaMouseY() const
{
    XYChart *chart = xyChart();
    if (!chart)
        return int(m_mouse.y());
    const PlotArea *pa = chart->getPlotArea();
    return std::clamp(int(m_mouse.y()), pa->getTopY(), pa->getBottomY());
}

bool QChartViewer::isMouseOnPlotArea() const
{
    return m_onPlotArea;
}

void QChartViewer::removeDynamicLayer(const QString &eventName)
{
    m_removeOn = eventName;
}

void QChartViewer::setImageMap(const QString &imageMap)
{
    static const QRegularExpression area(QStringLiteral("<area\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression coords(QStringLiteral("coords\\s*=\\s*\"(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)\""));
    static const QRegularExpression title(QStringLiteral("title\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\")"));
    m_areas.clear();
    auto it = area.globalMatch(imageMap);
    while (it.hasNext()) {
        const QString attributes = it.next().captured(1);
        const QRegularExpressionMatch c = coords.match(attributes);
        // Areas whose coords are not exactly four whole numbers in double quotes are skipped.
        if (!c.hasMatch())
            continue;
        const QRegularExpressionMatch t = title.match(attributes);
        Area a;
        // The map's right and bottom are exclusive while QRect stores the last pixel, hence the
        // minus 1: coords 10,20,30,40 give a rectangle of 20 by 20 pixels.
        a.rect = QRect(QPoint(c.captured(1).toInt(), c.captured(2).toInt()),
                       QPoint(c.captured(3).toInt() - 1, c.captured(4).toInt() - 1)).normalized();
        // A group that took no part in the match is null, so a null first group means that the
        // title stood in double quotes.
        a.title = t.hasMatch() ? (t.captured(1).isNull() ? t.captured(2) : t.captured(1)) : QString();
        m_areas.push_back(a);
    }
}

QString QChartViewer::imageMapTitleAt(const QPoint &widgetPos) const
{
    const QPointF p = toChart(widgetPos);
    // Where areas overlap, the first one in the map's order wins.
    for (const Area &a : m_areas) {
        if (a.rect.contains(p.toPoint()))
            return a.title;
    }
    return QString();
}

void QChartViewer::mouseMoveEvent(QMouseEvent *event)
{
    m_mouse = toChart(event->localPos());
    bool onPlot = false;
    if (XYChart *chart = xyChart()) {
        const PlotArea *pa = chart->getPlotArea();
        onPlot = m_mouse.x() >= pa->getLeftX() && m_mouse.x() <= pa->getRightX() && m_mouse.y() >= pa->getTopY()
            && m_mouse.y() <= pa->getBottomY();
    }
    const bool wasOnPlot = m_onPlotArea;
    // Set before the signal goes out, so that a receiver asking isMouseOnPlotArea gets the state
    // for this event.
    m_onPlotArea = onPlot;
    if (hasImageMap()) {
        const QString tip = imageMapTitleAt(event->pos());
        if (tip != toolTip())
            setToolTip(tip);
    }
    if (onPlot)
        emit mouseMovePlotArea(event);
    else if (wasOnPlot)
        mouseLeft(false);
    QLabel::mouseMoveEvent(event);
}

void QChartViewer::leaveEvent(QEvent *event)
{
    const bool wasOnPlot = m_onPlotArea;
    m_onPlotArea = false;
    if (wasOnPlot)
        mouseLeft(false);
    // Leaving the widget from inside the plot counts as leaving both, plot area first, so the
    // dynamic layer goes whichever of the two events was named.
    mouseLeft(true);
    QLabel::leaveEvent(event);
}

void QChartViewer::mouseLeft(bool leftChart)
{
    const QString name = leftChart ? QStringLiteral("mouseLeaveChart") : QStringLiteral("mouseLeavePlotArea");
    if (m_removeOn != name || !m_chart)
        return;
    m_chart->removeDynamicLayer();
    // The label still holds the image with the layer in it, so the chart has to be drawn again.
    updateDisplay();
}

void QChartViewer::wheelEvent(QWheelEvent *event)
{
    // Accepted up front, so the event ends here unless a receiver calls ignore(); it then goes on
    // to QLabel.
    event->accept();
    emit mouseWheel(event);
    // Zoom is not offered: a ratio of 1 leaves the chart as it is. The
    // event stays as the signal's receivers left it.
    if (!event->isAccepted())
        QLabel::wheelEvent(event);
}

} // namespace ChartKit
