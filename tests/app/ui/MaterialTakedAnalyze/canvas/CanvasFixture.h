/*
 * Prepares records, turns them into pictures and registers them, so that a test gets an id to pass
 * on. The record functions start from the shared fixtures, replace the rules with a single
 * whole-picture rule and set the display size. A test may change such a record before it hands it
 * to a Pictures object, which adds the picture to its own manager and finds it again by id.
 */
#ifndef TESTS_APP_UI_MATERIALTAKEDANALYZE_CANVAS_CANVASFIXTURE_H
#define TESTS_APP_UI_MATERIALTAKEDANALYZE_CANVAS_CANVASFIXTURE_H

#include "tests/app/control/offlinePic/OfflineFixtures.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/GenericTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

// Opened pictures for the canvas and the strip: camera and offline pictures
// on a 640 x 480 display frame whose rules the tests choose, and plain JPEGs,
// all registered in a picture manager under the application object.
namespace canvasFixture {

constexpr int displayWidth = 640;
constexpr int displayHeight = 480;

inline Ovrana::RuleSettings ruleSettings(const std::string &name, std::initializer_list<std::pair<int, int>> points,
                                         int colour = 0)
{
    Ovrana::RuleSettings settings = irFixtures::shape(name, points);
    settings.colour = colour;
    return settings;
}

// A camera picture with only its whole-picture rule G.
inline Ovrana::HotPicTakedMaterialRecord cameraRecord()
{
    using namespace Ovrana;
    HotPicTakedMaterialRecord record = irFixtures::cameraRecord();
    // The map holds plain pointers, so clear() alone would leak the rules of the shared fixture.
    for (auto &entry : record.rules)
        delete entry.second;
    record.rules.clear();
    record.rules[0] = new Rule(0, Rule::WholePicture, irFixtures::wholePicture());
    // Entries 2 and 3 of this row hold the width and height of the display frame.
    record.frameGeometry[2][2] = displayWidth;
    record.frameGeometry[2][3] = displayHeight;
    return record;
}

inline Ovrana::OfflinePicTakedMaterialRecord offlineRecord()
{
    using namespace Ovrana;
    OfflinePicTakedMaterialRecord record = offlineFixtures::pictureRecord();
    for (auto &entry : record.rules)
        delete entry.second;
    record.rules.clear();
    // The arithmetic rules are dropped too, as they come with the shared record and would show up
    // beside rule 0.
    for (auto &entry : record.arithmeticRules)
        delete entry.second;
    record.arithmeticRules.clear();
    record.info.pictureType = 3;
    record.rules[0] = new Rule(0, Rule::WholePicture, irFixtures::wholePicture());
    record.frameGeometry[2][2] = displayWidth;
    record.frameGeometry[2][3] = displayHeight;
    return record;
}

// Takes the maximum before the minimum. Fields not set here keep the defaults of RuleResult.
inline Ovrana::RuleResult result(float max, float min, float average)
{
    Ovrana::RuleResult r;
    r.maxTemperature = max;
    r.minTemperature = min;
    r.averageTemperature = average;
    return r;
}

// Owns the manager for the length of a test, so ids are valid only while this object lives.
struct Pictures
{
    std::unique_ptr<Ovrana::MaterialTakedManager> manager = std::make_unique<Ovrana::MaterialTakedManager>();

    int add(Ovrana::TakedMaterial *picture)
    {
        // Replaced by the id the manager assigns.
        int id = -1;
        manager->registerMaterialTaked(id, picture);
        return id;
    }

    // The default record is built anew at each call, so two pictures never share Rule pointers. A
    // record passed in is moved on into the picture.
    int addCamera(Ovrana::HotPicTakedMaterialRecord record = cameraRecord())
    {
        return add(irFixtures::cameraPicture(std::move(record)));
    }

    int addOffline(Ovrana::OfflinePicTakedMaterialRecord record = offlineRecord())
    {
        return add(new Ovrana::OfflinePicTakedMaterial(std::move(record)));
    }

    int addPlain(const std::string &path = "/pictures/plain.jpg")
    {
        auto *plain = new Ovrana::GenericTakedMaterial(path, -1);
        plain->setPictureType(4);
        return add(plain);
    }

    // Gives nullptr if the picture with this id is not an IRTakedMaterial, so check the result
    // before using it.
    Ovrana::IRTakedMaterial *picture(int takedId) const
    {
        return dynamic_cast<Ovrana::IRTakedMaterial *>(manager->materialTaked(takedId));
    }
};

} // namespace canvasFixture

#endif // TESTS_APP_UI_MATERIALTAKEDANALYZE_CANVAS_CANVASFIXTURE_H
