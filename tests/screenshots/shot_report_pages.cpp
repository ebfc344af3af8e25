// Report pages in the report scene: a content page with two text cells, one
// selected with its handles, and the cover page.
#include "ScreenshotRegistry.h"

#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/TextUnitItem.h"

#include <QApplication>
#include <QGraphicsLayout>
#include <QGraphicsView>
#include <QTranslator>

namespace {

// The English wording of the page texts, when the build has it.
void installEnglish(QApplication &app, QTranslator &english)
{
    if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
        app.installTranslator(&english);
}

int showPage(Ovrana::ReportPageItemObj *page, const QString &out, QGraphicsItem *selected = nullptr)
{
    Ovrana::ReportScene scene;
    scene.setBackgroundBrush(QColor("#1A1F26"));
    QGraphicsView view(&scene);
    view.scale(0.3, 0.3);
    scene.setView(&view);
    // The view comes first, so handles are sized for it.
    scene.setPage(page);
    page->layout()->activate();
    if (selected) {
        selected->setFlag(QGraphicsItem::ItemIsSelectable);
        selected->setSelected(true);
    }
    view.setSceneRect(-20, -20, 2140, 3010);
    view.resize(660, 920);
    view.setRenderHint(QPainter::Antialiasing);
    return saveWidgetShot(&view, out) ? 0 : 1;
}

} // namespace

static ScreenshotRegistration contentPageShot("report_content_page", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    QTranslator english;
    installEnglish(app, english);
    auto *page = new Ovrana::ContentPageItemObj;
    auto *title = new Ovrana::TextUnitItem(64, 2, 1);
    title->setTextAlignment(4);
    title->setText("Infrared inspection of switchgear Q3");
    page->lineAt(0)->appendCell(title);
    auto *finding = new Ovrana::TextUnitItem(40, 4, 4);
    finding->setText("The left contact of breaker Q3 runs 18 degrees warmer than its neighbours. "
                     "Tighten the terminal and check it again under load.");
    page->lineAt(2)->appendCell(finding);
    return showPage(page, out, finding);
});

static ScreenshotRegistration coverPageShot("report_cover_page", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    QTranslator english;
    installEnglish(app, english);
    return showPage(new Ovrana::CoverPageItemObj, out);
});
