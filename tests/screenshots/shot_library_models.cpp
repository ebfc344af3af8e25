// The library grid: a list view in icon mode with the picture cell delegate
// over a small fixture library.
#include "LibraryShotPictures.h"
#include "ScreenshotRegistry.h"

#include "LibraryShotApp.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialDelegate.h"

#include <QDateTime>
#include <QListView>

namespace {

// One row of the fixture table. The name serves as both file name and title; type, color and
// annotation are written unchanged into the database columns, and hue is used only to draw the
// picture.
struct ShotPicture
{
    const char *name;
    int type;
    int color;
    int annotation;
    bool reference;
    int hue;
};

} // namespace

static ScreenshotRegistration libraryGridShot("library_models", [](int argc, char **argv, const QString &out) {
    return runInLibraryApp(argc, argv, [&out]() {
        LibraryFixture fixture;
        if (!fixture.reset())
            return 1;
        const ShotPicture pictures[] = {
            {"IR_0001.thm.jpg", 2, 2, 4, true, 10},  {"IR_0002.jpg", 3, 1, 3, true, 40},
            {"Boiler_room.jpg", 3, 4, 1, false, 0},  {"Fuse_box_A.jpg", 2, 1, 2, true, 25},
            {"Roof_north_side_overview_long_name.jpg", 3, 1, 4, false, 55},
            {"Holiday.jpg", 4, 1, 4, false, 180},    {"Pump_7.jpg", 2, 1, 4, true, 5},
            {"Window_frame.jpg", 3, 1, 1, false, 30}};
        const qint64 start = QDateTime(QDate(2023, 5, 17), QTime(9, 30)).toSecsSinceEpoch();
        int i = 0;
        for (const ShotPicture &picture : pictures) {
            const QString path = fixture.folder() + "/" + picture.name;
            heatPicture(picture.hue).save(path, "JPG", 90);
            // Each picture is dated 3600 seconds before the previous one: the first at 9:30, the
            // eighth at 2:30 on the same day. This gives every picture its own time.
            const int id = fixture.addPicture(path, 1, start - i * 3600, picture.name, picture.reference);
            // The values are bound in the order of the question marks, so the id has to stay last.
            // The update must precede loadMaterials() for the model to see these columns.
            fixture.sql("UPDATE materials SET type = ?, color = ?, annotation_flag = ? WHERE rowid = ?",
                        {picture.type, picture.color, picture.annotation, id});
            ++i;
        }
        auto *materials = new Ovrana::MaterialManager();
        auto *collections = new Ovrana::CollectionManager();
        if (!materials->loadMaterials() || !collections->loadCollections())
            return 1;

        Ovrana::MaterialInfoListModel model;
        model.setCurrentCollection(collections->getAllCollection());
        // One checked picture; the others show empty check boxes.
        model.setData(model.index(2), int(Qt::Checked), Qt::CheckStateRole);
        // The capture follows with no further wait for pictures, so the thumbnails have to be
        // ready here.
        waitForThumbnails(model);

        QListView view;
        view.setViewMode(QListView::IconMode);
        // Icon mode would otherwise let cells be moved freely; Static keeps them on the grid.
        view.setMovement(QListView::Static);
        // Lays the cells out again whenever the view changes size, so the resize() below takes
        // effect on the grid.
        view.setResizeMode(QListView::Adjust);
        view.setSpacing(4);
        view.setMouseTracking(true);
        view.setEditTriggers(QAbstractItemView::DoubleClicked);
        view.setStyleSheet("QListView { background: #1A1F26; border: none; }");
        Ovrana::MaterialDelegate delegate;
        // The view takes ownership of neither the delegate nor the model; both are locals that
        // last until the capture is done.
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        // Sized for four columns and two rows plus a margin of 8, which is 760 by 360 pixels, to
        // hold the eight pictures.
        view.resize(4 * 188 + 8, 2 * 176 + 8);
        return saveWidgetShot(&view, out) ? 0 : 1;
    });
});
