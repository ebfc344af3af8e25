/*
 * Checks a bar of three temperature thresholds between a lower and an upper bound, through the
 * widget and through the GearManager behind it. The five levels are held as whole tenths of the
 * current unit, while gearTemperatures() answers in Celsius. Values convert as temperature
 * differences, so Fahrenheit is 1.8 times Celsius without the offset of 32, and Kelvin shows the
 * same numbers as Celsius. A test function with a matching _data function runs once per row. The
 * display unit has to be set before a widget is built, because the widget starts in that unit.
 */
#include "app/report/editor/GearGroup.h"
#include "app/report/editor/GearHandle.h"
#include "app/report/editor/GearManager.h"
#include "app/report/editor/TempDiffWarnSettingWidget.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <limits>

using Ovrana::GearGroup;
using Ovrana::GearManager;
using Ovrana::InternationalSetting;
using Ovrana::TempDiffWarnSettingWidget;

// QFETCH and addColumn pass values through QVariant, so the list types must be known to the
// meta-type system. The macro has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(QList<int>)

namespace {

constexpr int C = InternationalSetting::Celsius;
constexpr int K = InternationalSetting::Kelvin;
constexpr int F = InternationalSetting::Fahrenheit;

// The five levels of a new widget in the order lower bound, three thresholds, upper bound.
// Threshold or field k is therefore level k + 1.
const QList<double> DefaultCelsius{-20, 10, 40, 70, 100};

// Writes the stored setting, which a widget or manager built afterwards starts from. An existing
// widget is switched with setTempUnit() instead.
void setDisplayUnit(int unit)
{
    QVERIFY(InternationalSetting().setTempUnit(unit));
}

// The index runs from 0 to 2, left to right; QList::at() does not accept anything outside that
// range.
QDoubleSpinBox *field(const TempDiffWarnSettingWidget &widget, int index)
{
    return widget.gearGroups().at(index)->field();
}

// Collects the texts as the user sees them, so decimals and the locale's decimal separator take
// part in a comparison.
QStringList fieldTexts(const TempDiffWarnSettingWidget &widget)
{
    QStringList texts;
    for (GearGroup *group : widget.gearGroups())
        texts << group->field()->text();
    return texts;
}

// What a user does: replaces the field's text and presses Return.
void typeIntoField(QDoubleSpinBox *box, const QString &text)
{
    // The editor is a child that the spin box creates for itself. With the whole text selected,
    // one Delete empties it, and the typed keys do not mix with the old number.
    box->findChild<QLineEdit *>()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    // Return ends the edit, which lets the spin box correct text that is still out of range.
    QTest::keyClick(box, Qt::Key_Return);
}

// Turns degrees into the integer tenths that GearManager::levels() returns. Rounding matters
// because a product such as 7.3 * 10 may land just beside 73, and a plain cast would cut a
// slightly smaller one down to 72.
QList<int> scaled(const QList<double> &values)
{
    QList<int> out;
    for (double v : values)
        out << int(std::lround(v * 10));
    return out;
}

} // namespace

// Qt Test calls the private slots by name: X_data() fills the table for X(), and init() and
// cleanup() surround each row. A new test needs its slot declared here, with the _data name
// matching exactly.
class ReportRangeBarTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newWidget_data();
    void newWidget();
    void gearTemperaturesInEveryUnit_data();
    void gearTemperaturesInEveryUnit();

    void setAndSwitchUnits_data();
    void setAndSwitchUnits();
    void fahrenheitRoundTripKeepsEveryLevel();

    void otherListsAndBadInput_data();
    void otherListsAndBadInput();

    void boundsPush_data();
    void boundsPush();
    void setGearValue_data();
    void setGearValue();
    void typedField_data();
    void typedField();

    void geometry_data();
    void geometry();
    void bandsAndMarkerColours();

private:
    // A member because installTranslator() does not take ownership; the translator must stay alive
    // while the tests translate texts.
    QTranslator m_translator;
};

void ReportRangeBarTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    // The directory comes from the environment. If the variable is unset, the path starts at
    // /translations, and the check below prints it when loading fails.
    const QString qm = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm");
    QVERIFY2(m_translator.load(qm), qPrintable(qm));
    QCoreApplication::installTranslator(&m_translator);
}

void ReportRangeBarTest::init()
{
    // Every row starts from Celsius again, so a Fahrenheit row cannot influence the next one
    // through the stored setting.
    setDisplayUnit(C);
}

void ReportRangeBarTest::cleanup()
{
    // Undoes the default locale that newWidget() sets, which is global to the process and would
    // turn 10.0 into 10,0 in later texts.
    QLocale::setDefault(QLocale::c());
}

// The limits are the neighbouring levels moved inwards by 0.2 in the shown unit. In Celsius the
// first field runs from -20 + 0.2 = -19.8 to 40 - 0.2 = 39.8; in Fahrenheit the same levels are
// -36 and 72, giving -35.8 and 71.8.
void ReportRangeBarTest::newWidget_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("minima");
    QTest::addColumn<QStringList>("maxima");

    QTest::newRow("celsius") << C << "C" << QStringList{"10.0", "40.0", "70.0"}
                             << QStringList{"-19.8", "10.2", "40.2"} << QStringList{"39.8", "69.8", "99.8"};
    QTest::newRow("kelvin") << K << "C" << QStringList{"10.0", "40.0", "70.0"}
                            << QStringList{"-19.8", "10.2", "40.2"} << QStringList{"39.8", "69.8", "99.8"};
    QTest::newRow("fahrenheit") << F << "C" << QStringList{"18.0", "72.0", "126.0"}
                                << QStringList{"-35.8", "18.2", "72.2"} << QStringList{"71.8", "125.8", "179.8"};
    // Same numbers as the Celsius row, but with a decimal comma in the fields and in the limits.
    QTest::newRow("german locale") << C << "de_DE" << QStringList{"10,0", "40,0", "70,0"}
                                   << QStringList{"-19,8", "10,2", "40,2"} << QStringList{"39,8", "69,8", "99,8"};
}

void ReportRangeBarTest::newWidget()
{
    QFETCH(int, unit);
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, minima);
    QFETCH(QStringList, maxima);
    setDisplayUnit(unit);
    // Must come before the widget is built, since a top-level widget starts with the default
    // locale of that moment.
    QLocale::setDefault(QLocale(locale));

    TempDiffWarnSettingWidget widget;
    QCOMPARE(widget.objectName(), QStringLiteral("TempDiffWarnSettingWidget"));
    QCOMPARE(widget.gearGroups().size(), 3);
    QCOMPARE(fieldTexts(widget), texts);
    for (int k = 0; k < 3; ++k) {
        QDoubleSpinBox *box = field(widget, k);
        // Comparing the limits as text with one decimal avoids trouble with doubles such as 40 -
        // 0.2 and uses the same locale as the expected strings.
        QCOMPARE(QLocale().toString(box->minimum(), 'f', 1), minima[k]);
        QCOMPARE(QLocale().toString(box->maximum(), 'f', 1), maxima[k]);
        QCOMPARE(box->decimals(), 1);
        QCOMPARE(box->toolTip(), TempDiffWarnSettingWidget::tr("InputRange%%NPDleOhplGiJyHVw").arg(minima[k], maxima[k]));
        // The comparison above would also pass if the translated text had lost its placeholders,
        // because both sides would lose them. This check makes sure that both limits really
        // appear.
        QVERIFY2(box->toolTip().contains(minima[k]) && box->toolTip().contains(maxima[k]),
                 qPrintable(box->toolTip()));
    }
}

void ReportRangeBarTest::gearTemperaturesInEveryUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("celsius") << C;
    QTest::newRow("kelvin") << K;
    QTest::newRow("fahrenheit") << F;
}

