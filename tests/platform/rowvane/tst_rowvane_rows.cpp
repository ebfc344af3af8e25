// Select rows read straight from the connection must give every value as
// the Qt driver's rows give it; the reference here reads the same select
// through a QSqlQuery of its own and converts as the wrapper always did.
#include "platform/rowvane/RowCursor.h"
#include "platform/rowvane/SqlDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using Rowvane::SelectQuery;
using Rowvane::SqlDatabase;
using Rowvane::SqlStatement;

namespace {

// The three readings of one value as the driver gives them. The initial values are what a NULL has
// to read as: empty text, 0 and NoDateTime.
struct DriverValue
{
    std::string text;
    std::int32_t number = 0;
    qint64 dateTime = SelectQuery::NoDateTime;
};

// Turns one value of the reference query into its three readings. A NULL returns at once with the
// initial values, so no conversion decides what NULL means.
DriverValue driverValue(const QVariant &value)
{
    DriverValue result;
    if (value.isNull())
        return result;
    // Blob bytes are copied as they are, because toString would decode them as UTF-8 and replace
    // the broken ones. Text has already been through the driver's decoding and is written back as
    // UTF-8.
    result.text = value.type() == QVariant::ByteArray ? value.toByteArray().toStdString()
                                                      : value.toString().toUtf8().toStdString();
    // Keeps the low 32 bits: 4294967301 is 2^32 + 5 and gives 5. A fraction is rounded by QVariant
    // first, so 2.5 gives 3, and text that is no whole number, such as '12abc', gives 0.
    result.number = std::int32_t(std::uint32_t(quint64(value.toLongLong())));
    // The date is parsed from the string form whatever the stored type, so a blob or a number is
    // tried as a date too.
    result.dateTime = Rowvane::parseLocalDateTime(value.toString().toStdString());
    return result;
}

} // namespace

// Compares rows read through SelectQuery with the same select read by Qt's QSQLITE driver, or with
// mktime for date-times. Both connections use the one file at path().
class TestRowvaneRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valuesAsTheDriverGivesThem_data();
    void valuesAsTheDriverGivesThem();
    void columnNamesAsTheDriverFindsThem();
    void rowsInOrderAndEnd();
    void openQueriesOutliveTheConnection();
    void connectionsOnTwoThreads();
    void dateTimesInTimeZones_data();
    void dateTimesInTimeZones();

private:
    // Declared before m_db so that, if cleanup has not run, the database is still destroyed before
    // the folder with its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqlDatabase> m_db;
    QString path() const { return m_dir->filePath(QStringLiteral("rows.db")); }
};

// Qt Test runs this before each test function and again before each data row, so no row sees what
// another one wrote.
void TestRowvaneRows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<SqlDatabase>();
    QVERIFY(m_db->open(path().toStdString(), true, std::string()));
    // Column x has no declared type and stores values as bound. SQLite gives a column declared
    // datetime numeric affinity, yet a text such as "2021-05-01 00:00:00" is no number and stays
    // text.
    QVERIFY(m_db->exec(SqlStatement("CREATE TABLE t (i INTEGER, s TEXT, d datetime, x)")));
}

void TestRowvaneRows::cleanup()
{
    // The connection goes first, while the folder that holds its file still exists.
    m_db.reset();
    m_dir.reset();
}

void TestRowvaneRows::valuesAsTheDriverGivesThem_data()
{
    QTest::addColumn<QString>("literal");
    // SQL source, not values: each entry is pasted behind SELECT. The integers lie around the
    // 32-bit and 64-bit limits, and CAST of a blob to TEXT makes a text value from exact bytes,
    // even ones that a quoted literal could not carry.
    const char *const literals[] = {
        "NULL", "0", "42", "-7", "4294901760", "4294967301", "9223372036854775807", "-9223372036854775808",
        "0.5", "2.5", "-1.5", "3.0", "0.1", "1e20", "1e-7", "-2147483648.75",
        "''", "'text'", "'  12 '", "'12abc'", "'-3'", "'0x10'", "'2020-02-29 12:34:56'", "'2020-02-29'",
        "'2020-13-01'", "'Grüße 日本 😀'", "CAST(X'EFBBBF41' AS TEXT)", "CAST(X'EFBFBF' AS TEXT)", "CAST(X'EFBFBE' AS TEXT)", "CAST(X'F09FBFBF' AS TEXT)",
        "CAST(X'EFB790' AS TEXT)",
        "CAST(X'410042' AS TEXT)", "CAST(X'FF41' AS TEXT)", "CAST(X'C080' AS TEXT)", "CAST(X'EDA080' AS TEXT)",
        "CAST(X'F4908080' AS TEXT)", "CAST(X'E282' AS TEXT)", "X''", "X'48656C6C6F'", "X'FF00'",
        "X'323032302D30322D3239'", "X'3132'"};
    // The literal is also the row's name, so a failure shows at once which value it was.
    for (const char *literal : literals)
        QTest::newRow(literal) << QString::fromUtf8(literal);
}

