// A content page with a radiometric cell whose picture has a line rule, and
// the curve and histogram cells that follow it; the histogram's panel beside.
#include "ReportChartShotFixtures.h"
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/report/editor/ConfigUiContentWidget.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>

// Fills one content page from the chart fixtures, selects its histogram and shows the scene beside
// a panel bound to that cell's config UI. The window is saved once the wait for the charts
// succeeds. The result starts at 1, so a failed wait or save ends in a failing exit code. An inner
// block destroys the widgets, scene and picture before the server is released.
static ScreenshotRegistration reportChartsShot("report_charts", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        chartCells::ChartPicture picture(true, true, chartShots::thermalJpeg());
        QGraphicsScene scene;
        scene.setBackgroundBrush(QColor("#1A1F26"));
        auto *page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        page->resize(2100, 2970);
        const chartShots::ChartShotCells cells = chartShots::fillChartShotPage(page, &picture);
        cells.histogram->setSelected(true);

        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("QWidget#window{background:#1A1F26;}"));
        auto *row = new QHBoxLayout(&window);
        auto *view = new QGraphicsView(&scene);
        view->setSceneRect(QRectF(0, 0, 2100, 1500));
        // At 0.4 the 2100 by 1500 scene area takes 840 by 600 pixels, which fits the minimum view
        // size of 860 by 620.
        view->scale(0.4, 0.4);
        view->setRenderHint(QPainter::Antialiasing);
        view->setRenderHint(QPainter::SmoothPixmapTransform);
        view->setMinimumSize(860, 620);
        row->addWidget(view, 1);
        auto *panel = new Ovrana::ConfigUiContentWidget;
        panel->setFixedWidth(340);
        panel->setConfigUI(cells.histogram->configUI());
        row->addWidget(panel);
        window.resize(1240, 660);
        window.show();
        if (chartShots::waitForCharts(cells)) {
            QCoreApplication::processEvents();
            result = saveWidgetShot(&window, out) ? 0 : 1;
        }
        // Unbind the panel first, because the config UI came from a cell on the page deleted
        // below.
        panel->setConfigUI(nullptr);
        scene.removeItem(page);
        delete page;
    }
    app.release();
    return result;
});