void ReportRangeBarTest::gearTemperaturesInEveryUnit()
{
    QFETCH(int, unit);
    setDisplayUnit(unit);
    TempDiffWarnSettingWidget widget;
    QCOMPARE(int(widget.gearManager()->tempUnit()), unit);
    QCOMPARE(widget.gearTemperatures(), DefaultCelsius);
    // The switches add up on one widget, from the starting unit through Celsius and Kelvin to
    // Fahrenheit, so a rounding loss in any step would show in the Celsius result.
    for (int other : {C, K, F}) {
        widget.setTempUnit(other);
        QCOMPARE(widget.gearTemperatures(), DefaultCelsius);
    }
}

// The levels are given in Celsius whatever the unit column says; that column names the unit in
// which the widget then holds and shows them. 7.3 becomes 13.14 and is kept as 13.1, and 13.1 /
// 1.8 = 7.28 rounds back to 7.3. The negative rows check that rounding is symmetric around zero.
void ReportRangeBarTest::setAndSwitchUnits_data()
{
    QTest::addColumn<QList<double>>("levels");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<int>>("switches");
    QTest::addColumn<QStringList>("shownAfter");

    const QList<double> small{0, 5, 10, 20, 50};
    const QList<double> seven{-20, 7.3, 40, 70, 100};
    const QList<double> minusSeven{-20, -7.3, 40, 70, 100};
    QTest::newRow("fahrenheit then celsius")
        << small << F << QStringList{"9.0", "18.0", "36.0"} << QList<int>{C} << QStringList{"5.0", "10.0", "20.0"};
    QTest::newRow("celsius to kelvin and back")
        << small << C << QStringList{"5.0", "10.0", "20.0"} << QList<int>{K, C, K} << QStringList{"5.0", "10.0", "20.0"};
    QTest::newRow("7.3 in fahrenheit")
        << seven << F << QStringList{"13.1", "72.0", "126.0"} << QList<int>{} << QStringList{"13.1", "72.0", "126.0"};
    QTest::newRow("-7.3 in fahrenheit")
        << minusSeven << F << QStringList{"-13.1", "72.0", "126.0"} << QList<int>{} << QStringList{"-13.1", "72.0", "126.0"};
    QTest::newRow("7.3 celsius to fahrenheit and back")
        << seven << C << QStringList{"7.3", "40.0", "70.0"} << QList<int>{F, C} << QStringList{"7.3", "40.0", "70.0"};
    QTest::newRow("-7.3 kelvin to fahrenheit to celsius")
        << minusSeven << K << QStringList{"-7.3", "40.0", "70.0"} << QList<int>{F, C} << QStringList{"-7.3", "40.0", "70.0"};
    QTest::newRow("7.3 fahrenheit to celsius")
        << seven << F << QStringList{"13.1", "72.0", "126.0"} << QList<int>{C} << QStringList{"7.3", "40.0", "70.0"};
}

void ReportRangeBarTest::setAndSwitchUnits()
{
    QFETCH(QList<double>, levels);
    QFETCH(int, unit);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, switches);
    QFETCH(QStringList, shownAfter);

    TempDiffWarnSettingWidget widget;
    QSignalSpy changed(&widget, &TempDiffWarnSettingWidget::signalGearTempChanged);
    widget.setGearTemperatures(levels, unit);
    // An accepted list of five emits twice, also in the rows whose bounds equal the defaults.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(fieldTexts(widget), shown);
    QCOMPARE(widget.gearTemperatures(), levels);

    for (int next : switches)
        widget.setTempUnit(next);
    QCOMPARE(fieldTexts(widget), shownAfter);
    QCOMPARE(widget.gearTemperatures(), levels);
    // Switching the unit changes the display but not the temperatures, so no further signal may
    // come.
    QCOMPARE(changed.count(), 2);
}

