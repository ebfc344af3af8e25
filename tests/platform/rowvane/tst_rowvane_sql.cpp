/*
 * Tests the SQL wrapper through its public calls: opening and refusing files, binding and reading
 * values, transactions, failures and the reuse of statements. Every test function and data row
 * starts with an empty folder and a SqlDatabase that is not yet open; most then call openScratch
 * for a file with the table t. Values go in through a SqlStatement, bound in placeholder order,
 * and come back through a SelectQuery on the same connection. The tests of opening also need the
 * template database in the folder that KORVESSA_BIN_DIR names.
 */
#include "platform/rowvane/SqlDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Rowvane::SelectQuery;
using Rowvane::SqlDatabase;
using Rowvane::SqlStatement;

namespace {

// A file that cannot be opened reads as empty, so callers that need content have to check the
// size.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The file is closed on return, so the database opens the finished
// content.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// With the variable unset this is a path in the root folder, and the tests that use the template
// fail at their first check of it.
QString templatePath()
{
    return qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/CollectionDatabase.db");
}

} // namespace

class TestRowvaneSql : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openRefusesWhatIsNoDatabase_data();
    void openRefusesWhatIsNoDatabase();
    void openTwiceAndClosed();
    void textsRoundTripAsBoundValues_data();
    void textsRoundTripAsBoundValues();
    void numbersKeepTheirBits();
    void dateTimeText_data();
    void dateTimeText();
    void nullColumnsAndBadIndexes();
    void fieldIndexByName();
    void rollbackUndoesAndCommitKeeps();
    void statementAtTheBoundValueLimit();
    void failingStatementsReportFalse();
    void reusedStatementsBindAfresh();

private:
    void openScratch();
    QString scratchPath() const { return m_dir->filePath(QStringLiteral("scratch.db")); }
    int count(const char *sql);

    // Declared before m_db, so the database is destroyed before the folder that holds its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqlDatabase> m_db;
};

// Leaves the database closed, because the tests of open() prepare different files first.
void TestRowvaneSql::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<SqlDatabase>();
}

void TestRowvaneSql::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

// The columns of t have no type, so SQLite keeps each value in the type it was bound with. A
// failing QVERIFY here returns from this helper only, not from the test that called it.
void TestRowvaneSql::openScratch()
{
    QVERIFY(m_db->open(scratchPath().toStdString(), true, std::string()));
    QVERIFY(m_db->exec(SqlStatement("CREATE TABLE t (a, b, c)")));
}

// Returns the first column of the first row, or -1 without a row, so a select that fails cannot
// pass for a count of 0. The query ends on return and leaves nothing open for the caller's next
// write or close.
int TestRowvaneSql::count(const char *sql)
{
    SelectQuery query = m_db->selectQuery(SqlStatement(sql));
    return query.next() ? query.getInt(0) : -1;
}

void TestRowvaneSql::openRefusesWhatIsNoDatabase_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray database = readAll(templatePath());
    // Fails early if the template is missing, and makes sure that half of it is still more than
    // 4096 bytes, far beyond the file header.
    QVERIFY(database.size() > 8192);
    QTest::newRow("text file") << QByteArray("file_name;file_dir\nnot a database\n");
    QTest::newRow("random bytes") << QByteArray(4096, '\x5a');
    // Begins like a real database but lacks half of its content, so a check of the first bytes
    // alone would accept it.
    QTest::newRow("truncated database") << database.left(database.size() / 2);
    // The header of an SQLite file is 100 bytes long; here nothing follows it.
    QTest::newRow("database header only") << database.left(100);
}

// Refusing is not enough: the file must keep its exact bytes and no journal may appear beside it,
// so open() must not write to a file it turns down. The connection has to stay closed as well.
void TestRowvaneSql::openRefusesWhatIsNoDatabase()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeAll(scratchPath(), content));
    QVERIFY(!m_db->open(scratchPath().toStdString(), true, std::string()));
    QVERIFY(!m_db->isOpen());
    QCOMPARE(readAll(scratchPath()), content);
    QVERIFY(!QFile::exists(scratchPath() + QStringLiteral("-journal")));
}

