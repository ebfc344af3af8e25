/*
 * Brings the status bar in line with one opened picture: control visibility first, then the ruler,
 * then the device texts. Data flows from the managers to the picture, whose whole-frame extremes
 * and palette settings are worked on in Celsius and turned into the user's unit for the ruler.
 * Handles corrected in target-range mode are turned back and stored in the palette, so a refresh
 * can change the picture. Earlier checks end the refresh with whatever has been set so far.
 */
#include "app/ui/MaterialTakedAnalyze/StatusBar/StatusBar.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/DoubleSliderRuler.h"
#include "platform/tesselcontrol/CRadioIconGroup.h"
#include "senv/svc/util/UnitConversion.h"

#include <QAction>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>

#include <string>

// The refresh of the status bar from the opened picture: which controls
// show, the ruler's range, marks and handles, and the manual limits that are
// written back when they leave the target range.
namespace Ovrana {

namespace {

// Slack for float comparisons, so that rounding left by unit conversion does not count as leaving
// a range.
constexpr float Tolerance = 0.001f;

// Two ends in one unit; the code using it must not mix Celsius with the displayed unit.
struct Pair
{
    float low;
    float high;
};

// Raised to the range's low end and lowered to its high end.
Pair clampedInto(Pair values, Pair range)
{
    // Each end is tested against one limit: {5, 60} in {10, 50} becomes {10, 50}, while a low end
    // above the range stays as it is.
    if (values.low < range.low - Tolerance)
        values.low = range.low;
    if (values.high > range.high + Tolerance)
        values.high = range.high;
    return values;
}

} // namespace

void StatusBar::refreshFromMaterial(int takedId, int ruleId, bool bySwitch)
{
    Q_UNUSED(ruleId)
    const QSignalBlocker checkBoxBlocker(m_agcCheckBox);
    // Held until the method returns: without the blockers, setting the check box and the handles
    // here would look to listeners like edits made by the user.
    const QSignalBlocker rulerBlocker(m_ruler);

    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    if (!work)
        return;
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures || !work->containsTakedId(takedId)) {
        qDebug() << "MaterialTakedManagerPtr is nullptr!";
        return;
    }
    // Stored only once the picture is known to be in the work collection, so a refresh that failed
    // above keeps the previous id.
    m_takedId = takedId;
    QAction *action = displayAction();
    const int type = pictures->pictureTypeOf(takedId);
    // Types 2 and 3 carry temperatures to show; for others the controls go away and the menu twin
    // is switched off with them.
    if (type != 2 && type != 3) {
        m_ruler->hide();
        m_switchButton->hide();
        m_agcCheckBox->hide();
        if (action) {
            action->setChecked(false);
            action->setEnabled(false);
        }
        return;
    }
    m_ruler->show();
    m_switchButton->show();
    m_agcCheckBox->show();
    if (action) {
        action->setChecked(false);
        action->setEnabled(true);
    }
    // The cast also yields null for a null picture; the controls are then visible but keep their
    // former values.
    auto *picture = dynamic_cast<IRTakedMaterial *>(pictures->materialTaked(takedId));
    if (!picture)
        return;

    const int unit = InternationalSetting().tempUnit();
    m_ruler->setUnit(temperatureUnitText(unit));
    const MeasureParameters parameters = picture->getMeasureParameters();
    // Rule 0 supplies the extremes of the whole picture; without that rule, the result keeps its
    // initial values.
    RuleResult whole;
    if (Rule *rule = picture->rule(0))
        rule->getResult(whole);
    // A local copy: changes to it reach the picture only through setPseudoColorSettings.
    PseudoColorSettings colouring = picture->getPseudoColorSettings();

