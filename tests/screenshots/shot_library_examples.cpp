// The offer of example pictures for a new library, with the pictures the
// build drew.
#include "LibraryExamplesShotFixtures.h"
#include "LibraryShotApp.h"
#include "ScreenshotRegistry.h"

#include "app/model/materialInfoListModel/ExamplePicInfoListModel.h"
#include "app/ui/materialsMgmt/ExamplePicDownloadDlg.h"

static ScreenshotRegistration examplesShot("library_examples", [](int argc, char **argv, const QString &out) {
    return runInLibraryApp(argc, argv, [&out] {
        const QStringList paths = builtExamplePicturePaths();
        if (paths.size() != 12)
            return 1;
        Ovrana::ExamplePicInfoListModel model;
        model.setPaths(paths);
        Ovrana::ExamplePicDownloadDlg dialog(&model, model.rowCount());
        return saveWidgetShot(&dialog, out) ? 0 : 1;
    });
});
