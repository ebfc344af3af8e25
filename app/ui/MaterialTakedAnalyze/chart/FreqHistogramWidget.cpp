/*
 * Sorts temperature samples into groups of equal width and draws the share of each group as a bar.
 * New samples, new colours, a resize and an accepted settings dialog all end in drawChart, which
 * works out range, labels and shares again from the stored samples and builds a new chart instead
 * of changing the old one. The widget deletes the chart itself, so the viewer must let go of it
 * before that happens.
 */
#include "app/ui/MaterialTakedAnalyze/chart/FreqHistogramWidget.h"

#include "app/ui/MaterialTakedAnalyze/chart/ChartFonts.h"
#include "app/ui/MaterialTakedAnalyze/chart/ChartSettingDialog.h"
#include "app/ui/MaterialTakedAnalyze/chart/HistogramViewer.h"
#include "platform/chartkit/XYChart.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Ovrana {

using namespace ChartKit;

namespace {

constexpr double LabelPoints = 8;
constexpr double LabelAngle = -30;

// Room the slanted group labels need beside the plot's right end and under
// it, so that the widest one, drawn at the last group, shows whole.
QSize labelRoom(const std::vector<std::string> &labels)
{
    // The box around a text turned by 30 degrees: a label 60 pixels wide and 12 high needs ceil(60
    // * 0.866 + 6 * 0.5) = 55 to the right and ceil(60 * 0.5 + 6 * 0.866) = 36 below, so 57 x 40
    // with the spare pixels.
    const QFontMetrics metrics(resolveFont(ChartFonts::defaultFont(), LabelPoints));
    int widest = 0;
    for (const std::string &label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(label)));
    const double radians = std::abs(LabelAngle) * 3.14159265358979323846 / 180.0;
    const double halfHeight = metrics.height() / 2.0;
    const int right = int(std::ceil(widest * std::cos(radians) + halfHeight * std::sin(radians)));
    const int below = int(std::ceil(widest * std::sin(radians) + halfHeight * std::cos(radians)));
    // Past the anchor: 2 pixels under the axis, 2 to spare.
    return QSize(right + 2, below + 4);
}

} // namespace

FreqHistogramWidget::FreqHistogramWidget(QWidget *parent)
    : QWidget(parent)
    , m_pHistogramViewer(new HistogramViewer(this))
{
    ChartFonts::install();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FreqHistogramWidget"));
    resize(94, 71);
    setStyleSheet(QString());
    setWindowTitle(tr("FreqHistogramWidget"));
    m_pHistogramViewer->setObjectName(QStringLiteral("m_pHistogramViewer"));
    m_pHistogramViewer->setGeometry(0, 0, 54, 16);
    m_pHistogramViewer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An explicit minimum overrides the size hint, so the layout can shrink the viewer to 10
    // pixels whatever it shows. 16777215 is Qt's value for no maximum.
    m_pHistogramViewer->setMinimumSize(10, 10);
    m_pHistogramViewer->setMaximumSize(16777215, 16777215);
    m_pHistogramViewer->setStyleSheet(QStringLiteral("border:0px;\nbackground-color:#282D36;"));
    m_pHistogramViewer->setText(QString());
    m_pHistogramViewer->setScaledContents(true);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pHistogramViewer, 0, 0);
    connect(m_pHistogramViewer, &HistogramViewer::mouseWheel, this, &FreqHistogramWidget::onMouseWheelChart);
}

FreqHistogramWidget::~FreqHistogramWidget()
{
    // The viewer is a child widget and is destroyed later, by the QWidget destructor, so it must
    // not keep a pointer to the deleted chart.
    m_pHistogramViewer->setChart(nullptr);
    delete m_chart;
}

void FreqHistogramWidget::setTemperatures(std::vector<double> samples)
{
    // A NaN has no order, so it would spoil the minimum and maximum in drawChart, and an infinity
    // would make the group width infinite.
    samples.erase(std::remove_if(samples.begin(), samples.end(), [](double t) { return !std::isfinite(t); }),
                  samples.end());
    m_samples = std::move(samples);
    if (!m_samples.empty())
        drawChart();
}

