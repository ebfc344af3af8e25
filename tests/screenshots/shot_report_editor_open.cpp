// The main window in report mode right after opening a report of three
// camera pictures with the default choice: page list, cover page shown.
#include "ReportEditorShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/model/EntryItem.h"

#include <QTemporaryDir>
#include <cstdio>
#include <QTranslator>

static ScreenshotRegistration reportEditorOpenShot("report_editor_open", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    if (!app.init(options) || !app.createManagers())
        return 1;
    QTranslator english;
    if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
        app.installTranslator(&english);
    int result = 1;
    {
        QTemporaryDir dir;
        const QStringList paths = reportEditorShot::writeCameraPictures(
            dir.path(), {QStringLiteral("Switchgear_A"), QStringLiteral("Switchgear_B"), QStringLiteral("Roof_east")});
        Ovrana::EditorMainFrame frame;
        frame.init();
        frame.resize(1600, 960);
        frame.show();
        if (!paths.isEmpty() && reportEditorShot::openEditor(frame, paths)) {
            // The first content page, as a user picks it next.
            Ovrana::EntryContainer *list = frame.exportReportWidget()->entryContainer();
            list->selectEntry(list->entryAt(2), true);
            QTest::qWait(300);
            result = saveWidgetShot(&frame, out) ? 0 : 1;
        } else {
            std::fprintf(stderr, "report editor shot: %d pictures, not opened\n", int(paths.size()));
        }
    }
    app.release();
    return result;
});
