#ifndef TESTS_SCREENSHOTS_REPORTCHARTSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTCHARTSHOTFIXTURES_H

// A content page's chart cells for screenshots: a radiometric cell whose
// picture carries the line rule "L1", and a curve and a histogram cell that
// follow it.
#include "app/report/model/ChartCellRenderer.h"
#include "tests/app/report/model/ChartCellFixtures.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtTest>

namespace chartShots {

// A thermal-looking picture with the line rule "L1" drawn across it.
inline QByteArray thermalJpeg()
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, 0, 240);
    ground.setColorAt(0, QColor(30, 10, 90));
    ground.setColorAt(1, QColor(110, 20, 120));
    p.fillRect(image.rect(), ground);
    QRadialGradient hot(QPointF(170, 95), 70);
    hot.setColorAt(0, QColor(255, 250, 200));
    hot.setColorAt(0.35, QColor(250, 170, 30));
    hot.setColorAt(0.7, QColor(200, 40, 60));
    hot.setColorAt(1, QColor(110, 20, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hot);
    p.drawEllipse(QPointF(170, 95), 70, 70);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(32, 48), QPointF(288, 72));
    p.drawText(QPointF(20, 42), QStringLiteral("L1"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 92);
    return bytes;
}

struct ChartShotCells
{
    Ovrana::RadiometricCellItem *radiometric = nullptr;
    Ovrana::CurveChartItem *curve = nullptr;
    Ovrana::HistogramChartItem *histogram = nullptr;
};

// Puts a radiometric cell showing `picture` at the start of row `row` and a
// curve and a histogram cell (each half a row) into the row below, linked
// to it; the curve shows the line rule, the histogram the rule `histogramRule`.
inline ChartShotCells fillChartShotPage(Ovrana::ContentPageItemObj *page, Ovrana::TakedMaterial *picture, int row = 0,
                                        int histogramRule = chartCells::LineRule)
{
    ChartShotCells cells;
    cells.radiometric = new Ovrana::RadiometricCellItem(32, 9);
    page->insertCell(cells.radiometric, 0, row);
    cells.radiometric->setTakedMaterial(picture);
    cells.curve = new Ovrana::CurveChartItem(32, 10);
    page->insertCell(cells.curve, 0, row + 1);
    cells.histogram = new Ovrana::HistogramChartItem(32, 10);
    page->insertCell(cells.histogram, 1, row + 1);
    for (Ovrana::ChartCellItem *chart : {static_cast<Ovrana::ChartCellItem *>(cells.curve),
                                         static_cast<Ovrana::ChartCellItem *>(cells.histogram)}) {
        if (Ovrana::ConfigUI *ui = chart->configUI())
            ui->setPage(page);
        chart->setLinkedPic(cells.radiometric);
    }
    cells.histogram->setRuleId(histogramRule);
    cells.histogram->setBinCount(12);
    return cells;
}

// Lets the charts come back from the pool before a picture is taken.
inline bool waitForCharts(const ChartShotCells &cells)
{
    return QTest::qWaitFor(
        [&cells] { return !cells.curve->renderer()->isBusy() && !cells.histogram->renderer()->isBusy(); }, 10000);
}

} // namespace chartShots

#endif