void FreqHistogramWidget::setGroupColors(const std::vector<std::vector<unsigned>> &lists)
{
    // An empty list brings back plain bars. Without samples drawChart returns at once, and the
    // colours wait for the next setTemperatures.
    m_groupColors = lists;
    drawChart();
}

int FreqHistogramWidget::groupGradient(int i) const
{
    // Also 0 for an index out of range and for a group whose colour list has fewer than two
    // entries.
    return i >= 0 && i < int(m_gradients.size()) ? m_gradients[std::size_t(i)] : 0;
}

void FreqHistogramWidget::clearChart()
{
    if (m_pHistogramViewer->getChart()) {
        m_pHistogramViewer->setChart(nullptr);
        delete m_chart;
        m_chart = nullptr;
        m_gradients.clear();
        m_pHistogramViewer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_pHistogramViewer->setText(QString());
        // Without this the next resize would draw the cleared chart again. Group count, bar colour
        // and group colours stay for the next samples.
        m_samples.clear();
    }
    update();
}

void FreqHistogramWidget::resizeEvent(QResizeEvent *event)
{
    // The chart is built for a fixed pixel size, so a new size needs a new chart.
    if (!m_samples.empty())
        drawChart();
    QWidget::resizeEvent(event);
}

void FreqHistogramWidget::drawChart()
{
    if (m_samples.empty() || m_groupCount < 1)
        return;
    const int n = m_groupCount;
    const auto range = std::minmax_element(m_samples.begin(), m_samples.end());
    m_lowest = *range.first;
    m_highest = *range.second;
    // Equal samples would give a group width of 0 and a division by it below. With all samples at
    // 20 and 25 groups the range becomes 20 to 120, the width 4, and every sample falls into group
    // 0.
    if (m_highest == m_lowest)
        m_highest = m_lowest + 100;
    m_groupWidth = (m_highest - m_lowest) / n;

    // Read again for each drawing, so a changed unit shows after the next redraw. Only the label
    // texts are converted; the grouping works on the samples as stored.
    const int unit = InternationalSetting().tempUnit();
    m_labels.clear();
    for (int i = 0; i < n; ++i) {
        const double low = m_lowest + i * m_groupWidth;
        const double high = low + m_groupWidth;
        const QString label = QStringLiteral("%1~%2")
                                  .arg(localeDoubleText(convertTemperature(low, 0, unit, false), 'f', 1),
                                       localeDoubleText(convertTemperature(high, 0, unit, false), 'f', 1));
        m_labels.push_back(label.toStdString());
    }
    m_shares.assign(std::size_t(n), 0.0);
    for (double t : m_samples) {
        // A group includes its lower edge but not its upper one. From 20 to 45 with 25 groups the
        // width is 1: 21.0 goes to group 1, while the highest sample, 45.0, gives 25 and is moved
        // back into the last group, 24.
        int k = int(std::floor((t - m_lowest) / m_groupWidth));
        if (k == n)
            k = n - 1;
        if (k >= 0 && k < n)
            m_shares[std::size_t(k)] += 1;
    }
    // From counts to per cent: 3 of 12 samples make 25. The check at the top rules out a division
    // by zero.
    for (double &share : m_shares)
        share = share / double(m_samples.size()) * 100.0;

    if (m_pHistogramViewer->getChart())
        m_pHistogramViewer->setChart(nullptr);
    delete m_chart;
    // These values belong to the deleted chart. Starting empty also keeps the index equal to the
    // group number.
    m_gradients.clear();
    const int w = width();
    const int h = height();
    m_chart = new XYChart(w, h, BackgroundColor, Transparent, 0);
    m_chart->setDefaultFonts(ChartFonts::defaultFont());
    int rightMargin = 50;
    int bottomMargin = 60;
    // Only the coloured variant puts the group labels on the axis, so only it may need wider
    // margins. A label room of 57 x 40 widens the right margin from 50 to 57 and leaves the bottom
    // one at 60.
    if (!m_groupColors.empty()) {
        const QSize room = labelRoom(m_labels);
        rightMargin = std::max(rightMargin, room.width());
        bottomMargin = std::max(bottomMargin, room.height());
    }
    m_chart->setPlotArea(30, 30, w - 30 - rightMargin, h - 30 - bottomMargin, 0x282D36, 0x282D36, Transparent,
                         0x3A3E46, Transparent);
    m_chart->setBackground(0x282D36, Transparent, 0);

    Axis *x = m_chart->xAxis();
    x->setColors(0x999999, 0x999999, 0x999999, 0x999999);
    x->setLabelStyle(ChartFonts::defaultFont(), LabelPoints, 0x99FFFFFF, LabelAngle);
    x->setTitle(QStringLiteral("(%1)").arg(temperatureUnitText(unit)), ChartFonts::titleFont(), 8, 0x66FFFFFF);
    x->setTitlePos(Right, 3);
    Axis *y = m_chart->yAxis();
    y->setColors(Transparent, 0x999999, Transparent, Transparent);
    y->setTickDensity(50, 50);
    y->setLabelStyle(ChartFonts::defaultFont(), 8, 0x99FFFFFF, 0);
    y->setTitle(QStringLiteral("(%)"), ChartFonts::titleFont(), 8, 0x66FFFFFF);
    y->setTitlePos(TopRight2, 3);

    if (m_groupColors.empty()) {
        BarLayer *layer = m_chart->addBarLayer(m_shares, int(m_barColor), QString(), 0);
        layer->setBarGap(m_barGap, NoValue);
        layer->setBorderColor(int(m_barColor), 0);
    } else {
        const int slot = (w - 14) / n;
        int offset = 0;
        std::vector<int> colours;
        for (int i = 0; i < n; ++i) {
            const std::vector<unsigned> *list =
                i < int(m_groupColors.size()) ? &m_groupColors[std::size_t(i)] : nullptr;
            // A group without a usable list keeps the plain bar colour.
            if (!list || list->size() < 2) {
                colours.push_back(int(m_barColor));
                // The placeholder keeps m_gradients in step with the groups, so groupGradient
                // still finds the right entry for the groups after this one.
                m_gradients.push_back(0);
                offset += slot;
                continue;
            }
            const int count = int(list->size());
            const int x0 = int(offset + m_barGap * slot * 0.5 + 6);
            const int x1 = int(offset + slot + m_barGap * slot * 0.5 + 6);
            std::vector<int> stops;
            for (int k = 0; k < count - 1; ++k) {
                stops.push_back(int(std::lround(k * 257.0 / (count - 1))));
                stops.push_back(int((*list)[std::size_t(k)]));
            }
            const int gradient = m_chart->linearGradientColor2(x0, 0, x1, 0, stops, false);
            colours.push_back(gradient);
            m_gradients.push_back(gradient);
            offset += slot;
        }
        BarLayer *layer = m_chart->addBarLayer3(m_shares, colours, {}, 0);
        layer->setBarGap(m_barGap, NoValue);
        QStringList labels;
        for (const std::string &label : m_labels)
            labels << QString::fromStdString(label);
        x->setLabels(labels);
        // Every second label at least; the chart spaces them wider where
        // they would run into each other.
        x->setLabelStep(2, 1, 0);
    }
    m_pHistogramViewer->setChart(m_chart);
    if (!m_pHistogramViewer->hasImageMap() && m_chart)
        m_pHistogramViewer->setImageMap(m_chart->getHTMLImageMap(QString(), QString(), QStringLiteral("title='{value}'")));
}

void FreqHistogramWidget::onMouseWheelChart(QWheelEvent *event)
{
    // Ignoring the event tells Qt that it was not used here, so a parent such as a scroll area can
    // have it.
    if (!m_pHistogramViewer->isMouseOnPlotArea())
        event->ignore();
}

void FreqHistogramWidget::onOpenSettingDlg()
{
    if (m_samples.empty())
        return;
    ChartSettingDialog dialog;
    // The dialog starts from the current values, and both are taken over only when it is accepted;
    // cancelling leaves the chart as it is.
    dialog.setGroupNumber(m_groupCount);
    dialog.setColor(m_barColor);
    if (TesselControl::runModal(&dialog) != QDialog::Accepted)
        return;
    // A group number below 1 would divide by zero: the count stays.
    if (dialog.groupNumber() >= 1)
        m_groupCount = dialog.groupNumber();
    m_barColor = dialog.color();
    drawChart();
}

} // namespace Ovrana
