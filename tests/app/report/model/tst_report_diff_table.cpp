// The temperature-difference table: its ranges in each unit, its levels from
// the linked picture, its payload and how damaged payloads are read.
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/report/model/NoteCellFixtures.h"

#include "app/report/editor/ConfigUI.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TempDiffTableItem.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace Ovrana;
using namespace noteCells;

namespace {

// Looks the key up in the QObject context. QCoreApplication::translate returns the key itself when
// no translation is found, so expected texts follow whatever translator is installed.
QString label(const char *key)
{
    return QCoreApplication::translate("QObject", key);
}

// Collects row 1, the row of range texts; row 0 holds the headers. Comparing the whole list also
// pins the number of columns.
QStringList ranges(const TempDiffTableItem &table)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << table.cellData(1, column, 6).toString();
    return texts;
}

// Five levels give four ranges, and only the middle three appear in the texts: 5, 10 and 20 become
// "<5.0", "5.0 - 10.0", "10.0 - 20.0" and ">20.0". The outer 0 and 50 are stored but never shown.
const QList<double> sampleLevels{0, 5, 10, 20, 50};

// Builds a payload by hand, so load is tested against a fixed layout and not against the table's
// own writer. The payload test holds the writer to the same bytes.
QByteArray diffBytes(qint32 alignment, const QList<double> &criteria, qint32 linkRow, qint32 linkIndex,
                     const QSizeF &size = QSizeF(1300, 174))
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Reader and writer must use the same stream version, since it decides how Qt encodes its
    // types. Every stream in these tests is set to 0.
    out.setVersion(0);
    // The order is the format: alignment, row count 2, column count 4, the two grid sizes, the
    // size in page units, the criteria, then the row and index of the linked cell.
    out << alignment << qint32(2) << qint32(4) << QSize(64, 3) << QSize(32, 3) << size << criteria << linkRow
        << linkIndex;
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Since the class is declared in a .cpp file, its
// moc output has to be included at the end.
class TestReportDiffTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The headers in the words a user reads: the table is as high as
        // its texts need, and a translation key is one long word.
        const QString qm = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm");
        QVERIFY2(m_english.load(qm), qPrintable(qm));
        QCoreApplication::installTranslator(&m_english);
    }

    // Runs before every test function and every data row. The unit is an application-wide setting
    // that a new table picks up, so a row that sets Fahrenheit would otherwise change the texts of
    // later tests.
    void init() { InternationalSetting().setTempUnit(InternationalSetting::Celsius); }

    void newCell()
    {
        TempDiffTableItem table;
        QCOMPARE(table.type(), 65806);
        // The cell answers to its own type number and to six others; the neighbouring 65795 must
        // be refused.
        for (int base : {65806, 65794, 65792, 65728, 65729, 65730, 65731})
            QVERIFY(table.isTypeOf(base));
        QVERIFY(!table.isTypeOf(65795));
        // Code 14 is also the number given to createCell in factoryAndPageRoundTrip to make this
        // kind of cell.
        QCOMPARE(table.itemTypeCode(), 14);
        QCOMPARE(table.savedItemTypeCode(), 14);
        QCOMPARE(table.gridSize(), QSize(64, 3));
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.columnCount(), 4);
        QCOMPARE(table.minimumGridSize(), QSize(32, 3));
        QCOMPARE(table.maximumGridSize(), QSize(64, 3));
        QCOMPARE(table.titleText(), label("JudgmentCriteriaBaseFlqxOnUs"));
        const char *headers[] = {"Normal", "HptgpJnWnyOXlBZPJn", "LaterMaintenancepfvmbppjiS",
                                 "ImmediateRepairRRoAwceNnk"};
        for (int column = 0; column < 4; ++column)
            QCOMPARE(table.cellData(0, column, 6).toString(), label(headers[column]));
        // Without criteria the four range cells exist but are empty.
        QCOMPARE(ranges(table), QStringList({QString(), QString(), QString(), QString()}));
        QVERIFY(table.criteria().isEmpty());
        QVERIFY(table.configUI());
    }

    void rangeTexts_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QList<double>>("levels");
        QTest::addColumn<QStringList>("expected");
        const QStringList celsius{"<5.0", "5.0 - 10.0", "10.0 - 20.0", ">20.0"};
        QTest::newRow("Celsius") << 0 << sampleLevels << celsius;
        QTest::newRow("Kelvin") << 1 << sampleLevels << celsius;
        // Levels are temperature differences, so Fahrenheit only scales by 9/5 and adds no 32: 5
        // becomes 9.0, 10 becomes 18.0, 20 becomes 36.0. For the same reason Kelvin shows the
        // Celsius numbers.
        QTest::newRow("Fahrenheit") << 2 << sampleLevels
                                    << QStringList{"<9.0", "9.0 - 18.0", "18.0 - 36.0", ">36.0"};
        QTest::newRow("defaults") << 0 << QList<double>{-20, 10, 40, 70, 100}
                                  << QStringList{"<10.0", "10.0 - 40.0", "40.0 - 70.0", ">70.0"};
        // Texts are rounded to one decimal. 0.25 is exact in binary and so a true tie: it must go
        // up to 0.3, where rounding half to even would give 0.2.
        QTest::newRow("fractions") << 0 << QList<double>{-1, 0.25, 1.26, 2.5, 3}
                                   << QStringList{"<0.3", "0.3 - 1.3", "1.3 - 2.5", ">2.5"};
    }

    void rangeTexts()
    {
        QFETCH(int, unit);
        QFETCH(QList<double>, levels);
        QFETCH(QStringList, expected);
        // Set before the table is built, because the table takes its unit at construction.
        InternationalSetting().setTempUnit(InternationalSetting::TempUnitEnum(unit));
        TempDiffTableItem table;
        QCOMPARE(table.tempUnit(), unit);
        table.setCriteria(levels);
        // The criteria come back unchanged in every unit; conversion happens only in the displayed
        // texts.
        QCOMPARE(table.criteria(), levels);
        QCOMPARE(ranges(table), expected);
    }

    void unitChanges()
    {
        TempDiffTableItem table;
        table.setCriteria(sampleLevels);
        // The second argument is the new unit.
        table.onTempUnitChanged(0, 2);
        QCOMPARE(table.tempUnit(), 2);
        QCOMPARE(ranges(table).first(), QStringLiteral("<9.0"));
        // The stored unit again: nothing is refilled.
        table.setCellData(1, 0, QStringLiteral("mark"), 0);
        // The new unit is compared with the one the table holds, not with the first argument: 0
        // and 2 differ here, yet the table is already at 2 and the mark survives.
        table.onTempUnitChanged(0, 2);
        QCOMPARE(ranges(table).first(), QStringLiteral("mark"));
        // A real change rewrites the texts from the stored criteria, which also replaces the mark.
        table.onTempUnitChanged(2, 1);
        QCOMPARE(ranges(table), QStringList({"<5.0", "5.0 - 10.0", "10.0 - 20.0", ">20.0"}));
    }

    void shortCriteriaLeaveRanges_data()
    {
        QTest::addColumn<QList<double>>("criteria");
        QTest::newRow("empty") << QList<double>();
        QTest::newRow("one") << QList<double>{1};
        QTest::newRow("two") << QList<double>{1, 2};
        // The texts use the values at positions 1 to 3, so three values still lack the last bound.
        QTest::newRow("three") << QList<double>{1, 2, 3};
    }

    void shortCriteriaLeaveRanges()
    {
        QFETCH(QList<double>, criteria);
        TempDiffTableItem table;
        table.setCriteria(sampleLevels);
        const QStringList before = ranges(table);
        // A short list is stored as given, but the texts stay those of the last full list.
        // Criteria and texts can therefore disagree.
        table.setCriteria(criteria);
        QCOMPARE(table.criteria(), criteria);
        QCOMPARE(ranges(table), before);
        // The same through a payload on a page.
        Page fixture;
        auto *loaded = new TempDiffTableItem;
        // The arguments are the position within the row, then the row.
        fixture.page->insertCell(loaded, 0, 1);
        loaded->setCriteria(sampleLevels);
        // The stream keeps its own copy of the byte array, so passing a temporary is fine. The
        // link -1, -1 means no linked cell.
        QDataStream in(diffBytes(1, criteria, -1, -1));
        in.setVersion(0);
        loaded->load(in);
        // The whole payload must be consumed even when the criteria are short, or the next cell on
        // a page would start reading at the wrong byte.
        QVERIFY(in.atEnd());
        QCOMPARE(loaded->criteria(), criteria);
        QCOMPARE(ranges(*loaded), before);
    }

    void levelsFromLinkedPicture()
    {
        StubPicture picture;
        picture.setLevels(0, 5, 10, 20, 50);
        // The cell has a picture, but it counts as not loaded, so linking alone must not pull its
        // levels.
        picture.valid = false;
        Page fixture;
        fixture.radiometric->setTakedMaterial(&picture);
        auto *table = new TempDiffTableItem;
        fixture.page->insertCell(table, 0, 1);
        table->setCriteria({-20, 10, 40, 70, 100});
        // Not loaded yet: the criteria stay until the cell reports the picture.
        table->setLinkedPic(fixture.radiometric);
        QCOMPARE(table->linkedPic(), fixture.radiometric);
        QCOMPARE(ranges(*table).first(), QStringLiteral("<10.0"));
        picture.valid = true;
        // The notification is what makes the table fetch the levels, now that the picture is
        // valid.
        fixture.radiometric->notifyObservers();
        QCOMPARE(table->criteria(), sampleLevels);
        QCOMPARE(ranges(*table), QStringList({"<5.0", "5.0 - 10.0", "10.0 - 20.0", ">20.0"}));

        // Panel edits hold until the picture reports again.
        table->setCriteria({0, 1, 2, 3, 4});
        QCOMPARE(ranges(*table).first(), QStringLiteral("<1.0"));
        picture.setLevels(0, 6, 12, 24, 50);
        fixture.radiometric->notifyObservers();
        QCOMPARE(ranges(*table).first(), QStringLiteral("<6.0"));

        // A cell of another kind links nothing and changes nothing.
        CellOfAnotherKind otherKind;
        table->setLinkedPic(&otherKind);
        QCOMPARE(table->linkedPic(), fixture.radiometric);
        QCOMPARE(ranges(*table).first(), QStringLiteral("<6.0"));

        // The radiometric cell goes: link cleared, values kept.
        fixture.page->deleteCell(fixture.radiometric);
        // Cleared by hand so the fixture holds no pointer to a deleted cell.
        fixture.radiometric = nullptr;
        QCOMPARE(table->linkedPic(), nullptr);
        QCOMPARE(table->criteria(), QList<double>({0, 6, 12, 24, 50}));
        QCOMPARE(ranges(*table).last(), QStringLiteral(">24.0"));
    }

    void payload()
    {
        StubPicture picture;
        picture.setLevels(0, 5, 10, 20, 50);
        Page fixture;
        fixture.radiometric->setTakedMaterial(&picture);
        auto *table = new TempDiffTableItem;
        fixture.page->insertCell(table, 0, 1);
        table->setTextAlignment(4);
        // With a valid picture, linking takes over its levels at once: no notification or
        // setCriteria call is needed for sampleLevels to appear in the bytes below.
        table->setLinkedPic(fixture.radiometric);
        const QByteArray bytes = payloadOf(*table);
        QCOMPARE(bytes, diffBytes(4, sampleLevels, 0, 0, table->entityGeometry().size()));
        // The criteria are Qt's list of doubles: count, then eight bytes each.
        QCOMPARE(bytes.size(), 4 * 3 + 8 + 8 + 16 + 4 + 5 * 8 + 8);

        // Unlinked it writes -1, -1.
        TempDiffTableItem loose;
        const QByteArray unlinked = payloadOf(loose);
        QCOMPARE(unlinked.right(8), QByteArray::fromHex("ffffffffffffffff"));
    }

    void readCriteriaMatchesQtList_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("empty") << QList<double>();
        QTest::newRow("five") << sampleLevels;
        // 1e300 does not fit a float, so this row fails if the values ever pass through single
        // precision.
        QTest::newRow("many") << QList<double>{-1.5, 0, 1e300, -0.0, 3.25, 7, 8, 9};
    }

    void readCriteriaMatchesQtList()
    {
        QFETCH(QList<double>, values);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            // The 77 behind the list shows that readCriteria stops exactly at its end, neither
            // short nor past it.
            out << values << qint32(77);
        }
        QDataStream in(bytes);
        in.setVersion(0);
        QCOMPARE(TempDiffTableItem::readCriteria(in), values);
        qint32 after = 0;
        in >> after;
        QCOMPARE(after, 77);
        QVERIFY(in.atEnd());
    }

    void hugeCriteriaCount_data()
    {
        QTest::addColumn<quint32>("count");
        // The smallest overrun: five doubles are read and the sixth finds no bytes. The other two
        // counts turn negative if taken as signed 32-bit numbers.
        QTest::newRow("six for five") << quint32(6);
        QTest::newRow("2^31") << quint32(0x80000000u);
        QTest::newRow("all bits") << quint32(0xffffffffu);
    }

    void hugeCriteriaCount()
    {
        QFETCH(quint32, count);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            out << count;
            for (double v : sampleLevels)
                out << v;
        }
        // Read element by element: the stream ends, nothing is reserved.
        QDataStream in(bytes);
        in.setVersion(0);
        // The five values that could be read are dropped too; a partial list is never returned.
        QVERIFY(TempDiffTableItem::readCriteria(in).isEmpty());
        QCOMPARE(in.status(), QDataStream::ReadPastEnd);

        // Inside a payload nothing applies.
        Page fixture;
        auto *table = new TempDiffTableItem;
        fixture.page->insertCell(table, 0, 1);
        table->setCriteria({-20, 10, 40, 70, 100});
        QByteArray payload;
        {
            QDataStream out(&payload, QIODevice::WriteOnly);
            out.setVersion(0);
            out << qint32(2) << qint32(2) << qint32(4) << QSize(64, 3) << QSize(32, 3) << QSizeF(900, 174);
        }
        payload += bytes;
        QDataStream damaged(payload);
        damaged.setVersion(0);
        table->load(damaged);
        // The payload says 2, but the table keeps its 1: fields read before the damage must not be
        // applied either, so load has to read everything before it changes the cell.
        QCOMPARE(table->textAlignment(), 1);
        QCOMPARE(table->criteria(), QList<double>({-20, 10, 40, 70, 100}));
        QCOMPARE(ranges(*table).first(), QStringLiteral("<10.0"));
    }

    void damagedLinkThenGoodCell_data()
    {
        QTest::addColumn<qint32>("linkRow");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no cell there") << qint32(9) << QByteArray("pReportCellItem is nullptr");
        QTest::newRow("not radiometric") << qint32(1) << QByteArray("pRadioMetricCellItem is nullptr");
    }

    // Two payloads lie back to back in one stream. A bad link in the first must cost only that
    // link and leave the stream at the first byte of the second.
    void damagedLinkThenGoodCell()
    {
        QFETCH(qint32, linkRow);
        QFETCH(QByteArray, message);
        StubPicture picture;
        picture.setLevels(0, 5, 10, 20, 50);
        Page fixture;
        fixture.radiometric->setTakedMaterial(&picture);
        auto *note = new NoteItem;
        fixture.page->insertCell(note, 0, 1);
        auto *first = new TempDiffTableItem;
        auto *second = new TempDiffTableItem;
        fixture.page->insertCell(first, 0, 2);
        fixture.page->insertCell(second, 0, 3);
        // Row 1 holds the note.
        QByteArray bytes = diffBytes(2, {0, 1, 2, 3, 4}, linkRow, 0, QSizeF(1000, 174));
        bytes += diffBytes(4, {-20, 10, 40, 70, 100}, 0, 0, QSizeF(900, 174));
        QDataStream in(bytes);
        in.setVersion(0);
        // Has to come before the load. Qt Test also fails the test if the announced warning never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, message.constData());
        first->load(in);
        // Unlinked, the stored criteria and settings kept.
        QCOMPARE(first->linkedPic(), nullptr);
        QCOMPARE(first->textAlignment(), 2);
        QCOMPARE(first->criteria(), QList<double>({0, 1, 2, 3, 4}));
        QCOMPARE(ranges(*first).first(), QStringLiteral("<1.0"));
        QCOMPARE(first->entityGeometry().width(), 1000.0);
        second->load(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(second->linkedPic(), fixture.radiometric);
        QCOMPARE(second->textAlignment(), 4);
        // The linked picture's levels replace the stored ones.
        QCOMPARE(second->criteria(), sampleLevels);
    }

    void factoryAndPageRoundTrip()
    {
        StubPicture picture;
        picture.setLevels(0, 5, 10, 20, 50);
        // Both outlive the block below, which destroys the original page, so the later checks rest
        // on the copy alone.
        ContentPageItemObj copy;
        QList<double> saved;
        {
            Page fixture;
            fixture.radiometric->setTakedMaterial(&picture);
            ReportCellItem *made = fixture.page->lineAt(1)->createCell(14);
            QVERIFY(made);
            QCOMPARE(made->type(), 65806);
            // Made 0 wide: its loaded size decides.
            QCOMPARE(made->gridSize().width(), 0);
            QCOMPARE(made->configUI()->page(), static_cast<ReportPageItemObj *>(fixture.page));
            auto *table = static_cast<TempDiffTableItem *>(made);
            // A grid column is 26 units wide, so this makes 40 columns. With the 24 of the note
            // the row reaches exactly 64.
            table->setWidth(40 * 26);
            table->setLinkedPic(fixture.radiometric);
            // Must follow setLinkedPic, which would overwrite these values with the picture's
            // levels. Being different from those levels, they show after the copy which set was
            // kept.
            table->setCriteria({1, 2, 3, 4, 5});
            saved = table->criteria();
            // Beside it in the same row: a 24-wide note still fits.
            auto *note = new NoteItem;
            note->setWidth(24 * 26);
            QVERIFY(fixture.page->insertCell(note, 1, 1));
            QCOMPARE(copyPage(*fixture.page, copy), QDataStream::Ok);
        }
        const QList<ReportCellItem *> row = copy.lineAt(1)->cells();
        QCOMPARE(row.size(), 2);
        QCOMPARE(row.at(0)->type(), 65806);
        auto *table = static_cast<TempDiffTableItem *>(row.at(0));
        QCOMPARE(table->gridSize().width(), 40);
        // The link travels as row and index, so it resolves to the radiometric cell of the copied
        // page and not to the original one.
        QCOMPARE(static_cast<ReportCellItem *>(table->linkedPic()), copy.cellAt(0, 0));
        // The new radiometric cell has no picture: the stored levels stay.
        QCOMPARE(table->criteria(), saved);
        QCOMPARE(ranges(*table), QStringList({"<2.0", "2.0 - 3.0", "3.0 - 4.0", ">4.0"}));
        QCOMPARE(row.at(1)->type(), 65810);
    }

private:
    // A member because installTranslator does not take ownership: the translator has to live as
    // long as the tests use its texts.
    QTranslator m_english;
};

// Replaces the usual QTEST_MAIN so that the run goes through the server helper, whose result
// becomes the exit code.
int main(int argc, char *argv[])
{
    TestReportDiffTable test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_diff_table.moc"
