/*
 * Holds the five levels of a temperature range, of which the outer two are the bounds and the
 * inner three are the movable gears. Values are kept as integers, scaled by a power of ten and
 * expressed in the current unit. Setters convert and check first, then push neighbouring levels
 * aside so that the levels keep rising. Gear and bound changes emit signalGearTempChanged, while
 * setLevels() and setTempUnit() are silent.
 */
#include "app/report/editor/GearManager.h"

#include "senv/svc/util/UnitConversion.h"

#include <cmath>

namespace Ovrana {

namespace {

constexpr double FahrenheitFactor = 1.8;
// Scaled values stay far enough inside int that pushing and converting
// them cannot overflow.
constexpr double MaxScaled = 100000000.0;
// Two scaled units between neighbouring levels; the bounds keep room for
// all five levels.
constexpr int LevelGap = 2;

// Half away from zero. Used for every conversion, so a level converted to
// Fahrenheit and back is the level it was.
int roundScaled(double value)
{
    return int(std::lround(value));
}

bool isUnit(int unit)
{
    return unit == InternationalSetting::Celsius || unit == InternationalSetting::Kelvin
        || unit == InternationalSetting::Fahrenheit;
}

} // namespace

GearManager::GearManager(QObject *parent)
    : QObject(parent)
{
    m_unit = InternationalSetting().tempUnit();
    if (!isUnit(m_unit))
        m_unit = InternationalSetting::Celsius;
    m_upperBound = int(std::trunc(
        convertTemperature(100.0, InternationalSetting::Celsius, m_unit, true) * scale()));
    m_lowerBound = int(std::trunc(
        convertTemperature(-20.0, InternationalSetting::Celsius, m_unit, true) * scale()));
    // Bounds of -200 and 1000 give a step of 300 and levels -200, 100, 400, 700 and 1000. The top
    // level is the bound itself, so a remainder of the division widens the last band.
    const int step = (m_upperBound - m_lowerBound) / 4;
    m_levels = {m_lowerBound, m_lowerBound + step, m_lowerBound + 2 * step, m_lowerBound + 3 * step,
                m_upperBound};
}

double GearManager::scale() const
{
    return std::pow(10.0, m_decimals);
}

double GearManager::unscaled(int value) const
{
    return value / scale();
}

// Fahrenheit is a plain factor of 1.8 with no offset, and Kelvin keeps the Celsius number: with
// one decimal, 50 becomes 500, or 900 in Fahrenheit. On failure the output is left untouched.
bool GearManager::scaledFromCelsius(double celsius, int unit, int *scaled) const
{
    const double value = scale() * (unit == InternationalSetting::Fahrenheit ? celsius * FahrenheitFactor : celsius);
    if (!std::isfinite(value) || std::fabs(value) > MaxScaled)
        return false;
    *scaled = roundScaled(value);
    return true;
}

bool GearManager::canHold(double celsius, int unit) const
{
    int scaled = 0;
    return isUnit(unit) && scaledFromCelsius(celsius, unit, &scaled);
}

bool GearManager::validGear(int index) const
{
    return index >= 0 && index < gearCount();
}

// Takes Celsius values and stores them in the given unit. The list is converted in full before
// anything is assigned, so one bad value leaves levels and unit as they were.
void GearManager::setLevels(const QList<double> &levels, int unit)
{
    if (levels.size() != m_levels.size() || !isUnit(unit))
        return;
    QList<int> scaled;
    for (double level : levels) {
        int value = 0;
        if (!scaledFromCelsius(level, unit, &value))
            return;
        scaled.append(value);
    }
    m_levels = scaled;
    m_unit = InternationalSetting::TempUnitEnum(unit);
}

QList<int> GearManager::levels() const
{
    return m_levels;
}

// Takes the value in the current unit, unlike the bound setters, which take Celsius. From levels
// 0, 10, 20, 30, 40, moving gear 0 to 25 pushes the next level to 27 and leaves 30 alone. Moving
// it to 36 would push 38 and then 40, which meets the upper bound, so the whole move is undone.
void GearManager::setGearValue(int index, double value)
{
    if (!validGear(index))
        return;
    const double raw = value * scale();
    if (!std::isfinite(raw) || std::fabs(raw) > MaxScaled)
        return;
    const int d = roundScaled(raw);
    // Strict on both sides: the bound values belong to the outer levels.
    if (!(m_lowerBound < d && d < m_upperBound))
        return;

    const QList<int> saved = m_levels;
    // Gear 0 is level 1, because level 0 is the lower bound.
    const int moved = index + 1;
    const int old = m_levels[moved];
    const int last = lastLevelIndex();
    m_levels[moved] = d;
    if (d > old) {
        for (int j = moved; j < last; ++j) {
            if (m_levels[j] < m_levels[j + 1])
                continue;
            if (j + 1 == last) {
                m_levels = saved;
                return;
            }
            m_levels[j + 1] = m_levels[j] + LevelGap;
        }
    } else if (d < old) {
        for (int j = moved; j > 0; --j) {
            if (m_levels[j - 1] < m_levels[j])
                continue;
            if (j - 1 == 0) {
                m_levels = saved;
                return;
            }
            m_levels[j - 1] = m_levels[j] - LevelGap;
        }
    }
    if (d != old)
        emit signalGearTempChanged();
}

// A raised bound may push the levels above it, and even the upper bound; a lowered one just widens
// the first band. The signal is sent even if the value is unchanged.
void GearManager::setLowerBound(double celsius)
{
    int c = 0;
    if (!scaledFromCelsius(celsius, m_unit, &c))
        return;
    const int last = lastLevelIndex();
    if (c > m_lowerBound) {
        m_lowerBound = c;
        m_levels[0] = c;
        // Five levels with gaps of 2 need 8 units. Raising the bound to 38 under an upper bound of
        // 40 moves the latter to 46, and inner levels 10, 20, 30 become 40, 42, 44.
        const int room = LevelGap * m_levels.size() - LevelGap;
        if (m_upperBound - c < room) {
            m_upperBound = c + room;
            m_levels[last] = m_upperBound;
        }
        for (int j = 1; j < last; ++j) {
            if (m_levels[j] <= m_levels[j - 1])
                m_levels[j] = m_levels[j - 1] + LevelGap;
        }
    } else {
        m_lowerBound = c;
        m_levels[0] = c;
    }
    emit signalGearTempChanged();
}

// Mirror of setLowerBound(), pushing downwards: with levels 0, 10, 20, 30, 40, an upper bound of 5
// gives -3, -1, 1, 3, 5.
void GearManager::setUpperBound(double celsius)
{
    int c = 0;
    if (!scaledFromCelsius(celsius, m_unit, &c))
        return;
    const int last = lastLevelIndex();
    if (c < m_upperBound) {
        m_upperBound = c;
        m_levels[last] = c;
        const int room = LevelGap * m_levels.size() - LevelGap;
        if (c - m_lowerBound < room) {
            m_lowerBound = c - room;
            m_levels[0] = m_lowerBound;
        }
        for (int j = last - 1; j >= 0; --j) {
            if (m_levels[j] >= m_levels[j + 1])
                m_levels[j] = m_levels[j + 1] - LevelGap;
        }
    } else {
        m_upperBound = c;
        m_levels[last] = c;
    }
    emit signalGearTempChanged();
}

// Between Celsius and Kelvin just the unit changes. To or from Fahrenheit the bounds and levels
// are scaled alike, so the outer levels still match the bounds.
void GearManager::setTempUnit(int unit)
{
    if (!isUnit(unit) || unit == m_unit)
        return;
    const bool toFahrenheit = unit == InternationalSetting::Fahrenheit;
    const bool fromFahrenheit = m_unit == InternationalSetting::Fahrenheit;
    if (toFahrenheit || fromFahrenheit) {
        const double factor = toFahrenheit ? FahrenheitFactor : 1.0 / FahrenheitFactor;
        m_upperBound = roundScaled(m_upperBound * factor);
        m_lowerBound = roundScaled(m_lowerBound * factor);
        for (int &level : m_levels)
            level = roundScaled(level * factor);
    }
    m_unit = InternationalSetting::TempUnitEnum(unit);
}

// The lowest value that keeps a gap of 2 scaled units to the level below. With levels 0, 10, 20
// and one decimal, gear 0 ranges from 0.2 to 1.8. setGearValue() accepts values beyond this by
// pushing neighbours.
double GearManager::gearMinimum(int index) const
{
    return validGear(index) ? unscaled(m_levels[index] + LevelGap) : 0.0;
}

double GearManager::gearMaximum(int index) const
{
    return validGear(index) ? unscaled(m_levels[index + 2] - LevelGap) : 0.0;
}

double GearManager::gearValue(int index) const
{
    return validGear(index) ? unscaled(m_levels[index + 1]) : 0.0;
}

// The two bounds are not gears, so five levels make three.
int GearManager::gearCount() const
{
    return m_levels.size() - 2;
}

int GearManager::decimals() const
{
    return m_decimals;
}

void GearManager::setDecimals(int decimals)
{
    if (decimals < 1)
        return;
    m_decimals = decimals;
}

InternationalSetting::TempUnitEnum GearManager::tempUnit() const
{
    return m_unit;
}

double GearManager::lowerBound() const
{
    return unscaled(m_lowerBound);
}

double GearManager::upperBound() const
{
    return unscaled(m_upperBound);
}

int GearManager::lastLevelIndex() const
{
    return m_levels.size() - 1;
}

// Rounds to a whole scaled unit before unscaling, so a Fahrenheit level of 900 at one decimal
// returns as 500, that is 50.0.
QList<double> GearManager::levelsInCelsius() const
{
    QList<double> celsius;
    for (int level : m_levels) {
        const int held = m_unit == InternationalSetting::Fahrenheit ? roundScaled(level / FahrenheitFactor) : level;
        celsius.append(unscaled(held));
    }
    return celsius;
}

} // namespace Ovrana
