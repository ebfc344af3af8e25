// The report road as a user sees it: the main window in report mode with
// the report of one camera picture open on its content page, and page 1 of
// the PDF exported from it.
#include "ReportRoadShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "tests/app/report/output/ReportTestEnvironment.h"

static ScreenshotRegistration reportModeShot("report_mode", [](int argc, char **argv, const QString &out) {
    return runWithRoadReport(argc, argv, [&](Ovrana::EditorMainFrame *frame, const std::shared_ptr<reportRoad::Answers> &) {
        Ovrana::ExportReportWidget *editor = frame->exportReportWidget();
        if (!showReportPage(editor, 2))
            return 1;
        return saveWidgetShot(frame, out) ? 0 : 1;
    });
});

static ScreenshotRegistration reportPdfShot("report_mode_pdf_page1", [](int argc, char **argv, const QString &out) {
    if (!haveTool(QStringLiteral("pdftoppm")))
        return 1;
    return runWithRoadReport(argc, argv, [&](Ovrana::EditorMainFrame *frame, const std::shared_ptr<reportRoad::Answers> &answers) {
        answers->pdf = true;
        answers->name = QStringLiteral("r");
        if (!reportRoad::exportOpenReport(frame->exportReportWidget(), answers))
            return 1;
        QString prefix = out;
        if (prefix.endsWith(QLatin1String(".png")))
            prefix.chop(4);
        const QByteArray done = runTool(QStringLiteral("pdftoppm"),
                                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"),
                                         answers->folder + QStringLiteral("/r.pdf"), prefix});
        return !done.isNull() && QFile::exists(prefix + QStringLiteral(".png")) ? 0 : 1;
    });
});
