#include "platform/rowvane/SqlDatabase.h"

#include "platform/rowvane/RowCursor.h"
#include "platform/rowvane/StatementCache.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <memory>

#include <sqlite3.h>

namespace Rowvane {

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("rowvane-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

bool prepareAndBind(QSqlQuery &query, const SqlStatement &statement)
{
    if (!query.prepare(QString::fromUtf8(statement.sql().data(), int(statement.sql().size()))))
        return false;
    for (const QVariant &value : statement.values())
        query.addBindValue(value);
    return true;
}

} // namespace

SqlDatabase::SqlDatabase()
    : m_connectionName(nextConnectionName())
{
}

SqlDatabase::~SqlDatabase()
{
    close();
}

bool SqlDatabase::open(const std::string &utf8Path, bool writable, const std::string &options)
{
    if (m_open || utf8Path.empty())
        return false;

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, m_connectionName);
        if (!db.isValid()) {
            m_lastError = QStringLiteral("the SQLite driver is not available");
            qWarning().noquote() << "rowvane: open:" << m_lastError;
            db = QSqlDatabase();
            dropConnection();
            return false;
        }
        db.setDatabaseName(QString::fromUtf8(utf8Path.data(), int(utf8Path.size())));
        QStringList connectOptions;
        if (!writable)
            connectOptions << QStringLiteral("QSQLITE_OPEN_READONLY");
        if (!options.empty())
            connectOptions << QString::fromUtf8(options.data(), int(options.size()));
        db.setConnectOptions(connectOptions.join(QLatin1Char(';')));

        bool usable = db.open();
        if (usable) {
            // SQLite opens lazily: only reading the schema tells a database
            // from a foreign or truncated file.
            QSqlQuery probe(db);
            usable = probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next();
            if (!usable)
                m_lastError = probe.lastError().text();
            probe.finish();
        } else {
            m_lastError = db.lastError().text();
        }
        if (!usable) {
            qWarning().noquote() << "rowvane: cannot open" << db.databaseName() << ":" << m_lastError;
            db.close();
            db = QSqlDatabase();
            dropConnection();
            return false;
        }
    }
    m_open = true;
    const QVariant handle = QSqlDatabase::database(m_connectionName, false).driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        if (sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData())) {
            m_statements = std::make_unique<StatementCache>(connection);
            m_handle = connection;
        }
    }
    return true;
}

bool SqlDatabase::close()
{
    if (!m_open)
        return true;
    // Prepared statements would keep the file open.
    for (const std::weak_ptr<RowCursor> &entry : m_cursors) {
        if (const std::shared_ptr<RowCursor> cursor = entry.lock())
            cursor->close();
    }
    m_cursors.clear();
    m_statements.reset();
    m_handle = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    dropConnection();
    m_open = false;
    return true;
}

bool SqlDatabase::isOpen() const
{
    return m_open;
}

bool SqlDatabase::exec(const SqlStatement &statement, int *rowsAffected)
{
    if (!m_open)
        return false;
    bool ok = false;
    if (m_statements) {
        QString error;
        ok = m_statements->exec(statement, rowsAffected, &error);
        if (!ok)
            m_lastError = error;
    } else {
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        ok = prepareAndBind(query, statement) && query.exec();
        if (!ok)
            m_lastError = query.lastError().text();
        else if (rowsAffected)
            *rowsAffected = query.numRowsAffected();
        query.finish();
    }
    if (!ok)
        qWarning().noquote() << "rowvane: statement failed:" << QString::fromStdString(statement.sql()).left(160)
                             << ":" << m_lastError;
    return ok;
}

bool SqlDatabase::begin()
{
    return runTransactionStatement("BEGIN");
}

bool SqlDatabase::commit()
{
    return runTransactionStatement("COMMIT");
}

bool SqlDatabase::rollback()
{
    return runTransactionStatement("ROLLBACK");
}

SelectQuery SqlDatabase::selectQuery(const SqlStatement &statement)
{
    if (!m_open)
        return SelectQuery();
    if (m_handle) {
        QString error;
        std::shared_ptr<RowCursor> cursor = RowCursor::start(m_handle, statement.sql(), statement.values(), &error);
        if (!cursor) {
            m_lastError = error;
            qWarning().noquote() << "rowvane: select failed:" << QString::fromStdString(statement.sql()).left(160)
                                 << ":" << m_lastError;
            return SelectQuery();
        }
        m_cursors.erase(std::remove_if(m_cursors.begin(), m_cursors.end(),
                                       [](const std::weak_ptr<RowCursor> &entry) { return entry.expired(); }),
                        m_cursors.end());
        m_cursors.push_back(cursor);
        return SelectQuery(std::move(cursor));
    }
    auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
    query->setForwardOnly(true);
    if (!prepareAndBind(*query, statement) || !query->exec()) {
        m_lastError = query->lastError().text();
        qWarning().noquote() << "rowvane: select failed:" << QString::fromStdString(statement.sql()).left(160)
                             << ":" << m_lastError;
        query->finish();
        return SelectQuery();
    }
    return SelectQuery(std::move(query));
}

std::string SqlDatabase::lastError() const
{
    return m_lastError.toStdString();
}

bool SqlDatabase::runTransactionStatement(const char *sql)
{
    if (!m_open)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    const bool ok = query.exec(QLatin1String(sql));
    if (!ok) {
        m_lastError = query.lastError().text();
        qWarning().noquote() << "rowvane:" << sql << "failed:" << m_lastError;
    }
    query.finish();
    return ok;
}

void SqlDatabase::dropConnection()
{
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

} // namespace Rowvane
