// The report editor's commands as a user meets them: the unit tool bar over
// a blank content page filled through the unit commands (a text unit, a
// heat-map unit with a chart linked to it, a logo), and the tip that ends a
// successful export with its "Open folder" button.
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/report/editor/ExportReportWidget.h"
#include "platform/win/WinShowInFolder.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

namespace {

bool loadEnglish(QTranslator &english)
{
    return english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm"));
}

} // namespace

static ScreenshotRegistration reportCommandsShot("report_editor_commands", [](int argc, char **argv,
                                                                             const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    QTranslator english;
    if (loadEnglish(english))
        app.installTranslator(&english);
    Ovrana::ExportReportWidget editor;
    editor.resize(1200, 820);
    editor.initialize();
    editor.onAddBlankPage();
    editor.onAddTextUnitItem();
    editor.onAddRadiometricCellItem();
    editor.onAddHistogramChartItem();
    editor.onAddLogoItem();
    return saveWidgetShot(&editor, out) ? 0 : 1;
});

static ScreenshotRegistration exportTipShot("report_export_succeeded", [](int argc, char **argv,
                                                                         const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    QTranslator english;
    if (loadEnglish(english))
        app.installTranslator(&english);
    // Nothing is launched from a shot.
    winplatform::setShowInFolderRecorderForTests([](const QString &, const winplatform::ShowInFolderCall &) {});
    Ovrana::ExportReportWidget editor;
    editor.initialize();
    int result = 1;
    // The tip runs modally: grab it once it is up, then close it.
    QTimer grab;
    grab.setInterval(200);
    QObject::connect(&grab, &QTimer::timeout, [&]() {
        if (QWidget *tip = QApplication::activeModalWidget()) {
            grab.stop();
            result = saveWidgetShot(tip, out) ? 0 : 1;
            tip->close();
        }
    });
    grab.start();
    QTimer::singleShot(15000, &app, []() { QCoreApplication::exit(1); });
    editor.onGenerateReportFinished(true, QStringLiteral("/home/user/Public/Korvessa/ExportedReport/Report_20261215.pdf"));
    return result;
});