// Every storage class and the odd texts (broken UTF-8 included), read as
// text, number and date-time, in a bound insert's column and as a literal.
void TestRowvaneRows::valuesAsTheDriverGivesThem()
{
    QFETCH(QString, literal);
    const std::string sql = "SELECT " + literal.toStdString() + " AS v";

    // A second, named connection to the file that m_db has open. The name has to be free again at
    // the end, as each data row adds it anew.
    QSqlDatabase reference = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reference"));
    reference.setDatabaseName(path());
    QVERIFY(reference.open());
    DriverValue expected;
    {
        // The query lives in a block of its own because removeDatabase expects no query of the
        // connection to be left. Only the converted copy in expected survives it.
        QSqlQuery query(reference);
        query.setForwardOnly(true);
        QVERIFY(query.exec(QString::fromStdString(sql)));
        QVERIFY(query.next());
        expected = driverValue(query.value(0));
    }
    reference.close();
    // The variable itself holds on to the connection, so it is emptied before the name is removed.
    reference = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("reference"));

    SelectQuery query = m_db->selectQuery(SqlStatement(sql));
    QVERIFY(query.isValid());
    QVERIFY(query.next());
    // The select names its column v; asking for "V" shows that the lookup ignores case.
    QCOMPARE(query.fieldIndex("V"), 0);
    // Compared as hex, so that a failure prints the exact bytes, including zero bytes and broken
    // UTF-8.
    QCOMPARE(QByteArray::fromStdString(query.getString(0)).toHex(), QByteArray::fromStdString(expected.text).toHex());
    QCOMPARE(query.getInt(0), expected.number);
    QCOMPARE(query.getDateTime(0), expected.dateTime);
    QVERIFY(!query.next());
}

// Asks both sides for the position of every name in every select. No position is written down
// here: the driver's record is the reference, and a name it does not find must give -1 from
// fieldIndex as well.
void TestRowvaneRows::columnNamesAsTheDriverFindsThem()
{
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (i, s) VALUES (1, 'a')")));
    const char *const selects[] = {"SELECT rowid, * FROM t", "SELECT count(*) FROM t", "SELECT last_insert_rowid()",
                                   "SELECT t.rowid AS id, s AS Name, i + 1 FROM t", "SELECT max(i), \"s\" FROM t",
                                   "SELECT u.i AS k, v.s FROM t AS u, t AS v"};
    // Plain names, other letter case, expressions, names behind a table or an alias, and half
    // names such as "t." and ".s". Most selects lack most of them, so the misses are compared too.
    const char *const names[] = {"rowid", "ROWID", "i", "s", "d", "x", "count(*)", "last_insert_rowid()", "id",
                                 "name", "NAME", "i + 1", "max(i)", "s", "\"s\"", "t.rowid", "T.I", "t.id", "u.k", "t.k", "v.s", "t.s",
                                 "t.", ".s", "", "missing"};
    QSqlDatabase reference = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reference"));
    reference.setDatabaseName(path());
    QVERIFY(reference.open());
    for (const char *sql : selects) {
        // Both queries end with each pass of the loop, so none is left when the reference
        // connection is removed below. No row is fetched: names must be known before the first
        // next().
        QSqlQuery driver(reference);
        QVERIFY(driver.exec(QString::fromLatin1(sql)));
        SelectQuery query = m_db->selectQuery(SqlStatement(sql));
        QVERIFY(query.isValid());
        for (const char *name : names) {
            // In "SELECT rowid, * FROM t", for example, rowid is at 0 and i at 1.
            const int expected = driver.record().indexOf(QString::fromLatin1(name));
            QVERIFY2(query.fieldIndex(name) == expected,
                     qPrintable(QStringLiteral("%1: %2 at %3").arg(QLatin1String(sql), QLatin1String(name)).arg(expected)));
        }
    }
    reference.close();
    reference = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("reference"));
}

