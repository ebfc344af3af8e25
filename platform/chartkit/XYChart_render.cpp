/*
 * Paints the chart and works out where its x-axis labels stand. paintChart runs layout, then
 * paints from back to front: background, bands, grid, layers, edge and axes; a later step covers
 * an earlier one. xAxisMarks chooses the labels, xAxisLabelAnchor and labelBox place them, and
 * both paintAxes and xAxisLabelOutlines go through these three, which keeps the reported outlines
 * in line with the drawn labels. The painting helpers rely on the scales that layout has set.
 */
#include "platform/chartkit/XYChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ChartKit {

namespace {

// Where `text` stands when rotated by `angle` degrees (counter-clockwise)
// so that its anchor end touches `anchor`: right end for rising text, left
// end for falling text, top centre for level text. The box is in the
// frame that `placement` maps to the chart.
QRectF labelBox(const QFontMetrics &fm, const QString &text, QPointF anchor, double angle, QTransform *placement)
{
    const int w = fm.horizontalAdvance(text);
    const int h = fm.height();
    if (angle == 0) {
        *placement = QTransform();
        // Level text needs no transform: the box is in chart pixels, centred on the anchor and
        // hanging below it.
        return QRectF(anchor.x() - w / 2.0, anchor.y(), w, h);
    }
    *placement = QTransform().translate(anchor.x(), anchor.y()).rotate(-angle);
    // The box lies around the origin, which the transform moves to the anchor. For text 40 wide
    // and 12 high, 45 degrees gives x -40 to 0, so the text ends at the anchor, and -45 gives 0 to
    // 40, so it starts there; y runs from -6 to 6 in both. QPainter turns clockwise for positive
    // angles, hence the negated angle above.
    return angle > 0 ? QRectF(-w, -h / 2.0, w, h) : QRectF(0, -h / 2.0, w, h);
}

void drawAxisLabel(QPainter &p, const QString &text, QPointF anchor, double angle)
{
    QTransform placement;
    const QRectF box = labelBox(QFontMetrics(p.font()), text, anchor, angle, &placement);
    p.save();
    // The true adds the placement to the painter's present transform instead of replacing it;
    // restore takes it off again.
    p.setTransform(placement, true);
    p.drawText(box, angle == 0 ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft, text);
    p.restore();
}

// The least step between drawn labels of a category axis at which no two
// of them overlap: two equal boxes `apart` pixels side by side are clear
// of each other once that distance clears their width along the text or
// their height across it.
int stepClearOfOverlap(const QFontMetrics &fm, const QStringList &labels, double slot, double angle, int least)
{
    int widest = 0;
    for (const QString &label : labels)
        widest = std::max(widest, fm.horizontalAdvance(label));
    // Labels without any width can't overlap, so the step asked for stands.
    if (widest == 0)
        return least;
    // Without room for slots, a step past the last label leaves just the first one.
    if (slot <= 0)
        return labels.size() + 1;
    constexpr double gap = 2;
    const double radians = angle * 3.14159265358979323846 / 180.0;
    const double across = std::abs(std::sin(radians));
    const double along = std::abs(std::cos(radians));
    // With the widest label 60, height 12 and slots of 20, level text needs 62 pixels, or 3.1
    // slots, and gets step 4. At 45 degrees the height decides: 14 / 0.707 is about 19.8 pixels,
    // so step 1 is enough. The 1e-9 tests avoid dividing by a sine or cosine that is practically
    // zero.
    double apart = along > 1e-9 ? (widest + gap) / along : std::numeric_limits<double>::infinity();
    if (across > 1e-9)
        apart = std::min(apart, (fm.height() + gap) / across);
    // The small deduction keeps an exact fit from being rounded up: a quotient of 2.0000000001
    // still gives 2.
    return std::max(least, int(std::ceil(apart / slot - 1e-9)));
}

} // namespace

