// A report row with a text cell beside a 2 x 3 table with a title; the
// table is selected and one of its cells chosen for editing.
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"
#include "app/report/model/ReportPageRows.h"

#include "app/report/editor/ConfigUIForTable.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TextUnitItem.h"

#include <QApplication>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace {

// The table needs a panel before a press chooses a cell.
class ShotTablePanel : public Ovrana::ConfigUIForTable
{
public:
    // Deliberately builds nothing: the table just needs a panel object to be present, and the
    // panel itself is not part of the shot.
    void buildPanel(QWidget *) override {}
};

} // namespace

// Needs a plain QApplication and no server, because the row holds text and table cells without any
// picture.
static ScreenshotRegistration reportTablesShot("report_tables", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    QGraphicsScene scene;
    scene.setBackgroundBrush(QColor("#F0F0F0"));
    // Stands in as the white sheet. It is added before the page, and items of equal depth stack in
    // insertion order, so the row is drawn on top of it.
    scene.addRect(QRectF(0, 0, 2100, 1000), QPen(Qt::NoPen), Qt::white);
    auto *page = new QGraphicsWidget;
    scene.addItem(page);
    page->setPos(200, 150);
    // Creates two rows, of which the first gets both cells. The call also has to install the
    // page's layout, which is used unchecked on the next line.
    const QList<Ovrana::ReportLineItemObj *> lines = addReportRows(page, 2);
    page->layout()->setContentsMargins(0, 0, 0, 0);

    auto *text = new Ovrana::TextUnitItem(30, 4, 4);
    text->setText("Hot spot on the left contact of breaker Q3; clean and retighten.");
    lines[0]->appendCell(text);

    auto *table = new ShotTable;
    table->setConfigUI(new ShotTablePanel);
    lines[0]->appendCell(table);
    table->setTitleText("Measurement results");
    const char *texts[2][3] = {{"Rule", "Max", "Emissivity"},
                               {"Contact L1 upper clamp, phase side", "87.4 \u00b0C", "0.95"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            // The degree sign sits in a narrow literal and is decoded as UTF-8, so the compiler's
            // execution character set must be UTF-8 too.
            table->setCellData(r, c, QString::fromUtf8(texts[r][c]), 0);
            // The same cell is written again under another key; the flag is false for the heading
            // row and true for the data row.
            table->setCellData(r, c, r == 1, 4);
        }
    table->setCellData(1, 2, 2, 3);
    // Layout changes are otherwise applied by a posted event. Activating now gives the cells their
    // geometry before one is pressed.
    page->layout()->activate();
    table->setSelected(true);
    // Chooses the cell holding the 87.4 reading; the panel set earlier is what makes the press
    // take effect.
    table->onCellPressed(table->grid()->cellAt(1, 1));

    QGraphicsView view(&scene);
    view.setSceneRect(0, 0, 2100, 1000);
    view.resize(800, 400);
    // At 0.37 the sheet measures 777 x 370 pixels and fits the 800 x 400 view.
    view.scale(0.37, 0.37);
    view.setRenderHint(QPainter::Antialiasing);
    view.setRenderHint(QPainter::TextAntialiasing);
    return saveWidgetShot(&view, out) ? 0 : 1;
});
