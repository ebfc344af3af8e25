// Report rows with free-text cells in a graphics view, one cell selected.
#include "ScreenshotRegistry.h"

#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"

#include <QApplication>
#include <QGraphicsLinearLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>

// Builds a page of three rows in a scene, without any report around it, and saves a scaled view of
// it. The scene owns the page and the page its rows, so nothing is deleted by hand; the view is
// declared after the scene and so goes first.
static ScreenshotRegistration reportCellsShot("report_cells", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    QGraphicsScene scene;
    scene.setBackgroundBrush(QColor("#F0F0F0"));
    scene.addRect(QRectF(0, 0, 2100, 1200), QPen(Qt::NoPen), Qt::white);
    auto *page = new QGraphicsWidget;
    scene.addItem(page);
    page->setPos(200, 200);
    auto *layout = new QGraphicsLinearLayout(Qt::Vertical, page);
    layout->setContentsMargins(0, 0, 0, 0);
    QList<Ovrana::ReportLineItemObj *> lines;
    for (int i = 0; i < 3; ++i) {
        lines.append(new Ovrana::ReportLineItemObj(i, page));
        layout->addItem(lines.last());
    }
    auto *title = new Ovrana::TextUnitItem(64, 3, 1);
    title->setTextAlignment(4);
    title->setText("Inspection of the switchgear");
    lines[0]->appendCell(title);
    auto *left = new Ovrana::TextUnitItem(32, 4, 4);
    left->setText("Hot spot on the left contact of breaker Q3.");
    auto *right = new Ovrana::TextUnitItem(32, 4, 4);
    // `right` gets no text, so the row has an empty cell beside the filled one.
    lines[1]->appendCell(left);
    lines[1]->appendCell(right);
    // Layouts are otherwise worked out when events run; this places the rows at once.
    layout->activate();
    left->setSelected(true);

    QGraphicsView view(&scene);
    view.setSceneRect(0, 0, 2100, 1200);
    view.resize(760, 460);
    // 2100 by 1200 becomes 735 by 420, which fits into the 760 by 460 view.
    view.scale(0.35, 0.35);
    view.setRenderHint(QPainter::Antialiasing);
    return saveWidgetShot(&view, out) ? 0 : 1;
});
