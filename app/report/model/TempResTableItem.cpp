/*
 * Lists the measured values of the linked picture's rules, one label and one value per row.
 * refreshFromPicture does the main work: it notes which values were switched on or off, rebuilds
 * the option maps from the picture, records the picture's own flags as defaults, lays the noted
 * choices over them and calls refill to write the rows. Choices therefore survive a refresh of the
 * same picture and are dropped when another one is linked. The payload holds only the shared head,
 * so the row contents have to come from the picture again.
 */
#include "app/report/model/TempResTableItem.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleResult.h"
#include "app/control/takedMaterial/RuleSettings.h"
#include "app/report/editor/TempResConfigUI.h"
#include "app/report/model/RadiometricCellItem.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QtGlobal>

#include <iterator>

namespace Ovrana {

namespace {

TempResStatEntry statEntry(int kind, float value, int condition, bool shown)
{
    TempResStatEntry entry;
    entry.kind = kind;
    entry.available = true;
    entry.shown = shown;
    entry.value = value;
    entry.condition = condition;
    return entry;
}

} // namespace

TempResTableItem::TempResTableItem(QGraphicsItem *parent)
    : TableUnitItem(1, 2, parent)
{
    setConfigUI(new TempResConfigUI(this));
    setMinimumGridSize(32, 1);
    setMaximumGridSize(64, 64);
    setTitleText(QCoreApplication::translate("QObject", "TemperatureMeasuremelqprMMLr"));
}

TempResTableItem::~TempResTableItem() = default;

QString TempResTableItem::valueLabel(int kind, const char *context)
{
    // Indexed by kind - 1, so the order must follow the numbers of the kinds. A new kind needs its
    // key here and a wider range check below, which returns an empty label for unknown kinds.
    static const char *const keys[] = {
        QT_TRANSLATE_NOOP("QObject", "TheHighTemperatureUJTTMQCHkZ"),
        QT_TRANSLATE_NOOP("QObject", "TheLowTemperatureneVDMxkXB"),
        QT_TRANSLATE_NOOP("QObject", "TheAverageTemperatureLrWRIyq"),
        QT_TRANSLATE_NOOP("QObject", "TheCenterTemperaturexoAZtzJd"),
        QT_TRANSLATE_NOOP("QObject", "TemperatureDifference"),
    };
    if (kind < TempResStatEntry::Maximum || kind > TempResStatEntry::Difference)
        return QString();
    return QCoreApplication::translate(context, keys[kind - 1]);
}

void TempResTableItem::setLinkedPic(RadiometricCellItem *cell)
{
    // Another picture has other rules: the choices made for this one go.
    if (cell != linkedPic())
        forgetChoices();
    TableUnitItem::setLinkedPic(cell);
    refreshFromPicture();
}

void TempResTableItem::onTempUnitChanged(int previous, int current)
{
    Q_UNUSED(previous);
    Q_UNUSED(current);
    // Calling refill alone would not do: the arithmetic results are held in the display unit they
    // were read in, so they have to be read again.
    refreshFromPicture();
}

void TempResTableItem::update(ISubject<RadiometricCellItem> *subject)
{
    Q_UNUSED(subject);
    refreshFromPicture();
}

void TempResTableItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    TableUnitItem::subjectDestroyed(subject);
    // While a picture is still linked its rows stay. Otherwise the maps are emptied and refill,
    // counting no rows, removes those that are left.
    if (linkedPic())
        return;
    m_ruleOptions.clear();
    m_differenceOptions.clear();
    forgetChoices();
    refill();
}