// Every level of one decimal between -300 and 300 degrees survives being
// held in Fahrenheit and being switched there and back.
void ReportRangeBarTest::fahrenheitRoundTripKeepsEveryLevel()
{
    // The round trip works because rounding to a tenth of a degree Fahrenheit is off by at most
    // 0.05, which is about 0.028 degrees Celsius and less than half a tenth. For example 0.1
    // becomes 0.18, is held as 0.2, and returns as 0.11, which rounds to 0.1.
    for (int tenths = -3000; tenths <= 3000; ++tenths) {
        const double value = tenths / 10.0;
        // Five equal levels test one value in every position. It also shows that setLevels() keeps
        // them as given and does not spread them 0.2 apart.
        const QList<double> levels{value, value, value, value, value};
        GearManager held;
        held.setLevels(levels, F);
        QCOMPARE(held.levelsInCelsius(), levels);

        GearManager switched;
        switched.setLevels(levels, C);
        switched.setTempUnit(F);
        switched.setTempUnit(C);
        // levels() returns tenths in the unit currently held, here Celsius again, hence the scaled
        // comparison.
        QCOMPARE(switched.levels(), scaled(levels));
    }
}

// A list that is not five long supplies its first value as lower bound and its last as upper
// bound, both in Celsius even if the row says Fahrenheit. A value that is not finite or is too
// large, or an unknown unit, rejects the whole list.
void ReportRangeBarTest::otherListsAndBadInput_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<QList<double>>("levels");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<int>("emits");

    // Another length: only the bounds move, the unit stays Celsius.
    QTest::newRow("two values") << QList<double>{-10, 90} << F << QList<double>{-10, 10, 40, 70, 90} << 2;
    QTest::newRow("six values") << QList<double>{-10, 1, 2, 3, 4, 90} << F << QList<double>{-10, 10, 40, 70, 90} << 2;
    // The one value serves as both bounds, lower first. That gives 500, 502, 504, 700, 1000 in
    // tenths; the upper bound of 500 then pushes the rest down to 498, 496, 494 and 492. Setting
    // the bounds the other way round would end at 50 to 50.8 instead.
    QTest::newRow("one value pushes") << QList<double>{50} << C << QList<double>{49.2, 49.4, 49.6, 49.8, 50} << 2;
    // Nothing changes.
    QTest::newRow("empty") << QList<double>{} << F << DefaultCelsius << 0;
    QTest::newRow("nan") << QList<double>{nan, 5, 10, 20, 50} << C << DefaultCelsius << 0;
    QTest::newRow("infinite last") << QList<double>{0, 5, 10, 20, inf} << C << DefaultCelsius << 0;
    // The last value alone would be a valid upper bound, yet it is not applied either: a short
    // list is taken whole or not at all.
    QTest::newRow("infinite in short list") << QList<double>{-inf, 50} << C << DefaultCelsius << 0;
    // 1e300 is finite but far outside what an integer number of tenths can hold.
    QTest::newRow("too large") << QList<double>{0, 5, 10, 20, 1e300} << C << DefaultCelsius << 0;
    QTest::newRow("unknown unit") << QList<double>{0, 5, 10, 20, 50} << 3 << DefaultCelsius << 0;
    QTest::newRow("negative unit") << QList<double>{0, 5, 10, 20, 50} << -1 << DefaultCelsius << 0;
}

