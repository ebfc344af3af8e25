// The rule-result dock on a camera picture with a line rule, a rectangle in
// alarm and one difference rule: once with the line's curve and its track
// cursor, once with the rectangle's histogram.
#include "ScreenshotRegistry.h"

#include "app/ui/MaterialTakedAnalyze/chart/CurveViewer.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/ResultDockFixture.h"
#include "platform/chartkit/XYChart.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

int shootDock(int argc, char **argv, const QString &out, int ruleId)
{
    QApplication app(argc, argv);
    resultDockFixture::Fixture fixture([] {
        Ovrana::TakedMaterial *made = resultDockFixture::makeCamera();
        // The iron palette (tool-bar code 6) shows the bars' colours plainly.
        if (auto *picture = dynamic_cast<Ovrana::IRTakedMaterial *>(made)) {
            Ovrana::PseudoColorSettings settings = picture->getPseudoColorSettings();
            settings.colourCode = 6;
            picture->setPseudoColorSettings(settings);
        }
        return made;
    });
    Ovrana::AnalysisResultDock dock;
    dock.setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents, Ovrana--AnalysisResultDock"
                                      "{background-color:#1E2128;} QLabel{color:#FFFFFF;}"
                                      "QTableView{background-color:#1E2128; gridline-color:#30343C;}"
                                      "QHeaderView::section{background-color:#262A31; color:#FFFFFF;}"));
    dock.resize(420, 720);
    dock.show();
    dock.onUpdateWidget(fixture.takedId, ruleId);
    QApplication::processEvents();
    if (ruleId == 3) {
        // Rest the mouse between samples 7 and 8 of the curve.
        Ovrana::CurveViewer *viewer = dock.curveWidget()->viewer();
        auto *chart = dynamic_cast<ChartKit::XYChart *>(viewer->getChart());
        if (chart) {
            const QPoint pos((chart->getXCoor(7) + chart->getXCoor(8) * 2) / 3, viewer->height() / 2);
            QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewer, &move);
        }
    }
    return saveWidgetShot(&dock, out) ? 0 : 1;
}

} // namespace

static ScreenshotRegistration lineShot("charts_dock_line", [](int argc, char **argv, const QString &out) {
    return shootDock(argc, argv, out, 3);
});

static ScreenshotRegistration rectangleShot("charts_dock_rectangle", [](int argc, char **argv, const QString &out) {
    return shootDock(argc, argv, out, 2);
});
