// The library tab's File menu opened over a fixture library of six pictures
// with two of them ticked.
#include "LibraryMenusShotFixtures.h"
#include "LibraryShotPictures.h"
#include "ScreenshotRegistry.h"

#include "app/control/material/LibraryFixture.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "LibraryShotApp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <vector>

// Builds the application by hand, fills a library with six pictures, ticks two and captures the
// main window with its File menu open. Fixture, window and menu live in an inner block, so on the
// normal path they are gone before the managers are dropped and the application is released. The
// result starts as failure and turns to 0 only when the final combined picture has been saved.
static ScreenshotRegistration libraryFileMenuShot("library_file_menu", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    // The options see only a program name, so arguments meant for the shot tool do not reach them.
    QStringList commandLine{QStringLiteral("Korvessa")};
    options.parse(commandLine);
    if (!app.init(options))
        return 1;
    int result = 1;
    {
        LibraryFixture fixture;
        if (!fixture.reset() || !QDir(fixture.folder()).mkpath(QStringLiteral("Plant survey")))
            return 1;
        const QString folder = fixture.folder() + QStringLiteral("/Plant survey");
        const char *const names[] = {"Boiler_room", "Fuse_box_A", "Pump_7", "Roof_north", "Cable_tray", "Motor_bearing"};
        std::vector<int> ids;
        for (int i = 0; i < 6; ++i) {
            const QString name = QLatin1String(names[i]) + QStringLiteral(".jpg");
            const QString path = folder + QLatin1Char('/') + name;
            // The argument rises by 41 for each picture, from 0 to 205, which gives every one a
            // different value. The file must be written before its path is entered in the library.
            heatPicture(i * 41).save(path, "JPG", 90);
            // The pictures are an hour apart, from 9:15 for the first to 14:15 for the sixth.
            const qint64 shot = QDateTime(QDate(2024, 6, 12), QTime(9 + i, 15)).toSecsSinceEpoch();
            const int id = fixture.addPicture(path, 1, shot, name, false);
            fixture.sql(QStringLiteral("UPDATE materials SET type = 4 WHERE rowid = ?"), {id});
            ids.push_back(id);
        }
        auto *materials = new Ovrana::MaterialManager();
        auto *collections = new Ovrana::CollectionManager();
        if (!materials->loadMaterials() || !collections->loadCollections())
            return 1;
        int roofId = 0;
        collections->addCustomCollection(&roofId, "Roof survey");

        Ovrana::EditorMainFrame frame;
        Ovrana::MaterialsMgmt *tab = showLibraryTab(frame, folder);
        if (!tab)
            return 1;
        waitForThumbnails(*tab->listModel());
        // The ids follow the order of the names, so these two are Fuse_box_A and Pump_7.
        tab->listModel()->setCheckStates(Qt::Checked, {ids[1], ids[2]});
        LibraryFixture::settle();
        // The frame settles and paints first; the menu then opens over it.
        QMenu *menu = saveWidgetShot(&frame, out) ? popUpLibraryFileMenu(frame) : nullptr;
        // The pointer is null when the first capture failed or no menu was opened; either way the
        // result stays 1.
        if (menu) {
            // A popup is a window of its own and does not appear in a capture of the frame, so the
            // two are combined here. The combined picture then replaces the plain one already
            // saved at the same path.
            const QPixmap shot = frameWithPopup(frame, *menu);
            menu->hide();
            result = shot.save(out, "PNG") ? 0 : 1;
        }
    }
    // The window is closed by now, so nothing on screen still uses the managers when they go.
    LibraryFixture::dropManagers();
    app.release();
    return result;
});
