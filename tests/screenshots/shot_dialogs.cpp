// Analysis dialogs filled from fixture pictures.
#include "ScreenshotRegistry.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleSettingDialog.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/SetDisplayDialog.h"
#include "tests/app/ui/MaterialTakedAnalyze/dialogs/DialogTestPictures.h"

#include <QApplication>

namespace {

// The offline fixture picture with a rectangle rule "R1" added as rule 3.
Ovrana::TakedMaterial *offlineWithRectangle()
{
    using namespace Ovrana;
    // The record is filled completely before it is moved into the picture, because the moved-from
    // local can no longer be relied on afterwards.
    OfflinePicTakedMaterialRecord record = offlineFixtures::pictureRecord();
    record.info.pictureType = 3;
    RuleSettings box;
    box.name = "R1";
    box.enabled = 1;
    box.pointCount = 4;
    // The corners run round the box: (200,200) to (600,200), then (600,700) and (200,700), giving
    // 400 across and 500 along the second coordinate. pointCount has to match the four entries
    // filled here.
    box.points[0] = {200, 200};
    box.points[1] = {600, 200};
    box.points[2] = {600, 700};
    box.points[3] = {200, 700};
    box.emissivity = 0.95f;
    box.distance = 1.5f;
    box.reflectedTemperature = 22.0f;
    // The literal is above the qint32 maximum, so the cast keeps the 32 bits and yields a negative
    // number, here -16731402.
    box.colour = qint32(0xFF00B2F6);
    box.alarmMode = 1;
    box.alarmThreshold = 60.0f;
    // The map key and the number given to the rule are both 3; callers find the rule again by that
    // id.
    record.rules[3] = new Rule(3, Rule::Rectangle, box);
    return new OfflinePicTakedMaterial(std::move(record));
}

// The same picture with a second rectangle "R2" as rule 4, of its own name,
// colour and alarm.
Ovrana::TakedMaterial *offlineWithTwoRectangles()
{
    using namespace Ovrana;
    // The downcast is unchecked. It holds because offlineWithRectangle() creates exactly this
    // type, so a change of type there has to be followed here.
    auto *picture = static_cast<OfflinePicTakedMaterial *>(offlineWithRectangle());
    // This is a copy of R1's settings, so rule 3 stays as it is. Whatever is not overwritten
    // below, such as the emissivity, distance and point count, is the same for both rules.
    RuleSettings box = picture->rule(3)->getSettings();
    box.name = "R2";
    box.points[0] = {700, 200};
    box.points[1] = {900, 200};
    box.points[2] = {900, 500};
    box.points[3] = {700, 500};
    box.colour = qint32(0xFFF6B200);
    box.alarmMode = 2;
    box.alarmThreshold = 10.0f;
    // The record has already gone into the picture, so the second rule is added through the
    // picture itself.
    picture->addRule(new Rule(4, Rule::Rectangle, box));
    return picture;
}

} // namespace

// The static object registers the shot under its name during program start-up. Inside, the
// application comes first because widgets need one, and the dialog comes last so that it is
// destroyed before the pictures it shows.
static ScreenshotRegistration ruleSettingShot("dialogs_rule_setting", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    DialogTestPictures pictures(offlineWithRectangle);
    Ovrana::RuleSettingDialog dialog;
    // 3 is the id under which offlineWithRectangle() stores its rule.
    dialog.initRuleParam(pictures.takedId, 3);
    return saveWidgetShot(&dialog, out) ? 0 : 1;
});

// Rule properties for two rules at once: their names listed, nothing offered
// for both.
static ScreenshotRegistration severalRulesShot("dialogs_rule_setting_several", [](int argc, char **argv,
                                                                                   const QString &out) {
    QApplication app(argc, argv);
    DialogTestPictures pictures(offlineWithTwoRectangles);
    Ovrana::RuleSettingDialog dialog;
    // Both ids must exist in the picture: 3 comes from the first helper and 4 from the one that
    // builds on it.
    dialog.initSeveralRules(pictures.takedId, {3, 4});
    return saveWidgetShot(&dialog, out) ? 0 : 1;
});

static ScreenshotRegistration setDisplayShot("dialogs_set_display", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    DialogTestPictures pictures(DialogTestPictures::camera);
    Ovrana::IRTakedMaterial *picture = pictures.picture();
    for (int id : {0, 1}) {
        // The settings are edited in a local copy, so they reach the rule only through the
        // setSettings() call below. The fixture picture must contain rules 0 and 1, since the
        // lookup result is used without a check.
        Ovrana::RuleSettings settings = picture->rule(id)->getSettings();
        settings.showMax = 1;
        settings.showCentre = 1;
        picture->rule(id)->setSettings(settings);
    }
    // The map holds plain pointers to d1 and d2 on the stack. They are declared before the dialog
    // and therefore outlive it.
    std::map<int, Ovrana::ArithmeticRule *> differences;
    Ovrana::ArithmeticRuleSettings first;
    first.name = "P1.Max - R1.Max";
    first.showInOverlay = 1;
    Ovrana::ArithmeticRule d1(1, 0, first);
    Ovrana::ArithmeticRuleSettings second;
    second.name = "G.Avg - 20\u00b0C";
    Ovrana::ArithmeticRule d2(2, 0, second);
    differences[1] = &d1;
    differences[2] = &d2;
    Ovrana::SetDisplayDialog dialog;
    int mode = 2;
    dialog.setDisplayMode(mode);
    dialog.setRuleDisplay(picture->rules());
    dialog.setTempDiffRuleDisplay(differences);
    return saveWidgetShot(&dialog, out) ? 0 : 1;
});
