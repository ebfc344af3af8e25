// The library tab's local-files page over a deep fixture folder: the folder
// tree, the path bar with its breadcrumb folding the leading folders, and
// the thumbnails of the folder's pictures.
#include "LibraryLocalShotFixtures.h"
#include "LibraryShotApp.h"
#include "ScreenshotRegistry.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/CustomCrumb.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalTabPreview.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "senv/svc/cache/PictureCacheKey.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QTabWidget>
#include <QTemporaryDir>

// Shows the library tab on its local-files page, opened on a folder made for the shot. The
// settings that name the library and preview folders are stored before the tab is constructed, so
// its set-up finds them in place. The tab is then initialised in stages, and the local page is
// prepared only once the general initialisation reports that it has finished. Opening the folder
// through the tool bar comes last and brings the tree and breadcrumb into line with it.
static ScreenshotRegistration libraryLocalShot("library_local", [](int argc, char **argv, const QString &out) {
    return runInLibraryApp(argc, argv, [&out]() {
        LibraryFixture fixture;
        if (!fixture.reset())
            return 1;
        const int id = fixture.addPicture(fixture.writeJpeg(QStringLiteral("IR_0001.jpg")), 1, -1,
                                          QStringLiteral("IR_0001.jpg"), false);
        // A negative id is treated as a failed insert.
        if (id < 0)
            return 1;
        // Created after the picture row exists, since the load calls below read the library's
        // contents.
        auto *materials = new Ovrana::MaterialManager();
        auto *collections = new Ovrana::CollectionManager();
        if (!materials->loadMaterials() || !collections->loadCollections())
            return 1;
        Ovrana::LocationsSetting().setManagePath(fixture.folder());

        // The temporary folder is removed with this object. It is declared before the tab, so the
        // files remain until the tab is gone.
        QTemporaryDir pictures;
        const QString folder = makeLocalSurveyFolder(pictures.path());
        Ovrana::UIRecord record;
        record.setLocalPreviewPath(folder);
        record.setSelTabShowMode(true);

        Ovrana::MaterialsMgmt tab;
        tab.setStyleSheet(QStringLiteral(
            "Ovrana--MaterialsMgmt, QWidget { background: #1F2329; color: rgba(255,255,255,230); }"
            "QTabWidget::pane { border: none; }"
            "QTabBar::tab { background: #15181D; padding: 8px 16px; border: none; }"
            "QTabBar::tab:selected { background: #1F2329; border-bottom: 2px solid #078DF5; }"
            "Ovrana--LocalFileView QWidget, QListView, QTableView { background: #282D36; border: none; }"
            "QTreeView { background: #1F2329; border: none; }"
            "QTreeView::item:selected { background: #078DF5; color: white; }"
            "QComboBox, QLineEdit { background: #20252D; border: 1px solid #2C323B; }"
            "#ToolBarDividerFrame, #frame_3 { background: #2C323B; border: none; }"));
        tab.initUi();
        tab.initPanels();
        tab.resize(1120, 720);
        tab.show();
        // Initialisation goes on after show(), so the shot waits up to ten seconds for it and
        // gives up with 1 if it never completes.
        if (!LibraryFixture::waitFor([&tab] { return tab.isInitFinished(); }, 10000))
            return 1;
        tab.initLocalFileTab();
        // Index 1 is the local-files page; it is selected before waiting for thumbnails so that
        // the page is the visible one.
        tab.tabWidget->setCurrentIndex(1);
        if (!waitForLocalThumbnails(tab.localFileView()))
            return 1;
        // The tree follows the folder opened; the breadcrumb shows it.
        tab.localToolBar()->openPath(folder);
        // The wait is for more than three breadcrumb nodes, the sign that the deep path has
        // arrived. Its result is not checked, so a timeout still leads to a capture.
        LibraryFixture::waitFor([&tab] { return tab.localToolBar()->crumbBar()->nodeCount() > 3; });
        LibraryFixture::settle();
        return saveWidgetShot(&tab, out) ? 0 : 1;
    });
});
