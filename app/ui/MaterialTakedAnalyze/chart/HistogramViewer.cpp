#include "app/ui/MaterialTakedAnalyze/chart/HistogramViewer.h"

#include <QPainter>
#include <QSvgRenderer>

namespace Ovrana {

HistogramViewer::HistogramViewer(QWidget *parent)
    : ChartKit::QChartViewer(parent)
{
}

QRect HistogramViewer::noDataRect(int w, int h)
{
    return QRect((w - 64) / 2, (h - 64) / 2 - 16, 64, 64);
}

QString HistogramViewer::noDataPicture()
{
    return QStringLiteral(":/Editor/DockWidget/Images/DockWidget/default_no_data_d.svg");
}

void HistogramViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit signalDoubleClicked();
    ChartKit::QChartViewer::mouseDoubleClickEvent(event);
}

void HistogramViewer::paintEvent(QPaintEvent *event)
{
    ChartKit::QChartViewer::paintEvent(event);
    if (getChart())
        return;
    // The picture is centred in whatever size the layout gives the viewer: a
    // size fixed here would keep the chart drawn later squeezed into it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QSvgRenderer picture(noDataPicture());
    picture.render(&painter, noDataRect(width(), height()));
}

void HistogramViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

} // namespace Ovrana
