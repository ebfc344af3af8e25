#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QLocale>
#include <QtTest>

#include <cmath>
#include <limits>

class UtilUnitsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void convertTemperature_data();
    void convertTemperature();
    void convertLength_data();
    void convertLength();
    void measureRangeLimits_data();
    void measureRangeLimits();
    void isFeet();
    void unitTexts();

    void localeTexts_data();
    void localeTexts();
    void roundedDifferenceFollowsDisplayedValues_data();
    void roundedDifferenceFollowsDisplayedValues();
    void uncomputedValuesReadDashes();
    void inwardBoundStaysInside_data();
    void inwardBoundStaysInside();
};

void UtilUnitsTest::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void UtilUnitsTest::convertTemperature_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("difference");
    QTest::addColumn<double>("expected");

    // Units: 0 Celsius, 1 Kelvin, 2 Fahrenheit.
    QTest::newRow("C->K") << 20.0 << 0 << 1 << false << 293.15;
    QTest::newRow("C->F") << 0.0 << 0 << 2 << false << 32.0;
    QTest::newRow("C->F 100") << 100.0 << 0 << 2 << false << 212.0;
    QTest::newRow("K->C") << 300.0 << 1 << 0 << false << 26.85;
    QTest::newRow("K->F") << 273.15 << 1 << 2 << false << 32.0;
    QTest::newRow("F->C") << 100.0 << 2 << 0 << false << 37.7778;
    QTest::newRow("F->C rounded factor") << 212.0 << 2 << 0 << false << 100.00008;
    QTest::newRow("F->K") << 32.0 << 2 << 1 << false << 273.15;
    QTest::newRow("diff C->K") << 5.0 << 0 << 1 << true << 5.0;
    QTest::newRow("diff C->F") << 10.0 << 0 << 2 << true << 18.0;
    QTest::newRow("diff K->C") << 5.0 << 1 << 0 << true << 5.0;
    QTest::newRow("diff K->F") << 10.0 << 1 << 2 << true << 18.0;
    QTest::newRow("diff F->C") << 18.0 << 2 << 0 << true << 10.000008;
    QTest::newRow("diff F->K") << 18.0 << 2 << 1 << true << 10.000008;
    QTest::newRow("diff zero") << 0.0 << 0 << 1 << true << 0.0;
    QTest::newRow("same unit") << 42.5 << 2 << 2 << false << 42.5;
    QTest::newRow("unknown source") << 42.5 << 3 << 1 << false << 42.5;
    QTest::newRow("unknown target") << 42.5 << 0 << -1 << false << 42.5;
}

void UtilUnitsTest::convertTemperature()
{
    QFETCH(double, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, difference);
    QFETCH(double, expected);
    const double converted = Ovrana::convertTemperature(value, from, to, difference);
    QVERIFY2(qAbs(converted - expected) < 5e-5,
             qPrintable(QStringLiteral("%1 != %2").arg(converted, 0, 'f', 6).arg(expected, 0, 'f', 6)));
}

void UtilUnitsTest::convertLength_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");

    QTest::newRow("feet->metres") << 1.0 << 1 << 0 << 0.3048;
    QTest::newRow("metres->feet") << 1.0 << 0 << 1 << 3.28084;
    QTest::newRow("metres->metres") << 1.0 << 0 << 0 << 1.0;
    QTest::newRow("feet->feet") << 2.0 << 1 << 1 << 2.0;
    QTest::newRow("unknown unit") << 2.0 << 2 << 0 << 2.0;
}

void UtilUnitsTest::convertLength()
{
    QFETCH(double, value);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, expected);
    QVERIFY(qAbs(Ovrana::convertLength(value, from, to) - expected) < 1e-5);
}

void UtilUnitsTest::measureRangeLimits_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");

    QTest::newRow("1") << 1 << -20.0 << 150.0;
    QTest::newRow("2") << 2 << -20.0 << 550.0;
    QTest::newRow("3") << 3 << -20.0 << 1200.0;
    QTest::newRow("0") << 0 << -100.0 << 1000.0;
    QTest::newRow("4") << 4 << -100.0 << 1000.0;
    QTest::newRow("negative") << -1 << -100.0 << 1000.0;
}

void UtilUnitsTest::measureRangeLimits()
{
    QFETCH(int, index);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    const std::pair<double, double> limits = Ovrana::measureRangeLimits(index);
    QCOMPARE(limits.first, minimum);
    QCOMPARE(limits.second, maximum);
}

void UtilUnitsTest::isFeet()
{
    const int feet = 1;
    const int metres = 0;
    const int other = 2;
    QVERIFY(Ovrana::isFeet(&feet));
    QVERIFY(!Ovrana::isFeet(&metres));
    QVERIFY(!Ovrana::isFeet(&other));
    QVERIFY(!Ovrana::isFeet(nullptr));
}

void UtilUnitsTest::unitTexts()
{
    // Without translators the keys come back as they are.
    QCOMPARE(Ovrana::temperatureUnitText(0), QStringLiteral("DegreeC"));
    QCOMPARE(Ovrana::temperatureUnitText(1), QStringLiteral("xYyCxaTr"));
    QCOMPARE(Ovrana::temperatureUnitText(2), QStringLiteral("DegreeF"));
    QCOMPARE(Ovrana::temperatureUnitText(3), QStringLiteral("DegreeC"));
    QCOMPARE(Ovrana::temperatureUnitText(-1), QStringLiteral("DegreeC"));
    QCOMPARE(Ovrana::lengthUnitText(1), QStringLiteral("Feet"));
    QCOMPARE(Ovrana::lengthUnitText(0), QStringLiteral("M"));
    QCOMPARE(Ovrana::lengthUnitText(7), QStringLiteral("M"));
}

