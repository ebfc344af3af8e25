// The expert and global measurement tables: rows from the linked picture in
// every display unit, row visibility, the reset when the picture cell goes,
// their records (current and older) and damaged records in a page stream.
#include "app/report/editor/ConfigUI.h"
#include "app/report/model/ReportLineItemObj.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"
#include "tests/app/report/model/MeasureCellFixtures.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;
using namespace measureCells;
using resultTables::tableRows;

namespace {

using Entries = QList<QPair<qint32, bool>>;

// Looks the key up in the "QObject" context, so the expected titles follow whatever translation is
// installed, and QCoreApplication::translate() gives the key itself when there is none. A key must
// therefore match character for character, odd spelling included.
QString label(const char *key)
{
    return QCoreApplication::translate("QObject", key);
}

// Expected text for one table row as title=value, the form in which tableRows() results are
// compared; a row without a value ends in the equals sign.
QString row(const QString &title, const QString &value)
{
    return title + QLatin1Char('=') + value;
}

// The three rows one listed rule adds while every key is shown, in key order: emissivity 0,
// reflected temperature 1, distance 2. Each title carries the rule name, as in "P1:" followed by
// the label.
QStringList expertRows(const QString &rule, const QString &emissivity, const QString &reflected,
                       const QString &distance)
{
    const QString prefix = rule + QLatin1Char(':');
    return {row(prefix + label("Emissivity"), emissivity),
            row(prefix + label("ReflectingTheTemperaLWgPJKU"), reflected),
            row(prefix + label("Distance"), distance)};
}

// Writes a record as the stream holds it.
struct Record
{
    Record() : stream(&bytes, QIODevice::WriteOnly) { stream.setVersion(0); }
    // Current form: head, link, entries.
    Record &current(qint32 alignment, qint32 rows, qint32 columns, qint32 linkRow, qint32 linkIndex,
                    const Entries &entries, quint32 count = quint32(-1))
    {
        stream << alignment << rows << columns << QSize(64, 64) << QSize(1, 1) << linkRow << linkIndex;
        stream << (count == quint32(-1) ? quint32(entries.size()) : count);
        for (const auto &entry : entries)
            stream << entry.first << entry.second;
        return *this;
    }
    // Older form: a rectangle after the sizes, no entries.
    Record &older(qint32 alignment, qint32 rows, qint32 columns, qint32 linkRow, qint32 linkIndex)
    {
        stream << alignment << rows << columns << QSize(64, 64) << QSize(1, 1) << QRectF(0, 0, 832, 116)
               << linkRow << linkIndex;
        return *this;
    }
    QByteArray bytes;
    QDataStream stream;
};

// Entries for keys 0 to keys - 1, all visible: 3 for the expert table, 5 for the global one. This
// is also what an older record, which has no entries, is expected to turn into when saved.
Entries allShown(int keys)
{
    Entries entries;
    for (int key = 0; key < keys; ++key)
        entries.append({key, true});
    return entries;
}

} // namespace

