/*
 * Plots a temperature curve and lets a tracking line with a value label follow the mouse.
 * setCurve() keeps the data and drawChart() builds a new chart from it, again on each resize;
 * clearChart() drops both. The viewer holds the current chart, but this widget deletes it whenever
 * it is replaced, cleared or destroyed. Mouse moves over the plot area draw on the chart's dynamic
 * layer and record the cursor in m_track.
 */
#include "app/ui/MaterialTakedAnalyze/chart/CurveWidget.h"

#include "app/ui/MaterialTakedAnalyze/chart/ChartFonts.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveViewer.h"
#include "platform/chartkit/DrawArea.h"
#include "platform/chartkit/TTFText.h"
#include "platform/chartkit/XYChart.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace Ovrana {

using namespace ChartKit;

CurveWidget::CurveWidget(QWidget *parent)
    : QWidget(parent)
    , m_pCurveViewer(new CurveViewer(this))
{
    ChartFonts::install();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CurveWidget"));
    resize(108, 54);
    setWindowTitle(tr("CurveWidget"));
    m_pCurveViewer->setObjectName(QStringLiteral("pCurveViewer"));
    m_pCurveViewer->setGeometry(0, 0, 54, 12);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // setSizePolicy() replaces the whole policy, so the height-for-width flag is carried over from
    // the old one.
    policy.setHeightForWidth(m_pCurveViewer->sizePolicy().hasHeightForWidth());
    m_pCurveViewer->setSizePolicy(policy);
    m_pCurveViewer->setStyleSheet(QStringLiteral("border:0px;\nbackground-color:#282D36;"));
    m_pCurveViewer->setText(QString());
    m_pCurveViewer->setScaledContents(true);
    m_pCurveViewer->setMinimumSize(1, 1);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pCurveViewer, 0, 0);
    connect(m_pCurveViewer, &CurveViewer::mouseMovePlotArea, this, &CurveWidget::onMouseMovePlotArea);
}

CurveWidget::~CurveWidget()
{
    // The viewer is a child and outlives this body, so the chart is detached before it is deleted;
    // otherwise the viewer would keep a dangling pointer.
    BaseChart *chart = m_pCurveViewer->getChart();
    m_pCurveViewer->setChart(nullptr);
    delete chart;
}

void CurveWidget::setCurve(const CurveSeriesData &curve)
{
    // Clearing first keeps the list at one curve at most, as each call replaces the previous
    // curve.
    m_curves.clear();
    // A line without one computed temperature gets no chart: an axis drawn
    // around nothing would read 0.
    const bool anyValue
        = std::any_of(curve.values.begin(), curve.values.end(), [](double t) { return std::isfinite(t); });
    // One finite value is enough: {NaN, 21.5} is drawn, while {NaN, NaN} and an empty list clear
    // the chart.
    if (!anyValue) {
        clearChart();
        return;
    }
    m_curves.push_back(curve);
    drawChart();
}

void CurveWidget::clearChart()
{
    m_curves.clear();
    m_track = TrackCursor();
    // The pointer has to be fetched before setChart(nullptr), since the viewer is the only place
    // that holds it.
    BaseChart *old = m_pCurveViewer->getChart();
    m_pCurveViewer->setChart(nullptr);
    delete old;
    update();
}

void CurveWidget::resizeEvent(QResizeEvent *event)
{
    // The chart is built for a fixed pixel size, so a new widget size needs a new chart.
    if (!m_curves.empty())
        drawChart();
    QWidget::resizeEvent(event);
}

