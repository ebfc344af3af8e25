// The main window on the analysis tab with one of the example pictures that
// ship beside the program, as a user opens it after the first start.
#include "ScreenshotRegistry.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "senv/svc/settings/LocationsSetting.h"

#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace Ovrana;

namespace {

// Picks display mode `mode` in the tool bar's display mode list, as a user
// does with the keyboard.
bool chooseDisplayMode(MateTakedAnlyzWidgetMag *window, int mode)
{
    auto *modes = window->toolBar()->findChild<QComboBox *>(QStringLiteral("m_pShowModeCob"));
    if (!modes)
        return false;
    const int index = modes->findData(mode);
    if (index < 0)
        return false;
    // Stepped with the arrow keys: the offscreen list pop-up takes no clicks.
    modes->setFocus();
    for (int step = 0; step < modes->count() && modes->currentIndex() != index; ++step)
        QTest::keyClick(modes, modes->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    return QTest::qWaitFor([modes, index] { return modes->currentIndex() == index; }, 3000);
}

// `mode` < 0 keeps the picture's own display mode.
int showExample(int argc, char **argv, const QString &out, const QString &name, int mode = -1)
{
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    const QString database = LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
    QDir().mkpath(QFileInfo(database).path());
    QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/CollectionDatabase.db", database);
    TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    CommandLineOptions options;
    if (!app.init(options) || !app.createManagers())
        return 1;
    // The look the program has beside its resource file, which the shot
    // tool's own folder lacks.
    app.loadStyle(qEnvironmentVariable("KORVESSA_BIN_DIR"));
    int result = 1;
    {
        // A copy, so that the shot never changes the built example.
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name, path))
            return 1;
        EditorMainFrame frame;
        frame.init();
        frame.resize(1600, 960);
        frame.show();
        if (!QTest::qWaitFor([&frame] { return frame.analysisWindow() != nullptr; }, 10000))
            return 1;
        frame.switchToTab(QStringLiteral("FILE_ANALYSIS"));
        auto *collections = app.findChild<CollectionManager *>(QStringLiteral("CollectionManager"));
        TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
        if (!work || !work->addMaterialsByPath({path.toStdString()}))
            return 1;
        MateTakedAnlyzWidgetMag *window = frame.analysisWindow();
        if (!QTest::qWaitFor([window] { return window->resultDock()->resultModel()->rowCount() > 0; }, 10000))
            return 1;
        if (mode >= 0 && !chooseDisplayMode(window, mode))
            return 1;
        QTest::qWait(500);
        result = saveWidgetShot(&frame, out) ? 0 : 1;
    }
    app.release();
    return result;
}

} // namespace

static ScreenshotRegistration boilerShot("example_boiler", [](int argc, char **argv, const QString &out) {
    return showExample(argc, argv, out, QStringLiteral("Boiler.jpg"));
});
static ScreenshotRegistration breakerShot("example_breaker_panel", [](int argc, char **argv, const QString &out) {
    return showExample(argc, argv, out, QStringLiteral("Breaker_panel.jpg"));
});
static ScreenshotRegistration roofShot("example_roof", [](int argc, char **argv, const QString &out) {
    return showExample(argc, argv, out, QStringLiteral("Roof.jpg"));
});

// Display modes made from the visible photo of an offline example.
static ScreenshotRegistration fusionShot("example_boiler_fusion", [](int argc, char **argv, const QString &out) {
    return showExample(argc, argv, out, QStringLiteral("Boiler.jpg"), 1);
});
static ScreenshotRegistration pipShot("example_boiler_picture_in_picture", [](int argc, char **argv, const QString &out) {
    return showExample(argc, argv, out, QStringLiteral("Boiler.jpg"), 3);
});
static ScreenshotRegistration visibleShot("example_boiler_visible", [](int argc, char **argv, const QString &out) {
    return showExample(argc, argv, out, QStringLiteral("Boiler.jpg"), 5);
});
