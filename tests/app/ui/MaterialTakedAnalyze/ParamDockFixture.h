#ifndef TESTS_APP_UI_MATERIALTAKEDANALYZE_PARAMDOCKFIXTURE_H
#define TESTS_APP_UI_MATERIALTAKEDANALYZE_PARAMDOCKFIXTURE_H

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/GenericTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include <QString>

#include <memory>
#include <string>

// The working collection with one picture of each kind the parameter dock
// tells apart: a camera picture (type 2), an offline picture (type 3) and a
// plain JPEG (type 4). A path with "offline-norule" gives an offline picture
// without the whole-picture rule.
namespace paramDockFixture {

// Offline picture, measuring range -20..150 degC, ambient 23, humidity 40,
// levels 5/10/20/30/40 and one difference rule. Rules: 0 "G" (0.9, 3.048 m,
// 24 degC), 1 "P1", 2 "Cr1" and 5 "R5", a rectangle alarming above 30 degC.
inline Ovrana::TakedMaterial *offline(bool wholePictureRule = true)
{
    using namespace Ovrana;
    OfflinePicTakedMaterialRecord record = offlineFixtures::pictureRecord();
    record.info.pictureType = 3;
    const float levels[5] = {5, 10, 20, 30, 40};
    std::copy(levels, levels + 5, record.measureParameters.differenceLevels);
    RuleSettings whole = irFixtures::wholePicture();
    whole.emissivity = 0.9f;
    whole.distance = 3.048f;
    whole.reflectedTemperature = 24;
    whole.colour = int(0xff00ff00);
    whole.showMax = 1;
    whole.showMin = 1;
    whole.showSpare = 3;
    whole.alarmMode = 2;
    whole.alarmThreshold = 45;
    delete record.rules[0];
    record.rules.erase(0);
    if (wholePictureRule)
        record.rules[0] = new Rule(0, Rule::WholePicture, whole);
    RuleSettings rect = irFixtures::shape("R5", {{500, 600}, {900, 600}, {900, 900}, {500, 900}});
    rect.emissivity = 0.8f;
    rect.distance = 2;
    rect.reflectedTemperature = 30;
    rect.colour = int(0xffff0000);
    rect.showCentre = 1;
    rect.showAverage = 1;
    rect.alarmMode = 1;
    rect.alarmThreshold = 30;
    record.rules[5] = new Rule(5, Rule::Rectangle, rect);
    return new OfflinePicTakedMaterial(std::move(record));
}

// Camera picture: rules 0 "G", 1 "P1", 2 "R1"; rule 2 alarms above 30 degC.
inline Ovrana::TakedMaterial *camera()
{
    Ovrana::HotPicTakedMaterialRecord record = irFixtures::cameraRecord();
    Ovrana::RuleSettings rect = record.rules[2]->getSettings();
    rect.alarmMode = 1;
    rect.alarmThreshold = 30;
    record.rules[2]->setSettings(rect);
    return irFixtures::cameraPicture(std::move(record));
}

// The dock's widget of that object name; a missing one ends the test run.
template<typename T, typename Dock>
T *child(const Dock &dock, const char *name)
{
    T *found = dock.template findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

struct Fixture
{
    std::unique_ptr<Ovrana::MaterialTakedManager> pictures = std::make_unique<Ovrana::MaterialTakedManager>();
    std::unique_ptr<Ovrana::CollectionManager> collections = std::make_unique<Ovrana::CollectionManager>();
    int cameraId = -1;
    int offlineId = -1;
    int plainId = -1;

    Fixture()
    {
        Ovrana::TakedPictureMakers makers;
        makers.createForPath = [](const std::string &path) -> Ovrana::TakedMaterial * {
            if (path.find("camera") != std::string::npos)
                return camera();
            if (path.find("offline") != std::string::npos)
                return offline(path.find("norule") == std::string::npos);
            auto *plain = new Ovrana::GenericTakedMaterial(path, -1);
            plain->setPictureType(4);
            return plain;
        };
        pictures->setPictureMakers(makers);
        collections->createTakedCollections(0);
        Ovrana::TakedCollection *work = collections->getWorkCollection();
        work->addTakedMaterial(cameraId, "/pictures/camera.jpg");
        work->addTakedMaterial(offlineId, "/pictures/offline.jpg");
        work->addTakedMaterial(plainId, "/pictures/plain.jpg");
    }

    Ovrana::IRTakedMaterial *picture(int takedId) const
    {
        return dynamic_cast<Ovrana::IRTakedMaterial *>(pictures->materialTaked(takedId));
    }
};

} // namespace paramDockFixture

#endif // TESTS_APP_UI_MATERIALTAKEDANALYZE_PARAMDOCKFIXTURE_H