void CurveWidget::drawChart()
{
    if (m_curves.empty())
        return;
    // The old chart stays in the viewer until the new one has taken its place, and only then is it
    // deleted.
    BaseChart *old = m_pCurveViewer->getChart();
    const int w = width();
    const int h = height();
    auto *chart = new XYChart(w, h, BackgroundColor, Transparent, 0);
    // The margins are 40 left, 30 top, 50 right and 60 bottom: a 400 by 300 widget gets a plot
    // area of 310 by 210.
    chart->setPlotArea(40, 30, w - 90, h - 90, 0x282D36, 0x282D36, Transparent, 0x3A3E46, Transparent);
    chart->setDefaultFonts(ChartFonts::defaultFont());
    chart->setBackground(0x282D36, Transparent, 0);

    Axis *x = chart->xAxis();
    x->setColors(0x999999, TextColor, TextColor, 0x66999999);
    x->setLabelStyle(ChartFonts::defaultFont(), 8, 0x99FFFFFF, 0);
    Axis *y = chart->yAxis();
    y->setColors(Transparent, TextColor, Transparent, Transparent);
    y->setLabelStyle(ChartFonts::defaultFont(), 8, 0x99FFFFFF, 0);
    // The unit only labels the axis. The values are plotted as they come, so the caller must
    // supply them in this unit.
    const int unit = InternationalSetting().tempUnit();
    y->setTitle(tr("AHbBcAzq").arg(temperatureUnitText(unit)), ChartFonts::titleFont(), 8, 0x66FFFFFF);
    y->setTitlePos(TopRight2, 3);
    y->setTickDensity(32, 16);

    LineLayer *layer = chart->addLineLayer2(0, 0);
    layer->setLineWidth(2);
    std::size_t n = 0;
    for (const CurveSeriesData &curve : m_curves) {
        // Colour and name of the record are not used: every curve looks
        // alike and carries a track label.
        layer->addDataSet(curve.values, 0x4D69F4, QStringLiteral("aaa"));
        n = std::max(n, curve.values.size());
    }
    // The x values run from 1 to the length of the longest curve, so five samples span 1 to 5.
    layer->setXData2(1.0, double(n));
    m_pCurveViewer->setChart(chart);
    delete old;
}

void CurveWidget::onMouseMovePlotArea(QMouseEvent *)
{
    auto *chart = dynamic_cast<XYChart *>(m_pCurveViewer->getChart());
    if (!chart)
        return;
    const int mouseX = m_pCurveViewer->getPlotAreaMouseX();
    DrawArea *d = chart->initDynamicLayer();
    const PlotArea *pa = chart->getPlotArea();
    const double xValue = chart->getNearestXValue(mouseX);
    // The line snaps to the nearest sample instead of following the mouse pixel, so line, dot and
    // label share one x position.
    const int xCoor = chart->getXCoor(xValue);
    d->vline(pa->getTopY(), pa->getBottomY(), xCoor, d->dashLineColor(0xFFFFFF, 0x0101));
    m_track = TrackCursor();
    m_track.lineX = xCoor;

    for (int i = 0; i < chart->getLayerCount(); ++i) {
        Layer *layer = chart->getLayerByZ(i);
        const int xIndex = layer->getXIndexOf(xValue, 0);
        for (int j = 0; j < layer->getDataSetCount(); ++j) {
            DataSet *set = layer->getDataSetByZ(j);
            const int yCoor = chart->getYCoor(set->getPosition(xIndex), set->getUseYAxis());
            const int colour = set->getDataColor();
            // Points outside the plot area, transparent sets and unnamed sets get no label. The
            // name given in drawChart() is therefore needed for tracking, though its text is not
            // shown.
            if (yCoor < pa->getTopY() || yCoor > pa->getBottomY() || colour == Transparent
                || set->getDataName().isEmpty())
                continue;
            d->circle(xCoor, yCoor, 4, 4, colour, colour);
            // The label background takes the curve's colour in hexadecimal, so 0x4D69F4 becomes
            // bgColor=4d69f4.
            const QString label = QStringLiteral("<*font,bgColor=%1*>").arg(unsigned(colour), 0, 16)
                + chart->formatValue(set->getValue(xIndex), QStringLiteral("{value|1}"))
                + QStringLiteral(" <*font*>");
            TTFText *text = d->text3(label, ChartFonts::cursorFont(), 8);
            const int middle = (pa->getLeftX() + pa->getRightX()) / 2;
            // The label goes on the side facing the middle, which keeps it away from the nearer
            // edge. With a plot area from 40 to 350 the middle is 195: a line at 300 puts the
            // label at 295, right-aligned, and one at 100 puts it at 105, left-aligned.
            const bool right = xCoor > middle;
            m_track.labelX = right ? xCoor - 5 : xCoor + 5;
            m_track.labelY = yCoor;
            m_track.alignment = right ? Right : Left;
            m_track.label = label;
            text->draw(m_track.labelX, yCoor, 0xFFFFFF, m_track.alignment);
            text->destroy();
        }
    }
    m_pCurveViewer->updateDisplay();
    m_pCurveViewer->removeDynamicLayer(QStringLiteral("mouseLeavePlotArea"));
}

} // namespace Ovrana
