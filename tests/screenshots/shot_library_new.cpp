// The new-library dialog of a first start: empty, and filled in.
#include "LibraryNewShotFixtures.h"
#include "LibraryShotApp.h"
#include "ScreenshotRegistry.h"

// Registers two shots of the same dialog, each built and saved inside the callback given to
// runInLibraryApp, with 1 as the result when saving fails. The first sets only the folder; in the
// second fillNewLibraryDialog puts in a name as well.
static ScreenshotRegistration newLibraryEmptyShot("library_new_empty", [](int argc, char **argv, const QString &out) {
    return runInLibraryApp(argc, argv, [&out] {
        Ovrana::CreateMaterialLibDlg dialog;
        dialog.ui.PathEdit->SetDirectory(QStringLiteral("/home/user/Pictures"));
        return saveWidgetShot(&dialog, out) ? 0 : 1;
    });
});

static ScreenshotRegistration newLibraryShot("library_new", [](int argc, char **argv, const QString &out) {
    return runInLibraryApp(argc, argv, [&out] {
        Ovrana::CreateMaterialLibDlg dialog;
        fillNewLibraryDialog(dialog, QStringLiteral("Site A"), QStringLiteral("/home/user/Pictures"));
        return saveWidgetShot(&dialog, out) ? 0 : 1;
    });
});
