/*
 * Turns a chart cell's input into a picture and keeps it in the report pixmap cache. A request
 * goes from refresh() to an idle task and on to startRender(), which takes the input and hands the
 * drawing to the worker pool; the bytes come back to store(), which caches them and asks for a
 * repaint. cachedPixmap() reads the cache and starts this path again when the entry is lost. The
 * drawing functions are static and work on the input alone, while the cache id, flag and counters
 * belong to the GUI thread.
 */
#include "app/report/model/ChartCellRenderer.h"

#include "app/TServer.h"
#include "app/ui/MaterialTakedAnalyze/chart/ChartFonts.h"
#include "platform/chartkit/XYChart.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/ReportFont.h"
#include "senv/svc/util/UnitConversion.h"

#include <QBuffer>

#include <algorithm>
#include <stdexcept>

namespace Ovrana {

namespace {

// Half the cell's size on both sides: the chart keeps its cell's aspect
// ratio, so neither the editor nor a document stretches its texts.
constexpr double WidthFactor = 0.5;
constexpr double HeightFactor = 0.5;
constexpr int LabelSize = 10;
constexpr int CurveColour = 0x5588CC;
constexpr int BarColour = 0x4D69F4;
constexpr int GridColour = 0xCCCCCC;
constexpr int TickColour = 0x888888;

void styleAxes(ChartKit::XYChart &chart)
{
    using namespace ChartKit;
    chart.xAxis()->setColors(Transparent, TextColor, TextColor, TickColour);
    chart.xAxis()->setLabelStyle(QString(), LabelSize, TextColor, 0);
    chart.yAxis()->setColors(Transparent, TextColor);
    chart.yAxis()->setLabelStyle(QString(), LabelSize, TextColor, 0);
}

std::vector<double> converted(const std::vector<double> &celsius, int unit)
{
    std::vector<double> values;
    values.reserve(celsius.size());
    for (double v : celsius)
        values.push_back(convertTemperature(v, 0, unit, false));
    return values;
}

} // namespace

ChartCellRenderer::ChartCellRenderer(InputSource source, std::function<void()> repaint)
    : m_source(std::move(source))
    , m_repaint(std::move(repaint))
{
}

ChartCellRenderer::~ChartCellRenderer()
{
    // Drawings still on their way find the renderer gone. The cached bytes
    // stay in the cache, as a deleted cell's picture may still be exported.
    m_lifeGuard.release();
}

bool ChartCellRenderer::hasContent(const ChartCellInput &input)
{
    // buildChart() divides by the number of bins, so a histogram without bins has to stop here.
    if (input.kind == ChartCellInput::Histogram)
        return input.hasValues && !input.bins.empty();
    // One curve with values is enough; empty series beside it do not prevent the chart.
    return std::any_of(input.series.begin(), input.series.end(),
                       [](const std::vector<double> &s) { return !s.empty(); });
}

QSize ChartCellRenderer::chartSize(const QSizeF &rect)
{
    // Fractions are cut off: a cell of 301 x 200 gets a chart of 150 x 100.
    return QSize(int(rect.width() * WidthFactor), int(rect.height() * HeightFactor));
}

std::unique_ptr<ChartKit::XYChart> ChartCellRenderer::buildChart(const ChartCellInput &input)
{
    using namespace ChartKit;
    if (!hasContent(input))
        return nullptr;
    const double w = input.rect.width() * WidthFactor;
    const double h = input.rect.height() * HeightFactor;
    const QSize size = chartSize(input.rect);
    auto chart = std::make_unique<XYChart>(size.width(), size.height(), BackgroundColor, Transparent, 0);
    const QString titleFont = ChartFonts::titleFont();
    styleAxes(*chart);
    if (input.kind == ChartCellInput::Curve) {
        // The plot leaves 35 on the left, 15 on the right and 30 above and below: a 400 x 300 cell
        // has a 200 x 150 chart and in it a plot of 150 x 90.
        chart->setPlotArea(35, 30, int(w - 50), int(h - 60), Transparent, -1, Transparent, GridColour, Transparent);
        chart->yAxis()->setTickDensity(32, 16);
        chart->yAxis()->setTitle(input.unitTitle, titleFont, LabelSize, TextColor);
        chart->yAxis()->setTitlePos(TopRight2, 3);
        LineLayer *layer = chart->addLineLayer2(0, 0);
        layer->setLineWidth(2);
        // The curves share one x range, which counts the values of the longest from 1: series of
        // 80 and 100 values give 1 to 100.
        std::size_t longest = 0;
        for (const std::vector<double> &series : input.series) {
            layer->addDataSet(converted(series, input.unit), CurveColour, QStringLiteral("aaa"));
            longest = std::max(longest, series.size());
        }
        layer->setXData2(1, double(longest));
        return chart;
    }
    chart->setPlotArea(40, 30, int(w - 55), int(h - 60), Transparent, -1, Transparent, GridColour, Transparent);
    chart->xAxis()->setTitle(input.unitTitle, titleFont, LabelSize, TextColor);
    chart->xAxis()->setTitlePos(TopRight, 3);
    chart->xAxis()->setIndent(false);
    chart->yAxis()->setTickDensity(40, -1);
    chart->yAxis()->setTitle(QStringLiteral("(%)"), titleFont, LabelSize, TextColor);
    chart->yAxis()->setTitlePos(TopRight2, 3);
    // The ends are converted before the division below, so the bin width is in the display unit.
    const double xMin = convertTemperature(input.minimum, 0, input.unit, false);
    const double xMax = convertTemperature(input.maximum, 0, input.unit, false);
    // Bars are placed by their centres, half a bin inside the range: 20 to 40 with 10 bins gives
    // half = 1 and centres from 21 to 39.
    const double half = (xMax - xMin) / double(input.bins.size()) / 2;
    BarLayer *bars = chart->addBarLayer(input.bins, BarColour, QString(), 0);
    bars->setBorderColor(GridColour, 0);
    bars->setBarGap(Touch, NoValue);
    bars->setXData2(xMin + half, xMax - half);
    // An empty layer over the whole range, so the axis spans it.
    chart->addLineLayer2(0, 0)->setXData2(xMin, xMax);
    return chart;
}

QImage ChartCellRenderer::drawChart(const ChartCellInput &input)
{
    std::unique_ptr<ChartKit::XYChart> chart = buildChart(input);
    if (!chart)
        return QImage();
    // The kit's make-chart call: PNG bytes in memory, loaded back.
    QImage image;
    // A failed load leaves the image null, the same answer as for an empty chart.
    image.loadFromData(chart->makeChart(0), "PNG");
    return image;
}

std::vector<char> ChartCellRenderer::scaledPng(const ChartCellInput &input)
{
    const QImage chart = drawChart(input);
    const QSize target = input.rect.toSize();
    // A cell whose width or height rounds to 0 ends here as well, with no bytes.
    if (chart.isNull() || target.isEmpty())
        return {};
    // The chart is stretched to the exact target, since cutting off fractions in chartSize() may
    // have left its ratio slightly off the cell's.
    const QImage scaled = chart.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !scaled.save(&buffer, "PNG", 100))
        return {};
    return std::vector<char>(png.begin(), png.end());
}

