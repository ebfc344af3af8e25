// The analysis work area: a strip of two opened pictures (a camera-format
// picture from a file and an offline-container picture), the camera picture
// shown with a rectangle rule and its palette bar, right after it was saved
// (the success message above).
#include "ScreenshotRegistry.h"

#include "tests/app/ui/MaterialTakedAnalyze/canvas/CanvasFixture.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Ovrana;

static ScreenshotRegistration workAreaControllerShot("workarea_saved", [](int argc, char **argv, const QString &out) {
    TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    if (!app.init(options))
        return 1;
    int result = 1;
    {
        QTemporaryDir dir;
        const std::string cameraPath = (dir.path() + QStringLiteral("/Roof_east.jpg")).toStdString();
        if (!irFixtures::writeCameraFile(cameraPath))
            return 1;
        auto pictures = std::make_unique<MaterialTakedManager>();
        const TakedPictureMakers defaults = defaultTakedPictureMakers();
        TakedPictureMakers makers = defaults;
        makers.createForPath = [defaults](const std::string &path) -> TakedMaterial * {
            if (QFile::exists(QString::fromStdString(path)))
                return defaults.createForPath(path);
            auto *picture = new OfflinePicTakedMaterial(canvasFixture::offlineRecord());
            TakedMaterialInfo info = picture->getInfo();
            info.fileName = "Switchboard_2.jpg";
            info.fullPath = path;
            picture->setInfo(info);
            return picture;
        };
        pictures->setPictureMakers(makers);
        auto collections = std::make_unique<CollectionManager>();
        collections->createTakedCollections(0);
        TakedCollection *work = collections->getWorkCollection();

        WorkAreaWidget area;
        area.init(nullptr);
        int camera = -1, offline = -1;
        // The camera file is parsed at once, as the collection's background
        // parse would have left it; the offline picture comes from memory.
        work->addTakedMaterialByPath(camera, cameraPath);
        work->addTakedMaterial(offline, "/pictures/Switchboard_2.jpg");
        if (auto *picture = dynamic_cast<IRTakedMaterial *>(pictures->materialTaked(camera))) {
            PseudoColorSettings colours = picture->getPseudoColorSettings();
            colours.highlightOn = 0;
            colours.colourCode = 6; // a colour palette rather than grey
            picture->setPseudoColorSettings(colours);
            picture->addRule(new Rule(1, Rule::Rectangle,
                                      canvasFixture::ruleSettings("R1", {{300, 250}, {700, 250}, {700, 650}, {300, 650}})));
        }
        emit work->signalMaterialParseFinish(muint32(camera), false);
        emit work->signalMaterialParseFinish(muint32(offline), false);
        emit work->signalMaterialsBatchParseEnd(2);
        area.resize(998, 613);
        area.show();
        area.onSave();
        result = saveWidgetShot(&area, out) ? 0 : 1;
    }
    app.release();
    return result;
});