std::vector<std::pair<double, QString>> XYChart::xAxisMarks(const QFontMetrics &fm) const
{
    const Axis &a = m_xAxis;
    std::vector<std::pair<double, QString>> marks;
    if (!a.isCategory()) {
        // On a linear axis the tick step decides the labels, and no overlap test is made here.
        for (double v : a.tickValues())
            marks.emplace_back(v, a.tickText(v));
        return marks;
    }
    const QStringList labels = a.labels();
    const int n = a.categoryCount();
    const double slot = a.slotWidth();
    int step = a.labelStep();
    if (labels.isEmpty()) {
        // Index labels, spaced so that they do not overlap.
        const int textWidth = fm.horizontalAdvance(QString::number(n)) + 6;
        // This replaces the step asked for. A text width of 30 with slots of 8 gives 3.75, rounded
        // up to 4, so the labels are 0, 4, 8 and so on. Without slot width, n + 1 leaves the first
        // label alone.
        step = slot > 0 ? std::max(1, int(std::ceil(textWidth / slot))) : n + 1;
    } else {
        // The step asked for is the least; labels never run into each other.
        step = stepClearOfOverlap(fm, labels.mid(0, n), slot, a.labelAngle(), std::max(1, step));
    }
    // The step is held at 1 or more, or the loop would not end. Categories past the end of a label
    // list get an empty text, so their tick is still drawn; numbers appear when there are no
    // labels at all.
    for (int i = 0; i < n; i += std::max(1, step))
        marks.emplace_back(i, i < labels.size() ? labels[i] : labels.isEmpty() ? QString::number(i) : QString());
    return marks;
}

QPointF XYChart::xAxisLabelAnchor(double value) const
{
    const double y = m_plotArea.getBottomY() + 0.5;
    // Labels start 2 pixels below the tick's end; a negative tick length counts as 0 and doesn't
    // pull them into the plot.
    return QPointF(m_xAxis.coorOf(value), y + std::max(0, m_xAxis.majorTickLength()) + 2);
}

std::vector<QPolygonF> XYChart::xAxisLabelOutlines()
{
    layout();
    const Axis &a = m_xAxis;
    // Must choose the font just as paintAxes does, or the outlines would not fit the drawn labels.
    const QFontMetrics fm(resolveFont(a.labelFont().isEmpty() ? defaultFont() : a.labelFont(), a.labelFontSize()));
    std::vector<QPolygonF> outlines;
    for (const auto &mark : xAxisMarks(fm)) {
        QTransform placement;
        const QRectF box = labelBox(fm, mark.second, xAxisLabelAnchor(mark.first), a.labelAngle(), &placement);
        // A polygon, because a turned box can't be expressed as a QRectF.
        outlines.push_back(placement.map(QPolygonF(box)));
    }
    return outlines;
}

void XYChart::paintChart(QPainter &p)
{
    layout();
    const PlotArea &pa = m_plotArea;
    const QRect plot(pa.getLeftX(), pa.getTopY(), pa.getWidth(), pa.getHeight());
    p.fillRect(plot, brushOf(pa.bgColor()));
    const std::vector<double> yTicks = m_yAxis.tickValues();
    if (pa.altBgColor() != -1 && pa.altBgColor() != pa.bgColor()) {
        // Fills every second interval: ticks 0, 10, 20, 30, 40 give bands from 0 to 10 and from 20
        // to 30. The i + 1 test stops before a tick that has no partner.
        for (std::size_t i = 0; i + 1 < yTicks.size(); i += 2) {
            const int y0 = int(m_yAxis.coorOf(yTicks[i]));
            const int y1 = int(m_yAxis.coorOf(yTicks[i + 1]));
            // The higher tick has the smaller y, so the top and height come from min and abs.
            p.fillRect(QRect(plot.left(), std::min(y0, y1), plot.width(), std::abs(y1 - y0)),
                       brushOf(pa.altBgColor()));
        }
    }
    const QPen hGrid = penOf(pa.hGridColor(), 1);
    if (hGrid.style() != Qt::NoPen) {
        p.setPen(hGrid);
        for (double v : yTicks) {
            // Puts a one pixel line on the middle of a pixel row, so it stays sharp: 57.8 becomes
            // 57.5.
            const double y = std::floor(m_yAxis.coorOf(v)) + 0.5;
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.left() + plot.width(), y));
        }
    }
    const QPen vGrid = penOf(pa.vGridColor(), 1);
    // A category axis gets no vertical grid lines.
    if (vGrid.style() != Qt::NoPen && !m_xAxis.isCategory()) {
        p.setPen(vGrid);
        for (double v : m_xAxis.tickValues()) {
            const double x = std::floor(m_xAxis.coorOf(v)) + 0.5;
            p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.top() + plot.height()));
        }
    }
    paintLayers(p);
    const QPen edge = penOf(pa.edgeColor(), 1);
    if (edge.style() != Qt::NoPen) {
        p.setPen(edge);
        p.setBrush(Qt::NoBrush);
        // drawRect with a one pixel pen reaches one pixel past the given width and height; the -1
        // keeps the edge inside the plot.
        p.drawRect(plot.adjusted(0, 0, -1, -1));
    }
    paintAxes(p);
}

