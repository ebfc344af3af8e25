/*
 * Keeps the measuring rules of the current picture in step with the items drawn on the canvas and
 * with the dialogs that edit them. An item and its rule are tied by ruleId alone, and id 0 stands
 * for the whole-picture rule, which has to exist before another can be added. Edits follow one
 * path: geometry or settings are stored in the rule, the rule is measured again from those stored
 * settings, and then the info overlay and signalUpdate pass the result on. Changes to the whole
 * picture go through remeasureAllRules and rebuildImages instead of measureSingleRule.
 */
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/algo/RuleMeasureRecord.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleComputation.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleSettingDialog.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/util/CodeTables.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <set>

namespace Ovrana {

namespace {

// Whether the rule parameter dialog's record changes what a rule holds; a
// record confirmed without an edit holds the stored values themselves.
bool sameDialogFields(const RuleSettings &a, const RuleSettings &b)
{
    // Points, the enabled flag and the show flags are not compared, so a difference in those alone
    // counts as no change.
    return a.name == b.name && a.colour == b.colour && a.emissivity == b.emissivity && a.distance == b.distance
        && a.reflectedTemperature == b.reflectedTemperature && a.alarmMode == b.alarmMode
        && a.alarmThreshold == b.alarmThreshold;
}

// The same test for the picture's own parameters; the conversion flag and value are left out of
// the comparison.
bool sameDialogFields(const MeasureParameters &a, const MeasureParameters &b)
{
    return a.emissivity == b.emissivity && a.distance == b.distance && a.ambientTemperature == b.ambientTemperature
        && a.humidity == b.humidity && a.reflectedTemperature == b.reflectedTemperature;
}

} // namespace

// Measures one rule from the points and settings it holds, so measureRuleGeometry has to run first
// when the item has moved. RuleMeasureFailed leaves the rule's stored result as it was, while
// RuleConversionFailed replaces it with an uncomputed one, because old temperatures would no
// longer fit the new region.
WorkAreaWidget::RuleMeasureOutcome WorkAreaWidget::measureSingleRule(IRTakedMaterial *picture, Rule *rule)
{
    PicTempStatisticAlgo *statistic = picture ? picture->tempStatisticAlgo() : nullptr;
    if (!statistic || !rule)
        return RuleMeasureFailed;
    const RuleSettings settings = rule->getSettings();
    RuleMeasureRecord record;
    prepareMeasureRecord(record, rule->id(), rule->type(), settings);
    if (!statistic->measureRule(record))
        return RuleMeasureFailed;

    const MeasureParameters parameters = picture->getMeasureParameters();
    RuleComputeContext context;
    context.statisticAlgo = statistic;
    context.convertAlgo = picture->tempConvertAlgo();
    context.ambientTemperature = parameters.ambientTemperature;
    context.humidity = parameters.humidity;
    context.conversionFlag = parameters.conversionFlag;
    context.conversionValue = parameters.conversionValue;

    RuleResult result;
    rule->getResult(result);
    // The name is taken from the settings each time, so a renamed rule does not carry its old name
    // in the result.
    result.name = settings.name;
    if (!fillRuleResult(record, context, settings, rule->type(), result)) {
        rule->setResult(uncomputedRuleResult(settings.name));
        return RuleConversionFailed;
    }
    storeRuleResult(picture, rule, record, result);
    return RuleMeasured;
}

void WorkAreaWidget::onSetWorkMode(int workMode)
{
    ui.m_pWorkWidget->setWorkMode(workMode);
}

// Turns a newly drawn item into a rule: it assigns an id, picks a free name, copies defaults from
// the whole-picture rule and the overlay settings, then measures. The item gets its ruleId before
// the rule exists, and that id is how later moves, selections and deletions find the rule.
void WorkAreaWidget::onRuleInsert(MeasureItem *item)
{
    int takedId = -1;
    IRTakedMaterial *picture = item ? currentRadiometricPicture(&takedId) : nullptr;
    if (!picture || !picture->tempStatisticAlgo())
        return;
    Rule *whole = picture->rule(0);
    if (!whole) {
        // Nothing can be measured without the whole-picture rule. The scene
        // still works on the item after reporting it, so it goes afterwards.
        QPointer<InfraredDiagram> diagram = ui.m_pWorkWidget->infraredDiagram();
        QTimer::singleShot(0, this, [diagram, item] {
            if (diagram && diagram->measureItems().contains(item))
                diagram->removeAndDeleteItem(item);
        });
        return;
    }
    // An item whose id already has a rule is not a new one; going on would give it a second rule.
    if (picture->rule(item->ruleId))
        return;

    const int id = picture->nextRuleId();
    item->ruleId = id;
    const int shape = itemTypeToToolCode(item->type());
    const std::string prefix = ruleTypePrefix(shape);
    std::set<std::string> names;
    for (const auto &entry : picture->rules())
        if (entry.second)
            names.insert(entry.second->getSettings().name);
    // Takes the lowest free number for this prefix: with numbers 1 and 3 in use the loop stops at
    // 2. Names of other shapes do not count unless they match exactly.
    int number = 1;
    while (names.count(prefix + std::to_string(number)))
        ++number;

    const RuleSettings wholeSettings = whole->getSettings();
    const OverlaySettings overlay = picture->getOverlaySettings();
    RuleSettings settings;
    settings.name = prefix + std::to_string(number);
    // Every existing rule is in use; the picture writers keep only those.
    settings.enabled = 1;
    // Only the starting values come from the whole-picture rule; afterwards the new rule holds its
    // own copies, which onSettingRule can change separately.
    settings.emissivity = wholeSettings.emissivity;
    settings.distance = wholeSettings.distance;
    settings.reflectedTemperature = wholeSettings.reflectedTemperature;
    settings.colour = std::int32_t(item->penColor().rgb());
    settings.showMax = overlay.showMax != 0;
    settings.showMin = overlay.showMin != 0;
    settings.showAverage = overlay.showAverage != 0;
    settings.showDifference = overlay.showDifference != 0;
    settings.showCentre = 0;
    settings.alarmMode = 0;
    settings.alarmThreshold = 0;

    auto *rule = new Rule(id, shape, settings);
    // The picture takes the rule over only if addRule succeeds; a refused rule still belongs to
    // this method and is deleted here.
    if (!picture->addRule(rule)) {
        delete rule;
        return;
    }
    // The points must be in the rule's settings before measureSingleRule reads them; until this
    // call the rule has no region from the item.
    measureRuleGeometry(rule, item);
    // A rule that cannot be measured at all is not kept; one whose
    // conversion failed stays, without temperatures.
    const RuleMeasureOutcome outcome = measureSingleRule(picture, rule);
    if (outcome == RuleMeasureFailed) {
        picture->removeRule(id);
        return;
    }
    // Kept without temperatures, the rule is drawn like any other: the
    // overlay lists it and the tool is done.
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    emit signalResetDrawTool();
}

// Runs after an item was moved or reshaped. The stored points are rewritten from the item first,
// since the measurement reads them from the rule and not from the canvas.
void WorkAreaWidget::onRulePostionModified(MeasureItem *item)
{
    int takedId = -1;
    IRTakedMaterial *picture = item ? currentRadiometricPicture(&takedId) : nullptr;
    if (!picture || !picture->tempStatisticAlgo())
        return;
    Rule *rule = picture->rule(item->ruleId);
    if (!rule) {
        ui.m_pWorkWidget->updateInfoOverlay(takedId);
        emit signalUpdate(takedId, item->ruleId);
        return;
    }
    measureRuleGeometry(rule, item);
    // Marked before measuring, so the new position counts as a change to the picture even if the
    // measurement fails.
    picture->setModified(true, true);
    if (measureSingleRule(picture, rule) != RuleMeasured)
        return;
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    emit signalUpdate(takedId, item->ruleId);
}

void WorkAreaWidget::onRuleDeleted(QList<int> itemId)
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    // The set drops repeated ids, so each rule is removed once, and it serves again below to look
    // up the operands of the differences.
    const std::set<int> removed(itemId.cbegin(), itemId.cend());
    for (int id : removed)
        picture->removeRule(id);
    // A difference loses its meaning with either operand.
    for (const auto &entry : picture->arithmeticRules()) {
        if (!entry.second)
            continue;
        const ArithmeticRuleSettings settings = entry.second->getSettings();
        if (removed.count(settings.operandA.ruleId) || removed.count(settings.operandB.ruleId))
            picture->removeArithmeticRule(entry.first);
    }
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    // The deleted rules can no longer be shown, so listeners are sent to id 0, the whole picture.
    emit signalUpdate(takedId, 0);
}