void UtilUnitsTest::localeTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("doubleText");
    QTest::addColumn<QString>("floatText");
    QTest::addColumn<QString>("intText");
    QTest::addColumn<QString>("uintText");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("ushortText");

    QTest::newRow("en_US") << "en_US" << "1,234.5" << "-0.25" << "-1,234,567" << "4,294,967,295"
                           << "-32,768" << "65,535";
    QTest::newRow("de_DE") << "de_DE" << "1.234,5" << "-0,25" << "-1.234.567" << "4.294.967.295"
                           << "-32.768" << "65.535";
}

void UtilUnitsTest::localeTexts()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));

    QTEST(Ovrana::localeDoubleText(1234.5, 'f', 1), "doubleText");
    QTEST(Ovrana::localeFloatText(-0.25f, 'f', 2), "floatText");
    QTEST(Ovrana::localeIntText(-1234567), "intText");
    QTEST(Ovrana::localeUIntText(4294967295u), "uintText");
    QTEST(Ovrana::localeShortText(short(-32768)), "shortText");
    QTEST(Ovrana::localeUShortText(ushort(65535)), "ushortText");
}

// A temperature that could not be computed is never shown as a number.
void UtilUnitsTest::uncomputedValuesReadDashes()
{
    const float none = std::numeric_limits<float>::quiet_NaN();
    QCOMPARE(Ovrana::localeFloatText(none, 'f', 1), QStringLiteral("--"));
    QCOMPARE(Ovrana::localeDoubleText(std::numeric_limits<double>::infinity(), 'f', 1), QStringLiteral("--"));
    QVERIFY(std::isnan(Ovrana::roundedDifference(none, 20.0f, 'f', 1)));
    QVERIFY(std::isnan(Ovrana::roundedDifference(20.0f, none, 'f', 1)));
}

void UtilUnitsTest::roundedDifferenceFollowsDisplayedValues_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<int>("precision");
    QTest::addColumn<float>("expected");

    // 1.26 shows as 1.3 and 1.14 as 1.1: the difference is 0.2, not 0.12.
    QTest::newRow("en_US rounds both") << "en_US" << 1.26f << 1.14f << 1 << 0.2f;
    QTest::newRow("de_DE comma decimals") << "de_DE" << 1.26f << 1.14f << 1 << 0.2f;
    QTest::newRow("group separators") << "en_US" << 1234.56f << 1000.04f << 1 << 234.6f;
    QTest::newRow("negative result") << "en_US" << -5.04f << 2.96f << 1 << -8.0f;
    QTest::newRow("whole numbers") << "en_US" << 10.4f << 9.6f << 0 << 0.0f;
}

void UtilUnitsTest::roundedDifferenceFollowsDisplayedValues()
{
    QFETCH(QString, locale);
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(int, precision);
    QFETCH(float, expected);
    QLocale::setDefault(QLocale(locale));
    const float difference = Ovrana::roundedDifference(a, b, 'f', precision);
    QVERIFY2(qAbs(difference - expected) < 1e-3f, qPrintable(QString::number(double(difference))));
}

// A limit converted into a unit and shown to a tenth: 233.15 K would show
// as 233.1, below the limit; rounded inward it is 233.2.
void UtilUnitsTest::inwardBoundStaysInside_data()
{
    QTest::addColumn<double>("limit");
    QTest::addColumn<bool>("isLower");
    QTest::addColumn<double>("shown");
    const auto kelvin = [](double celsius) { return Ovrana::convertTemperature(celsius, 0, 1, false); };
    const auto fahrenheit = [](double celsius) { return Ovrana::convertTemperature(celsius, 0, 2, false); };
    QTest::newRow("-100 C in K, lower") << kelvin(-100) << true << 173.2;
    QTest::newRow("-40 C in K, lower") << kelvin(-40) << true << 233.2;
    QTest::newRow("100 C in K, upper") << kelvin(100) << false << 373.1;
    QTest::newRow("1000 C in K, upper") << kelvin(1000) << false << 1273.1;
    QTest::newRow("-100 C in F, lower") << fahrenheit(-100) << true << -148.0;
    QTest::newRow("100 C in F, upper") << fahrenheit(100) << false << 212.0;
    QTest::newRow("1000 C in F, upper") << fahrenheit(1000) << false << 1832.0;
    QTest::newRow("10000 m in feet, upper") << Ovrana::convertLength(10000, 0, 1) << false << 32808.3;
    QTest::newRow("a tenth already, lower") << -20.1 << true << -20.1;
    QTest::newRow("negative, upper") << -20.15 << false << -20.2;
}

void UtilUnitsTest::inwardBoundStaysInside()
{
    QFETCH(double, limit);
    QFETCH(bool, isLower);
    QFETCH(double, shown);
    const double bound = Ovrana::inwardBound(limit, 1, isLower);
    QCOMPARE(Ovrana::localeDoubleText(bound, 'f', 1), Ovrana::localeDoubleText(shown, 'f', 1));
    QVERIFY(isLower ? bound >= limit - 1e-9 : bound <= limit + 1e-9);
}

QTEST_GUILESS_MAIN(UtilUnitsTest)
#include "tst_util_units.moc"
