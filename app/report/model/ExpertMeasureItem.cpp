/*
 * Lists the measurement rules of the linked picture and prints their values in the units of
 * InternationalSetting. refresh() collects three text pairs per listed rule in m_rows, derives
 * m_groupCount from them, fits the number of table rows and lets fillRows() write the cells.
 * Showing or hiding a key works from the kept pairs, while a change of units or of the picture
 * goes through refresh() again. The pairs stay in Celsius and metres; conversion happens only as a
 * cell is written.
 */
#include "app/report/model/ExpertMeasureItem.h"

#include "app/control/takedMaterial/MeasureParameters.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleSettings.h"
#include "app/report/editor/ExpertMeasureConfigUI.h"
#include "app/report/model/LinkedTablePayload.h"
#include "app/report/model/RadiometricCellItem.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QCoreApplication>
#include <QDataStream>

#include <cmath>
#include <map>

namespace Ovrana {

namespace {

// Closer than half the last digit a table prints counts as the same value.
bool differs(float own, float picture, float tolerance)
{
    return std::fabs(own - picture) > tolerance;
}

} // namespace

bool ExpertMeasureItem::hasOwnParameters(const RuleSettings &settings, const MeasureParameters &picture)
{
    // One differing value is enough. Against a picture emissivity of 0.95, a rule at 0.9503 counts
    // as the same and one at 0.952 as its own.
    return differs(settings.emissivity, picture.emissivity, 0.0005f)
        || differs(settings.reflectedTemperature, picture.reflectedTemperature, 0.05f)
        || differs(settings.distance, picture.distance, 0.05f);
}

ExpertMeasureItem::ExpertMeasureItem(int rows, int columns, QGraphicsItem *parent)
    : MeasureTableItem(rows, columns, KeyCount, parent)
{
    setConfigUI(new ExpertMeasureConfigUI(this));
    setTitleText(QCoreApplication::translate("QObject", "ExpertTemperatureMeauLYJtgMv"));
}

ExpertMeasureItem::~ExpertMeasureItem() = default;

QString ExpertMeasureItem::parameterTitle(int key)
{
    // Indexed by Key, so the order must match the enum. The macro only marks the texts for
    // extraction; they are translated on each call.
    static const char *const keys[KeyCount] = {
        QT_TRANSLATE_NOOP("QObject", "Emissivity"),
        QT_TRANSLATE_NOOP("QObject", "ReflectingTheTemperaLWgPJKU"),
        QT_TRANSLATE_NOOP("QObject", "Distance"),
    };
    if (key < 0 || key >= KeyCount)
        return QString();
    return QCoreApplication::translate("QObject", keys[key]);
}

void ExpertMeasureItem::resetItems()
{
    // Zero, not -1: setRowVisible() may fit the rows from now on, and no rules means no rows.
    m_groupCount = 0;
    m_rows.clear();
    m_rowVisible.clear();
    showAllKeys();
    removeLastRows(rowCount());
}

void ExpertMeasureItem::fitRowCount()
{
    // One row per listed rule and shown key: 2 rules with 2 shown keys want 4 rows, so a table of
    // 6 loses its last 2. A count of -1 is taken as 0.
    const int wanted = qMax(0, m_groupCount) * visibleKeys().size();
    if (wanted > rowCount())
        appendRows(wanted - rowCount());
    else if (wanted < rowCount())
        removeLastRows(rowCount() - wanted);
}

void ExpertMeasureItem::refresh()
{
    m_rows.clear();
    RadiometricCellItem *cell = linkedPic();
    if (!cell || !cell->isTypeOf(RadiometricCellItem::Type))
        return;
    // False while the data are not there or for a picture without rules:
    // no rules then, and the cell's next report brings them.
    std::map<int, Rule *> rules;
    cell->rules(rules);
    // A rule measured with the picture's own values says nothing the
    // picture's parameter table does not: only the others are listed.
    MeasureParameters picture;
    const bool pictureKnown = cell->measureParameters(picture);
    for (const auto &entry : rules) {
        const Rule *rule = entry.second;
        if (!rule || rule->type() == Rule::WholePicture)
            continue;
        const RuleSettings settings = rule->getSettings();
        // When the picture cannot give its parameters there is nothing to compare with, so the
        // rule is listed.
        if (pictureKnown && !hasOwnParameters(settings, picture))
            continue;
        const QString name = QString::fromStdString(settings.name) + QLatin1Char(':');
        m_rows.append({name + parameterTitle(Emissivity), QString::number(settings.emissivity, 'g', 6)});
        m_rows.append({name + parameterTitle(ReflectedTemperature),
                       QString::number(settings.reflectedTemperature, 'g', 6)});
        m_rows.append({name + parameterTitle(Distance), QString::number(settings.distance, 'g', 6)});
    }
    // Counted from the listed rules, so a picture without its whole-picture
    // rule still shows every rule it has.
    m_groupCount = m_rows.size() / KeyCount;
    fitRowCount();
    fillRows(visibleKeys());
}

void ExpertMeasureItem::fillRows(const QList<int> &keys)
{
    const InternationalSetting units;
    const int tempUnit = units.tempUnit();
    const int lengthUnit = units.lengthUnit();
    int row = 0;
    // Here group is the index of a rule's first pair, not the rule's number. With 2 rules and keys
    // 0 and 2, rows 0 to 3 show pairs 0, 2, 3 and 5.
    for (int group = 0; group + KeyCount <= m_rows.size(); group += KeyCount) {
        for (int key : keys) {
            // Keys can come from a loaded payload; one out of range is skipped without using up a
            // row.
            if (key < 0 || key >= KeyCount)
                continue;
            const QPair<QString, QString> &pair = m_rows.at(group + key);
            QString value = pair.second;
            if (key == ReflectedTemperature)
                value = localeDoubleText(convertTemperature(value.toDouble(), InternationalSetting::Celsius,
                                                            tempUnit, false),
                                         'f', 1)
                        + temperatureUnitText(tempUnit);
            else if (key == Distance)
                value = localeDoubleText(convertLength(value.toDouble(), InternationalSetting::Meter, lengthUnit),
                                         'f', 1)
                        + lengthUnitText(lengthUnit);
            setCellData(row, 0, pair.first, DisplayTextRole);
            setCellData(row, 1, value, DisplayTextRole);
            ++row;
        }
    }
}

void ExpertMeasureItem::setRowVisible(int key, bool visible)
{
    if (!isKey(key) || m_rowVisible.value(key) == visible)
        return;
    m_rowVisible.insert(key, visible);
    // Before the first refresh the table has no rule rows to adjust.
    if (m_groupCount >= 0)
        fitRowCount();
    const QList<int> keys = visibleKeys();
    if (!keys.isEmpty())
        fillRows(keys);
}

void ExpertMeasureItem::takeFromPicture()
{
    refresh();
}

void ExpertMeasureItem::unitsChanged()
{
    refresh();
}

void ExpertMeasureItem::load(QDataStream &stream)
{
    loadOlder(stream);
}

// Prints the kept pairs for the stored keys; while no rules have been taken, m_rows is empty and
// no cell is written.
void ExpertMeasureItem::visibilityLoaded(const LinkedTablePayload &payload)
{
    fillRows(payload.shownKeys);
}

} // namespace Ovrana
