// The palette bar beside the picture: palette image and the temperatures of
// its two ends, from the picture's colouring record.
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"

#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QDebug>

#include <cmath>
#include <limits>

namespace Ovrana {

namespace {

// The colouring record's fields the bar reads: the fixed range of range
// mode 2 is the manual span; the range the picture is coloured with, which
// is also its maximum and minimum temperature, is the level pair; the grey
// levels of its two ends follow each level.
struct BarRange
{
    float high = 0;
    float low = 0;
};

BarRange fixedRange(const PseudoColorSettings &s)
{
    return {s.spanMax, s.spanMin};
}

BarRange levelRange(const PseudoColorSettings &s)
{
    return {s.value4, s.value12};
}

void setLevelRange(PseudoColorSettings &s, const BarRange &range)
{
    s.value4 = range.high;
    s.value12 = range.low;
}

bool isSet(float value)
{
    return std::fabs(value) >= 0.001f;
}

bool differs(const PseudoColorSettings &a, const PseudoColorSettings &b)
{
    return a.value4 != b.value4 || a.value12 != b.value12;
}

// Writes the record back only when the range changed, so that showing a
// picture again does not count as an unsaved change.
void writeBack(IRTakedMaterial *picture, const PseudoColorSettings &settings)
{
    if (differs(settings, picture->getPseudoColorSettings()))
        picture->setPseudoColorSettings(settings);
}

// Rule 0's extremes with their condition codes; false without rule 0.
bool wholePictureExtremes(IRTakedMaterial *picture, BarRange &range, int &highCondition, int &lowCondition)
{
    Rule *whole = picture->rule(0);
    if (!whole)
        return false;
    RuleResult result;
    whole->getResultValues(result);
    range = {result.maxTemperature, result.minTemperature};
    highCondition = result.maxCondition;
    lowCondition = result.minCondition;
    return true;
}

float pointTemperature(PicTempAnlyzAlgo *algo, int gray, const MeasureParameters &parameters, const char *failure)
{
    PointTempRecord record;
    record.grayValue = std::uint16_t(gray);
    record.p1 = parameters.ambientTemperature;
    record.p2 = parameters.reflectedTemperature;
    record.p3 = parameters.humidity;
    record.p4 = parameters.distance;
    record.p5 = parameters.emissivity;
    record.flag = parameters.conversionFlag;
    record.p6 = parameters.conversionValue;
    if (!algo->pointTemperature(record)) {
        qDebug() << failure;
        return std::numeric_limits<float>::quiet_NaN();
    }
    return record.temperature;
}

int conditionOf(IRTakedMaterial *picture, float temperature)
{
    float out = temperature;
    return picture->rangeCheck(out, temperature);
}

} // namespace

void WorkWidget::updatePseudoColorBar(int takedId)
{
    updatePseudoColorBar(takedId, InternationalSetting().tempUnit());
}

void WorkWidget::updatePseudoColorBar(int takedId, int unit)
{
    MaterialTakedManager *manager = findMaterialTakedManager();
    if (!manager)
        return;
    PseudoColorBarWidget *bar = ui.m_pPseudoColorWidget;
    const PictureEntry entry = manager->materialTakedWithType(takedId);
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    // No temperatures to show: the labels read "--".
    const float none = std::numeric_limits<float>::quiet_NaN();
    auto labels = [bar, unit](float high, int highCondition, float low, int lowCondition) {
        bar->setTemperatures(high, highCondition, low, lowCondition, unit);
    };

    if (entry.pictureType == 3) {
        if (!picture) {
            bar->setPseudoColorMode(0);
            labels(none, 0, none, 0);
        } else {
            PseudoColorSettings settings = picture->getPseudoColorSettings();
            bar->setPseudoColorMode(settings.colourCode);
            if (settings.rangeMode == 1) {
                BarRange range = levelRange(settings);
                if (PicTempAnlyzAlgo *algo = picture->tempConvertAlgo()) {
                    const MeasureParameters parameters = picture->getMeasureParameters();
                    range.high = pointTemperature(algo, settings.value8, parameters, "maxTempGray pointTempMeasure error");
                    range.low = pointTemperature(algo, settings.value16, parameters, "minTempGray pointTempMeasure error");
                }
                // Levels that could not be converted are shown as such, not stored.
                if (isComputed(range.high) && isComputed(range.low)) {
                    setLevelRange(settings, range);
                    writeBack(picture, settings);
                }
                labels(range.high, conditionOf(picture, range.high), range.low, conditionOf(picture, range.low));
            } else if (settings.rangeMode == 2) {
                const BarRange fixed = fixedRange(settings);
                labels(fixed.high, 0, fixed.low, 0);
            } else {
                BarRange whole;
                int highCondition = 0, lowCondition = 0;
                if (wholePictureExtremes(picture, whole, highCondition, lowCondition))
                    labels(whole.high, highCondition, whole.low, lowCondition);
                else
                    labels(none, 0, none, 0);
            }
        }
    } else if (entry.pictureType == 2) {
        if (picture) {
            PseudoColorSettings settings = picture->getPseudoColorSettings();
            bar->setPseudoColorMode(settings.colourCode);
            BarRange whole;
            int highCondition = 0, lowCondition = 0;
            const bool hasWhole = wholePictureExtremes(picture, whole, highCondition, lowCondition);
            BarRange range = levelRange(settings);
            // The stored pair when either end is set, else rule 0's extremes.
            const bool stored = isSet(range.high) || isSet(range.low);
            if (!stored && hasWhole) {
                setLevelRange(settings, whole);
                writeBack(picture, settings);
            }
            if (settings.rangeMode == 1) {
                if (stored) {
                    highCondition = conditionOf(picture, range.high);
                    lowCondition = conditionOf(picture, range.low);
                } else {
                    range = hasWhole ? whole : range;
                }
                setLevelRange(settings, range);
                writeBack(picture, settings);
                labels(range.high, highCondition, range.low, lowCondition);
            } else if (settings.rangeMode == 2) {
                const BarRange fixed = fixedRange(settings);
                labels(fixed.high, 0, fixed.low, 0);
            } else {
                labels(none, 0, none, 0);
            }
        }
    } else {
        bar->setPseudoColorMode(0);
        labels(none, 0, none, 0);
    }
    bar->show();
}

} // namespace Ovrana