void XYChart::paintLayers(QPainter &p)
{
    // Bars are painted before the lines, whatever order the layers were added in. The cast holds
    // because barAreas returns entries for bar layers alone.
    for (const BarArea &area : barAreas()) {
        const auto *bar = static_cast<const BarLayer *>(m_layers[std::size_t(area.layer)].get());
        const int colour = bar->barColor(area.index);
        p.setBrush(brushOf(colour));
        // A border colour of -1 means no outline.
        p.setPen(bar->borderColor() == -1 ? QPen(Qt::NoPen) : penOf(bar->borderColor(), 1));
        p.drawRect(QRectF(area.rect).adjusted(0.5, 0.5, 0.5, 0.5));
    }
    p.save();
    // Smoothing and clipping apply to the lines; the restore at the end removes both before the
    // edge and axes are painted.
    p.setRenderHint(QPainter::Antialiasing, true);
    // The 2 pixels of slack keep a line that runs along the plot's border from losing its outer
    // half.
    p.setClipRect(QRect(m_plotArea.getLeftX(), m_plotArea.getTopY(), m_plotArea.getWidth(), m_plotArea.getHeight())
                      .adjusted(-2, -2, 2, 2));
    for (const auto &layer : m_layers) {
        if (layer->kind() != Layer::LineKind)
            continue;
        for (int z = 0; z < layer->getDataSetCount(); ++z) {
            const DataSet *set = layer->getDataSetByZ(z);
            // Data sets without a colour of their own (-1) are drawn in 0xFF0000.
            QPen pen = penOf(set->getDataColor() == -1 ? 0xFF0000 : set->getDataColor(), layer->lineWidth());
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            QPainterPath path;
            bool open = false;
            for (int i = 0; i < set->getDataCount(); ++i) {
                const double v = set->getValue(i);
                if (!DataSet::isValue(v)) {
                    // A missing value breaks the line: 1, 2, missing, 4, 5 gives two strokes,
                    // because the next valid point starts with moveTo.
                    open = false;
                    continue;
                }
                const QPointF point(m_xAxis.coorOf(layer->xValue(i)), m_yAxis.coorOf(v));
                if (open)
                    path.lineTo(point);
                else
                    path.moveTo(point);
                open = true;
            }
            p.drawPath(path);
        }
    }
    p.restore();
}

