/*
 * Records shapes as functions and replays them in the order they were added, so later ones cover
 * earlier ones. Pens and brushes are looked up in the chart when a shape is added, not when it is
 * painted.
 */
#include "platform/chartkit/DrawArea.h"

#include "platform/chartkit/BaseChart.h"
#include "platform/chartkit/TTFText.h"

#include <QPainter>

namespace ChartKit {

DrawArea::DrawArea(const BaseChart *chart)
    : m_chart(chart)
{
}

// The pattern goes into the chart's table, so the value still works after clear().
int DrawArea::dashLineColor(int color, int dashPattern)
{
    return const_cast<BaseChart *>(m_chart)->dashLineColor(color, dashPattern);
}

void DrawArea::vline(int y0, int y1, int x, int color)
{
    // Half a pixel puts the line on the centre of its pixel column.
    line(x + 0.5, y0, x + 0.5, y1, color, 1);
}

void DrawArea::hline(int x0, int x1, int y, int color)
{
    line(x0, y + 0.5, x1, y + 0.5, color, 1);
}

void DrawArea::line(double x0, double y0, double x1, double y1, int color, int width)
{
    const QPen pen = m_chart->penOf(color, width);
    addShape([=](QPainter &p) {
        p.setPen(pen);
        p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    });
}

void DrawArea::circle(int cx, int cy, int rx, int ry, int edgeColor, int fillColor)
{
    const QPen pen = m_chart->penOf(edgeColor, 1);
    const QBrush brush = m_chart->brushOf(fillColor);
    addShape([=](QPainter &p) {
        // Save and restore keep antialiasing from spreading to the shapes painted next.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(pen);
        p.setBrush(brush);
        p.drawEllipse(QPointF(cx, cy), rx, ry);
        p.restore();
    });
}

TTFText *DrawArea::text3(const QString &text, const QString &font, double fontSize)
{
    return new TTFText(this, text, font, fontSize);
}

void DrawArea::paint(QPainter &painter) const
{
    for (const auto &shape : m_shapes)
        shape(painter);
}

} // namespace ChartKit
