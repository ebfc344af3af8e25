// The rule-result table and the cover table: rows from the picture's rules,
// unit texts, payloads and the cover page's table.
#include "app/control/takedMaterial/GenericTakedMaterial.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/CoverPageTableItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"
#include "tests/app/report/model/ResultTableFixtures.h"

#include <QDataStream>
#include <QDate>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace Ovrana;
using namespace resultTables;

namespace {

// Looks the key up in the "QObject" translation context. QCoreApplication::translate returns the
// key itself when no translator knows it, so the comparisons hold with or without a loaded
// translation, as long as the tables use the same context.
QString label(const char *key)
{
    return QCoreApplication::translate("QObject", key);
}

// Builds the value text of an unmarked Celsius reading. The leading space takes the place where
// valueTexts expects '>', '<' or '#', so leaving it out would break the comparison. Example:
// "40.0" becomes " 40.0" followed by the text of unit 0.
QString celsius(const QString &number)
{
    return QStringLiteral(" ") + number + temperatureUnitText(0);
}

} // namespace

// Most tests build a ResultPage, set the picture's rules with setRule, link the table through
// linkPicture and then compare row texts. The flags of setRule run maximum, minimum, average,
// centre, difference. The number after them is the average: 60 gives a maximum of 70, and without
// it the expected rows show 40, 20, 30 and 31.
class TestReportResultTables : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once, ahead of the first init(). The order matters, because init() already
    // writes a setting and the configuration directory has to point into the temporary directory
    // by then.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    // Runs before each test function and each data row. Several tests leave Fahrenheit or Kelvin
    // behind in the stored setting, and the tests that expect Celsius texts would then depend on
    // the order of execution.
    void init() { InternationalSetting().setTempUnit(InternationalSetting::Celsius); }

    // A table without a picture has one row and two columns as built. This differs from a table
    // whose linked cell was destroyed or whose picture has no rules: those end with no rows.
    void unlinkedTable()
    {
        TempResTableItem table;
        QCOMPARE(table.type(), 65809);
        // isTypeOf answers for more general type numbers besides the table's own 65809. The cover
        // table in coverTable also answers to 65794, so that number does not tell the two apart.
        QVERIFY(table.isTypeOf(65794) && table.isTypeOf(65792) && table.isTypeOf(65728));
        QVERIFY(!table.isTypeOf(65795));
        QCOMPARE(table.itemTypeCode(), 17);
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.columnCount(), 2);
        QCOMPARE(table.minimumGridSize(), QSize(32, 1));
        QCOMPARE(table.maximumGridSize(), QSize(64, 64));
        QCOMPARE(table.titleText(), label("TemperatureMeasuremelqprMMLr"));
        // No link: a refresh keeps the constructed row.
        table.refreshFromPicture();
        QCOMPARE(table.rowCount(), 1);
    }

    // Checks which rows a set of rules yields and in which order: rule 0, rule 1, rule 2, then the
    // arithmetic rule. That makes 5 + 1 + 2 + 1 = 9 rows.
    void rowsFromRules()
    {
        ResultPage fixture;
        setRule(fixture.picture, 0, true, true, true, true, true);
        // The point rule has just its average flag set and still gives one row, written "P1="
        // without a statistic's label.
        setRule(fixture.picture, 1, false, false, true, false, false, 50);
        // A rectangle showing maximum and average; its centre is never listed.
        setRule(fixture.picture, 2, true, false, true, true, false, 60);
        ArithmeticRuleSettings difference;
        difference.name = "D1";
        difference.operandA.ruleId = 0;
        // The operand's statistic numbers are not the keys of ruleColumnOptions: here 0 picks the
        // maximum and 2 the average, while the options use 1 and 3 for them. Operand A is thus
        // rule 0's maximum of 40, operand B rule 2's average of 60.
        difference.operandA.statistic = 0;
        difference.operandB.ruleId = 2;
        difference.operandB.statistic = 2;
        QVERIFY(fixture.picture.addArithmeticRule(new ArithmeticRule(5, ArithmeticRule::Difference, difference)));
        fixture.linkPicture();

        // The name of rule 0 is read from the picture instead of being written out, so the
        // expected rows do not depend on what the whole-picture rule is called.
        const QString g = QString::fromStdString(fixture.picture.rule(0)->getSettings().name) + ':';
        const QStringList expected = {
            g + label("TheHighTemperatureUJTTMQCHkZ") + '=' + celsius(localeDoubleText(40.0, 'f', 1)),
            g + label("TheLowTemperatureneVDMxkXB") + '=' + celsius(localeDoubleText(20.0, 'f', 1)),
            g + label("TheAverageTemperatureLrWRIyq") + '=' + celsius(localeDoubleText(30.0, 'f', 1)),
            g + label("TheCenterTemperaturexoAZtzJd") + '=' + celsius(localeDoubleText(31.0, 'f', 1)),
            g + label("TemperatureDifference") + '=' + celsius(localeDoubleText(20.0, 'f', 1)),
            QStringLiteral("P1=") + celsius(localeDoubleText(50.0, 'f', 1)),
            QStringLiteral("R1:") + label("TheHighTemperatureUJTTMQCHkZ") + '=' + celsius(localeDoubleText(70.0, 'f', 1)),
            QStringLiteral("R1:") + label("TheAverageTemperatureLrWRIyq") + '=' + celsius(localeDoubleText(60.0, 'f', 1)),
            // 40 - 60, as the picture computes it in the display unit.
            QStringLiteral("D1:") + label("TemperatureDifference") + '=' + celsius(localeFloatText(-20.0f, 'f', 1)),
        };
        QCOMPARE(tableRows(*fixture.table), expected);
        // Key 4 is the centre. It is missing from the rectangle's options altogether, not merely
        // switched off, although setRule turned the centre flag on. Reading through value() leaves
        // the table's options unchanged.
        QVERIFY(!fixture.table->ruleColumnOptions().value(2).values.contains(4));

        // A point rule without maximum, minimum and average leaves the table.
        setRule(fixture.picture, 1, false, false, false, true, true, 50);
        // The table follows changed rules when the linked cell notifies its observers, with no
        // direct call on the table. Centre and difference are still set for the point rule, yet
        // its row goes and nine rows become eight.
        fixture.radiometric->notifyObservers();
        QCOMPARE(fixture.table->rowCount(), expected.size() - 1);
        QVERIFY(!tableRows(*fixture.table).join('|').contains(QStringLiteral("P1=")));
    }

    // Columns maximum and difference hold the expected text up to the unit, which valueTexts
    // appends. The first character comes from the condition code: 0 gives a space, 2 '<', 3 '>',
    // and the code 9 gives '#'.
    void valueTexts_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("condition");
        QTest::addColumn<float>("maximumValue");
        QTest::addColumn<float>("minimumValue");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("difference");
        QTest::newRow("celsius") << 0 << 0 << 100.0f << 90.0f << " 100.0" << " 10.0";
        QTest::newRow("fahrenheit") << 2 << 0 << 100.0f << 90.0f << " 212.0" << " 18.0";
        // 100 degrees Celsius are 373.15 K, which has no exact binary form, and the listed text is
        // 373.1. The difference stays 10.0, because the offset between the two scales cancels out.
        QTest::newRow("kelvin") << 1 << 0 << 100.0f << 90.0f << " 373.1" << " 10.0";
        // The difference of the two shown numbers: 86.1 - 68.0.
        QTest::newRow("fahrenheit, rounded") << 2 << 0 << 30.04f << 20.0f << " 86.1" << " 18.1";
        QTest::newRow("above") << 0 << 3 << 100.0f << 90.0f << ">100.0" << ">10.0";
        QTest::newRow("other code") << 0 << 9 << 100.0f << 90.0f << "#100.0" << "#10.0";
        QTest::newRow("below") << 0 << 2 << 100.0f << 90.0f << "<100.0" << "<10.0";
        // Temperatures that could not be computed (a frame too small for the
        // conversion) never read as a measured 0.
        const float none = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("not computed, celsius") << 0 << 0 << none << none << " --" << " --";
        QTest::newRow("not computed, fahrenheit") << 2 << 0 << none << none << " --" << " --";
        QTest::newRow("not computed, kelvin") << 1 << 0 << none << none << " --" << " --";
    }

    // Puts chosen extremes and condition codes into rule 0's result and reads back the two texts
    // the table makes of them. Rules 1 and 2 have all flags off, so row 0 is the maximum and row 1
    // the difference.
    void valueTexts()
    {
        QFETCH(int, unit);
        QFETCH(int, condition);
        QFETCH(float, maximumValue);
        QFETCH(float, minimumValue);
        QFETCH(QString, maximum);
        QFETCH(QString, difference);
        // The expected numbers are written with a decimal point, so the default locale must not be
        // one that uses a comma.
        QLocale::setDefault(QLocale::c());
        ResultPage fixture;
        setRule(fixture.picture, 0, true, false, false, false, true);
        setRule(fixture.picture, 1, false, false, false, false, false);
        setRule(fixture.picture, 2, false, false, false, false, false);
        Rule *rule = fixture.picture.rule(0);
        RuleResult result;
        // The result is read first and then written back with four fields changed, which keeps the
        // other fields as the fixture set them.
        rule->getResult(result);
        result.maxTemperature = maximumValue;
        result.minTemperature = minimumValue;
        result.maxCondition = condition;
        result.differenceCondition = condition;
        rule->setResult(result);
        // As the analysis tab leaves the rule's own difference.
        fixture.picture.updateRuleDifferences(unit);
        InternationalSetting().setTempUnit(InternationalSetting::TempUnitEnum(unit));
        fixture.linkPicture();
        QCOMPARE(fixture.table->rowCount(), 2);
        // Column 1 holds the value, and 6 asks for the cell's text. The unit text is expected
        // after "--" as well.
        QCOMPARE(fixture.table->cellData(0, 1, 6).toString(), maximum + temperatureUnitText(unit));
        QCOMPARE(fixture.table->cellData(1, 1, 6).toString(), difference + temperatureUnitText(unit));
    }

    // The starting unit varies as well as the target, because the difference stored with the rule
    // is computed for the starting unit before the table is filled.
    void differenceFollowsTheUnit_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("fahrenheit to celsius") << int(InternationalSetting::Fahrenheit) << int(InternationalSetting::Celsius);
        QTest::newRow("celsius to fahrenheit") << int(InternationalSetting::Celsius) << int(InternationalSetting::Fahrenheit);
        QTest::newRow("kelvin to fahrenheit") << int(InternationalSetting::Kelvin) << int(InternationalSetting::Fahrenheit);
        QTest::newRow("fahrenheit to kelvin") << int(InternationalSetting::Fahrenheit) << int(InternationalSetting::Kelvin);
    }

    // Every rule's listed difference is its listed maximum minus its listed
    // minimum, in the unit shown when the report was made and after the
    // unit is switched while it is open (the table hears of the switch
    // before the analysis tab measures again).
    void differenceFollowsTheUnit()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QLocale::setDefault(QLocale::c());
        ResultPage fixture;
        // With the ten-degree spread of setRule the extremes are 104.65 and 84.65, half way
        // between two listed tenths in Celsius. A difference rounded on its own could then
        // disagree with the two listed numbers by a tenth.
        setRule(fixture.picture, 0, true, true, false, false, true, 94.65f);
        setRule(fixture.picture, 1, false, false, false, false, false);
        setRule(fixture.picture, 2, true, true, false, false, true, 21.3f);
        fixture.picture.updateRuleDifferences(from);
        InternationalSetting().setTempUnit(InternationalSetting::TempUnitEnum(from));
        fixture.linkPicture();
        // A failed QCOMPARE or QVERIFY2 in here returns from the lambda, not from the test. That
        // is why the caller asks currentTestFailed() before it goes on.
        const auto verify = [&](int unit) {
            QCOMPARE(fixture.table->rowCount(), 6);
            // Rules 0 and 2 give three rows apiece in the order maximum, minimum, difference, and
            // rule 1 gives none. The groups therefore start at rows 0 and 3.
            for (int row = 0; row < 6; row += 3) {
                // Not a number when the unit's text does not follow it.
                const auto number = [&](int r) {
                    const QString text = fixture.table->cellData(r, 1, 6).toString();
                    const QString unitText = temperatureUnitText(unit);
                    return text.endsWith(unitText) ? text.chopped(unitText.size()).trimmed().toDouble() : qQNaN();
                };
                const double high = number(row);
                const double low = number(row + 1);
                const double difference = number(row + 2);
                // The numbers are parsed from texts with one decimal, so 0.001 absorbs binary
                // rounding but not a deviation of 0.1. A row with the wrong unit gives NaN, for
                // which this comparison is false, so it fails too.
                QVERIFY2(qAbs(difference - (high - low)) < 0.001,
                         qPrintable(QStringLiteral("%1 - %2 is listed as %3").arg(high).arg(low).arg(difference)));
            }
        };
        verify(from);
        if (QTest::currentTestFailed())
            return;
        InternationalSetting().setTempUnit(InternationalSetting::TempUnitEnum(to));
        // The new unit is stored before the page passes the change on. updateRuleDifferences is
        // not called again, so the rule still carries the difference for the old unit, and the
        // table has to arrive at the new one itself.
        fixture.page->onTempUnitChanged(InternationalSetting::TempUnitEnum(from), InternationalSetting::TempUnitEnum(to));
        verify(to);
    }

    // The string picks the branch taken in the loop below; "relink" is handled by the final else.
    void userChoicesOutlastRefreshes_data()
    {
        QTest::addColumn<QString>("refresh");
        QTest::newRow("display unit switched") << QStringLiteral("unit");
        QTest::newRow("linked picture reports a change") << QStringLiteral("notify");
        QTest::newRow("same picture linked again") << QStringLiteral("relink");
    }

    // Entries of ruleColumnOptions changed by the user must survive a refresh, while untouched
    // entries go on following the rule's settings.
    void userChoicesOutlastRefreshes()
    {
        QFETCH(QString, refresh);
        ResultPage fixture;
        setRule(fixture.picture, 0, true, true, false, false, false);
        setRule(fixture.picture, 1, true, false, false, false, false);
        setRule(fixture.picture, 2, false, false, false, false, false);
        fixture.linkPicture();
        QCOMPARE(fixture.table->rowCount(), 3);
        // The user hides the whole picture's maximum, lists the rectangle's
        // average and hides the point rule, as the panel does it.
        fixture.table->ruleColumnOptions()[0].values[1].shown = false;
        fixture.table->ruleColumnOptions()[2].values[3].shown = true;
        fixture.table->ruleColumnOptions()[1].shown = false;
        fixture.table->refill();
        const QStringList chosen = tableRows(*fixture.table);
        QCOMPARE(chosen.size(), 2);

        // Two rounds show that a choice outlasts repeated refreshes. They also bring the unit back
        // to Celsius, which the comparison with the chosen texts after the loop needs.
        for (int round = 0; round < 2; ++round) {
            if (refresh == QLatin1String("unit")) {
                const auto to = round == 0 ? InternationalSetting::Fahrenheit : InternationalSetting::Celsius;
                const auto from = round == 0 ? InternationalSetting::Celsius : InternationalSetting::Fahrenheit;
                InternationalSetting().setTempUnit(to);
                fixture.page->onTempUnitChanged(from, to);
            } else if (refresh == QLatin1String("notify")) {
                fixture.radiometric->notifyObservers();
            } else {
                // Linking the cell that is already linked counts as a refresh and keeps the
                // choices. Linking another cell drops them, as anotherPictureStartsFromItsRules
                // shows.
                fixture.table->setLinkedPic(fixture.radiometric);
            }
            QCOMPARE(fixture.table->rowCount(), 2);
            QVERIFY(!fixture.table->ruleColumnOptions()[0].values[1].shown);
            QVERIFY(fixture.table->ruleColumnOptions()[2].values[3].shown);
            QVERIFY(!fixture.table->ruleColumnOptions()[1].shown);
        }
        QCOMPARE(tableRows(*fixture.table), chosen);

        // What the user left alone follows the rule's settings.
        setRule(fixture.picture, 2, false, false, true, false, true);
        fixture.radiometric->notifyObservers();
        QVERIFY(fixture.table->ruleColumnOptions()[2].values[5].shown);
        QVERIFY(fixture.table->ruleColumnOptions()[2].values[3].shown);
        QVERIFY(!fixture.table->ruleColumnOptions()[0].values[1].shown);
        QCOMPARE(fixture.table->rowCount(), 3);
    }

    // The user's choices belong to the linked cell: when the table is linked to a different one,
    // the options start again from the rules.
    void anotherPictureStartsFromItsRules()
    {
        ResultPage fixture;
        setRule(fixture.picture, 0, true, true, false, false, false);
        setRule(fixture.picture, 1, false, false, false, false, false);
        setRule(fixture.picture, 2, false, false, false, false, false);
        fixture.linkPicture();
        fixture.table->ruleColumnOptions()[0].values[1].shown = false;
        fixture.table->refill();
        QCOMPARE(fixture.table->rowCount(), 1);

        auto *other = new RadiometricCellItem(32, 9);
        fixture.page->insertCell(other, 1, 0);
        // The second cell shows the same picture object, so the hidden maximum can come back only
        // because the linked cell changed, not because the rules differ.
        other->setTakedMaterial(&fixture.picture);
        fixture.table->setLinkedPic(other);
        QCOMPARE(fixture.table->rowCount(), 2);
        QVERIFY(fixture.table->ruleColumnOptions()[0].values[1].shown);
    }

    // Deleting the linked cell must clear the table's pointer, its rows and its options, so that a
    // later refresh does not reach a destroyed object.
    void linkedCellDestroyed()
    {
        ResultPage fixture;
        setRule(fixture.picture, 0, true, true, true, true, true);
        fixture.linkPicture();
        QCOMPARE(fixture.table->rowCount(), 5);
        // The cell is taken off the page before it is deleted. After the delete
        // fixture.radiometric dangles, so the checks look at the table alone.
        fixture.page->takeCell(fixture.radiometric);
        delete fixture.radiometric;
        QCOMPARE(fixture.table->linkedPic(), nullptr);
        QCOMPARE(fixture.table->rowCount(), 0);
        QVERIFY(fixture.table->ruleColumnOptions().isEmpty());
    }

    // Saves a linked table, checks the record field by field and loads it into a cell made by the
    // line's factory.
    void factoryAndPayload()
    {
        ResultPage fixture;
        setRule(fixture.picture, 0, true, true, true, false, false);
        setRule(fixture.picture, 1, false, false, false, false, false);
        setRule(fixture.picture, 2, false, false, false, false, false);
        fixture.linkPicture();
        // A table that has loaded nothing reports alignment 1, so 4 proves that the value really
        // travelled through the record.
        fixture.table->setTextAlignment(4);
        QCOMPARE(fixture.table->rowCount(), 3);

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Writer and readers have to set the same stream version, because the encoding of Qt's
            // own types can depend on it.
            out.setVersion(0);
            fixture.table->save(out);
        }
        QDataStream in(bytes);
        in.setVersion(0);
        // The fields are read in the order save writes them. The record ends after the link, so it
        // contains no row texts; the loaded copy gets its rows from the picture it finds again.
        qint32 alignment = 0, rows = 0, columns = 0, linkRow = 0, linkIndex = 0;
        QSize maximum, minimum;
        QRectF rect;
        in >> alignment >> rows >> columns >> maximum >> minimum >> rect >> linkRow >> linkIndex;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(alignment, 4);
        QCOMPARE(rows, 3);
        QCOMPARE(columns, 2);
        QCOMPARE(maximum, QSize(64, 64));
        QCOMPARE(minimum, QSize(32, 1));
        QCOMPARE(rect, fixture.table->entityGeometry());
        // The link is stored as a position on the page, row and index within the row, not as an
        // identity. Here it names the first cell of the first row.
        QCOMPARE(linkRow, 0);
        QCOMPARE(linkIndex, 0);

        // The factory makes the cell; the payload links it again.
        ReportLineItemObj *line = fixture.page->lineAt(2);
        // 17 is the number that itemTypeCode() returns for this table. The cell is created by a
        // line of the page, which load needs in order to look up the linked cell.
        ReportCellItem *made = line->createCell(17);
        QVERIFY(made);
        QCOMPARE(made->type(), 65809);
        auto *copy = static_cast<TempResTableItem *>(made);
        QDataStream again(bytes);
        again.setVersion(0);
        copy->load(again);
        QVERIFY(again.atEnd());
        QCOMPARE(copy->linkedPic(), fixture.radiometric);
        QCOMPARE(copy->textAlignment(), 4);
        QCOMPARE(tableRows(*copy), tableRows(*fixture.table));
        // Off any page nothing is written or read.
        TempResTableItem loose;
        QByteArray none;
        QDataStream empty(&none, QIODevice::WriteOnly);
        // ignoreMessage has to come before the call that warns. It also makes the test fail if the
        // warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        loose.save(empty);
        QVERIFY(none.isEmpty());
    }

    // Row 9 holds no cell at the given index, whereas row 1 holds one that is not radiometric. The
    // two cases end in different warnings.
    void damagedPayloadLeavesNextCell_data()
    {
        QTest::addColumn<qint32>("linkRow");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no cell there") << qint32(9) << QByteArray("pReportCellItem is nullptr");
        QTest::newRow("not radiometric") << qint32(1) << QByteArray("pRadioMetricCellItem is nullptr");
    }

    // Records follow one another in a single stream without separators. A table that cannot use
    // its record must still read it to the end, or the next cell would start in the middle of it.
    void damagedPayloadLeavesNextCell()
    {
        QFETCH(qint32, linkRow);
        QFETCH(QByteArray, message);
        ResultPage fixture;
        fixture.linkPicture();
        const QRectF start = QRectF(0, 0, 832, 116);
        QByteArray bytes;
        {
            // The first record also claims 40000 rows, which must not be applied when its link
            // fails: the table is expected to keep its single row.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            // A record whose link points at a wrong cell, then a good one.
            out << qint32(2) << qint32(40000) << qint32(2) << QSize(64, 64) << QSize(32, 1) << start << linkRow
                << qint32(0);
            out << qint32(4) << qint32(2) << qint32(2) << QSize(64, 64) << QSize(32, 1) << start << qint32(0)
                << qint32(0);
        }
        QDataStream in(bytes);
        in.setVersion(0);
        auto *first = new TempResTableItem;
        auto *second = new TempResTableItem;
        // Both cells are put on the page before loading, since the link is resolved through the
        // page.
        fixture.page->insertCell(first, 0, 2);
        fixture.page->insertCell(second, 0, 3);
        QTest::ignoreMessage(QtWarningMsg, message.constData());
        first->load(in);
        QCOMPARE(first->linkedPic(), nullptr);
        QCOMPARE(first->rowCount(), 1);
        QCOMPARE(first->textAlignment(), 1);
        // Reads on from where the first table stopped. The good link, the alignment of 4 and the
        // reached end together show that the first record was consumed exactly.
        second->load(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(second->linkedPic(), fixture.radiometric);
        QCOMPARE(second->textAlignment(), 4);

        // A truncated record applies nothing.
        auto *third = new TempResTableItem;
        fixture.page->insertCell(third, 0, 4);
        // 20 bytes cover the three integers (12) and the maximum size (8); the minimum size,
        // rectangle and link are cut off. Alignment 2 and 40000 rows were readable, yet neither
        // may reach the table.
        QDataStream cut(bytes.left(20));
        cut.setVersion(0);
        third->load(cut);
        QCOMPARE(third->rowCount(), 1);
        QCOMPARE(third->textAlignment(), 1);
    }

    // Swaps the picture of a linked cell for one without rules. The link itself remains, but five
    // rows become none and the options are emptied.
    void nonRadiometricPicture()
    {
        // A plain picture in memory: no rules, no temperature-difference rules.
        struct PlainPicture : GenericTakedMaterial
        {
            PlainPicture()
                : GenericTakedMaterial(TakedMaterialRecord())
            {
            }
            bool isValid() const override { return true; }
        } plain;
        // Declared after the plain picture and therefore destroyed before it, so the page does not
        // outlive the picture its cell points to, even if a failed check returns early.
        ResultPage fixture;
        setRule(fixture.picture, 0, true, true, true, true, true);
        fixture.linkPicture();
        QCOMPARE(fixture.table->rowCount(), 5);
        fixture.radiometric->setTakedMaterial(&plain);
        fixture.table->refreshFromPicture();
        QCOMPARE(fixture.table->rowCount(), 0);
        QVERIFY(fixture.table->ruleColumnOptions().isEmpty());
        fixture.radiometric->setTakedMaterial(nullptr);
    }

    // The cover page brings its own table in row 2, with four rows of label and value. Its record
    // differs from that of the rule-result table: it holds a size instead of a rectangle, no link,
    // and the texts themselves.
    void coverTable()
    {
        QGraphicsScene scene;
        auto *page = new CoverPageItemObj;
        scene.addItem(page);
        const QList<ReportCellItem *> cells = page->lineAt(2)->cells();
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.first()->type(), 65811);
        auto *table = static_cast<CoverPageTableItem *>(cells.first());
        QCOMPARE(table->gridSize().width(), 64);
        // Unlike the 17 of the result table, this code cannot be told from the last digits of the
        // type: 65811 goes with 2.
        QCOMPARE(table->itemTypeCode(), 2);
        QVERIFY(table->isTypeOf(65794));
        QVERIFY(!table->isTitleVisible());
        QCOMPARE(table->rowCount(), 4);
        // The keys include the colon and the trailing space. Both belong to the lookup, so
        // changing them in one place alone would break the match.
        const char *labels[] = {"CUSTOMER/SITE: ", "ADDRESS: ", "THERMOGRAPHY DATA: ", "THERMOGRAPHER: "};
        const QString values[] = {label("[CUSTOMER/SITE]"), label("[ADDRESS]"),
                                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                  label("[THERMOGRAPHER]")};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(table->cellData(row, 0, 6).toString(), label(labels[row]));
            // Role 3 separates the two columns: 2 for labels, 1 for values.
            QCOMPARE(table->cellData(row, 0, 3).toInt(), 2);
            QCOMPARE(table->cellData(row, 1, 6).toString(), values[row]);
            QCOMPARE(table->cellData(row, 1, 3).toInt(), 1);
        }

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            table->save(out);
        }
        QDataStream in(bytes);
        in.setVersion(0);
        qint32 alignment = 0, rows = 0, columns = 0;
        QSize maximum, minimum;
        QSizeF size;
        in >> alignment >> rows >> columns >> maximum >> minimum >> size;
        QCOMPARE(alignment, 1);
        QCOMPARE(rows, 4);
        QCOMPARE(columns, 2);
        QCOMPARE(maximum, table->maximumGridSize());
        QCOMPARE(minimum, table->minimumGridSize());
        QCOMPARE(size, table->entityGeometry().size());
        // The texts come row by row, label before value. Example: i = 4 is the label of row 2, i =
        // 5 its value, the date.
        for (int i = 0; i < 8; ++i) {
            QVariant text;
            in >> text;
            QCOMPARE(text.type(), QVariant::String);
            QCOMPARE(text.toString(), i % 2 ? values[i / 2] : label(labels[i / 2]));
        }
        QVERIFY(in.atEnd());

        // Reading consumes nothing.
        QDataStream again(bytes);
        table->load(again);
        // The position stays at the start although save wrote a full record. Code that reads
        // something after this table cannot count on load to skip the record.
        QCOMPARE(again.device()->pos(), qint64(0));
    }

private:
    // A member, so that the directory exists for the whole run; QTemporaryDir removes it on
    // destruction.
    QTemporaryDir m_config;
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc file has to be included after it.
QTEST_MAIN(TestReportResultTables)
#include "tst_report_result_tables.moc"
