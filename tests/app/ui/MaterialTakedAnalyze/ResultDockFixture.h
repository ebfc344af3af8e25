#ifndef TESTS_APP_UI_MATERIALTAKEDANALYZE_RESULTDOCKFIXTURE_H
#define TESTS_APP_UI_MATERIALTAKEDANALYZE_RESULTDOCKFIXTURE_H

#include "../../control/takedMaterial/IrPictureFixtures.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/GenericTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

// A camera picture in the working collection with a whole-picture rule,
// a rectangle in alarm (maximum 36.24 degC), a line of 20 samples and one
// shown difference rule (the rectangle's maximum minus 0).
namespace resultDockFixture {

inline Ovrana::RuleResult result(const std::string &name, float max, float min, float average,
                                 std::vector<double> pixels = {})
{
    Ovrana::RuleResult r;
    r.name = name;
    r.maxTemperature = max;
    r.minTemperature = min;
    r.averageTemperature = average;
    r.pixels = std::move(pixels);
    return r;
}

inline std::vector<double> linePixels()
{
    std::vector<double> pixels;
    for (int i = 1; i <= 20; ++i)
        pixels.push_back(30 + i * 0.25);
    return pixels;
}

inline Ovrana::HotPicTakedMaterialRecord record(bool difference = true, bool oneRule = false)
{
    using namespace Ovrana;
    HotPicTakedMaterialRecord rec = irFixtures::cameraRecord();
    for (auto &entry : rec.rules)
        delete entry.second;
    rec.rules.clear();
    rec.rules[0] = new Rule(0, Rule::WholePicture, irFixtures::wholePicture());
    if (!oneRule) {
        RuleSettings rect = irFixtures::shape("R1", {{500, 600}, {900, 600}, {900, 900}, {500, 900}});
        rect.alarmMode = 1;
        rect.alarmThreshold = 30;
        rec.rules[2] = new Rule(2, Rule::Rectangle, rect);
        rec.rules[3] = new Rule(3, Rule::Line, irFixtures::shape("L1", {{100, 100}, {600, 100}}));
    }
    const float gears[5] = {5, 10, 20, 30, 40};
    std::copy(gears, gears + 5, rec.measureParameters.differenceLevels);
    if (difference) {
        ArithmeticRuleSettings settings;
        settings.name = "D1";
        settings.operandA.ruleId = 2;
        settings.operandA.statistic = 0;
        settings.operandB.ruleId = ArithmeticOperand::ConstantRuleId;
        settings.operandB.constant = 0;
        settings.showInOverlay = 1;
        rec.arithmeticRules[1] = new ArithmeticRule(1, ArithmeticRule::Difference, settings);
    }
    return rec;
}

// Results as a measurement would leave them.
inline void measure(Ovrana::IRTakedMaterial *picture)
{
    std::vector<double> rectPixels;
    for (int i = 0; i < 50; ++i)
        rectPixels.push_back(20 + i * (36.24 - 20) / 49);
    picture->rule(0)->setResult(result("G", 80.5f, -5.25f, 20.0f, {20, 80.5, -5.25}));
    if (picture->rule(2)) {
        picture->rule(2)->setResult(result("R1", 36.24f, 20.0f, 25.0f, rectPixels));
        picture->rule(3)->setResult(result("L1", 35.0f, 30.25f, 32.6f, linePixels()));
    }
}

// The grey-to-level lookup that an image rebuild leaves in the colouring
// settings, here a linear one: the whole picture's minimum to maximum spread
// over the 256 display levels. Without a lookup every temperature takes the
// palette's level 0, and the histogram's bars all come out in that one colour.
inline bool giveGreyLookup(Ovrana::HotPicTakedMaterial *picture)
{
    Ovrana::RuleResult whole;
    picture->rule(0)->getResult(whole);
    const int low = picture->temperatureToGray(whole.minTemperature);
    const int high = picture->temperatureToGray(whole.maxTemperature);
    if (low < 0 || high <= low)
        return false;
    Ovrana::PseudoColorSettings settings = picture->getPseudoColorSettings();
    settings.grayToLevel.clear();
    for (int v = 0; v < 16384; ++v) {
        const int level = std::clamp((v - low) * 255 / (high - low), 0, 255);
        settings.grayToLevel.emplace(std::uint16_t(v + 1), std::uint8_t(level));
    }
    picture->setPseudoColorSettings(settings);
    return true;
}

struct Fixture
{
    std::unique_ptr<Ovrana::MaterialTakedManager> pictures;
    std::unique_ptr<Ovrana::CollectionManager> collections;
    int takedId = -1;

    explicit Fixture(std::function<Ovrana::TakedMaterial *()> make)
    {
        pictures = std::make_unique<Ovrana::MaterialTakedManager>();
        Ovrana::TakedPictureMakers makers;
        makers.createForPath = [make](const std::string &path) -> Ovrana::TakedMaterial * {
            if (path.find("plain") == std::string::npos)
                return make();
            // A picture of a type without rules.
            auto *plain = new Ovrana::GenericTakedMaterial(path, -1);
            plain->setPictureType(4);
            return plain;
        };
        pictures->setPictureMakers(makers);
        collections = std::make_unique<Ovrana::CollectionManager>();
        collections->createTakedCollections(0);
        collections->getWorkCollection()->addTakedMaterial(takedId, "/pictures/a.jpg");
    }

    Ovrana::IRTakedMaterial *picture() const
    {
        return dynamic_cast<Ovrana::IRTakedMaterial *>(pictures->materialTaked(takedId));
    }
};

inline Ovrana::TakedMaterial *makeCamera(bool difference = true, bool oneRule = false)
{
    Ovrana::HotPicTakedMaterial *picture = irFixtures::cameraPicture(record(difference, oneRule));
    measure(picture);
    giveGreyLookup(picture);
    return picture;
}

} // namespace resultDockFixture

#endif // TESTS_APP_UI_MATERIALTAKEDANALYZE_RESULTDOCKFIXTURE_H