// Walks a select from before its first row to past its end, then reads, writes and reads again on
// one connection while a select is still open.
void TestRowvaneRows::rowsInOrderAndEnd()
{
    {
        // The block ends this query before the inserts below write to the table.
        SelectQuery empty = m_db->selectQuery(SqlStatement("SELECT i FROM t"));
        QVERIFY(empty.isValid());
        QVERIFY(!empty.first());
        QVERIFY(!empty.next());
        QCOMPARE(empty.getInt(0), 0);
    }
    for (int i = 1; i <= 3; ++i) {
        SqlStatement insert("INSERT INTO t (i, s) VALUES (?, ?)");
        // Stores 10, 20 and 30, so the select from 20 upwards has two rows, "row 2" and "row 3".
        insert.bindInt(i * 10).bindText("row " + std::to_string(i));
        QVERIFY(m_db->exec(insert));
    }
    SqlStatement select("SELECT i, s FROM t WHERE i >= ? ORDER BY i");
    select.bindInt(20);
    SelectQuery query = m_db->selectQuery(select);
    QCOMPARE(query.getString(1), std::string()); // before the first row
    QVERIFY(query.first());
    // The refused call must not move the query either: the next line still reads 20.
    QVERIFY(!query.first()); // only before any row was read
    QCOMPARE(query.getInt(0), 20);
    QVERIFY(query.next());
    QCOMPARE(query.getString(1), std::string("row 3"));
    QVERIFY(!query.next());
    QCOMPARE(query.getString(1), std::string()); // after the last row
    // Asking again after the end must not start over, although SQLite itself would run a finished
    // statement anew when stepped again.
    QVERIFY(!query.next());

    // A write while another select is open, and a select of its result.
    SelectQuery open = m_db->selectQuery(SqlStatement("SELECT i FROM t ORDER BY i"));
    QVERIFY(open.next());
    // Changes the row on which the open select stands, but not the column it is ordered by, so its
    // next row is still 20.
    QVERIFY(m_db->exec(SqlStatement("UPDATE t SET s = 'changed' WHERE i = 10")));
    SelectQuery changed = m_db->selectQuery(SqlStatement("SELECT count(*) FROM t WHERE s = 'changed'"));
    QVERIFY(changed.next());
    QCOMPARE(changed.getInt(0), 1);
    QVERIFY(open.next());
    QCOMPARE(open.getInt(0), 20);
}

// Queries still held when their database closes, or is destroyed, have no
// rows left; the file can be opened again at once.
void TestRowvaneRows::openQueriesOutliveTheConnection()
{
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (i) VALUES (1), (2), (3)")));
    SelectQuery reading = m_db->selectQuery(SqlStatement("SELECT i FROM t"));
    // One query has a current row and the other was never stepped; closing has to deal with both.
    QVERIFY(reading.next());
    SelectQuery unread = m_db->selectQuery(SqlStatement("SELECT s FROM t"));
    QVERIFY(m_db->close());
    QVERIFY(!reading.next());
    // The row that was current is gone as well: the value was 1 and now reads 0, as without a row.
    QCOMPARE(reading.getInt(0), 0);
    QVERIFY(!unread.first());

    QVERIFY(m_db->open(path().toStdString(), true, std::string()));
    SelectQuery again = m_db->selectQuery(SqlStatement("SELECT count(*) FROM t"));
    QVERIFY(again.next());
    QCOMPARE(again.getInt(0), 3);
    // Destroys the database without close(), while the query stands on its only row; the result
    // must be the same as after close().
    m_db.reset();
    QVERIFY(!again.next());
    QCOMPARE(again.getString(0), std::string());
}

// Each connection keeps its own statements: two threads writing and reading
// their own files at once see only their own rows.
void TestRowvaneRows::connectionsOnTwoThreads()
{
    // Only the folder is needed here, as each thread opens a database of its own.
    m_db.reset();
    const int rows = 2000;
    bool ok[2] = {false, false};
    // Runs in both threads. The first failure clears good, which skips the remaining steps, and
    // the outcome goes into this thread's own element of ok, so the two never write to the same
    // one.
    auto work = [&](int which) {
        SqlDatabase db;
        const QString file = m_dir->filePath(QStringLiteral("thread%1.db").arg(which));
        bool good = db.open(file.toStdString(), true, std::string())
                    && db.exec(SqlStatement("CREATE TABLE r (n INTEGER, s TEXT)")) && db.begin();
        // Thread 0 stores 0 to 1999 and thread 1 stores 100000 to 101999. The ranges do not meet,
        // so a row from the other thread would be noticed by its number.
        for (int i = 0; good && i < rows; ++i) {
            SqlStatement insert("INSERT INTO r (n, s) VALUES (?, ?)");
            insert.bindInt(which * 100000 + i).bindText(std::to_string(which));
            good = db.exec(insert);
        }
        good = good && db.commit();
        SelectQuery query = db.selectQuery(SqlStatement("SELECT n, s FROM r ORDER BY n"));
        for (int i = 0; good && i < rows; ++i)
            good = query.next() && query.getInt(0) == which * 100000 + i && query.getString(1) == std::to_string(which);
        ok[which] = good && !query.next();
    };
    // The thread works on this function's locals by reference, which is why ok is read only after
    // wait() has returned.
    std::unique_ptr<QThread> other(QThread::create(work, 1));
    other->start();
    work(0);
    QVERIFY(other->wait(60000));
    QVERIFY(ok[0]);
    QVERIFY(ok[1]);
}

