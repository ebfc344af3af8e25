// The report editor's middle: the unit tool bar across the top, the page
// list (cover, two content pages, summary) at the left and the page view
// showing a content page with a radiometric cell, a curve, a histogram and
// a picture cell.
#include "ReportChartShotFixtures.h"
#include "ReportPageListShotFixtures.h"
#include "ReportPictureShotFixtures.h"
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/report/editor/EntryView.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/ToolBarWidget.h"
#include "app/report/model/ReportScene.h"
#include "platform/tesselcontrol/CToolPushButton.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVBoxLayout>

// Assembles a tool bar, page list and page view by hand, with two content pages in the list and
// the first one in the view. The pages are filled before the list and view receive them;
// thumbnails are then settled and charts awaited before the window is saved. If the charts never
// finish, nothing is saved and the result stays 1. The temporary folder and both pictures are
// declared before the window, so they outlive the widgets that show them.
static ScreenshotRegistration editorViewShot("report_editor_view", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        QTemporaryDir folder;
        const QString photo = writeShotPhoto(folder.filePath(QStringLiteral("Switchgear room.jpg")));
        chartCells::ChartPicture picture(true, true, chartShots::thermalJpeg());
        chartCells::ChartPicture second(true, true, chartShots::thermalJpeg());

        auto *shown = new Ovrana::ContentPageItemObj;
        const chartShots::ChartShotCells charts = chartShots::fillChartShotPage(shown, &picture);
        // The page's main cell is the same radiometric cell that the charts came with and that the
        // picture cell below is given.
        shown->setMainRadiometricCell(charts.radiometric);
        addShotPictureCell(shown, 0, photo, charts.radiometric);

        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("QWidget#window{background:#1A1F26;}"));
        auto *column = new QVBoxLayout(&window);
        auto *toolBar = new Ovrana::ToolBarWidget;
        toolBar->setFixedHeight(48);
        for (int i = 0; i < 9; ++i) {
            // Separators go in before the fourth and seventh buttons, which makes three groups of
            // three.
            if (i == 3 || i == 6)
                toolBar->addSeparator();
            auto *button = new TesselControl::CToolPushButton;
            button->setFixedSize(32, 32);
            // The tool bar wraps the button in an action, and the icon and tooltip are set on that
            // action rather than on the button. Tooltips run from 1 to 9.
            QAction *action = toolBar->addWidget(button);
            action->setIcon(QIcon(QStringLiteral(":/Editor/Button/Images/Button/common_add.svg")));
            action->setToolTip(QString::number(i + 1));
        }
        column->addWidget(toolBar);
        auto *row = new QHBoxLayout;
        auto *list = new Ovrana::EntryView;
        list->setFixedWidth(130);
        row->addWidget(list);
        auto *view = new Ovrana::ReportEditView;
        view->setFrameShape(QFrame::NoFrame);
        view->setRenderHint(QPainter::Antialiasing);
        view->setRenderHint(QPainter::SmoothPixmapTransform);
        // The window is the scene's QObject parent and deletes it.
        view->setReportScene(new Ovrana::ReportScene(&window));
        row->addWidget(view, 1);
        column->addLayout(row, 1);

        const QList<Ovrana::ContentPageEntryItem *> entries =
            fillShotPageList(list->container(), {shown, shotContentPage(&second)});
        view->setPage(shown);
        view->scrollToTop();
        window.resize(1120, 860);
        window.show();
        settleShotThumbnails(entries);
        if (chartShots::waitForCharts(charts)) {
            QCoreApplication::processEvents();
            result = saveWidgetShot(&window, out) ? 0 : 1;
        }
        // Detach the page from the view before the list's entries are cleared, and do both while
        // the pictures still exist.
        view->setPage(nullptr);
        list->container()->clearEntries();
    }
    app.release();
    return result;
});