// Most tests build a fresh MeasurePage, link its tables to the radiometric cell and compare the
// rendered rows or saved bytes with values written out here. Tables follow the picture through
// notifyObservers() and the units through the unit-change calls, so a test changes the picture or
// the settings first and notifies afterwards. The unit settings outlive a single test, which is
// why init() puts them back. The record tests load hand-built streams into cells created on the
// same page, because a record names its picture cell by its place on that page.
class TestReportMeasureCells : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An invalid temporary directory would make the path below useless, so the run stops here
        // instead of going on with it.
        QVERIFY(m_config.isValid());
        // Set before the first test runs, so that configuration stored under this variable lands
        // in the temporary directory and not among the user's own settings.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // The expected texts use a decimal point, as in "3.3"; a fixed default locale keeps them
        // independent of the machine's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Qt Test calls this before every test function and again before every data row. Some tests
    // end in feet, Fahrenheit or Kelvin, and the next one would otherwise start with those units.
    void init()
    {
        InternationalSetting().setTempUnit(InternationalSetting::Celsius);
        InternationalSetting().setLengthUnit(InternationalSetting::Meter);
    }

    void identity_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        // The code the cell is written under. The older codes 12 and 11 can still be created, but
        // they are saved as 22 and 23.
        QTest::addColumn<int>("savedCode");
        QTest::addColumn<QList<int>>("kinds");
        QTest::newRow("expert, older") << 12 << 65804 << 22 << QList<int>{65804};
        QTest::newRow("expert") << 22 << 65804 << 22 << QList<int>{65804};
        // Unlike the expert pair, which shares type 65804, the two global kinds differ in type: 11
        // reports 65803 and 23 reports 65815. The newer one must still answer to 65803, so code
        // that asks for the older kind finds both.
        QTest::newRow("global, older") << 11 << 65803 << 23 << QList<int>{65803};
        QTest::newRow("global") << 23 << 65815 << 23 << QList<int>{65803, 65815};
    }

    void identity()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(int, savedCode);
        QFETCH(QList<int>, kinds);
        ContentPageItemObj page;
        ReportCellItem *cell = page.lineAt(3)->createCell(code);
        // QVERIFY leaves the function on failure, so a null cell is not dereferenced below.
        QVERIFY(cell);
        QCOMPARE(cell->type(), type);
        QCOMPARE(cell->itemTypeCode(), code);
        QCOMPARE(cell->savedItemTypeCode(), savedCode);
        for (int kind : kinds + QList<int>{65794, 65792, 65728, 65731})
            QVERIFY2(cell->isTypeOf(kind), qPrintable(QString::number(kind)));
        QVERIFY(!cell->isTypeOf(65795));
        // The two tables must not pass for each other: an expert cell is asked for 65803, a global
        // one for 65804.
        QVERIFY(!cell->isTypeOf(type == 65804 ? 65803 : 65804));
        auto *table = static_cast<TableUnitItem *>(cell);
        // A new cell without a link has one empty row of two columns. The tests for damaged
        // records use this same state to show that nothing was applied.
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->gridSize().width(), 32);
        QCOMPARE(table->titleText(),
                 label(type == 65804 ? "ExpertTemperatureMeauLYJtgMv" : "GlobalTemperatureMeaqtUaepwX"));
        QCOMPARE(table->cellData(0, 0, 6).toString(), QString());
        QCOMPARE(cell->configUI()->page(), &page);
    }

    void expertRowsInUnits_data()
    {
        QTest::addColumn<int>("tempUnit");
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<QStringList>("reflected");
        QTest::addColumn<QStringList>("distance");
        QTest::newRow("Celsius, metres") << 0 << 0 << QStringList{"20.0", "30.0"} << QStringList{"1.0", "2.0"};
        // 20 °C is 20 × 1.8 + 32 = 68.0 °F and 1 m is about 3.28 ft, printed as 3.3; 2 m is about
        // 6.56 ft, printed as 6.6.
        QTest::newRow("Fahrenheit, feet") << 2 << 1 << QStringList{"68.0", "86.0"} << QStringList{"3.3", "6.6"};
        // 20 °C is 293.15 K, which prints as 293.1 and not 293.2: the nearest binary value, in
        // float as in double, lies just below 293.15. The same holds for 303.15.
        QTest::newRow("Kelvin, metres") << 1 << 0 << QStringList{"293.1", "303.1"} << QStringList{"1.0", "2.0"};
    }

    void expertRowsInUnits()
    {
        QFETCH(int, tempUnit);
        QFETCH(int, lengthUnit);
        QFETCH(QStringList, reflected);
        QFETCH(QStringList, distance);
        MeasurePage fixture;
        fixture.linkPicture();
        // Whole picture, point P1 and rectangle R1: the first is never listed.
        QCOMPARE(fixture.expert->groupCount(), 2);
        // Two listed rules with three visible parameters each.
        QCOMPARE(fixture.expert->rowCount(), 6);
        // A unit change re-renders from the stored values.
        InternationalSetting().setTempUnit(tempUnit);
        InternationalSetting().setLengthUnit(lengthUnit);
        // Only the temperature change is reported, yet the distances are expected in the new unit
        // too. The refresh takes both units from the settings, so both have to be stored before
        // this call.
        fixture.expert->onTempUnitChanged(0, tempUnit);
        const QString t = temperatureUnitText(tempUnit);
        const QString l = lengthUnitText(lengthUnit);
        QCOMPARE(tableRows(*fixture.expert),
                 expertRows("P1", "0.95", reflected[0] + t, distance[0] + l)
                     + expertRows("R1", "0.5", reflected[1] + t, distance[1] + l));
        // Back to Celsius and metres by the length signal alone.
        InternationalSetting().setTempUnit(0);
        InternationalSetting().setLengthUnit(0);
        fixture.expert->onDistUnitChanged(lengthUnit, 0);
        // Row 1 is the reflected temperature of P1, and column 1 holds the value. It has to be
        // back in Celsius although only the length change was reported.
        QCOMPARE(fixture.expert->cellData(1, 1, 6).toString(), "20.0" + temperatureUnitText(0));
        QCOMPARE(fixture.expert->cellData(2, 1, 6).toString(), "1.0" + lengthUnitText(0));
    }

    void expertVisibility()
    {
        MeasurePage fixture;
        fixture.linkPicture();
        ExpertMeasureItem *expert = fixture.expert;
        expert->setRowVisible(ExpertMeasureItem::Distance, false);
        // Hiding a key removes its row from every listed rule, so 2 rules × 3 rows become 2 × 2.
        QCOMPARE(expert->rowCount(), 4);
        const QString prefix = QStringLiteral("R1:");
        // With two keys visible, R1 starts at row 1 × 2 = 2; with all three it would start at row
        // 3.
        QCOMPARE(expert->cellData(2, 0, 6).toString(), prefix + label("Emissivity"));
        QCOMPARE(expert->cellData(3, 0, 6).toString(), prefix + label("ReflectingTheTemperaLWgPJKU"));
        // Hiding twice, or an unknown key, changes nothing.
        expert->setRowVisible(ExpertMeasureItem::Distance, false);
        expert->setRowVisible(7, false);
        expert->setRowVisible(-1, true);
        QCOMPARE(expert->rowCount(), 4);
        // The unknown keys 7 and -1 must not get into the map either, since its entries are what a
        // record stores.
        QCOMPARE(expert->rowVisibleMap().keys(), (QList<int>{0, 1, 2}));
        expert->setRowVisible(ExpertMeasureItem::Emissivity, false);
        expert->setRowVisible(ExpertMeasureItem::ReflectedTemperature, false);
        // With every key hidden the table has no rows at all, although both rules are still there;
        // showing one key brings back one row for each.
        QCOMPARE(expert->rowCount(), 0);
        expert->setRowVisible(ExpertMeasureItem::Distance, true);
        QCOMPARE(tableRows(*expert),
                 (QStringList{row("P1:" + label("Distance"), "1.0" + lengthUnitText(0)),
                              row("R1:" + label("Distance"), "2.0" + lengthUnitText(0))}));
        // The choice holds over a refresh.
        fixture.radiometric->notifyObservers();
        QCOMPARE(expert->rowCount(), 2);
    }

    // A rule measured with the picture's emissivity, reflected temperature
    // and distance is not listed again; a difference of any one, by more
    // than the table prints, lists the rule with all three.
    void expertListsRulesWithValuesOfTheirOwn_data()
    {
        QTest::addColumn<float>("emissivity");
        QTest::addColumn<float>("reflected");
        QTest::addColumn<float>("distance");
        QTest::addColumn<bool>("listed");
        QTest::newRow("the picture's values") << 0.95f << 20.0f << 5.0f << false;
        QTest::newRow("below what is printed") << 0.9502f << 20.02f << 5.01f << false;
        QTest::newRow("own emissivity") << 0.5f << 20.0f << 5.0f << true;
        QTest::newRow("own reflected temperature") << 0.95f << 35.0f << 5.0f << true;
        QTest::newRow("own distance") << 0.95f << 20.0f << 20.0f << true;
    }

    void expertListsRulesWithValuesOfTheirOwn()
    {
        QFETCH(float, emissivity);
        QFETCH(float, reflected);
        QFETCH(float, distance);
        QFETCH(bool, listed);
        MeasurePage fixture;
        // The picture: 0.95, 20 °C, 5 m; R1 keeps 0.5, 30 °C, 2 m.
        setRuleParameters(fixture.picture, 1, emissivity, reflected, distance);
        fixture.linkPicture();
        const QString unitT = temperatureUnitText(0);
        const QString unitL = lengthUnitText(0);
        QStringList expected;
        // The 'g' format with six significant digits hides the float's rounding error: 0.95f is
        // about 0.94999999 and prints as 0.95. Temperature and distance have one fixed decimal.
        if (listed)
            expected << expertRows("P1", QString::number(emissivity, 'g', 6),
                                   QString::number(reflected, 'f', 1) + unitT, QString::number(distance, 'f', 1) + unitL);
        expected << expertRows("R1", "0.5", "30.0" + unitT, "2.0" + unitL);
        QCOMPARE(fixture.expert->groupCount(), listed ? 2 : 1);
        QCOMPARE(tableRows(*fixture.expert), expected);
        // The picture's values changed to R1's: R1 drops out, P1 is listed.
        setPictureParameters(fixture.picture, 2.0f, 45.0f, 0.5f, 30.0f, 25.0f);
        fixture.radiometric->notifyObservers();
        QCOMPARE(tableRows(*fixture.expert),
                 expertRows("P1", QString::number(emissivity, 'g', 6), QString::number(reflected, 'f', 1) + unitT,
                            QString::number(distance, 'f', 1) + unitL));
    }

    void expertWithoutListedRules()
    {
        MeasurePage fixture;
        // Rule 2 still means R1 after rule 1 is gone. Only the whole picture remains, and that is
        // not listed.
        fixture.picture.removeRule(1);
        fixture.picture.removeRule(2);
        fixture.linkPicture();
        QCOMPARE(fixture.expert->rowCount(), 0);
        QCOMPARE(fixture.expert->groupCount(), 0);
    }

    void globalRowsInUnits_data()
    {
        QTest::addColumn<int>("tempUnit");
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("Celsius, metres")
            << 0 << 0 << QStringList{"5.0" + lengthUnitText(0), "45%", "0.95", "20.0" + temperatureUnitText(0),
                                     "25.0" + temperatureUnitText(0)};
        QTest::newRow("Fahrenheit, feet")
            << 2 << 1 << QStringList{"16.4" + lengthUnitText(1), "45%", "0.95", "68.0" + temperatureUnitText(2),
                                     "77.0" + temperatureUnitText(2)};
        QTest::newRow("Kelvin, feet")
            << 1 << 1 << QStringList{"16.4" + lengthUnitText(1), "45%", "0.95", "293.1" + temperatureUnitText(1),
                                     "298.1" + temperatureUnitText(1)};
    }

    void globalRowsInUnits()
    {
        QFETCH(int, tempUnit);
        QFETCH(int, lengthUnit);
        QFETCH(QStringList, values);
        MeasurePage fixture;
        fixture.linkPicture();
        InternationalSetting().setTempUnit(tempUnit);
        InternationalSetting().setLengthUnit(lengthUnit);
        // As with the expert table, the temperature signal alone must bring the distance into the
        // new unit as well.
        fixture.global->onTempUnitChanged(0, tempUnit);
        QStringList expected;
        for (int key = 0; key < 5; ++key)
            expected << row(GlobalMeasureItem::parameterTitle(key), values[key]);
        QCOMPARE(tableRows(*fixture.global), expected);
        QCOMPARE(expected[0], row(label("Distance"), values[0]));
        QCOMPARE(expected[4], row(label("TheEnvironmentTemperCOFDvJQz"), values[4]));
    }

    // A table linked to a picture cell that shows no picture names its
    // rows and prints no value: no distance 0.0 m, humidity 0 % or
    // emissivity 0 that no picture has. The values come with the picture
    // and go with it.
    void globalWithoutPicture()
    {
        MeasurePage fixture;
        // Linked directly, so the picture cell exists but holds no picture yet.
        fixture.global->setLinkedPic(fixture.radiometric);
        QStringList names;
        for (int key = 0; key < 5; ++key)
            names << row(GlobalMeasureItem::parameterTitle(key), QString());
        QCOMPARE(tableRows(*fixture.global), names);

        fixture.radiometric->setTakedMaterial(&fixture.picture);
        // The new picture is announced explicitly; the table reads its values again on this
        // report.
        fixture.radiometric->notifyObservers();
        QCOMPARE(tableRows(*fixture.global)[2], row(label("Emissivity"), "0.95"));

        fixture.radiometric->setTakedMaterial(nullptr);
        fixture.radiometric->notifyObservers();
        QCOMPARE(tableRows(*fixture.global), names);
        // A unit change prints no unit alone either.
        InternationalSetting().setLengthUnit(InternationalSetting::Feet);
        // The unit change re-renders the rows, and the value column has to stay empty, without a
        // lone unit text.
        fixture.global->onDistUnitChanged(0, InternationalSetting::Feet);
        QCOMPARE(tableRows(*fixture.global), names);
    }

    void globalVisibility()
    {
        MeasurePage fixture;
        fixture.linkPicture();
        GlobalMeasureItem *global = fixture.global;
        global->setRowVisible(GlobalMeasureItem::Humidity, false);
        QCOMPARE(global->rowCount(), 4);
        // The keys left after hiding humidity, key 1. Row numbers close up over a hidden key, so
        // row 1 now shows key 2.
        const QList<int> order{0, 2, 3, 4};
        for (int r = 0; r < 4; ++r)
            QCOMPARE(global->cellData(r, 0, 6).toString(), GlobalMeasureItem::parameterTitle(order[r]));
        global->setRowVisible(GlobalMeasureItem::Humidity, true);
        QCOMPARE(global->rowCount(), 5);
        QCOMPARE(global->cellData(1, 1, 6).toString(), QStringLiteral("45%"));
        // Showing a shown key, or an unknown one, adds no row.
        global->setRowVisible(GlobalMeasureItem::Distance, true);
        global->setRowVisible(5, true);
        QCOMPARE(global->rowCount(), 5);
        // The size check shows that unknown key 5 was not added to the map.
        QCOMPARE(global->rowVisibleMap().size(), 5);
        // A new picture: all five taken again, the choice kept.
        global->setRowVisible(GlobalMeasureItem::AmbientTemperature, false);
        setPictureParameters(fixture.picture, 2, 60, 0.8f, 10, 15);
        fixture.radiometric->notifyObservers();
        QCOMPARE(global->rowCount(), 4);
        QCOMPARE(global->cellData(0, 1, 6).toString(), "2.0" + lengthUnitText(0));
        // Row 3 is the reflected temperature, as only the last key is hidden. It takes 10 °C from
        // the new picture, and 15 °C belongs to the hidden ambient row.
        QCOMPARE(global->cellData(3, 1, 6).toString(), "10.0" + temperatureUnitText(0));
    }

    void resetWhenPictureCellGoes()
    {
        MeasurePage fixture;
        fixture.linkPicture();
        fixture.expert->setRowVisible(ExpertMeasureItem::Emissivity, false);
        fixture.global->setRowVisible(GlobalMeasureItem::Humidity, false);
        fixture.global->setRowVisible(GlobalMeasureItem::Distance, false);
        fixture.page->deleteCell(fixture.radiometric);
        // The cell has left the page, so the fixture must not keep a pointer to it.
        fixture.radiometric = nullptr;
        QCOMPARE(fixture.expert->linkedPic(), nullptr);
        QCOMPARE(fixture.expert->rowCount(), 0);
        QCOMPARE(fixture.expert->groupCount(), 0);
        // The hidden emissivity is shown again: the choice belongs to the link and does not
        // survive the loss of the picture cell.
        QCOMPARE(fixture.expert->rowVisibleMap(), (QMap<int, bool>{{0, true}, {1, true}, {2, true}}));
        QCOMPARE(fixture.global->linkedPic(), nullptr);
        // All five rows again, named and without values: no picture
        // measured zeros.
        QStringList expected;
        for (int key = 0; key < 5; ++key)
            expected << row(GlobalMeasureItem::parameterTitle(key), QString());
        QCOMPARE(tableRows(*fixture.global), expected);
        QCOMPARE(fixture.global->rowVisibleMap().values(), QVector<bool>(5, true).toList());
    }

    void currentRecordBytes()
    {
        MeasurePage fixture;
        fixture.linkPicture();
        fixture.expert->setRowVisible(ExpertMeasureItem::ReflectedTemperature, false);
        fixture.expert->setTextAlignment(4);
        fixture.global->setRowVisible(GlobalMeasureItem::Emissivity, false);
        Record expert;
        // The row count is 2 rules × 2 visible keys = 4. Hidden keys are written as well, with
        // false, and the entries are in ascending key order. The link 0, 0 is the place of the
        // picture cell on the page.
        expert.current(4, 4, 2, 0, 0, {{0, true}, {1, false}, {2, true}});
        // Compared as hex, so that a mismatch can be read in the test output.
        QCOMPARE(savedCell(*fixture.expert).toHex(), expert.bytes.toHex());
        Record global;
        global.current(1, 4, 2, 0, 0, {{0, true}, {1, true}, {2, false}, {3, true}, {4, true}});
        QCOMPARE(savedCell(*fixture.global).toHex(), global.bytes.toHex());
        // Off a page nothing is written.
        GlobalMeasureItemV2 loose;
        // The expected warning has to be announced before the call that causes it. Each
        // announcement covers one message, and the test fails if the message does not come.
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        QVERIFY(savedCell(loose).isEmpty());
        ExpertMeasureItemV2 looseExpert;
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        QVERIFY(savedCell(looseExpert).isEmpty());
    }

    void currentRecordLoads_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("titles");
        const QString r1 = QStringLiteral("R1:");
        QTest::newRow("expert, reflected hidden")
            << 22 << Entries{{0, true}, {1, false}, {2, true}} << 4
            << QStringList{"P1:" + label("Emissivity"), "P1:" + label("Distance"), r1 + label("Emissivity"),
                           r1 + label("Distance")};
        // Key numbers mean different things in the two tables: key 1 is humidity here but the
        // reflected temperature in the expert table.
        QTest::newRow("global, 1 and 4 hidden")
            << 23 << Entries{{0, true}, {1, false}, {2, true}, {3, true}, {4, false}} << 3
            << QStringList{label("Distance"), label("Emissivity"), label("ReflectingTheTemperaLWgPJKU")};
    }

    void currentRecordLoads()
    {
        QFETCH(int, code);
        QFETCH(Entries, entries);
        QFETCH(int, rows);
        QFETCH(QStringList, titles);
        MeasurePage fixture;
        fixture.linkPicture();
        auto *cell = static_cast<TableUnitItem *>(fixture.page->lineAt(4)->createCell(code));
        Record record;
        record.current(2, rows, 2, 0, 0, entries);
        QDataStream in(record.bytes);
        // The version must match the one the record was written with, since it decides how Qt
        // types are laid out in the stream.
        in.setVersion(0);
        cell->load(in);
        // The load must use up the record exactly, as the next cell's record would follow directly
        // in a page stream.
        QVERIFY(in.atEnd());
        QCOMPARE(cell->linkedPic(), fixture.radiometric);
        QCOMPARE(cell->textAlignment(), 2);
        QCOMPARE(cell->rowCount(), rows);
        QMap<int, bool> map;
        for (const auto &entry : entries)
            map.insert(entry.first, entry.second);
        const QMap<int, bool> loaded = code == 22 ? static_cast<ExpertMeasureItem *>(cell)->rowVisibleMap()
                                                  : static_cast<GlobalMeasureItem *>(cell)->rowVisibleMap();
        QCOMPARE(loaded, map);
        QStringList shown;
        for (int r = 0; r < cell->rowCount(); ++r)
            shown << cell->cellData(r, 0, 6).toString();
        QCOMPARE(shown, titles);
        // The next change report of the picture keeps the stored choice.
        fixture.radiometric->notifyObservers();
        QCOMPARE(cell->rowCount(), rows);
        // Saved again, the cell writes what it read.
        QCOMPARE(savedCell(*cell).toHex(), record.bytes.toHex());
    }

    void olderRecordsSaveAsCurrent_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("savedCode");
        QTest::addColumn<int>("keys");
        QTest::newRow("expert") << 12 << 22 << 3;
        QTest::newRow("global") << 11 << 23 << 5;
    }

    void olderRecordsSaveAsCurrent()
    {
        QFETCH(int, code);
        QFETCH(int, savedCode);
        QFETCH(int, keys);
        MeasurePage fixture;
        fixture.linkPicture();
        auto *cell = static_cast<TableUnitItem *>(fixture.page->lineAt(4)->createCell(code));
        Record record;
        record.older(4, 5, 2, 0, 0);
        QDataStream in(record.bytes);
        in.setVersion(0);
        cell->load(in);
        QVERIFY(in.atEnd());
        QCOMPARE(cell->linkedPic(), fixture.radiometric);
        QCOMPARE(cell->textAlignment(), 4);
        // The row count is taken from the record as it stands. For the expert cell the linked
        // picture would give 2 × 3 = 6 rows, yet 5 is expected until the picture next reports a
        // change.
        QCOMPARE(cell->rowCount(), 5);
        QCOMPARE(cell->savedItemTypeCode(), savedCode);
        Record current;
        // The rectangle is not carried over, and the missing entries become a full list of visible
        // keys: an expert record goes from 68 bytes to 55.
        current.current(4, 5, 2, 0, 0, allShown(keys));
        QCOMPARE(savedCell(*cell).toHex(), current.bytes.toHex());
        // The saved record is read back by the newer class.
        auto *newer = static_cast<TableUnitItem *>(fixture.page->lineAt(5)->createCell(savedCode));
        QDataStream again(current.bytes);
        again.setVersion(0);
        newer->load(again);
        QVERIFY(again.atEnd());
        QCOMPARE(tableRows(*newer), tableRows(*cell));
    }

    void damagedRecordThenGoodCell_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("good");
        for (int code : {22, 23}) {
            const int keys = code == 22 ? 3 : 5;
            // The temporary Record lives until the end of this statement, which is long enough to
            // copy its bytes.
            const QByteArray good = Record().current(4, 2, 2, 0, 0, allShown(keys)).bytes;
            const QByteArray kind = code == 22 ? "expert, " : "global, ";
            QTest::newRow(kind + "no cell there")
                << code << Record().current(2, 40, 2, 9, 0, allShown(keys)).bytes
                << QByteArray("pReportCellItem is nullptr") << good;
            QTest::newRow(kind + "not radiometric")
                << code << Record().current(2, 40, 2, 1, 0, {{0, false}, {1, false}}).bytes
                << QByteArray("pRadioMetricCellItem is nullptr") << good;
            const QByteArray older = Record().older(4, 2, 2, 0, 0).bytes;
            QTest::newRow(kind + "older, no cell there")
                << (code == 22 ? 12 : 11) << Record().older(2, 40, 2, 3, 7).bytes << QByteArray("pReportCellItem is nullptr")
                << older;
        }
    }

    void damagedRecordThenGoodCell()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, damaged);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, good);
        MeasurePage fixture;
        fixture.linkPicture();
        auto *first = static_cast<TableUnitItem *>(fixture.page->lineAt(4)->createCell(code));
        auto *second = static_cast<TableUnitItem *>(fixture.page->lineAt(5)->createCell(code));
        // Taken before loading; comparing with it later also covers fields that are not checked
        // one by one, such as the visibility entries.
        const QByteArray before = savedCell(*first);
        QDataStream in(damaged + good);
        in.setVersion(0);
        QTest::ignoreMessage(QtWarningMsg, message.constData());
        // Even with an unusable link the whole record has to be read. If the rectangle or the
        // entries were left in the stream, the second cell would start in the middle of them.
        first->load(in);
        // Nothing of the damaged record is applied, and its bytes are gone.
        QCOMPARE(first->linkedPic(), nullptr);
        QCOMPARE(first->rowCount(), 1);
        QCOMPARE(first->textAlignment(), 1);
        QCOMPARE(savedCell(*first), before);
        second->load(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(second->linkedPic(), fixture.radiometric);
        QCOMPARE(second->textAlignment(), 4);
        QCOMPARE(second->rowCount(), 2);
    }

    void untrustedEntryCount_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("cut");
        QTest::newRow("expert, whole") << 22 << 0;
        // An entry takes 5 bytes, so dropping 3 leaves 2 bytes of the last key.
        QTest::newRow("expert, inside an entry") << 22 << 3;
        QTest::newRow("global, whole") << 23 << 0;
        QTest::newRow("global, inside the count") << 23 << 5 * 5 + 2;
    }

    void untrustedEntryCount()
    {
        QFETCH(int, code);
        QFETCH(int, cut);
        MeasurePage fixture;
        fixture.linkPicture();
        auto *cell = static_cast<TableUnitItem *>(fixture.page->lineAt(4)->createCell(code));
        // A count of four thousand million over two entries: read one by one
        // up to the end of the stream, nothing applied.
        QByteArray bytes = Record().current(2, 3, 2, 0, 0, {{0, false}, {1, false}}, 0xfffffff0u).bytes;
        bytes.chop(cut);
        QDataStream in(bytes);
        in.setVersion(0);
        cell->load(in);
        QVERIFY(in.status() != QDataStream::Ok);
        // The link 0, 0 is valid and was read before the entries, yet it must not be set: a record
        // is applied only once all of it has been read.
        QCOMPARE(cell->linkedPic(), nullptr);
        QCOMPARE(cell->rowCount(), 1);
        QCOMPARE(cell->textAlignment(), 1);
    }

    void pageRoundTrip()
    {
        MeasurePage fixture;
        fixture.linkPicture();
        fixture.expert->setRowVisible(ExpertMeasureItem::Emissivity, false);
        fixture.global->setRowVisible(GlobalMeasureItem::Humidity, false);
        // Older cells join the page and are written as the newer kinds.
        auto *olderExpert = new ExpertMeasureItem;
        auto *olderGlobal = new GlobalMeasureItem;
        fixture.page->insertCell(olderExpert, 0, 3);
        fixture.page->insertCell(olderGlobal, 1, 3);
        olderExpert->setLinkedPic(fixture.radiometric);
        olderGlobal->setLinkedPic(fixture.radiometric);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            fixture.page->save(out);
        }
        ContentPageItemObj copy;
        {
            QDataStream in(bytes);
            copy.load(in);
            QCOMPARE(in.status(), QDataStream::Ok);
        }
        const QList<ReportCellItem *> cells = copy.cellsOfType(-1);
        QCOMPARE(cells.size(), 5);
        QList<int> codes;
        for (ReportCellItem *cell : cells)
            codes << cell->itemTypeCode();
        // The picture cell comes first, and the older cells come back under 22 and 23. The casts
        // below rely on this order; QCOMPARE leaves the function if it differs.
        QCOMPARE(codes, (QList<int>{3, 22, 23, 22, 23}));
        QCOMPARE(cells[2]->type(), 65815);
        QCOMPARE(cells[4]->type(), 65815);
        auto *radiometric = static_cast<RadiometricCellItem *>(cells[0]);
        // All four tables must point to the copy's own picture cell, not to the one on the source
        // page.
        for (int i = 1; i < 5; ++i)
            QCOMPARE(static_cast<TableUnitItem *>(cells[i])->linkedPic(), radiometric);
        QCOMPARE(static_cast<ExpertMeasureItem *>(cells[1])->rowVisibleMap(), fixture.expert->rowVisibleMap());
        QCOMPARE(static_cast<GlobalMeasureItem *>(cells[2])->rowVisibleMap(), fixture.global->rowVisibleMap());
        // Given the picture, the copy shows what the source shows.
        radiometric->setTakedMaterial(&fixture.picture);
        radiometric->notifyObservers();
        QCOMPARE(tableRows(*static_cast<TableUnitItem *>(cells[1])), tableRows(*fixture.expert));
        QCOMPARE(tableRows(*static_cast<TableUnitItem *>(cells[2])), tableRows(*fixture.global));
        QCOMPARE(tableRows(*static_cast<TableUnitItem *>(cells[3])), tableRows(*olderExpert));
        QCOMPARE(tableRows(*static_cast<TableUnitItem *>(cells[4])), tableRows(*olderGlobal));
        QByteArray again;
        {
            QDataStream out(&again, QIODevice::WriteOnly);
            copy.save(out);
        }
        // The older cells were already converted by the first save, so saving the copy must give
        // the same bytes again.
        QCOMPARE(again.toHex(), bytes.toHex());
    }

private:
    // Belongs to the test object, so the directory exists for the whole run and is removed with
    // the object.
    QTemporaryDir m_config;
};

QTEST_MAIN(TestReportMeasureCells)
#include "tst_report_measure_cells.moc"
