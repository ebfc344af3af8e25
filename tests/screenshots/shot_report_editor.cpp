// The report editor as a user sees it: a content page in the report scene
// with two text cells and a 2 x 3 table with a title, one text cell selected
// with its handles, and that cell's attribute panel beside the page.
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/TextUnitItem.h"

#include <QGraphicsLayout>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QTranslator>
#include <QVBoxLayout>

// Builds a small report page in a report scene, selects its note cell and saves the view beside
// the panel bound to that cell. The translator is installed before the widgets and cells are
// created, so their texts can be looked up in English; if loading fails, the shot goes on
// untranslated. The scene is declared before the window, so the view and panel are destroyed while
// the scene still exists.
static ScreenshotRegistration reportEditorShot("report_editor_page", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    QTranslator english;
    if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
        app.installTranslator(&english);
    int result = 1;
    {
        Ovrana::ReportScene scene;
        scene.setBackgroundBrush(QColor("#1A1F26"));

        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("QWidget#window{background:#1A1F26;}"));
        auto *row = new QHBoxLayout(&window);
        auto *view = new QGraphicsView(&scene);
        view->scale(0.3, 0.3);
        view->setRenderHint(QPainter::Antialiasing);
        view->setRenderHint(QPainter::TextAntialiasing);
        scene.setView(view);
        row->addWidget(view, 1);

        auto *page = new Ovrana::ContentPageItemObj;
        // The view comes first, so handles are sized for it.
        scene.setPage(page);
        auto *title = new Ovrana::TextUnitItem(64, 2, 1);
        title->setTextAlignment(4);
        title->setText("Switchgear hall B");
        page->lineAt(0)->appendCell(title);
        auto *note = new Ovrana::TextUnitItem(40, 4, 4);
        note->setTextAlignment(2);
        note->setText("Hot spot on breaker Q3: retighten.");
        page->lineAt(1)->appendCell(note);
        auto *table = new ShotTable;
        page->lineAt(2)->appendCell(table);
        // Row 0 holds the headings and row 1 the values, so cell (1, 1) reads 87.4 °C. The texts
        // go through fromUtf8 because of the degree sign.
        table->setTitleText("Measurement results");
        const char *texts[2][3] = {{"Rule", "Max", "Emissivity"}, {"Contact L1 upper clamp", "87.4 \u00b0C", "0.95"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                table->setCellData(r, c, QString::fromUtf8(texts[r][c]), Ovrana::TableUnitItem::DisplayTextRole);
        // Lay the page out now instead of waiting for the event loop, so the cells have their
        // final geometry when the shot is taken.
        page->layout()->activate();
        // Qt ignores setSelected(true) on an item that is not selectable, so the flag has to come
        // first.
        note->setFlag(QGraphicsItem::ItemIsSelectable);
        note->setSelected(true);
        // Starting at -20 leaves a strip of 20 units above and to the left of the page. At 0.3 the
        // area takes 642 by 690 pixels.
        view->setSceneRect(-20, -20, 2140, 2300);

        auto *side = new QWidget;
        side->setFixedWidth(340);
        auto *sideLayout = new QVBoxLayout(side);
        auto *panel = new Ovrana::ConfigUiContentWidget;
        panel->setConfigUI(note->configUI());
        sideLayout->addWidget(panel, 1);
        row->addWidget(side);
        window.resize(1040, 740);
        result = saveWidgetShot(&window, out) ? 0 : 1;
    }
    app.release();
    return result;
});