void TestRowvaneSql::openTwiceAndClosed()
{
    // SQLite itself takes an empty name as a request for a temporary database; the wrapper must
    // refuse it.
    QVERIFY(!m_db->open(std::string(), true, std::string()));
    QVERIFY(!m_db->open(m_dir->filePath(QStringLiteral("no/such/folder/x.db")).toStdString(), true, std::string()));

    QVERIFY(QFile::copy(templatePath(), scratchPath()));
    QVERIFY(m_db->open(scratchPath().toStdString(), true, std::string()));
    // The second open is refused and the first connection stays in use, as the count after it
    // shows.
    QVERIFY(!m_db->open(scratchPath().toStdString(), true, std::string()));
    QVERIFY(m_db->isOpen());
    QCOMPARE(count("SELECT count(*) FROM version_upgrade"), 1);

    QVERIFY(m_db->close());
    // Closing a closed database counts as success, while exec and begin on it fail.
    QVERIFY(m_db->close());
    QVERIFY(!m_db->exec(SqlStatement("DELETE FROM version_upgrade")));
    QVERIFY(!m_db->begin());
    // A select on a closed database still returns an object; it is not valid and has no rows.
    SelectQuery query = m_db->selectQuery(SqlStatement("SELECT 1"));
    QVERIFY(!query.isValid());
    QVERIFY(!query.next());

    // A read-only connection cannot write.
    QVERIFY(m_db->open(scratchPath().toStdString(), false, std::string()));
    // Without a WHERE this would empty the table, so the count of 1 below shows that nothing was
    // deleted.
    QVERIFY(!m_db->exec(SqlStatement("DELETE FROM version_upgrade")));
    QCOMPARE(count("SELECT count(*) FROM version_upgrade"), 1);
}

// Texts that would end the literal, start a comment or add a placeholder if they were pasted into
// the statement. As bound values they must come back byte for byte.
void TestRowvaneSql::textsRoundTripAsBoundValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien's pump");
    QTest::newRow("two apostrophes") << QStringLiteral("it''s");
    QTest::newRow("statement end") << QStringLiteral("x'); DROP TABLE t; --");
    QTest::newRow("comment") << QStringLiteral("-- nothing after");
    QTest::newRow("question mark") << QStringLiteral("why ? not");
    QTest::newRow("non-latin") << QStringLiteral("热像仪 Ärger");
    QTest::newRow("empty") << QString(QLatin1String(""));
}

void TestRowvaneSql::textsRoundTripAsBoundValues()
{
    QFETCH(QString, text);
    openScratch();
    const std::string utf8 = text.toUtf8().toStdString();
    SqlStatement insert("INSERT INTO t (a, b) VALUES (?, ?)");
    insert.bindText(utf8).bindInt(1);
    QVERIFY(m_db->exec(insert));

    // Finds the row by the same bound text. The empty text has to be stored as text for this to
    // match, since a comparison with NULL is never true.
    SqlStatement select("SELECT a, typeof(a) AS kind FROM t WHERE a = ?");
    select.bindText(utf8);
    SelectQuery query = m_db->selectQuery(select);
    QVERIFY(query.next());
    QCOMPARE(query.getString(query.fieldIndex("a")), utf8);
    QCOMPARE(query.getString(query.fieldIndex("kind")), std::string("text"));
    QVERIFY(!query.next());
    query.close();
    // The table still exists and holds one row, so nothing inside the text was run as SQL.
    QCOMPARE(count("SELECT count(*) FROM t"), 1);
}

void TestRowvaneSql::numbersKeepTheirBits()
{
    openScratch();
    SqlStatement insert("INSERT INTO t (a, b, c) VALUES (?, ?, ?)");
    // 0xFFFF0000 is 4294901760 and has to be stored as that; taken as a signed 32-bit number it
    // would become -65536.
    insert.bindUnsigned(0xFFFF0000u).bindBool(true).bindInt(-7);
    QVERIFY(m_db->exec(insert));
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (a, b, c) VALUES (4294967301, 0, 2)")));

    SelectQuery query = m_db->selectQuery(SqlStatement("SELECT a, b, c FROM t ORDER BY rowid"));
    QVERIFY(query.next());
    QCOMPARE(query.getString(0), std::string("4294901760")); // stored positive
    // getInt returns the low 32 bits as a signed number, here -65536, and the cast brings the
    // unsigned value back.
    QCOMPARE(std::uint32_t(query.getInt(0)), 0xFFFF0000u);
    QCOMPARE(query.getInt(1), 1);
    QCOMPARE(query.getInt(2), -7);
    QVERIFY(query.next());
    QCOMPARE(query.getInt(0), 5); // low 32 bits of 2^32 + 5
    QCOMPARE(query.getInt(1), 0);
}

