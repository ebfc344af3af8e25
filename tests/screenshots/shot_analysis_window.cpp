// The whole main window on the analysis tab: the tool bar, the canvas with a
// camera-format picture that carries its whole-picture rule and one rule of
// every kind (P1, L1, FL1, R1, Cr1, Ep1, Po1), the strip with its card, the
// three docks and the status bar.
#include "ScreenshotRegistry.h"

#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace Ovrana;

namespace {

// Swaps the rules of the fixture's camera record for one of each kind and writes the converted
// picture to `path`. Shape points are in thousandths of the picture's width and height, so {500,
// 100} is halfway across and a tenth of the way down. Returns false when the conversion gives null
// or the write fails.
bool writeRoadPicture(const std::string &path)
{
    using irFixtures::shape;
    HotPicTakedMaterialRecord record = irFixtures::cameraRecord();
    // The map holds raw pointers, so clearing it alone would leak the fixture's rules; they are
    // deleted first.
    for (auto &entry : record.rules)
        delete entry.second;
    record.rules.clear();
    // Each map key repeats the id given to its Rule. Keys 0 to 7 make eight rules, the number of
    // result rows the shot waits for, so adding or removing a rule here must change that count
    // too.
    record.rules[0] = new Rule(0, Rule::WholePicture, irFixtures::wholePicture());
    // P1 sits on the fixture's hot pixel, converted from pixels to thousandths.
    record.rules[1] = new Rule(1, Rule::Point, shape("P1", {{irFixtures::perMille(irFixtures::hotX, irFixtures::width),
                                                            irFixtures::perMille(irFixtures::hotY, irFixtures::height)}}));
    record.rules[2] = new Rule(2, Rule::Line, shape("L1", {{100, 850}, {900, 850}}));
    RuleSettings polyline = shape("FL1", {{80, 100}, {380, 220}, {200, 500}});
    record.rules[3] = new Rule(3, Rule::Polyline, polyline);
    record.rules[4] = new Rule(4, Rule::Rectangle, shape("R1", {{500, 100}, {900, 100}, {900, 450}, {500, 450}}));
    record.rules[5] = new Rule(5, Rule::Circle, shape("Cr1", {{60, 560}, {285, 560}, {285, 860}, {60, 860}}));
    record.rules[6] = new Rule(6, Rule::Ellipse, shape("Ep1", {{560, 560}, {940, 560}, {940, 760}, {560, 760}}));
    record.rules[7] = new Rule(7, Rule::Polygon, shape("Po1", {{380, 300}, {480, 330}, {430, 480}}));
    record.pseudoColorSettings.colourCode = 3;
    VexoPictureRecordPtr vexo = toVexoPictureRecord(record);
    return vexo && writeZerfData(vexo.get(), path);
}

} // namespace

static ScreenshotRegistration analysisWindowShot("analysis_window", [](int argc, char **argv, const QString &out) {
    // A first start: the library database is the template beside the program.
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    const QString database = LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
    // QFile::copy neither creates folders nor overwrites: the folder must exist first, and a
    // database already at this path stays as it is.
    QDir().mkpath(QFileInfo(database).path());
    QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/CollectionDatabase.db", database);
    TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    CommandLineOptions options;
    if (!app.init(options) || !app.createManagers())
        return 1;
    int result = 1;
    {
        // The inner block destroys the frame, then the temporary folder with the picture in it,
        // before app.release() runs.
        QTemporaryDir dir;
        const std::string path = (dir.path() + QStringLiteral("/Roof_east.jpg")).toStdString();
        if (!writeRoadPicture(path))
            return 1;
        EditorMainFrame frame;
        frame.init();
        frame.resize(1600, 960);
        frame.show();
        // The analysis window may still be null after show(); qWaitFor keeps processing events
        // until it exists, for at most 10 seconds.
        if (!QTest::qWaitFor([&frame] { return frame.analysisWindow() != nullptr; }, 10000))
            return 1;
        frame.switchToTab(QStringLiteral("FILE_ANALYSIS"));
        auto *collections = app.findChild<CollectionManager *>(QStringLiteral("CollectionManager"));
        TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
        if (!work || !work->addMaterialsByPath({path}))
            return 1;
        MateTakedAnlyzWidgetMag *window = frame.analysisWindow();
        // Waits for exactly eight rows: the whole-picture rule plus P1, L1, FL1, R1, Cr1, Ep1 and
        // Po1.
        if (!QTest::qWaitFor([window] { return window->resultDock()->resultModel()->rowCount() == 8; }, 10000))
            return 1;
        result = saveWidgetShot(&frame, out) ? 0 : 1;
    }
    app.release();
    return result;
});