void ChartCellRenderer::refresh()
{
    // Requests made before the drawing starts can share it, because startRender() reads the input
    // at that later moment.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    // Without idle processing the drawing starts at once.
    if (!IdleProcesser::instance()) {
        startRender();
        return;
    }
    // The task may run after the renderer is gone; the captured observer tells so without touching
    // this.
    const LifeGuardObserver alive = m_lifeGuard.observer();
    postIdleTask([this, alive] {
        if (alive.isAlive())
            startRender();
    });
}

void ChartCellRenderer::startRender()
{
    // Cleared before the input is read, so a change during the drawing queues another one instead
    // of being lost.
    m_refreshQueued = false;
    // The kit draws font names that are not installed in the report font.
    if (ChartKit::fallbackFamily() != reportFontFamily())
        ChartFonts::install();
    // The worker draws from this copy, as the source callback has to run on the GUI thread.
    const ChartCellInput input = m_source ? m_source() : ChartCellInput();
    const quint64 serial = ++m_nextSerial;
    // store() takes this back; until then isBusy() keeps cachedPixmap() from starting more
    // drawings.
    ++m_inFlight;
    TServer *server = TServer::instance();
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    if (server && pool) {
        const LifeGuardObserver alive = m_lifeGuard.observer();
        try {
            pool->enqueueSynable([this, alive, input, serial, server] {
                // The worker draws from captured copies and leaves the members alone. The shared
                // pointer lets the next closure be copied without copying the bytes.
                auto bytes = std::make_shared<std::vector<char>>(scaledPng(input));
                server->runOnMain([this, alive, bytes, serial] {
                    if (alive.isAlive())
                        store(*bytes, serial);
                });
            });
            return;
        } catch (const std::runtime_error &error) {
            // Pool stopped, or a pool worker asked: draw here instead.
            qWarning("%s %s %s", "[FAIL]", "ChartCellRenderer:", error.what());
        }
    }
    // Reached without a server or pool, or after a refused task: the drawing runs on this thread,
    // and its serial and in-flight count still apply.
    std::vector<char> bytes = scaledPng(input);
    store(bytes, serial);
}

