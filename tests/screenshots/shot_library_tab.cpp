// The library tab in the main window over a fixture library of 12 pictures
// on three days and two user collections, and the empty-library page.
#include "LibraryShotApp.h"
#include "LibraryShotPictures.h"
#include "ScreenshotRegistry.h"

#include "app/control/material/LibraryFixture.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/ui/materialsMgmt/EmptyMaterialLibView.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>

#include <vector>

// Registers two shots. The first writes JPEG files and database rows through the fixture, loads
// the managers from them, adds the collections and only then builds the main window, so that the
// tab opens on finished data; it saves after the wait for thumbnails and the setting of check
// marks. The second needs no library and shows the view alone under a plain QApplication.
static ScreenshotRegistration libraryTabShot("library_tab", [](int argc, char **argv, const QString &out) {
    return runInWindowApp(argc, argv, [&] {
        LibraryFixture fixture;
        if (!fixture.reset() || !QDir(fixture.folder()).mkpath(QStringLiteral("Thermal")))
            return 1;
        const QString folder = fixture.folder() + QStringLiteral("/Thermal");
        const char *const names[] = {"Boiler_room", "Fuse_box_A", "Fuse_box_B", "Pump_7",
                                     "Roof_north", "Roof_south", "Window_frame", "Substation_T1",
                                     "Substation_T2", "Cable_tray", "Motor_bearing", "Heat_exchanger"};
        std::vector<int> ids;
        for (int i = 0; i < 12; ++i) {
            const QString name = QLatin1String(names[i]) + QStringLiteral(".jpg");
            const QString path = folder + QLatin1Char('/') + name;
            // The argument runs from 0 to 253 in steps of 23, so no two pictures are drawn from
            // the same value.
            heatPicture(i * 23).save(path, "JPG", 90);
            // Four pictures a day on 12, 13 and 14 June 2024.
            const qint64 shot = QDateTime(QDate(2024, 6, 12 + i / 4), QTime(9 + i % 4, 15)).toSecsSinceEpoch();
            const int id = fixture.addPicture(path, 1, shot, name, false);
            // The id from addPicture serves as the rowid here. Color 2 goes to pictures 0, 5 and
            // 10, color 1 to the other nine.
            fixture.sql(QStringLiteral("UPDATE materials SET type = 4, color = ? WHERE rowid = ?"),
                        {i % 5 == 0 ? 2 : 1, id});
            ids.push_back(id);
        }
        // Created after the loop, because loadMaterials has to find the finished rows, including
        // the type and color set by the UPDATE.
        auto *materials = new Ovrana::MaterialManager();
        auto *collections = new Ovrana::CollectionManager();
        if (!materials->loadMaterials() || !collections->loadCollections())
            return 1;
        int roofId = 0;
        int substationId = 0;
        collections->addCustomCollection(&roofId, "Roof survey");
        collections->addCustomCollection(&substationId, "Substation");
        // The ids follow the order of names: 4 to 6 are Roof_north, Roof_south and Window_frame, 7
        // and 8 the two substation pictures.
        collections->findCollection(5, "Roof survey")->addMaterials({ids[4], ids[5], ids[6]});
        collections->findCollection(5, "Substation")->addMaterials({ids[7], ids[8]});

        Ovrana::EditorMainFrame frame;
        Ovrana::MaterialsMgmt *tab = showLibraryTab(frame, folder);
        if (!tab)
            return 1;
        Ovrana::MaterialInfoListModel *model = tab->listModel();
        // Asks for the decoration of every row, also of rows scrolled out of sight, because the
        // wait below looks for all twelve ids in the thumbnail cache.
        for (int row = 0; row < model->rowCount(); ++row)
            model->data(model->index(row), Qt::DecorationRole);
        LibraryFixture::waitFor([&] {
            for (int id : ids) {
                if (!Ovrana::materialThumbnailCache()->contains(Ovrana::PictureCacheKey(id)))
                    return false;
            }
            return true;
        });
        // Two of the four pictures of 13 June: that group is partly checked.
        model->setCheckStates(Qt::Checked, {ids[5], ids[6]});
        LibraryFixture::settle();
        return saveWidgetShot(&frame, out) ? 0 : 1;
    });
});

static ScreenshotRegistration libraryEmptyShot("library_empty", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    Ovrana::EmptyMaterialLibView view;
    view.init();
    view.setAutoFillBackground(true);
    // A style sheet writes the :: of a namespace as --, so this selector matches
    // Ovrana::EmptyMaterialLibView.
    view.setStyleSheet(QStringLiteral("Ovrana--EmptyMaterialLibView { background: #1A1F26; } "
                                      "QLabel { color: #C8CED8; }"));
    // Has the style sheet's background drawn for the view itself; a QWidget subclass without style
    // painting of its own would leave it out.
    view.setAttribute(Qt::WA_StyledBackground);
    view.resize(800, 480);
    return saveWidgetShot(&view, out) ? 0 : 1;
});