void ReportRangeBarTest::otherListsAndBadInput()
{
    QFETCH(QList<double>, levels);
    QFETCH(int, unit);
    QFETCH(QList<double>, expected);
    QFETCH(int, emits);

    TempDiffWarnSettingWidget widget;
    QSignalSpy changed(&widget, &TempDiffWarnSettingWidget::signalGearTempChanged);
    widget.setGearTemperatures(levels, unit);
    QCOMPARE(widget.gearTemperatures(), expected);
    QCOMPARE(changed.count(), emits);
    QCOMPARE(int(widget.gearManager()->tempUnit()), C);
    QCOMPARE(field(widget, 0)->value(), expected[1]);
    // The last field's limit has to follow the upper bound, even when the threshold itself stayed
    // where it was.
    QCOMPARE(field(widget, 2)->maximum(), expected[4] - 0.2);

    // The other bad inputs of the plain operations change nothing either.
    const QList<int> before = widget.gearManager()->levels();
    widget.setDecimals(0);
    widget.setDecimals(-3);
    widget.setLowerBound(std::numeric_limits<double>::quiet_NaN());
    widget.setUpperBound(std::numeric_limits<double>::infinity());
    widget.setGearValue(-1, 0);
    widget.setGearValue(3, 0);
    widget.setTempUnit(7);
    // Zero and negative decimals are refused, so the widget keeps its one decimal, which matches
    // levels held in tenths.
    QCOMPARE(widget.decimals(), 1);
    QCOMPARE(widget.gearManager()->levels(), before);
    QCOMPARE(int(widget.gearManager()->tempUnit()), C);
    QCOMPARE(changed.count(), emits);
}

// A bound may go anywhere and pushes levels in its way just far enough to leave 2 tenths between
// neighbours. Five levels need 4 * 2 = 8 tenths, so a bound closer than that to the opposite one
// moves it too: lower 995 gives 997, 999, 1001 and upper 1003. At 992 the upper bound can stay at
// 1000.
void ReportRangeBarTest::boundsPush_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("lower");
    QTest::addColumn<double>("celsius");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("lower below") << C << true << -50.0 << QList<int>{-500, 100, 400, 700, 1000};
    QTest::newRow("lower over one threshold") << C << true << 50.0 << QList<int>{500, 502, 504, 700, 1000};
    QTest::newRow("lower within 8 of upper") << C << true << 99.5 << QList<int>{995, 997, 999, 1001, 1003};
    QTest::newRow("lower above upper") << C << true << 200.0 << QList<int>{2000, 2002, 2004, 2006, 2008};
    QTest::newRow("lower exactly 8 below upper") << C << true << 99.2 << QList<int>{992, 994, 996, 998, 1000};
    QTest::newRow("upper above") << C << false << 150.0 << QList<int>{-200, 100, 400, 700, 1500};
    QTest::newRow("upper under one threshold") << C << false << 50.0 << QList<int>{-200, 100, 400, 498, 500};
    QTest::newRow("upper within 8 of lower") << C << false << -19.5 << QList<int>{-203, -201, -199, -197, -195};
    QTest::newRow("upper below lower") << C << false << -100.0 << QList<int>{-1008, -1006, -1004, -1002, -1000};
    // The bound is passed in Celsius and held in Fahrenheit: 10 becomes 18.0, or 180 tenths. The
    // first threshold stood at 180 as well and moves to 182.
    QTest::newRow("lower in fahrenheit") << F << true << 10.0 << QList<int>{180, 182, 720, 1260, 1800};
    QTest::newRow("upper in fahrenheit") << F << false << 5.0 << QList<int>{-360, 84, 86, 88, 90};
}

void ReportRangeBarTest::boundsPush()
{
    QFETCH(int, unit);
    QFETCH(bool, lower);
    QFETCH(double, celsius);
    QFETCH(QList<int>, expected);
    setDisplayUnit(unit);

    TempDiffWarnSettingWidget widget;
    QSignalSpy changed(&widget, &TempDiffWarnSettingWidget::signalGearTempChanged);
    if (lower)
        widget.setLowerBound(celsius);
    else
        widget.setUpperBound(celsius);
    // One call gives one signal, however many levels were pushed.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(widget.gearManager()->levels(), expected);
    // The setter takes Celsius but the getter answers in the display unit: after setLowerBound(10)
    // in Fahrenheit, lowerBound() is 18.
    QCOMPARE(widget.lowerBound(), expected.first() / 10.0);
    QCOMPARE(widget.upperBound(), expected.last() / 10.0);
    // The fields follow at once.
    QCOMPARE(field(widget, 1)->value(), expected[2] / 10.0);
    QCOMPARE(field(widget, 1)->minimum(), (expected[1] + 2) / 10.0);
    QCOMPARE(field(widget, 1)->maximum(), (expected[3] - 2) / 10.0);
}

