// A content page with a radiometric cell showing an offline picture, its
// device and instrument tables, and the device table's panel beside it.
#include "ReportDeviceShotFixtures.h"
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include <QGraphicsScene>

// Puts a radiometric cell with an offline picture on a content page, lets the fixture add the
// device cells for it, and saves the page beside the device cell's panel. The picture is created
// before the scene and so outlives the cells. Page and scene are gone before the server is
// released.
static ScreenshotRegistration deviceTablesShot("report_device", [](int argc, char **argv, const QString &out) {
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
        auto *cell = new Ovrana::RadiometricCellItem(40, 12);
        page->insertCell(cell, 0, 0);
        // The cell gets a raw pointer; the smart pointer above keeps ownership.
        cell->setTakedMaterial(picture.get());
        const deviceShot::DeviceCells cells = deviceShot::addDeviceCells(page, cell, 1);
        cells.device->setSelected(true);

        auto *view = pageView(&scene, QRectF(0, 0, 2100, 2000), 0.34);
        view->setMinimumSize(740, 700);
        result = saveBesidePanel(view, cells.device, QSize(1120, 900), out) ? 0 : 1;
        // Taking the page out of the scene hands it back to this code, which then has to delete
        // it.
        scene.removeItem(page);
        delete page;
    }
    app.release();
    return result;
});
