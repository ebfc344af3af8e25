// The library tab after the example pictures were imported into an empty
// library and two of them deleted: the trash page with those two.
#include "LibraryExamplesShotFixtures.h"
#include "LibraryShotApp.h"
#include "LibraryTrashShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/control/collection/Collection.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAbstractButton>
#include <QButtonGroup>

// Imports the example pictures through the library tab, moves two of them to the trash through the
// collection manager and captures the main window on the trash page. The managers must be loaded
// before the window is built, and the import must finish before ids are read from the collection
// of all pictures. Pauses between the steps let the window catch up with each change.
static ScreenshotRegistration libraryExamplesTrashShot("library_examples_trash", [](int argc, char **argv,
                                                                                    const QString &out) {
    return runInWindowApp(argc, argv, [&] {
        LibraryFixture fixture;
        // An empty library with its managers loaded.
        fillLibraryWithTrash(fixture, {}, {});
        Ovrana::EditorMainFrame frame;
        Ovrana::MaterialsMgmt *tab = showLibraryTab(frame, fixture.folder() + QStringLiteral("/Thermal"));
        if (!tab || !importExamplePictures(*tab))
            return 1;
        Ovrana::CollectionManager *collections = Ovrana::findCollectionManager();
        if (!collections || !collections->getAllCollection())
            return 1;
        std::vector<int> ids = collections->getAllCollection()->getMaterialIds();
        if (ids.size() < 2)
            return 1;
        // Sorting makes the choice by position depend on the ids alone, not on the order in which
        // the collection happens to list them.
        std::sort(ids.begin(), ids.end());
        if (!collections->deleteMaterialsToTrash({ids[2], ids[5]}))
            return 1;
        LibraryFixture::settle();
        // A programmatic click emits the same signals as a user's, so the page changes through the
        // tab's own handling.
        tab->collectionColumn()->systemButtonGroup->button(Ovrana::MgmtTabPreview::TrashId)->click();
        LibraryFixture::settle();
        // Awaited only after the page change, because the list has different pictures to show from
        // then on.
        waitForThumbnails(*tab->listModel());
        LibraryFixture::settle();
        return saveWidgetShot(&frame, out) ? 0 : 1;
    });
});
