#include "platform/rowvane/StatementCache.h"

#include <QByteArray>
#include <QVariant>

#include <sqlite3.h>

#include <cctype>

namespace Rowvane {

StatementCache::StatementCache(sqlite3 *connection)
    : m_connection(connection)
{
}

StatementCache::~StatementCache()
{
    clear();
}

void StatementCache::clear()
{
    for (auto &entry : m_statements)
        sqlite3_finalize(entry.second);
    m_statements.clear();
}

sqlite3_stmt *StatementCache::prepareOne(sqlite3 *connection, const std::string &sql, QString *error)
{
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(connection, sql.c_str(), int(sql.size()), &statement, &tail);
    if (rc != SQLITE_OK || !statement) {
        // An empty text prepares to no statement at all.
        *error = rc != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(connection))
                                 : QStringLiteral("the statement is empty");
        sqlite3_finalize(statement);
        return nullptr;
    }
    // One statement per call: a second one after it is refused, not skipped.
    const char *end = sql.c_str() + sql.size();
    while (tail && tail < end && std::isspace(static_cast<unsigned char>(*tail)))
        ++tail;
    if (tail && tail < end) {
        *error = QStringLiteral("Unable to execute multiple statements at a time");
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

sqlite3_stmt *StatementCache::prepared(const std::string &sql, QString *error)
{
    for (auto it = m_statements.begin(); it != m_statements.end(); ++it) {
        if (it->first == sql) {
            if (it + 1 != m_statements.end()) {
                auto entry = std::move(*it);
                m_statements.erase(it);
                m_statements.push_back(std::move(entry));
            }
            return m_statements.back().second;
        }
    }
    sqlite3_stmt *statement = prepareOne(m_connection, sql, error);
    if (!statement)
        return nullptr;
    if (m_statements.size() >= Capacity) {
        sqlite3_finalize(m_statements.front().second);
        m_statements.erase(m_statements.begin());
    }
    m_statements.emplace_back(sql, statement);
    return statement;
}

bool StatementCache::bindValues(sqlite3 *connection, sqlite3_stmt *statement, const QVariantList &values,
                                QString *error)
{
    if (sqlite3_bind_parameter_count(statement) != values.size()) {
        *error = QStringLiteral("Parameter count mismatch");
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else {
            switch (int(value.type())) {
            case QVariant::Int:
            case QVariant::UInt:
            case QVariant::LongLong:
            case QVariant::ULongLong:
            case QVariant::Bool:
                rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
                break;
            case QVariant::Double:
                rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
                break;
            case QVariant::ByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob(statement, i + 1, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(statement, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(connection));
            return false;
        }
    }
    return true;
}

bool StatementCache::exec(const SqlStatement &statement, int *rowsAffected, QString *error)
{
    sqlite3_stmt *prepared = this->prepared(statement.sql(), error);
    if (!prepared)
        return false;
    sqlite3_reset(prepared);
    sqlite3_clear_bindings(prepared);
    if (!bindValues(m_connection, prepared, statement.values(), error))
        return false;
    int rc;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        *error = QString::fromUtf8(sqlite3_errmsg(m_connection));
    else if (rowsAffected)
        *rowsAffected = sqlite3_changes(m_connection);
    // A reset statement holds no lock and no pending transaction.
    sqlite3_reset(prepared);
    return ok;
}

} // namespace Rowvane