// A threshold pushes other thresholds but not the bounds. 75 at index 0 gives 750, 752 and 754.
// 99.9 would need 999, 1001 and 1003, past the upper 1000, so the whole change is refused and no
// signal is sent.
void ReportRangeBarTest::setGearValue_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("value");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("emits");

    const QList<int> unchanged{-200, 100, 400, 700, 1000};
    QTest::newRow("inside its range") << 1 << 55.5 << QList<int>{-200, 100, 555, 700, 1000} << 1;
    QTest::newRow("equal") << 1 << 40.0 << unchanged << 0;
    QTest::newRow("up, pushes the others") << 0 << 75.0 << QList<int>{-200, 750, 752, 754, 1000} << 1;
    QTest::newRow("down, pushes the others") << 2 << -10.0 << QList<int>{-200, -104, -102, -100, 1000} << 1;
    QTest::newRow("push would move upper") << 0 << 99.9 << unchanged << 0;
    QTest::newRow("push would move lower") << 2 << -19.9 << unchanged << 0;
    QTest::newRow("on the lower bound") << 0 << -20.0 << unchanged << 0;
    QTest::newRow("on the upper bound") << 2 << 100.0 << unchanged << 0;
    QTest::newRow("outside") << 1 << 120.0 << unchanged << 0;
    QTest::newRow("index -1") << -1 << 50.0 << unchanged << 0;
    QTest::newRow("index 3") << 3 << 50.0 << unchanged << 0;
    QTest::newRow("nan") << 1 << std::numeric_limits<double>::quiet_NaN() << unchanged << 0;
}

void ReportRangeBarTest::setGearValue()
{
    QFETCH(int, index);
    QFETCH(double, value);
    QFETCH(QList<int>, expected);
    QFETCH(int, emits);

    // The manager works without a widget; it starts with the default levels in Celsius, the unit
    // that init() has stored.
    GearManager manager;
    QSignalSpy changed(&manager, &GearManager::signalGearTempChanged);
    manager.setGearValue(index, value);
    QCOMPARE(manager.levels(), expected);
    QCOMPARE(changed.count(), emits);
}

void ReportRangeBarTest::typedField_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<int>("emits");

    QTest::newRow("new value") << 0 << "25.0" << QList<double>{-20, 25, 40, 70, 100} << 1;
    QTest::newRow("equal value") << 1 << "40.0" << DefaultCelsius << 0;
    QTest::newRow("equal, other spelling") << 2 << "70" << DefaultCelsius << 0;
    // The second field starts at 10 + 0.2, so 5 is corrected to 10.2. Typing stays within the
    // field's range and does not push the neighbour, unlike setGearValue().
    QTest::newRow("below the field's range") << 1 << "5" << QList<double>{-20, 10, 10.2, 70, 100} << 1;
    // The field refuses keys past its maximum, so "120" arrives as "12".
    QTest::newRow("above the field's range") << 2 << "120" << QList<double>{-20, 10, 40, 40.2, 100} << 1;
}

void ReportRangeBarTest::typedField()
{
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QList<double>, expected);
    QFETCH(int, emits);

    TempDiffWarnSettingWidget widget;
    widget.resize(600, 60);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QSignalSpy changed(&widget, &TempDiffWarnSettingWidget::signalGearTempChanged);
    typeIntoField(field(widget, index), typed);
    QCOMPARE(changed.count(), emits);
    QCOMPARE(widget.gearTemperatures(), expected);
    // The neighbours' ranges follow the typed threshold.
    if (index < 2)
        QCOMPARE(field(widget, index + 1)->minimum(), expected[index + 1] + 0.2);
    // Field index shows level index + 1, so the left neighbour may reach up to that level less
    // 0.2. After 5 was typed into the second field, that is 10.2 - 0.2 = 10.
    if (index > 0)
        QCOMPARE(field(widget, index - 1)->maximum(), expected[index + 1] - 0.2);
}