// The expected seconds are those of UTC, while the text is read as local time, so these rows need
// a process whose local zone is UTC. A date without a time means midnight; anything that does not
// fit the form as a whole gives NoDateTime.
void TestRowvaneSql::dateTimeText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("no-date value") << QStringLiteral("2105-12-31 17:01:01") << qint64(4291722061LL);
    QTest::newRow("epoch") << QStringLiteral("1970-01-01 00:00:00") << qint64(0);
    QTest::newRow("leap day") << QStringLiteral("2024-02-29 12:30:45") << qint64(1709209845);
    QTest::newRow("date only") << QStringLiteral("2021-05-01") << qint64(1619827200);
    QTest::newRow("month 13") << QStringLiteral("2021-13-01 00:00:00") << SelectQuery::NoDateTime;
    QTest::newRow("trailing text") << QStringLiteral("2021-05-01 00:00:00x") << SelectQuery::NoDateTime;
    QTest::newRow("slashes") << QStringLiteral("2021/05/01 00:00:00") << SelectQuery::NoDateTime;
    QTest::newRow("empty") << QString(QLatin1String("")) << SelectQuery::NoDateTime;
    QTest::newRow("words") << QStringLiteral("yesterday") << SelectQuery::NoDateTime;
}

void TestRowvaneSql::dateTimeText()
{
    QFETCH(QString, stored);
    QFETCH(qint64, seconds);
    openScratch();
    SqlStatement insert("INSERT INTO t (a) VALUES (?)");
    insert.bindText(stored.toStdString());
    QVERIFY(m_db->exec(insert));
    SelectQuery query = m_db->selectQuery(SqlStatement("SELECT a FROM t"));
    QVERIFY(query.next());
    QCOMPARE(query.getDateTime(0), seconds);
}

// A NULL, an index outside the three columns and a query without a current row all read alike:
// empty text, 0 or NoDateTime.
void TestRowvaneSql::nullColumnsAndBadIndexes()
{
    openScratch();
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (a, b, c) VALUES (NULL, NULL, NULL)")));
    SelectQuery query = m_db->selectQuery(SqlStatement("SELECT a, b, c FROM t"));
    // Before the first row nothing is read.
    QCOMPARE(query.getInt(0), 0);
    QVERIFY(query.first());
    QCOMPARE(query.getString(0), std::string());
    QCOMPARE(query.getInt(1), 0);
    QCOMPARE(query.getDateTime(2), SelectQuery::NoDateTime);
    QCOMPARE(query.getString(7), std::string());
    QCOMPARE(query.getInt(-1), 0);
    QCOMPARE(query.getDateTime(9), SelectQuery::NoDateTime);
    QVERIFY(!query.next());
    // The single row has been read and passed, and first() does not go back to it.
    QVERIFY(!query.first());
}

void TestRowvaneSql::fieldIndexByName()
{
    openScratch();
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (a) VALUES (1)")));
    // The second row makes both the count and the last rowid 2.
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (a) VALUES (2)")));
    {
        // The star adds a, b and c after rowid, which puts c at 3. The names are asked for before
        // any row is read.
        SelectQuery query = m_db->selectQuery(SqlStatement("SELECT rowid, * FROM t"));
        QCOMPARE(query.fieldIndex("rowid"), 0);
        QCOMPARE(query.fieldIndex("c"), 3);
        QCOMPARE(query.fieldIndex("missing"), -1);
    }
    SelectQuery count = m_db->selectQuery(SqlStatement("SELECT count(*) FROM t"));
    QVERIFY(count.first());
    // A column without an alias is found by the text of its expression.
    QCOMPARE(count.getInt(count.fieldIndex("count(*)")), 2);
    // SQLite keeps the last rowid for each connection, so this has to run on the one that made the
    // inserts.
    SelectQuery last = m_db->selectQuery(SqlStatement("SELECT last_insert_rowid()"));
    QVERIFY(last.next());
    QCOMPARE(last.getInt(last.fieldIndex("last_insert_rowid()")), 2);
}

// Both inserts succeed inside the transaction, so the count of 0 comes from the rollback and not
// from a failed write.
void TestRowvaneSql::rollbackUndoesAndCommitKeeps()
{
    openScratch();
    QVERIFY(m_db->begin());
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (a) VALUES (1)")));
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (a) VALUES (2)")));
    QVERIFY(m_db->rollback());
    QCOMPARE(count("SELECT count(*) FROM t"), 0);

    QVERIFY(m_db->begin());
    // The refused begin must leave the first transaction open: the insert and the commit below
    // still belong to it.
    QVERIFY(!m_db->begin()); // no nested transactions
    int changed = 0;
    // The optional second argument receives the number of changed rows, 3 for this one statement.
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (a) VALUES (1), (2), (3)"), &changed));
    QCOMPARE(changed, 3);
    QVERIFY(m_db->commit());
    // The transaction has ended, so there is nothing left to commit.
    QVERIFY(!m_db->commit());
    QCOMPARE(count("SELECT count(*) FROM t"), 3);

    // The changes are in the file, not only in this connection.
    QVERIFY(m_db->close());
    // Opened read-only this time, which is enough to read what the commit left in the file.
    QVERIFY(m_db->open(scratchPath().toStdString(), false, std::string()));
    QCOMPARE(count("SELECT count(*) FROM t"), 3);
}

