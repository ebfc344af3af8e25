// The library tab's tool bar with the filter panel open over a fixture
// library of ten pictures: a red-tag filter over two days is in force (the
// filter icon is lit) and the panel is open again for a change.
#include "LibraryShotApp.h"
#include "LibraryShotPictures.h"
#include "LibraryToolBarShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QDateTime>

static ScreenshotRegistration libraryToolBarShot("library_toolbar", [](int argc, char **argv, const QString &out) {
    return runInLibraryApp(argc, argv, [&out]() {
        LibraryFixture fixture;
        if (!fixture.reset())
            return 1;
        const char *const names[] = {"Roof_east", "Roof_west", "Boiler", "Valve_3", "Panel_A",
                                     "Panel_B", "Chimney", "Pipe_run", "Roof_ridge", "Transformer"};
        for (int i = 0; i < 10; ++i) {
            const QString name = QLatin1String(names[i]) + QStringLiteral(".jpg");
            const QString path = fixture.folder() + QLatin1Char('/') + name;
            heatPicture(i * 37).save(path, "JPG", 90);
            // Five days in April 2024, two pictures a day; every third red.
            const qint64 shot = QDateTime(QDate(2024, 4, 8 + i / 2), QTime(10 + i % 2, 30)).toSecsSinceEpoch();
            const int id = fixture.addPicture(path, 1, shot, name, false);
            fixture.sql(QStringLiteral("UPDATE materials SET type = 4, color = ?, annotation_flag = 4, "
                                       "device_serial = ? WHERE rowid = ?"),
                        {i % 3 == 0 ? 2 : (i % 3 == 1 ? 3 : 1), QStringLiteral("TX-%1").arg(100 + i % 3), id});
        }
        auto *materials = new Ovrana::MaterialManager();
        auto *collections = new Ovrana::CollectionManager();
        if (!materials->loadMaterials() || !collections->loadCollections())
            return 1;
        Ovrana::LocationsSetting().setManagePath(fixture.folder());
        Ovrana::UIRecord record;
        record.setCollection(1, QString());
        record.setCollectionId(-2);

        Ovrana::MaterialsMgmt tab;
        tab.initUi();
        tab.initPanels();
        tab.resize(1280, 760);
        tab.show();
        if (!LibraryFixture::waitFor([&] { return tab.isInitFinished(); }, 10000))
            return 1;
        waitForThumbnails(*tab.listModel());
        // The dark look of the program's style for the two rows shown here.
        const QString dark = QStringLiteral(
            "QWidget { background: #1F2329; color: #D8DEE6; } QTabWidget::pane { border: none; } "
            "QLineEdit, QComboBox, QFrame#DuringDateTimeEdit { background: #15181D; border: 1px solid #3A424D; } "
            "QPushButton#FilterBtn, QPushButton#ResetBtn { background: #2B313A; border: 1px solid #3A424D; } "
            "QPushButton:disabled { color: #5C6573; }");
        tab.toolBarTabWidget->setStyleSheet(dark);
        tab.FilterWidget->setStyleSheet(dark);
        tab.operateWidget->setStyleSheet(QStringLiteral(
            "QWidget#operateWidget { background: #1F2329; } QWidget#CheckAllWidget QLabel { color: #D8DEE6; }"));
        showFilterPanelOpen(tab, QDate(2024, 4, 8), QDate(2024, 4, 10));
        LibraryFixture::settle();
        return saveWidgetShot(&tab, out) ? 0 : 1;
    });
});
