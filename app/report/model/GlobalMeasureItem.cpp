/*
 * Shows the picture-wide parameters of the linked picture, one row per visible key.
 * takeParameters() keeps a name and a text without unit for each key in m_texts and fits the row
 * count; fillRows() then writes the cells, with shownValue() converting and adding the unit. A
 * change of units or visibility runs only the second half, from the texts already kept. The row
 * count has to match visibleKeys() before fillRows() runs, because rows are numbered by position
 * in that list.
 */
#include "app/report/model/GlobalMeasureItem.h"

#include "app/control/takedMaterial/MeasureParameters.h"
#include "app/report/editor/GlobalMeasureConfigUI.h"
#include "app/report/model/LinkedTablePayload.h"
#include "app/report/model/RadiometricCellItem.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QCoreApplication>
#include <QDataStream>

namespace Ovrana {

GlobalMeasureItem::GlobalMeasureItem(int rows, int columns, QGraphicsItem *parent)
    : MeasureTableItem(rows, columns, KeyCount, parent)
{
    setConfigUI(new GlobalMeasureConfigUI(this));
    setTitleText(QCoreApplication::translate("QObject", "GlobalTemperatureMeaqtUaepwX"));
}

GlobalMeasureItem::~GlobalMeasureItem() = default;

QString GlobalMeasureItem::parameterTitle(int key)
{
    static const char *const keys[KeyCount] = {
        QT_TRANSLATE_NOOP("QObject", "Distance"),
        QT_TRANSLATE_NOOP("QObject", "Humidity"),
        QT_TRANSLATE_NOOP("QObject", "Emissivity"),
        QT_TRANSLATE_NOOP("QObject", "ReflectingTheTemperaLWgPJKU"),
        QT_TRANSLATE_NOOP("QObject", "TheEnvironmentTemperCOFDvJQz"),
    };
    if (key < 0 || key >= KeyCount)
        return QString();
    return QCoreApplication::translate("QObject", keys[key]);
}

void GlobalMeasureItem::resetItems()
{
    m_rowVisible.clear();
    m_texts.clear();
    showAllKeys();
    // Names only: without a picture there are no values to print.
    for (int key = 0; key < KeyCount; ++key)
        m_texts.insert(key, {parameterTitle(key), QString()});
    if (rowCount() < KeyCount)
        appendRows(KeyCount - rowCount());
    else if (rowCount() > KeyCount)
        removeLastRows(rowCount() - KeyCount);
    fillRows();
}

void GlobalMeasureItem::takeParameters()
{
    m_texts.clear();
    RadiometricCellItem *cell = linkedPic();
    if (!cell || !cell->isTypeOf(RadiometricCellItem::Type))
        return;
    // Without a picture, or while its data are not there (the cell reports
    // again then), the rows carry their names and no value: zeros would be
    // read as measured.
    MeasureParameters parameters;
    if (cell->hasPicture() && cell->measureParameters(parameters)) {
        m_texts.insert(Distance, {parameterTitle(Distance), QString::number(parameters.distance, 'g', 6)});
        // Humidity is rounded to a whole number and localized here already, since shownValue()
        // only appends the percent sign and does not parse it.
        m_texts.insert(Humidity, {parameterTitle(Humidity), localeFloatText(parameters.humidity, 'f', 0)});
        m_texts.insert(Emissivity, {parameterTitle(Emissivity), QString::number(parameters.emissivity, 'g', 6)});
        m_texts.insert(ReflectedTemperature, {parameterTitle(ReflectedTemperature),
                                              QString::number(parameters.reflectedTemperature, 'g', 6)});
        m_texts.insert(AmbientTemperature, {parameterTitle(AmbientTemperature),
                                            QString::number(parameters.ambientTemperature, 'g', 6)});
    } else {
        for (int key = 0; key < KeyCount; ++key)
            m_texts.insert(key, {parameterTitle(key), QString()});
    }
    // Hidden keys keep their texts but get no row, so showing one later needs no new look at the
    // picture.
    const int wanted = visibleKeys().size();
    if (wanted > rowCount())
        appendRows(wanted - rowCount());
    else if (wanted < rowCount())
        removeLastRows(rowCount() - wanted);
    fillRows();
}

QString GlobalMeasureItem::shownValue(int key) const
{
    const InternationalSetting units;
    return shownValue(key, units.lengthUnit(), units.tempUnit());
}

QString GlobalMeasureItem::shownValue(int key, int lengthUnit, int tempUnit) const
{
    // A key absent from m_texts yields an empty pair and is treated like a parameter without a
    // value.
    const QString taken = m_texts.value(key).second;
    // No value taken is no value shown, not a zero with its unit.
    if (taken.isEmpty())
        return QString();
    switch (key) {
    case Distance:
        // A kept 5 means five metres; it is converted to lengthUnit, printed with one decimal and
        // followed by the unit's text.
        return localeDoubleText(convertLength(taken.toDouble(), InternationalSetting::Meter, lengthUnit), 'f', 1)
               + lengthUnitText(lengthUnit);
    case Humidity:
        return taken + QLatin1Char('%');
    // Both temperatures are kept in Celsius and share one conversion.
    case ReflectedTemperature:
    case AmbientTemperature:
        return localeDoubleText(convertTemperature(taken.toDouble(), InternationalSetting::Celsius, tempUnit, false),
                                'f', 1)
               + temperatureUnitText(tempUnit);
    default:
        return taken;
    }
}

void GlobalMeasureItem::fillRows()
{
    const QList<int> keys = visibleKeys();
    // The settings are read once for all rows: each read stats the files.
    const InternationalSetting units;
    const int lengthUnit = units.lengthUnit();
    const int tempUnit = units.tempUnit();
    // Row and key differ once a key is hidden: if the visible keys are 0, 2, 3 and 4, row 1 shows
    // key 2.
    for (int row = 0; row < keys.size(); ++row) {
        const int key = keys.at(row);
        setCellData(row, 1, shownValue(key, lengthUnit, tempUnit), DisplayTextRole);
        setCellData(row, 0, m_texts.value(key).first, DisplayTextRole);
    }
}

void GlobalMeasureItem::setRowVisible(int key, bool visible)
{
    if (!isKey(key) || m_rowVisible.value(key) == visible)
        return;
    m_rowVisible.insert(key, visible);
    // One changed flag means one row more or fewer. Removing the last row works whichever key was
    // hidden, because fillRows() rewrites the remaining rows.
    if (!visible)
        removeLastRow();
    else if (rowCount() < KeyCount)
        appendRow();
    fillRows();
}

void GlobalMeasureItem::takeFromPicture()
{
    takeParameters();
}

// The kept texts do not depend on the chosen units, so printing them again is enough and the
// picture is not asked.
void GlobalMeasureItem::unitsChanged()
{
    fillRows();
}

void GlobalMeasureItem::load(QDataStream &stream)
{
    loadOlder(stream);
}

// The payload is not needed here, since fillRows() asks visibleKeys() itself.
void GlobalMeasureItem::visibilityLoaded(const LinkedTablePayload &payload)
{
    Q_UNUSED(payload);
    // The kept rows show the stored choice at once.
    fillRows();
}

} // namespace Ovrana