void TestRowvaneSql::statementAtTheBoundValueLimit()
{
    openScratch();
    // The list below runs from 1 to MaxBoundValues. A count of 2 means that 5 and 32766 are in it
    // and 40000 is not, so the limit is at least 32766 and below 40000.
    QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (a) VALUES (5), (32766), (40000)")));
    const int values = SqlStatement::MaxBoundValues;
    SqlStatement select("SELECT count(*) FROM t WHERE a IN (" + SqlStatement::placeholders(values) + ")");
    for (int i = 1; i <= values; ++i)
        select.bindInt(i);
    SelectQuery query = m_db->selectQuery(select);
    QVERIFY(query.next());
    QCOMPARE(query.getInt(0), 2);

    // Two rows of three values: the groups are joined by commas, ready to follow VALUES. No
    // placeholders at all give an empty string.
    QCOMPARE(SqlStatement::rowPlaceholders(2, 3), std::string("(?,?,?),(?,?,?)"));
    QCOMPARE(SqlStatement::placeholders(0), std::string());
}

void TestRowvaneSql::failingStatementsReportFalse()
{
    openScratch();
    QVERIFY(!m_db->exec(SqlStatement("INSERT INTO missing_table (a) VALUES (1)")));
    QVERIFY(!m_db->lastError().empty());
    // Fewer or more values than placeholders.
    SqlStatement tooFew("INSERT INTO t (a, b) VALUES (?, ?)");
    tooFew.bindInt(1);
    // SQLite would take the missing value as NULL and insert the row; the wrapper has to refuse
    // the statement instead.
    QVERIFY(!m_db->exec(tooFew));
    // Only one statement per call: the second is never run.
    QVERIFY(!m_db->exec(SqlStatement("INSERT INTO t (a) VALUES (1); DELETE FROM t")));
    // The table exists but the column does not, so preparing fails and the query is not valid.
    SelectQuery bad = m_db->selectQuery(SqlStatement("SELECT nothing FROM t"));
    QVERIFY(!bad.isValid());
    QVERIFY(!bad.next());
    // Nothing was inserted: the first statement of the pair above did not run either.
    QCOMPARE(count("SELECT count(*) FROM t"), 0);
}

// Statements are prepared once and kept: each run binds its own values.
void TestRowvaneSql::reusedStatementsBindAfresh()
{
    openScratch();
    for (int i = 1; i <= 3; ++i) {
        // A new object on each pass but the same text, so a statement kept from the pass before
        // can serve again with other values.
        SqlStatement insert("INSERT INTO t (a, b, c) VALUES (?, ?, ?)");
        insert.bindInt(i).bindText("row " + std::to_string(i)).bindInt(i * 10);
        QVERIFY(m_db->exec(insert));
    }
    // The values of the run before are never taken for missing ones.
    SqlStatement tooFew("INSERT INTO t (a, b, c) VALUES (?, ?, ?)");
    // The same text as in the loop, with one value of three. Left-over values of the last pass
    // would add a row with "row 3" and 30, making the count 4 and the sum 90.
    tooFew.bindInt(7);
    QVERIFY(!m_db->exec(tooFew));
    QCOMPARE(count("SELECT count(*) FROM t"), 3);
    // 10 + 20 + 30, so each pass stored its own value.
    QCOMPARE(count("SELECT sum(c) FROM t"), 60);
    QCOMPARE(count("SELECT count(*) FROM t WHERE b = 'row 2'"), 1);
    // More statement texts than are kept: each still runs.
    for (int i = 0; i < 40; ++i)
        QVERIFY(m_db->exec(SqlStatement("INSERT INTO t (a) VALUES (" + std::to_string(i) + ")")));
    // The 3 rows from the first loop and 40 from the second, whose statements all differ in text.
    QCOMPARE(count("SELECT count(*) FROM t"), 43);
    // Kept statements do not keep the file from closing and opening again.
    QVERIFY(m_db->close());
    QVERIFY(m_db->open(scratchPath().toStdString(), true, std::string()));
    // The rows were written without begin(), so each insert was already in the file before the
    // close.
    QCOMPARE(count("SELECT count(*) FROM t"), 43);
}

// The exit code is 0 only if every test passed.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    TestRowvaneSql test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rowvane_sql.moc"
