#ifndef APP_REPORT_EDITOR_GEARMANAGER_H
#define APP_REPORT_EDITOR_GEARMANAGER_H

#include "senv/svc/settings/InternationalSetting.h"

#include <QList>
#include <QObject>

namespace Ovrana {

// The numbers behind the warning-level range bar: five increasing levels
// (the two bounds and three thresholds) held as integers scaled by
// 10^decimals in the manager's unit. The levels are temperature
// differences, so only Fahrenheit differs from Celsius and Kelvin.
class GearManager : public QObject
{
    Q_OBJECT

public:
    // -20 to 100 degrees Celsius in the display unit, in four equal steps.
    explicit GearManager(QObject *parent = nullptr);

    // Levels in Celsius, held in `unit`; a list of another length, an
    // unknown unit or a value that is not finite changes nothing. No signal.
    void setLevels(const QList<double> &levels, int unit);
    QList<int> levels() const;

    // Moves threshold `index` (0 to 2) to `value`, given in the manager's
    // unit, when it lies strictly between the bounds; the other thresholds
    // make way but never push a bound.
    void setGearValue(int index, double value);
    // Bounds in Celsius; a bound that closes in on the other pushes it and
    // the thresholds along.
    void setLowerBound(double celsius);
    void setUpperBound(double celsius);
    // Converts the held values when switching to or from Fahrenheit. No signal.
    void setTempUnit(int unit);

    // Allowed range and value of threshold `index` in the manager's unit.
    double gearMinimum(int index) const;
    double gearMaximum(int index) const;
    double gearValue(int index) const;
    int gearCount() const;

    int decimals() const;
    // Values below 1 are ignored; the held integers keep their values.
    void setDecimals(int decimals);
    InternationalSetting::TempUnitEnum tempUnit() const;
    double lowerBound() const;
    double upperBound() const;
    int lastLevelIndex() const;

    // False for a value that is not finite or too large to hold in `unit`.
    bool canHold(double celsius, int unit) const;

    // The five levels in degrees Celsius.
    QList<double> levelsInCelsius() const;

signals:
    void signalGearTempChanged();

private:
    double scale() const;
    double unscaled(int value) const;
    bool scaledFromCelsius(double celsius, int unit, int *scaled) const;
    bool validGear(int index) const;

    int m_decimals = 1;
    int m_upperBound = 0;
    int m_lowerBound = 0;
    InternationalSetting::TempUnitEnum m_unit = InternationalSetting::Celsius;
    QList<int> m_levels;
};

} // namespace Ovrana

#endif // APP_REPORT_EDITOR_GEARMANAGER_H
