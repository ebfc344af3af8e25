/*
 * Builds the pictures that the tool bar tests show. A test makes a picture with one of the builder
 * functions, adds it to a registry and passes the returned id to the tool bar. The builders start
 * from the shared camera and offline records and change just what the tool bar reacts to: rule
 * count, whole-picture temperatures, palette with bounds, difference rules and visible photo.
 */
#ifndef TESTS_APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_TOOLBARFIXTURE_H
#define TESTS_APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_TOOLBARFIXTURE_H

#include "tests/app/control/offlinePic/OfflineFixtures.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/GenericTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"

#include <memory>

// Opened pictures for the tool bar: it only asks the registry by taked id.
namespace toolBarFixture {

struct Pictures
{
    std::unique_ptr<Ovrana::MaterialTakedManager> registry = std::make_unique<Ovrana::MaterialTakedManager>();

    int add(Ovrana::TakedMaterial *picture)
    {
        // The registry writes the new id through this reference; -1 is what remains if it sets
        // none.
        int id = -1;
        registry->registerMaterialTaked(id, picture);
        return id;
    }

    Ovrana::IRTakedMaterial *picture(int id) const
    {
        // Null if the registered picture is of another type, so callers use it for IR pictures.
        return dynamic_cast<Ovrana::IRTakedMaterial *>(registry->materialTaked(id));
    }
};

// Adds point rules from id `firstId` until the picture holds `total` rules
// and difference rules.
inline void fillRules(Ovrana::IRTakedMaterial *picture, int total, int firstId = 100)
{
    // The loop runs on the count and not on the number of tries, so refused ids are passed over.
    // Filling a picture of three rules to 32 uses ids 100 to 128; a later call for 33 is refused
    // those and adds 129.
    for (int id = firstId; picture->ruleCount() < total; ++id) {
        // A refused rule (its id is taken) stays ours.
        auto *rule = new Ovrana::Rule(id, Ovrana::Rule::Point, irFixtures::shape("P", {{500, 500}}));
        if (!picture->addRule(rule))
            delete rule;
    }
}

inline Ovrana::RuleResult wholeResult(float min, float max, float average)
{
    Ovrana::RuleResult result;
    result.name = "G";
    result.minTemperature = min;
    result.maxTemperature = max;
    result.averageTemperature = average;
    return result;
}

// Camera picture: rules 0, 1, 2; no visible photo; palette 3.
inline Ovrana::HotPicTakedMaterial *camera()
{
    Ovrana::HotPicTakedMaterial *picture = irFixtures::cameraPicture();
    // The range 20 to 60 with average 35 is what the default palette bounds are worked out from.
    picture->rule(0)->setResult(wholeResult(20, 60, 35));
    return picture;
}

// Camera picture whose palette is highlight `palette` with the two bounds.
inline Ovrana::HotPicTakedMaterial *highlighted(int palette, float lower, float upper)
{
    Ovrana::HotPicTakedMaterialRecord record = irFixtures::cameraRecord();
    record.pseudoColorSettings.colourCode = std::uint8_t(palette);
    record.pseudoColorSettings.highlightOn = 1;
    // The upper bound goes into the first field and the lower into the second, the reverse of the
    // parameter order.
    record.pseudoColorSettings.highlightFirst = upper;
    record.pseudoColorSettings.highlightSecond = lower;
    Ovrana::HotPicTakedMaterial *picture = irFixtures::cameraPicture(std::move(record));
    picture->rule(0)->setResult(wholeResult(20, 60, 35));
    return picture;
}

// Offline picture: rules 0, 1, 2 and `differences` difference rules.
inline Ovrana::OfflinePicTakedMaterial *offline(int differences = 1)
{
    Ovrana::OfflinePicTakedMaterialRecord record = offlineFixtures::pictureRecord();
    record.info.pictureType = 3;
    auto *picture = new Ovrana::OfflinePicTakedMaterial(std::move(record));
    // Ids start at 2 and the names follow them, so three rules are D2, D3 and D4. Each compares an
    // operand with the constant 20.
    for (int id = 2; picture->arithmeticRuleCount() < differences; ++id) {
        Ovrana::ArithmeticRuleSettings settings;
        settings.name = "D" + std::to_string(id);
        settings.operandA = {1, 0, 0};
        settings.operandB = {Ovrana::ArithmeticOperand::ConstantRuleId, 0, 20};
        picture->addArithmeticRule(new Ovrana::ArithmeticRule(id, Ovrana::ArithmeticRule::Difference, settings));
    }
    return picture;
}

// A picture without temperature data, for which the tool bar has to switch itself off.
inline Ovrana::TakedMaterial *plainJpeg()
{
    auto *plain = new Ovrana::GenericTakedMaterial("/pictures/plain.jpg", -1);
    plain->setPictureType(4);
    return plain;
}

inline void giveVisiblePhoto(Ovrana::IRTakedMaterial *picture, bool visible)
{
    auto *capability = new Ovrana::IRTakedMaterialCapability;
    // The two values differ in the highest byte alone, so the rest of the capability is the same
    // with and without a photo.
    capability->set(std::make_pair(visible ? 0x01010101u : 0x00010101u, 0u));
    picture->setCapability(capability);
}

} // namespace toolBarFixture

#endif // TESTS_APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_TOOLBARFIXTURE_H
