#ifndef APP_REPORT_EDITOR_TEMPDIFFWARNSETTINGWIDGET_H
#define APP_REPORT_EDITOR_TEMPDIFFWARNSETTINGWIDGET_H

#include <QColor>
#include <QList>
#include <QWidget>

namespace Ovrana {

class GearGroup;
class GearManager;

// Range bar of the five temperature-difference warning levels: four fixed
// coloured bands, a marker at each band boundary and under it a field for
// one threshold. Thresholds are typed, never dragged.
class TempDiffWarnSettingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TempDiffWarnSettingWidget(QWidget *parent = nullptr);
    ~TempDiffWarnSettingWidget() override;

    // The five levels in degrees Celsius (differences).
    QList<double> gearTemperatures() const;
    // Levels in degrees Celsius shown in `tempUnit`; the first and last
    // entries also become the bounds, so the change signal comes twice.
    void setGearTemperatures(const QList<double> &levels, int tempUnit);
    void setTempUnit(int tempUnit);

    int decimals() const;
    void setDecimals(int decimals);
    // Threshold `index` (0 to 2) in the shown unit.
    void setGearValue(int index, double value);
    // Bounds in degrees Celsius.
    void setLowerBound(double celsius);
    void setUpperBound(double celsius);
    // Bounds in the shown unit.
    double lowerBound() const;
    double upperBound() const;
    int lastLevelIndex() const;

    GearManager *gearManager() const;
    QList<GearGroup *> gearGroups() const;

signals:
    void signalGearTempChanged();

public slots:
    void onOneGearValueChanged();
    void onGearTempChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupUi();
    void buildGears();
    void refreshField(int index);

    GearManager *m_manager;
    QList<GearGroup *> m_groups;
    QList<QColor> m_bandColors;
};

} // namespace Ovrana

#endif // APP_REPORT_EDITOR_TEMPDIFFWARNSETTINGWIDGET_H
