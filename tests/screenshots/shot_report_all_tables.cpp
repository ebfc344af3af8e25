// One content page holding every information table that follows a
// radiometric cell: device, instrument, expert, global, text remark, note
// and the temperature-difference table, with the device panel beside it.
#include "ReportDeviceShotFixtures.h"
#include "ReportMeasureShotFixtures.h"
#include "ReportNoteShotFixtures.h"
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include <QGraphicsScene>

// Builds one page around a radiometric cell, adds the tables to it group by group and saves the
// view beside the panel of the selected device table. The cell is inserted first, because each of
// the adding functions is given it. Whatever is drawn lives in an inner block that ends before
// app.release().
static ScreenshotRegistration allTablesShot("report_all_tables", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        const auto picture = deviceShot::picture();
        QGraphicsScene scene;
        scene.setBackgroundBrush(QColor("#1A1F26"));
        auto *page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        page->resize(2100, 2970);
        auto *cell = new Ovrana::RadiometricCellItem(32, 9);
        page->insertCell(cell, 0, 0);
        page->setMainRadiometricCell(cell);
        cell->setTakedMaterial(picture.get());
        const deviceShot::DeviceCells device = deviceShot::addDeviceCells(page, cell, 1);
        measureShots::addMeasureCells(page, cell, 3);
        addNoteShotCells(page, cell, 4);
        device.device->setSelected(true);

        // At a scale of 0.3 the page takes 630 by 891 pixels, just within the minimum size of 660
        // by 900.
        auto *view = pageView(&scene, QRectF(0, 0, 2100, 2970), 0.3);
        view->setMinimumSize(660, 900);
        result = saveBesidePanel(view, device.device, QSize(1040, 940), out) ? 0 : 1;
        // The cell lets go of the picture while both still exist. removeItem then hands the page
        // back to the caller, hence the delete.
        cell->setTakedMaterial(nullptr);
        scene.removeItem(page);
        delete page;
    }
    app.release();
    return result;
});
