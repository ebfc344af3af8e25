// The collection column over a small library (three user collections, one
// being renamed) and the choose-collection dialog over the same collections.
#include "ScreenshotRegistry.h"

#include "app/control/material/LibraryFixture.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CustomDialog.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Runs `show` on a tool-mode application object over a library of 12
// pictures, three user collections and the library folder "Thermal".
int withLibrary(int argc, char **argv, const std::function<int(Ovrana::MgmtTabPreview &)> &show)
{
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    if (!app.init(options))
        return 1;
    int result = 1;
    {
        // The fixture and the column live in this block, so both are gone before the managers are
        // dropped and the application is released.
        LibraryFixture fixture;
        if (!fixture.reset())
            return 1;
        Ovrana::LocationsSetting().setManagePath(fixture.folder() + QStringLiteral("/Thermal"));
        Ovrana::UIRecord record;
        // The name is that of the second collection made below, and it is recorded before the
        // column is built.
        record.setCollection(5, QStringLiteral("Roof survey"));
        record.setCollectionId(-2);
        std::vector<int> ids;
        for (int i = 0; i < 12; ++i) {
            // Pads the number to four digits: i = 0 gives IR_0001.jpg and i = 11 gives
            // IR_0012.jpg.
            const QString name = QStringLiteral("IR_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0'));
            ids.push_back(fixture.addPicture(fixture.writeJpeg(name), 1, 1684300000 + i * 3600, name));
        }
        // Two pictures went to the trash.
        fixture.sql(QStringLiteral("UPDATE materials SET material_flag = 4 WHERE rowid IN (?, ?)"), {ids[10], ids[11]});
        // The managers load only after the pictures and the trash flags are in the database, so
        // what they read is already complete.
        auto *materials = new Ovrana::MaterialManager();
        auto *collections = new Ovrana::CollectionManager();
        if (!materials->loadMaterials() || !collections->loadCollections())
            return 1;
        // The sets use eight different pictures, ids[0] to ids[7]; ids[2] is in two of them, and
        // the trashed ids[10] and ids[11] are in none.
        const struct
        {
            const char *name;
            std::vector<int> members;
        } sets[] = {{"Boiler room", {ids[0], ids[1], ids[2]}},
                    {"Roof survey", {ids[3], ids[4], ids[5], ids[6], ids[7]}},
                    {"Substation north, second inspection round", {ids[2]}}};
        for (const auto &set : sets) {
            int id = 0;
            if (!collections->addCustomCollection(&id, set.name))
                return 1;
            // The new collection is looked up by kind and name, so the names in `sets` must differ
            // from each other.
            collections->findCollection(Ovrana::CollectionManager::CustomKind, set.name)->addMaterials(set.members);
        }
        LibraryFixture::settle();
        Ovrana::MgmtTabPreview column;
        column.init();
        // Gives the button time to show its count, so that the shot is not taken with an earlier
        // text.
        LibraryFixture::waitFor([&] {
            return column.ui.ManagedButton->text().contains(QStringLiteral("(8/"));
        });
        // Runs while the column and its library still exist; its result becomes the exit code of
        // the process.
        result = show(column);
    }
    LibraryFixture::dropManagers();
    app.release();
    return result;
}

} // namespace

static ScreenshotRegistration columnShot("collection_column", [](int argc, char **argv, const QString &out) {
    // Capturing `out` by reference is enough, since withLibrary calls the lambda before it
    // returns.
    return withLibrary(argc, argv, [&out](Ovrana::MgmtTabPreview &column) {
        column.resize(289, 520);
        // In a style sheet selector, Qt writes the namespace separator :: as two hyphens.
        column.setStyleSheet(QStringLiteral("Ovrana--MgmtTabPreview { background: #1C2129; }"));
        // A QWidget subclass does not paint a style sheet background by itself without this
        // attribute.
        column.setAttribute(Qt::WA_StyledBackground);
        column.show();
        QListView *list = column.ui.listView;
        const QModelIndex renamed = column.collectionModel->index(0, 0);
        list->edit(renamed);
        // The view puts its editor into the viewport, so the field is searched for there. The text
        // is typed but not committed, which leaves the row in the middle of its renaming.
        if (auto *field = list->viewport()->findChild<QLineEdit *>())
            field->setText(QStringLiteral("Boiler room B"));
        return saveWidgetShot(&column, out) ? 0 : 1;
    });
});

static ScreenshotRegistration chooseShot("choose_collection_dialog", [](int argc, char **argv, const QString &out) {
    return withLibrary(argc, argv, [&out](Ovrana::MgmtTabPreview &column) {
        // The dialog works on the column's own model, so it lists the same collections; the column
        // itself is not shown.
        Ovrana::CustomDialog dialog(column.collectionModel);
        dialog.show();
        // The user clicked the second row.
        QTableView *table = dialog.ui.CusCollectionTableView;
        const QModelIndex second = column.collectionModel->index(1, 1);
        table->setCurrentIndex(second);
        // setCurrentIndex moves the current row but does not emit clicked, so the signal is sent
        // by hand for whatever the dialog does on a click.
        emit table->clicked(second);
        return saveWidgetShot(&dialog, out) ? 0 : 1;
    });
});