void ChartCellRenderer::store(std::vector<char> &bytes, quint64 serial)
{
    // Counted as back before the age check, or a dropped drawing would leave isBusy() true.
    m_inFlight = std::max(0, m_inFlight - 1);
    // Drawings may finish out of order; an older one never hides a newer.
    if (serial < m_storedSerial)
        return;
    // With drawings 1 and 2 under way and 2 stored first, 1 is lower than the stored serial and
    // has been dropped above.
    m_storedSerial = serial;
    if (CommonFreeCache *cache = PixmapWithCacheEntity::reportCache()) {
        // The id is reused while the cache still knows it and accepts the new bytes; otherwise it
        // is removed and a new one taken.
        if (m_cacheId == 0 || !cache->contains(m_cacheId) || !cache->replace(m_cacheId, bytes)) {
            if (m_cacheId != 0)
                cache->remove(m_cacheId);
            m_cacheId = cache->insert(bytes);
        }
    }
    if (m_repaint)
        m_repaint();
}

QPixmap ChartCellRenderer::cachedPixmap()
{
    CommonFreeCache *cache = PixmapWithCacheEntity::reportCache();
    if (!cache) {
        // No application (tools, tests): draw in place.
        const std::vector<char> bytes = scaledPng(m_source ? m_source() : ChartCellInput());
        QPixmap pixmap;
        pixmap.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), uint(bytes.size()));
        return pixmap;
    }
    std::vector<char> bytes;
    if (m_cacheId != 0 && cache->getResource(m_cacheId, bytes)) {
        QPixmap pixmap;
        // An entry with empty bytes stands for nothing to draw: the null pixmap is returned
        // without starting a new drawing.
        if (!bytes.empty())
            pixmap.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), uint(bytes.size()));
        // The bytes are handed back under the same id, or inserted anew if the cache refuses;
        // m_cacheId has to follow.
        if (!cache->replace(m_cacheId, bytes))
            m_cacheId = cache->insert(bytes);
        return pixmap;
    }
    // Lost from the cache (or never drawn): the placeholder until it is back.
    if (!isBusy())
        refresh();
    // store() asks for a repaint when the drawing is back, and that paint looks in the cache
    // again.
    return QPixmap();
}

} // namespace Ovrana
