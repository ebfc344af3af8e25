#ifndef APP_REPORT_MODEL_CHARTCELLRENDERER_H
#define APP_REPORT_MODEL_CHARTCELLRENDERER_H

#include "senv/svc/cache/LifeGuard.h"

#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ChartKit {
class XYChart;
}

namespace Ovrana {

// What one chart cell draws, taken on the GUI thread so that the drawing can
// run on a pool worker. Temperatures are Celsius; the unit is the display
// unit they are drawn in.
struct ChartCellInput
{
    enum Kind { Curve, Histogram };
    Kind kind = Curve;
    QSizeF rect; // the cell's rectangle, page units
    int unit = 0;
    QString unitTitle; // "(<unit text>)"
    std::vector<std::vector<double>> series; // curve: one per rule, ascending id
    std::vector<double> bins;                // histogram: percent per bin
    bool hasValues = false;                  // histogram: values were counted
    double minimum = 0;
    double maximum = 0;
};

// Draws the chart of a curve or histogram cell with the chart kit and keeps
// the picture, scaled to the cell, as PNG bytes in the report pixmap cache.
// Refreshes are coalesced into one free-time task; the drawing runs on the
// pool and its bytes come back to the GUI thread.
class ChartCellRenderer
{
public:
    using InputSource = std::function<ChartCellInput()>;

    // Both callbacks run on the GUI thread while the renderer exists.
    ChartCellRenderer(InputSource source, std::function<void()> repaint);
    ~ChartCellRenderer();
    ChartCellRenderer(const ChartCellRenderer &) = delete;
    ChartCellRenderer &operator=(const ChartCellRenderer &) = delete;

    // ---- drawing, callable on any thread ----
    static bool hasContent(const ChartCellInput &input);
    // The kit's chart of the input; null when there is nothing to draw.
    static std::unique_ptr<ChartKit::XYChart> buildChart(const ChartCellInput &input);
    // The chart at its own size (about half the cell); null image when empty.
    static QImage drawChart(const ChartCellInput &input);
    static QSize chartSize(const QSizeF &rect);
    // The chart scaled to the cell's size as PNG bytes; empty when empty.
    static std::vector<char> scaledPng(const ChartCellInput &input);

    // ---- GUI thread ----
    // The input changed: draw again soon (one pending draw at a time).
    void refresh();
    // The cached picture; when the cache lost it a new draw is started and
    // null (the placeholder) answered meanwhile.
    QPixmap cachedPixmap();
    int cacheId() const { return m_cacheId; }
    // A refresh is queued or a drawing has not come back yet.
    bool isBusy() const { return m_refreshQueued || m_inFlight > 0; }

private:
    void startRender();
    void store(std::vector<char> &bytes, quint64 serial);

    InputSource m_source;
    std::function<void()> m_repaint;
    int m_cacheId = 0;
    bool m_refreshQueued = false;
    int m_inFlight = 0;
    quint64 m_nextSerial = 0;
    quint64 m_storedSerial = 0;
    LifeGuard m_lifeGuard;
};

} // namespace Ovrana

#endif