void WorkAreaWidget::onRulesSelected(QList<MeasureItem *> lst)
{
    if (!ui.m_pThumbnailWidget->currentItem())
        return;
    // With several items selected only the first is reported; an empty selection or a null first
    // entry falls back to 0, the whole picture.
    const int ruleId = lst.isEmpty() || !lst.first() ? 0 : lst.first()->ruleId;
    emit signalUpdate(ui.m_pThumbnailWidget->currentTakedId(), ruleId);
}

// Carries a selection made by rule id over to the canvas, the opposite direction to
// onRulesSelected.
void WorkAreaWidget::onSelectRule(int ruleId)
{
    if (InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram()) {
        MeasureItem *found = nullptr;
        for (MeasureItem *item : diagram->measureItems()) {
            if (item && item->ruleId == ruleId) {
                found = item;
                break;
            }
        }
        if (found) {
            // Only the new selection is reported, not the clearing before it.
            const bool wasBlocked = diagram->blockSignals(true);
            diagram->clearSelection();
            // The previous state is put back instead of a plain false, so a block set by a caller
            // further out stays in force.
            diagram->blockSignals(wasBlocked);
            found->setSelected(true);
        } else {
            // An id without an item, such as 0 when no item carries it, just clears the selection;
            // here the signals stay on, so the clearing itself can be reported.
            diagram->clearSelection();
        }
    }
    if (ui.m_pThumbnailWidget->currentItem())
        ui.m_pWorkWidget->updateInfoOverlay(ui.m_pThumbnailWidget->currentTakedId());
}

