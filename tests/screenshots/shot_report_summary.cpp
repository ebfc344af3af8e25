// The summary page for three pictures with its panel, and a content page
// with a radiometric cell and its expert and global tables, the global
// table's panel beside it.
#include "ReportMeasureShotFixtures.h"
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TableGrid.h"

#include <QGraphicsScene>

// Saves a summary built from radiometric cells that sit on a separate content page, which is never
// added to a scene and just holds the cells. Pictures are declared before that page, so they
// outlast the cells.
static ScreenshotRegistration summaryPageShot("report_summary", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        auto first = measureShots::offlinePicture("IR_0107.jpg", 1680674828, 0.6, 0.4);
        auto second = measureShots::offlinePicture("IR_0108.jpg", 1680675301, 0.3, 0.6);
        auto third = measureShots::offlinePicture("IR_0109.jpg", 0, 0.5, 0.5);
        Ovrana::ContentPageItemObj content;
        std::vector<Ovrana::RadiometricCellItem *> cells;
        for (Ovrana::TakedMaterial *picture : {first.get(), second.get(), third.get()}) {
            auto *cell = new Ovrana::RadiometricCellItem(32, 9);
            // The size before push_back is the next free position, so the three cells go in at 0,
            // 1 and 2 in picture order.
            content.insertCell(cell, 0, int(cells.size()));
            cell->setTakedMaterial(picture);
            cells.push_back(cell);
        }
        QGraphicsScene scene;
        scene.setBackgroundBrush(QColor("#1A1F26"));
        auto *page = new Ovrana::SummaryPageItemObj;
        scene.addItem(page);
        page->resize(2100, 2970);
        // Runs after every cell has its picture, since the summary is filled from the cells.
        measureShots::fillSummary(page, cells);
        Ovrana::SummaryItem *table = page->summaryItem();
        table->setSelected(true);
        auto *view = pageView(&scene, QRectF(0, 0, 2100, 1100), 0.36);
        view->setMinimumSize(780, 420);
        // The press on the remark cell is passed as a callback, so saveBesidePanel decides when it
        // happens. The lambda holds a plain pointer, which is valid because the page is deleted
        // after the call returns.
        result = saveBesidePanel(view, table, QSize(1160, 520), out, [table] {
                     table->onCellPressed(table->grid()->cellAt(1, Ovrana::SummaryItem::RemarkColumn));
                 })
                     ? 0
                     : 1;
        // The summary page goes first, then the cells it was filled from, and the pictures last at
        // the end of the block. Keep this order when adding items.
        scene.removeItem(page);
        delete page;
        content.clearCells();
    }
    app.release();
    return result;
});

// Puts the expert and global tables on one page with their radiometric cell, then saves the page
// beside the global table's panel.
static ScreenshotRegistration measurePageShot("report_measure_tables", [](int argc, char **argv,
                                                                          const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        auto picture = measureShots::offlinePicture("IR_0107.jpg", 1680674828, 0.62, 0.4);
        QGraphicsScene scene;
        scene.setBackgroundBrush(QColor("#1A1F26"));
        auto *page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        page->resize(2100, 2970);
        auto *cell = new Ovrana::RadiometricCellItem(48, 14);
        page->insertCell(cell, 0, 0);
        page->setMainRadiometricCell(cell);
        cell->setTakedMaterial(picture.get());
        // The 1 follows the cell inserted at 0. The returned struct gives access to both tables,
        // so each can be adjusted before the save.
        const measureShots::MeasureCells tables = measureShots::addMeasureCells(page, cell, 1);
        // Emissivity is left out of the expert table.
        tables.expert->setRowVisible(Ovrana::ExpertMeasureItem::Emissivity, false);
        tables.global->setSelected(true);
        // 2100 x 1500 units at 0.36 take 756 x 540 pixels, so the minimum size leaves a small
        // border.
        auto *view = pageView(&scene, QRectF(0, 0, 2100, 1500), 0.36);
        view->setMinimumSize(780, 560);
        result = saveBesidePanel(view, tables.global, QSize(1160, 760), out) ? 0 : 1;
        // Detaches the picture while the cell still exists; the page is then taken out of the
        // scene and deleted by hand, because removeItem() passes ownership to the caller.
        cell->setTakedMaterial(nullptr);
        scene.removeItem(page);
        delete page;
    }
    app.release();
    return result;
});