void XYChart::paintAxes(QPainter &p)
{
    const PlotArea &pa = m_plotArea;
    // x axis along the bottom edge.
    {
        const Axis &a = m_xAxis;
        // The row just below the plot, since the bottom edge is one past the plot's last row.
        const double y = pa.getBottomY() + 0.5;
        const QPen axisPen = penOf(a.axisColor(), 1);
        if (axisPen.style() != Qt::NoPen) {
            p.setPen(axisPen);
            p.drawLine(QPointF(pa.getLeftX(), y), QPointF(pa.getRightX(), y));
        }
        // The font has to be set before xAxisMarks is called, which measures the labels with the
        // painter's font.
        p.setFont(resolveFont(a.labelFont().isEmpty() ? defaultFont() : a.labelFont(), a.labelFontSize()));
        // Ticks without a colour of their own (-1) take the axis colour.
        const QPen tickPen = penOf(a.tickColor() == -1 ? a.axisColor() : a.tickColor(), 1);
        const QPen labelPen = penOf(a.labelFontColor(), 1);
        for (const auto &mark : xAxisMarks(QFontMetrics(p.font()))) {
            const double x = a.coorOf(mark.first);
            if (tickPen.style() != Qt::NoPen && a.majorTickLength() > 0) {
                p.setPen(tickPen);
                p.drawLine(QPointF(x, y), QPointF(x, y + a.majorTickLength()));
            }
            p.setPen(labelPen);
            drawAxisLabel(p, mark.second, xAxisLabelAnchor(mark.first), a.labelAngle());
        }
        if (!a.title().isEmpty()) {
            p.setFont(resolveFont(a.titleFont().isEmpty() ? defaultFont() : a.titleFont(), a.titleFontSize()));
            p.setPen(penOf(a.titleFontColor(), 1));
            const QFontMetrics fm(p.font());
            const int w = fm.horizontalAdvance(a.title());
            const int h = fm.height();
            QRect box;
            // Three places for the title: past the right end of the axis, inside the plot at its
            // lower right corner, or, for other alignments, centred under the plot at the bottom
            // of the chart.
            if (a.titleAlignment() == Right)
                // Resting on the axis's end: labels slanting down from the
                // last slot pass under it.
                box = QRect(pa.getRightX() + a.titleGap(), int(y) - h - 1, w, h);
            else if (a.titleAlignment() == TopRight)
                box = QRect(pa.getRightX() - w, int(y) - a.titleGap() - h, w, h);
            else
                box = QRect(pa.getLeftX() + (pa.getWidth() - w) / 2, getHeight() - h - a.titleGap(), w, h);
            p.drawText(box, Qt::AlignCenter, a.title());
        }
    }
    // y axis along the left edge.
    {
        const Axis &a = m_yAxis;
        // The middle of the pixel column just left of the plot.
        const double x = pa.getLeftX() - 0.5;
        const QPen axisPen = penOf(a.axisColor(), 1);
        if (axisPen.style() != Qt::NoPen) {
            p.setPen(axisPen);
            p.drawLine(QPointF(x, pa.getTopY()), QPointF(x, pa.getBottomY()));
        }
        p.setFont(resolveFont(a.labelFont().isEmpty() ? defaultFont() : a.labelFont(), a.labelFontSize()));
        const QFontMetrics fm(p.font());
        const QPen tickPen = penOf(a.tickColor() == -1 ? a.axisColor() : a.tickColor(), 1);
        for (double v : a.tickValues()) {
            const double y = a.coorOf(v);
            if (tickPen.style() != Qt::NoPen) {
                p.setPen(tickPen);
                p.drawLine(QPointF(x - 3, y), QPointF(x, y));
            }
            p.setPen(penOf(a.labelFontColor(), 1));
            const QString text = a.tickText(v);
            // The labels are right-aligned in the space between the chart's left border and the
            // ticks, so the plot area's left x decides how much room they have.
            p.drawText(QRectF(0, y - fm.height() / 2.0, x - 4, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text);
        }
        if (!a.title().isEmpty()) {
            p.setFont(resolveFont(a.titleFont().isEmpty() ? defaultFont() : a.titleFont(), a.titleFontSize()));
            p.setPen(penOf(a.titleFontColor(), 1));
            const QFontMetrics tfm(p.font());
            const int w = tfm.horizontalAdvance(a.title());
            const int h = tfm.height();
            // These two alignments share one placement; others get the turned title along the
            // chart's left border.
            if (a.titleAlignment() == TopRight2 || a.titleAlignment() == TopLeft2) {
                // Level, above the top end of the axis.
                const int left = std::max(0, int(x) - w / 2);
                p.drawText(QRect(left, pa.getTopY() - a.titleGap() - h, w, h), Qt::AlignCenter, a.title());
            } else {
                p.save();
                // Moving comes before turning, or the offset would run along the turned axes. The
                // origin ends up half a text height from the left border, so the title, centred on
                // it and reading upwards, stays inside the chart.
                p.translate(std::max(h / 2, 2), pa.getTopY() + pa.getHeight() / 2.0);
                p.rotate(-90);
                p.drawText(QRectF(-w / 2.0, -h / 2.0, w, h), Qt::AlignCenter, a.title());
                p.restore();
            }
        }
    }
}

} // namespace ChartKit