void TempResTableItem::refreshFromPicture()
{
    RadiometricCellItem *cell = linkedPic();
    if (!cell || !cell->isTypeOf(RadiometricCellItem::Type))
        return;
    // Must come before the maps are cleared, as it reads the present flags from them and compares
    // them with the defaults of the last refresh.
    noteChoices();
    m_ruleOptions.clear();
    m_differenceOptions.clear();
    m_ruleDefaults.clear();
    m_differenceDefaults.clear();

    std::map<int, Rule *> rules;
    // Kept for applyChoices, which must tell a failed read from a picture that has no rules.
    const bool rulesRead = cell->rules(rules);
    if (rulesRead) {
        for (const auto &pair : rules) {
            Rule *rule = pair.second;
            if (!rule)
                continue;
            const RuleSettings settings = rule->getSettings();
            // The values only: the rule's pixels are picture-sized and the
            // table shows none of them.
            RuleResult result;
            rule->getResultValues(result);
            TempResRuleEntry entry;
            entry.name = QString::fromStdString(settings.name);
            entry.id = pair.first;
            entry.shapeType = rule->type();
            entry.kind = 0;
            entry.shown = true;
            entry.values.insert(TempResStatEntry::Maximum,
                                statEntry(TempResStatEntry::Maximum, result.maxTemperature, result.maxCondition,
                                          settings.showMax != 0));
            entry.values.insert(TempResStatEntry::Minimum,
                                statEntry(TempResStatEntry::Minimum, result.minTemperature, result.minCondition,
                                          settings.showMin != 0));
            // Other shapes get no centre entry at all, so a centre choice has nothing to act on
            // there.
            if (entry.shapeType == Rule::WholePicture)
                entry.values.insert(TempResStatEntry::Centre,
                                    statEntry(TempResStatEntry::Centre, result.centreTemperature,
                                              result.centreCondition, settings.showCentre != 0));
            entry.values.insert(TempResStatEntry::Average,
                                statEntry(TempResStatEntry::Average, result.averageTemperature,
                                          result.averageCondition, settings.showAverage != 0));
            // The result's own difference is kept in whatever unit the
            // analysis tab showed last: the table's is its two temperatures'.
            entry.values.insert(TempResStatEntry::Difference,
                                statEntry(TempResStatEntry::Difference,
                                          result.maxTemperature - result.minTemperature,
                                          result.differenceCondition, settings.showDifference != 0));
            // A point takes a single row, so one flag decides for it. With only the minimum
            // switched on the row is still shown, and refill writes the average value into it.
            if (entry.shapeType == Rule::Point)
                entry.shown = entry.values.value(TempResStatEntry::Maximum).shown
                              || entry.values.value(TempResStatEntry::Minimum).shown
                              || entry.values.value(TempResStatEntry::Average).shown;
            m_ruleOptions.insert(entry.id, entry);
        }
    }

    std::map<int, ArithmeticRule *> differences;
    const bool differencesRead = cell->arithmeticRules(differences);
    if (differencesRead) {
        for (const auto &pair : differences) {
            ArithmeticRule *rule = pair.second;
            if (!rule)
                continue;
            const ArithmeticRuleResult result = rule->getResult();
            TempResRuleEntry entry;
            entry.name = QString::fromStdString(rule->getSettings().name);
            entry.id = pair.first;
            entry.shapeType = 0;
            // Kept because refill writes rows for kind 1 alone.
            entry.kind = rule->kind();
            entry.shown = true;
            entry.values.insert(TempResStatEntry::Difference,
                                statEntry(TempResStatEntry::Difference, result.value, result.resultExtra, true));
            m_differenceOptions.insert(entry.id, entry);
        }
    }
    // The defaults are recorded before applyChoices changes the flags. Taken afterwards they would
    // already contain the choices, and the next noteChoices would see no difference and drop them.
    // In a FlagKey the second part is 0 for the entry's own flag, otherwise the kind of the value.
    for (const TempResRuleEntry &entry : qAsConst(m_ruleOptions)) {
        m_ruleDefaults.insert(FlagKey(entry.id, 0), entry.shown);
        for (const TempResStatEntry &value : entry.values)
            m_ruleDefaults.insert(FlagKey(entry.id, value.kind), value.shown);
    }
    for (const TempResRuleEntry &entry : qAsConst(m_differenceOptions))
        m_differenceDefaults.insert(entry.id, entry.shown);
    applyChoices(rulesRead, differencesRead);
    refill();
}

void TempResTableItem::noteChoices()
{
    // Stores a flag only while it differs from its default. With a default of true, switching a
    // value off stores false, and switching it on again removes the choice, so that the value
    // follows the picture's setting once more. A key without a default is skipped.
    auto note = [](auto &choices, const auto &defaults, const auto &key, bool shown) {
        const auto known = defaults.constFind(key);
        if (known == defaults.constEnd())
            return;
        if (known.value() != shown)
            choices.insert(key, shown);
        else
            choices.remove(key);
    };
    for (const TempResRuleEntry &entry : qAsConst(m_ruleOptions)) {
        note(m_ruleChoices, m_ruleDefaults, FlagKey(entry.id, 0), entry.shown);
        for (const TempResStatEntry &value : entry.values)
            note(m_ruleChoices, m_ruleDefaults, FlagKey(entry.id, value.kind), value.shown);
    }
    for (const TempResRuleEntry &entry : qAsConst(m_differenceOptions))
        note(m_differenceChoices, m_differenceDefaults, entry.id, entry.shown);
}

void TempResTableItem::applyChoices(bool rulesRead, bool differencesRead)
{
    for (auto it = m_ruleChoices.begin(); it != m_ruleChoices.end();) {
        const auto entry = m_ruleOptions.find(it.key().first);
        if (entry == m_ruleOptions.end()) {
            // A rule missing after a successful read is gone, and so are its choices; a later rule
            // with the same id starts from its defaults. After a failed read they are kept for the
            // next refresh. erase returns the next position, so the loop must not advance again.
            it = rulesRead ? m_ruleChoices.erase(it) : std::next(it);
            continue;
        }
        if (it.key().second == 0) {
            entry->shown = it.value();
        } else {
            const auto value = entry->values.find(it.key().second);
            // A choice for a value the rule does not have is kept without effect.
            if (value != entry->values.end())
                value->shown = it.value();
        }
        ++it;
    }
    // Works like the loop above, but an arithmetic rule has one flag, so its id alone is the key.
    for (auto it = m_differenceChoices.begin(); it != m_differenceChoices.end();) {
        const auto entry = m_differenceOptions.find(it.key());
        if (entry == m_differenceOptions.end()) {
            it = differencesRead ? m_differenceChoices.erase(it) : std::next(it);
            continue;
        }
        entry->shown = it.value();
        ++it;
    }
}

