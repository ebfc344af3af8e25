// The report's export dialog, named after the cover title.
#include "ReportExportDialogShotFixtures.h"
#include "ScreenshotRegistry.h"

#include <QApplication>

// Saves the export dialog that the fixture builds for a cover titled "Substation 4 inspection";
// the scene is declared first so that it outlives the dialog.
static ScreenshotRegistration exportDialogShot("report_export_dialog", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    QGraphicsScene scene;
    std::unique_ptr<Ovrana::ExportDocumentDialog> dialog =
        exportDialogForCover(&scene, QStringLiteral("Substation 4 inspection"));
    return saveWidgetShot(dialog.get(), out) ? 0 : 1;
});
