#ifndef TESTS_SCREENSHOTS_REPORTEDITORSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTEDITORSHOTFIXTURES_H

#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/EntryContainer.h"

#include <QDir>
#include <cstdio>
#include <QStandardItemModel>
#include <QStringList>
#include <QTest>

// The report editor of a main window opened on fixture pictures, as the
// library would open it. Needs an initialised application object with its
// managers.
namespace reportEditorShot {

// Camera pictures "<name>.jpg" written into `folder`; empty on failure.
inline QStringList writeCameraPictures(const QString &folder, const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".jpg"));
        if (!irFixtures::writeCameraFile(path.toStdString())) {
            std::fprintf(stderr, "report editor shot: %s not written\n", qPrintable(path));
            return {};
        }
        paths << path;
    }
    return paths;
}

// Opens `frame`'s editor on `paths` with `choice` (asked nothing) and waits
// until every page is built and the first page selected; false on failure.
// `frame` must be initialised and shown.
inline bool openEditor(Ovrana::EditorMainFrame &frame, const QStringList &paths,
                       Ovrana::ReportTemplateInfo choice = Ovrana::ReportTemplateInfo(), int timeoutMs = 30000)
{
    Ovrana::CollectionManager *manager = Ovrana::findCollectionManager();
    if (!manager) {
        std::fprintf(stderr, "report editor shot: no collection manager\n");
        return false;
    }
    // Without a library database only the collections of opened pictures.
    if (!manager->getReportCollection() && !manager->createTakedCollections(0, 0)) {
        std::fprintf(stderr, "report editor shot: no report collection\n");
        return false;
    }
    // The main window makes its editor in its deferred set-up.
    QTest::qWaitFor([&frame] { return frame.exportReportWidget() != nullptr; }, timeoutMs);
    Ovrana::ExportReportWidget *editor = frame.exportReportWidget();
    if (!editor) {
        std::fprintf(stderr, "report editor shot: no editor\n");
        return false;
    }
    // The free-time queue may be held by a window of the first start; the
    // queued set-up then finds the editor ready.
    editor->initialize();
    const QString templateTitle = Ovrana::ReportTemplateMgr::builtinTitle(choice.templateName);
    // Shipped templates are read in the background.
    QTest::qWaitFor([&] { return !editor->templateModel()->findItems(templateTitle).isEmpty(); }, timeoutMs);
    choice.setCoverName(Ovrana::ReportTemplateMgr::builtinTitle(choice.coverName()));
    choice.templateName = templateTitle;
    choice.setAskEachTime(false);
    editor->setTemplateChoice(choice);
    if (!editor->openReportForMaterials(paths)) {
        std::fprintf(stderr, "report editor shot: the report did not open\n");
        return false;
    }
    const int pages = paths.size() + (choice.withSummary() ? 1 : 0) + (choice.withAppendix() ? 1 : 0)
                      + (choice.coverName() == Ovrana::ReportTemplateMgr::builtinTitle(QStringLiteral("None")) ? 0 : 1);
    const bool built = QTest::qWaitFor(
        [editor, pages] {
            return editor->entryContainer()->count() == pages && editor->progressWidget()
                   && editor->progressWidget()->isHidden();
        },
        timeoutMs);
    if (!built)
        std::fprintf(stderr, "report editor shot: %d of %d pages built\n", editor->entryContainer()->count(), pages);
    return built;
}

} // namespace reportEditorShot

#endif // TESTS_SCREENSHOTS_REPORTEDITORSHOTFIXTURES_H