    applyAgcMode(colouring.rangeMode);
    if (colouring.rangeMode == AgcManual) {
        // The target range: the picture's own span widened by half of it on
        // each side; a picture of one temperature gets one degree.
        const float half = (whole.maxTemperature - whole.minTemperature) * 0.5f;
        // A picture from 20 to 40 has half = 10 and gets 10 to 50; one at a flat 25 gets 24.5 to
        // 25.5, which keeps the ruler from having zero length.
        float lo = whole.minTemperature - half;
        float hi = whole.maxTemperature + half;
        if (hi - lo < Tolerance) {
            lo -= 0.5f;
            hi += 0.5f;
        }
        // After a click on the range switch the user's choice wins, so limits outside the target
        // range are pulled in: with 10 to 50, a stored 5 to 60 becomes 10 to 50. On other
        // refreshes the stored limits win and the switch gives way.
        if (bySwitch) {
            if (colouring.spanMin < lo - Tolerance || colouring.spanMin > hi + Tolerance)
                colouring.spanMin = lo;
            if (colouring.spanMax < lo - Tolerance || colouring.spanMax > hi + Tolerance)
                colouring.spanMax = hi;
            picture->setPseudoColorSettings(colouring);
        } else if (colouring.spanMin < lo - Tolerance || colouring.spanMax > hi + Tolerance) {
            // A stored range wider than the target range brings the camera
            // range back.
            const QSignalBlocker switchBlocker(m_switchButton);
            m_switchButton->setCheckedItem(0);
            InternationalSetting().setTempRangeRelev(InternationalSetting::MeasuringRange);
        }

        auto display = [unit](float celsius) { return float(convertTemperature(celsius, 0, unit, false)); };
        auto celsius = [unit](float value) { return float(convertTemperature(value, unit, 0, false)); };
        // Read after the possible fall back above, so the ruler follows the range now in force.
        const int relevance = InternationalSetting().tempRangeRelev();
        Pair range;
        if (relevance == InternationalSetting::MeasuringRange)
            range = {display(parameters.rangeLow), display(parameters.rangeHigh)};
        else if (relevance == InternationalSetting::TargetRange)
            range = {display(lo), display(hi)};
        else
            return;
        const Pair marks = clampedInto({display(whole.minTemperature), display(whole.maxTemperature)}, range);
        Pair handles = {display(colouring.spanMin), display(colouring.spanMax)};
        if (relevance == InternationalSetting::MeasuringRange) {
            // With the camera range, an outlying handle stops at the ruler's end, and the palette
            // keeps its stored limit.
            handles = clampedInto(handles, range);
        } else {
            if (handles.low < range.low - Tolerance)
                handles.low = marks.low;
            if (handles.high > range.high + Tolerance)
                handles.high = marks.high;
            // Keeps the handles at least half a displayed degree apart: 30.0 and 30.2 become 30.0
            // and 30.5.
            if (handles.low + 0.5f - handles.high > Tolerance)
                handles.high = handles.low + 0.5f;
        }
        m_ruler->setRange(range.low, range.high);
        m_ruler->setTargetMarks(marks.low, marks.high);
        m_ruler->setValues(handles.low, handles.high);
        if (relevance == InternationalSetting::TargetRange) {
            const float low = celsius(handles.low);
            const float high = celsius(handles.high);
            // Written back only on a real difference, so converting to the display unit and back
            // does not by itself alter the picture's settings.
            if (qAbs(low - colouring.spanMin) > Tolerance || qAbs(high - colouring.spanMax) > Tolerance) {
                colouring.spanMin = low;
                colouring.spanMax = high;
                picture->setPseudoColorSettings(colouring);
            }
        }
    }
    refreshDeviceTexts(picture);
}

void StatusBar::refreshDeviceTexts(TakedMaterial *picture)
{
    std::string texts[3];
    picture->getDeviceTexts(texts);
    // Slot 2 goes first because setDeviceTexts takes the serial number before the model; slot 0 is
    // not used here.
    setDeviceTexts({QString::fromStdString(texts[2]), QString::fromStdString(texts[1])});
    m_deviceModelLabel->show();
}

} // namespace Ovrana
