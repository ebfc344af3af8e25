#ifndef TESTS_SCREENSHOTS_REPORTROADSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTROADSHOTFIXTURES_H

// The main window with the report of the end-to-end road open, for shots
// that show the editor or what it exported.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"

#include "senv/svc/settings/LocationsSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <functional>

// Runs `body` with the main window of the road, its report open (cover,
// summary, content, appendix) and the dialogs answered; `answers` exports
// into a folder of the run. Returns the body's result, 1 when the road failed.
inline int runWithRoadReport(
    int argc, char **argv,
    const std::function<int(Ovrana::EditorMainFrame *, const std::shared_ptr<reportRoad::Answers> &)> &body)
{
    // The road answers its dialogs through the modal seam, which answers
    // only on the offscreen platform; the window is painted by the same
    // raster engine as on the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    const QString database = Ovrana::LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
    QDir().mkpath(QFileInfo(database).path());
    QFile::remove(database);
    if (!QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/CollectionDatabase.db"), database))
        return 1;
    const QString folder = work.path();
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [&](int, char **) {
        QTranslator english;
        if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
            QCoreApplication::installTranslator(&english);
        auto answers = std::make_shared<reportRoad::Answers>();
        answers->folder = folder + QStringLiteral("/exports");
        answers->openFolder = false;
        reportRoad::answerDialogs(answers);
        int result = 1;
        {
            std::unique_ptr<Ovrana::EditorMainFrame> frame = reportRoad::startMainWindow();
            if (frame && reportRoad::openRoadReport(frame.get(), folder))
                result = body(frame.get(), answers);
        }
        TesselControl::setSuppressedModalHandler({});
        return result;
    });
}

// Makes the page list's entry at `index` the current page.
inline bool showReportPage(Ovrana::ExportReportWidget *editor, int index)
{
    Ovrana::EntryContainer *container = editor->entryContainer();
    Ovrana::EntryItem *entry = container ? container->entryAt(index) : nullptr;
    if (!entry)
        return false;
    container->selectEntry(entry, true);
    return reportRoad::waitUntil([&] { return editor->currentEntry() == entry; }, 5000);
}

#endif // TESTS_SCREENSHOTS_REPORTROADSHOTFIXTURES_H