// The thresholds sit at one, three and five sixths of the width, whatever their temperatures.
// Fractions are dropped: 301 * 3 / 6 = 150.5 becomes 150.
void ReportRangeBarTest::geometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("boundaries");
    QTest::newRow("600") << 600 << QList<int>{100, 300, 500};
    QTest::newRow("301") << 301 << QList<int>{50, 150, 250};
}

void ReportRangeBarTest::geometry()
{
    QFETCH(int, width);
    QFETCH(QList<int>, boundaries);

    TempDiffWarnSettingWidget widget;
    widget.resize(width, 60);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    for (int k = 0; k < 3; ++k) {
        GearGroup *group = widget.gearGroups().at(k);
        // Marker and field are both centred on the boundary, with half their width to the left: at
        // 100 the marker starts at 92 and the field at 76. The field lies below the marker, which
        // ends at 20.
        QCOMPARE(group->handle()->geometry(), QRect(boundaries[k] - 8, 4, 16, 16));
        QCOMPARE(group->field()->geometry(), QRect(boundaries[k] - 24, 24, 48, 32));
        QVERIFY(group->handle()->isVisible());
        QVERIFY(group->field()->isVisible());
        QCOMPARE(group->field()->buttonSymbols(), QAbstractSpinBox::NoButtons);
        QVERIFY(group->field()->alignment() & Qt::AlignHCenter);
    }
}

// Compares pictures taken before and after a change of levels, because the coloured bands must
// depend on the width alone.
void ReportRangeBarTest::bandsAndMarkerColours()
{
    const QList<QColor> bands{QColor("#02BF0F"), QColor("#2196F3"), QColor("#FFCC00"), QColor("#FA3239")};
    TempDiffWarnSettingWidget widget;
    widget.resize(600, 60);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QImage image = widget.grab().toImage();

    // Band k spans [starts[k], ends[k]) on the row through the bar's middle,
    // whatever the thresholds; sample clear of the markers and rounded ends.
    const int starts[] = {0, 100, 300, 500};
    const int ends[] = {100, 300, 500, 600};
    widget.setGearTemperatures({0, 5, 10, 20, 50}, C);
    const QImage afterChange = widget.grab().toImage();
    for (int k = 0; k < 4; ++k) {
        for (int x : {starts[k] + 10, (starts[k] + ends[k]) / 2, ends[k] - 10}) {
            // A marker reaches 8 pixels to either side of its boundary. With the distance of 12,
            // the points left to compare are 10, 50, 200, 400, 550 and 590.
            if (std::abs(x - 100) < 12 || std::abs(x - 300) < 12 || std::abs(x - 500) < 12)
                continue;
            QCOMPARE(image.pixelColor(x, 11), bands[k]);
            QCOMPARE(afterChange.pixelColor(x, 11), bands[k]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        // Three markers separate four bands, so marker k carries the colours of band k on its left
        // and band k + 1 on its right.
        QCOMPARE(widget.gearGroups().at(k)->handle()->leftColor(), bands[k]);
        QCOMPARE(widget.gearGroups().at(k)->handle()->rightColor(), bands[k + 1]);
    }
    // The marker's centre shows the blend of its two bands, not the bar.
    const QColor centre = image.pixelColor(100, 12);
    QVERIFY2(centre != bands[0] && centre != bands[1], qPrintable(centre.name()));
}

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(ReportRangeBarTest)
#include "tst_report_rangebar.moc"