void TestRowvaneRows::dateTimesInTimeZones_data()
{
    QTest::addColumn<QByteArray>("zone");
    // Summer time both ways, half-hour and 45-minute zones, a skipped day,
    // and a zone with a half-hour summer shift.
    for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York", "America/St_Johns", "Asia/Kathmandu",
                             "Australia/Lord_Howe", "Pacific/Apia", "Europe/Moscow", "Africa/Casablanca"})
        QTest::newRow(zone) << QByteArray(zone);
}

// Rows read their date-times without asking mktime each time; every time
// must still come out as mktime gives it, around every change of offset.
void TestRowvaneRows::dateTimesInTimeZones()
{
    QFETCH(QByteArray, zone);
    // A null array means that TZ was not set, which differs from set but empty; the end of the
    // test puts back whichever it was.
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", zone);
    // Makes the C library take up the new TZ before any time is converted.
    tzset();
    // Edges of the calendar: in UTC the second before 1970 is -1, the value mktime also returns on
    // failure. 2011-12-30 is the day that Pacific/Apia skipped, and the 31st of February or April
    // does not exist.
    std::vector<std::string> texts = {"1970-01-01 00:00:00", "1969-12-31 23:59:59", "1970-01-01", "1900-01-01 00:00:00",
                                      "0001-01-01 00:00:00", "2038-01-19 03:14:08", "9999-12-31 23:59:60",
                                      "2020-02-31 10:00:00", "2021-04-31", "2011-12-30 12:00:00", "2011-12-29 23:59:59"};
    // Every 15 minutes through the days around the changes of a few years.
    for (int year : {1996, 2011, 2021, 2024}) {
        for (int month = 1; month <= 12; ++month) {
            // The list is the same for every month, so dates like 02-30 occur too, and both
            // functions must treat them alike.
            for (int day : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 25, 26, 27, 28, 29, 30, 31}) {
                // Dense days are the 25th onwards in every month, and the 1st to 14th in March,
                // April, September, October and November.
                const bool dense = day >= 25 || (day <= 14 && (month == 3 || month == 4 || month == 9
                                                                || month == 10 || month == 11));
                // A dense day gives 96 texts, 15 minutes apart; any other day gives midnight only,
                // because the step of 1440 ends the loop.
                for (int minute = 0; minute < 24 * 60; minute += dense ? 15 : 24 * 60) {
                    char text[32];
                    // The seconds vary with the minute: minute 75 gives 01:15:05, as 75 % 7 is 5.
                    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, minute / 60,
                                  minute % 60, minute % 7);
                    texts.push_back(text);
                }
            }
        }
    }
    int mismatches = 0;
    for (const std::string &text : texts) {
        // The count goes up only on a difference, since && stops before it otherwise. The first
        // four are printed and the rest just counted.
        if (Rowvane::parseLocalDateTimeInReadZone(text) != Rowvane::parseLocalDateTime(text) && ++mismatches < 5)
            qWarning("%s: %s", zone.constData(), text.c_str());
    }

    // And through the rows of a select.
    QVERIFY(m_db->begin());
    // Stores every seventh text, with its index in column i, so that a row read back can find the
    // text it came from.
    for (std::size_t i = 0; i < texts.size(); i += 7) {
        SqlStatement insert("INSERT INTO t (i, d) VALUES (?, ?)");
        insert.bindInt(int(i)).bindText(texts[i]);
        QVERIFY(m_db->exec(insert));
    }
    QVERIFY(m_db->commit());
    SelectQuery query = m_db->selectQuery(SqlStatement("SELECT i, d FROM t ORDER BY i"));
    int rows = 0;
    while (query.next()) {
        const std::string &text = texts[std::size_t(query.getInt(0))];
        if (query.getDateTime(1) != Rowvane::parseLocalDateTime(text) && ++mismatches < 5)
            qWarning("%s, row: %s", zone.constData(), text.c_str());
        ++rows;
    }
    query.close();
    if (previous.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
    // Rounded up: 8 texts would store indexes 0 and 7, and (8 + 6) / 7 is 2. These compares come
    // after TZ is put back because a failing one leaves the function at once.
    QCOMPARE(rows, int((texts.size() + 6) / 7));
    QCOMPARE(mismatches, 0);
}

// qExec returns 0 when all tests passed, which becomes the exit code.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    TestRowvaneRows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rowvane_rows.moc"