void TempResTableItem::forgetChoices()
{
    m_ruleChoices.clear();
    m_differenceChoices.clear();
    m_ruleDefaults.clear();
    m_differenceDefaults.clear();
}

QString TempResTableItem::valueText(double shown, int condition, int unit)
{
    // The number must already be in the given unit: only the unit's text is added, nothing is
    // converted. A value of 36.54 is written as 36.5 between the condition symbol and the unit.
    return QString::fromStdString(conditionSymbol(condition)) + localeDoubleText(shown, 'f', 1)
           + temperatureUnitText(unit);
}

double TempResTableItem::shownTemperature(float celsius, int unit)
{
    return convertTemperature(celsius, InternationalSetting::Celsius, unit, false);
}

double TempResTableItem::shownDifference(const TempResRuleEntry &entry, int unit)
{
    // The two numbers as the table writes them, so that the difference is
    // theirs in every unit.
    return roundedDifference(shownTemperature(entry.values.value(TempResStatEntry::Maximum).value, unit),
                             shownTemperature(entry.values.value(TempResStatEntry::Minimum).value, unit), 'f', 1);
}

void TempResTableItem::refill()
{
    int rows = 0;
    // A shown point counts as one row, however many of its values are switched on. Other shapes
    // count one row per shown value, so a maximum and an average make two; their entry's own flag
    // is not consulted.
    for (const TempResRuleEntry &entry : qAsConst(m_ruleOptions)) {
        if (entry.shapeType == Rule::Point) {
            rows += entry.shown ? 1 : 0;
            continue;
        }
        for (const TempResStatEntry &value : entry.values)
            rows += value.shown ? 1 : 0;
    }
    for (const TempResRuleEntry &entry : qAsConst(m_differenceOptions))
        rows += entry.shown ? 1 : 0;

    // The rows have to exist before they are filled, because setCellData silently ignores a
    // position without a cell.
    if (rows > rowCount())
        appendRows(rows - rowCount());
    else if (rows < rowCount())
        removeLastRows(rowCount() - rows);

    // Read once, so that the whole table is written in one unit.
    const int unit = InternationalSetting().tempUnit();
    const QString separator = QStringLiteral(":");
    int row = 0;
    for (auto it = m_ruleOptions.begin(); it != m_ruleOptions.end(); ++it) {
        TempResRuleEntry &entry = it.value();
        if (entry.shapeType == Rule::Point) {
            if (!entry.shown)
                continue;
            // The operator[] below would otherwise add a blank entry by itself; this one has its
            // kind set and is marked as available but not shown.
            if (!entry.values.contains(TempResStatEntry::Average))
                entry.values.insert(TempResStatEntry::Average, statEntry(TempResStatEntry::Average, 0, 0, false));
            const TempResStatEntry &average = entry.values[TempResStatEntry::Average];
            setCellData(row, 0, entry.name, DisplayTextRole);
            setCellData(row, 1, valueText(shownTemperature(average.value, unit), average.condition, unit),
                        DisplayTextRole);
            ++row;
            continue;
        }
        for (const TempResStatEntry &value : qAsConst(entry.values)) {
            if (!value.shown)
                continue;
            setCellData(row, 0, entry.name + separator + valueLabel(value.kind, "QObject"), DisplayTextRole);
            // The difference is worked out again from the two written temperatures instead of
            // converting the stored value.
            const double shown = value.kind == TempResStatEntry::Difference ? shownDifference(entry, unit)
                                                                              : shownTemperature(value.value, unit);
            setCellData(row, 1, valueText(shown, value.condition, unit), DisplayTextRole);
            ++row;
        }
    }
    for (const TempResRuleEntry &entry : qAsConst(m_differenceOptions)) {
        if (entry.kind != 1 || !entry.shown)
            continue;
        const TempResStatEntry value = entry.values.value(TempResStatEntry::Difference);
        setCellData(row, 0, entry.name + separator + valueLabel(TempResStatEntry::Difference, "QObject"),
                    DisplayTextRole);
        // The picture computes it in the display unit.
        setCellData(row, 1, valueText(value.value, value.condition, unit), DisplayTextRole);
        ++row;
    }
}

void TempResTableItem::save(QDataStream &stream)
{
    // Neither the texts nor the choices are written. Off a page the stream gets nothing at all,
    // and load reads nothing in the same case.
    if (checkPage())
        writeHead(stream, true);
}

void TempResTableItem::load(QDataStream &stream)
{
    if (!checkPage())
        return;
    const StoredHead head = readHead(stream, true);
    // The status is tested first, since a head from a broken stream must not be applied. If the
    // link cannot be restored, the stored rectangle is ignored as well.
    if (stream.status() != QDataStream::Ok || !applyStoredHead(head))
        return;
    // Comes last, because applying the head changes the number of rows, and with it the height,
    // and sets the limits for the width.
    applyStoredRect(head.rect);
}

} // namespace Ovrana
