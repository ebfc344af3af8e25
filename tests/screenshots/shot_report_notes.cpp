// A content page with a radiometric cell, its text remark, a note and the
// temperature-difference table, the table's panel beside it.
#include "ReportNoteShotFixtures.h"
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/report/editor/ConfigUI.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/model/ContentPageItemObj.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>

// Fills a content page with a radiometric cell and the note cells that go with it, selects the
// difference table and saves the page beside that table's panel. The picture lives on the stack
// and is declared before the scene, so it outlives the cell that points to it. Events are
// processed once after the window is shown, then the shot is taken. The panel is unbound before
// the page is deleted, and the server is released last.
static ScreenshotRegistration notesShot("report_notes", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        NoteShotPicture picture;
        QGraphicsScene scene;
        scene.setBackgroundBrush(QColor("#1A1F26"));
        auto *page = new Ovrana::ContentPageItemObj;
        scene.addItem(page);
        page->resize(2100, 2970);
        auto *cell = new Ovrana::RadiometricCellItem(48, 14);
        page->insertCell(cell, 0, 0);
        page->setMainRadiometricCell(cell);
        cell->setTakedMaterial(&picture);
        const NoteShotCells cells = addNoteShotCells(page, cell, 1);
        cells.difference->setSelected(true);

        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        // The selector matches by object name, so the dark background stays on the window and does
        // not spread to the child widgets.
        window.setStyleSheet(QStringLiteral("QWidget#window{background:#1A1F26;}"));
        auto *row = new QHBoxLayout(&window);
        auto *view = new QGraphicsView(&scene);
        view->setSceneRect(0, 0, 2100, 1900);
        // 2100 by 1900 units at 0.36 make 756 by 684 pixels, inside the 780 by 700 minimum.
        view->scale(0.36, 0.36);
        view->setRenderHint(QPainter::Antialiasing);
        view->setRenderHint(QPainter::SmoothPixmapTransform);
        view->setMinimumSize(780, 700);
        row->addWidget(view, 1);
        auto *panel = new Ovrana::ConfigUiContentWidget;
        panel->setFixedWidth(360);
        panel->setConfigUI(cells.difference->configUI());
        row->addWidget(panel);
        window.resize(1180, 740);
        window.show();
        QCoreApplication::processEvents();
        result = saveWidgetShot(&window, out) ? 0 : 1;
        panel->setConfigUI(nullptr);
        scene.removeItem(page);
        delete page;
    }
    app.release();
    return result;
});