void WorkAreaWidget::onROIDeal()
{
    InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram();
    TakedCollection *collection = findWorkCollection();
    if (!ui.m_pThumbnailWidget->currentItem() || !diagram || !collection)
        return;
    const QList<MeasureItem *> selected = diagram->selectedMeasureItems();
    if (selected.isEmpty() || !selected.first())
        return;
    const int takedId = ui.m_pThumbnailWidget->currentTakedId();
    const PictureEntry entry = collection->getTakedMaterialInfo(takedId);
    if (entry.pictureType != 2 && entry.pictureType != 3)
        return;
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    const int ruleId = selected.first()->ruleId;
    Rule *rule = picture ? picture->rule(ruleId) : nullptr;
    if (!rule)
        return;
    RuleResult result;
    rule->getResult(result);
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    settings.rangeMode = 2;
    // Both the manual and the active limits, so the rebuild colours with them.
    settings.spanMax = settings.value4 = result.maxTemperature;
    settings.spanMin = settings.value12 = result.minTemperature;
    // Stored before the rebuild, because rebuildImages takes its settings from the picture and not
    // from this local copy.
    picture->setPseudoColorSettings(settings);
    rebuildImages(picture);
    ui.m_pWorkWidget->updatePseudoColorBar(takedId);
    emit signalUpdate(takedId, ruleId);
}

// Edits one or several selected rules in a single dialog. The dialog's entries are applied to each
// rule's own stored settings, so every rule is compared, saved and measured separately.
void WorkAreaWidget::onSettingRule()
{
    InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram();
    const QList<MeasureItem *> selected = diagram ? diagram->selectedMeasureItems() : QList<MeasureItem *>();
    if (selected.isEmpty())
        return;
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture || !picture->tempStatisticAlgo())
        return;
    RuleSettingDialog dialog(this);
    if (selected.size() == 1 && selected.first()) {
        dialog.initRuleParam(takedId, selected.first()->ruleId);
    } else {
        std::vector<int> ids;
        for (const MeasureItem *item : selected) {
            if (item)
                ids.push_back(item->ruleId);
        }
        dialog.initSeveralRules(takedId, ids);
    }
    if (TesselControl::runModal(&dialog) != QDialog::Accepted)
        return;
    int lastId = 0;
    bool changed = false;
    for (MeasureItem *item : selected) {
        Rule *rule = item ? picture->rule(item->ruleId) : nullptr;
        if (!rule)
            continue;
        const RuleSettings stored = rule->getSettings();
        const RuleSettings settings = dialog.appliedTo(stored);
        // An unchanged rule is neither measured again nor does it mark the picture as modified;
        // confirming the dialog without an edit therefore ends with no refresh at all.
        if (sameDialogFields(settings, stored))
            continue;
        changed = true;
        rule->setSettings(settings);
        picture->setModified(true, true);
        if (measureSingleRule(picture, rule) == RuleConversionFailed)
            return;
        // The signed colour value is read back as unsigned 32 bits, the reverse of the cast in
        // onRuleInsert, so the alpha bits survive.
        item->setColor(QColor(QRgb(quint32(settings.colour))));
        // Ends as the last rule that really changed: with 3, 5 and 8 selected and 8 left as it
        // was, the signal below carries 5.
        lastId = item->ruleId;
    }
    if (!changed)
        return;
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    emit signalUpdate(takedId, lastId);
}

