// The library tab of the main window showing the trash with two deleted
// pictures of a six-picture library.
#include "LibraryShotApp.h"
#include "LibraryTrashShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/frame/EditorMainFrame.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAbstractButton>
#include <QButtonGroup>

// Fills a fixture library, opens the library tab on it and switches to the trash by clicking the
// button in the collection column, so the page changes the way it does for a user. An empty id
// list or a missing tab ends the shot with 1.
static ScreenshotRegistration libraryTrashShot("library_trash", [](int argc, char **argv, const QString &out) {
    return runInWindowApp(argc, argv, [&] {
        LibraryFixture fixture;
        const QStringList names{QStringLiteral("Boiler_room.jpg"), QStringLiteral("Fuse_box_A.jpg"),
                                QStringLiteral("Pump_7.jpg"),      QStringLiteral("Roof_north.jpg"),
                                QStringLiteral("Cable_tray.jpg"),  QStringLiteral("Motor_bearing.jpg")};
        const std::vector<int> ids = fillLibraryWithTrash(fixture, names, {1, 4});
        if (ids.empty())
            return 1;
        Ovrana::EditorMainFrame frame;
        Ovrana::MaterialsMgmt *tab = showLibraryTab(frame, fixture.folder() + QStringLiteral("/Thermal"));
        if (!tab)
            return 1;
        // The group finds the button by its id and returns null for an id it does not hold, so the
        // column must have registered TrashId.
        tab->collectionColumn()->systemButtonGroup->button(Ovrana::MgmtTabPreview::TrashId)->click();
        // Events run between the click and the wait, so the list can change to the trash first.
        LibraryFixture::settle();
        waitForThumbnails(*tab->listModel());
        LibraryFixture::settle();
        return saveWidgetShot(&frame, out) ? 0 : 1;
    });
});