// Edits the whole-picture rule, id 0, together with the picture's measuring parameters. Name and
// alarm can change for both picture types, the physical values only for type 3.
void WorkAreaWidget::onGlobalRuleSetting()
{
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures || !ui.m_pThumbnailWidget->currentItem())
        return;
    const int takedId = ui.m_pThumbnailWidget->currentTakedId();
    const PictureEntry entry = pictures->materialTakedWithType(takedId);
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    if (!picture || (entry.pictureType != 2 && entry.pictureType != 3))
        return;
    RuleSettingDialog dialog(this);
    dialog.initRuleParam(takedId, 0);
    dialog.SetTitle(tr("GlobalRulePropertynTHuhGzCoq"));
    if (TesselControl::runModal(&dialog) != QDialog::Accepted)
        return;
    Rule *whole = picture->rule(0);
    if (!whole)
        return;
    const RuleParam param = dialog.getRuleParam();
    const RuleSettings storedSettings = whole->getSettings();
    RuleSettings settings = storedSettings;
    settings.name = param.name.toStdString();
    settings.alarmMode = param.alarmMode;
    settings.alarmThreshold = param.alarmThreshold;
    const MeasureParameters storedParameters = picture->getMeasureParameters();
    MeasureParameters parameters = storedParameters;
    // Emissivity, distance and reflected temperature go into both the whole-picture rule and the
    // picture's parameters, which keeps the two copies equal. Ambient temperature and humidity
    // exist only in the parameters. For type 2 the parameters stay an untouched copy.
    if (entry.pictureType == 3) {
        settings.emissivity = param.emissivity;
        settings.distance = param.distance;
        settings.reflectedTemperature = param.reflectedTemperature;
        parameters.emissivity = param.emissivity;
        parameters.distance = param.distance;
        parameters.ambientTemperature = param.ambientTemperature;
        parameters.humidity = param.humidity;
        parameters.reflectedTemperature = param.reflectedTemperature;
    }
    const bool parametersChanged = !sameDialogFields(parameters, storedParameters);
    if (sameDialogFields(settings, storedSettings) && !parametersChanged)
        return;
    whole->setSettings(settings);
    if (parametersChanged)
        picture->setMeasureParameters(parameters);
    else
        picture->setModified(true, true);
    // Has to follow the stores above, since it reads the parameters and each rule's settings back
    // from the picture. All rules are measured, because ambient temperature and humidity enter
    // every conversion; the other rules keep their own emissivity and distance.
    remeasureAllRules(picture);
    rebuildImages(picture);
    emit signalUpdate(takedId, 0);
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    ui.m_pWorkWidget->updatePseudoColorBar(takedId);
}

// Adds a temperature difference between two operands chosen in the dialog. The id is fetched
// before the dialog opens, and the same one is used for the rule created from it.
void WorkAreaWidget::onSetTempDiffRule()
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    const int id = picture->nextArithmeticRuleId();
    TempDiffDialog dialog(takedId, this, id);
    if (TesselControl::runModal(&dialog) == QDialog::Accepted) {
        ArithmeticRuleSettings settings = dialog.getTempDiffRule();
        settings.showInOverlay = 1;
        auto *rule = new ArithmeticRule(id, 1, settings);
        // As with addRule, ownership passes to the picture only on success. The differences are
        // computed right after adding, so that the overlay refresh below finds the new value.
        if (picture->addArithmeticRule(rule))
            picture->computeArithmeticRules();
        else
            delete rule;
    }
    // Reached after a cancel as well, so the overlay and the listeners are refreshed whether or
    // not a difference was added.
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    emit signalUpdate(takedId, selectedRuleId());
}

} // namespace Ovrana
