#ifndef PLATFORM_ROWVANE_STATEMENTCACHE_H
#define PLATFORM_ROWVANE_STATEMENTCACHE_H

#include "platform/rowvane/SqlStatement.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Rowvane {

// The prepared statements of one SQLite connection, kept by their text and
// reused, with values bound by position. A batch repeats the same statement
// text many times; preparing it again each time, and binding by name, cost
// more than running it.
class StatementCache
{
public:
    // Most statements kept; the least recently used one is finalised first.
    static constexpr std::size_t Capacity = 16;

    explicit StatementCache(sqlite3 *connection);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // Runs one statement to its end; `rowsAffected` gets the count of changed
    // rows when given, `error` the engine's text on failure.
    bool exec(const SqlStatement &statement, int *rowsAffected, QString *error);
    // Finalises every kept statement (before the connection closes).
    void clear();

    // Prepares the one statement of `sql`; null with `error` set when it
    // fails, is empty or is followed by a second statement.
    static sqlite3_stmt *prepareOne(sqlite3 *connection, const std::string &sql, QString *error);
    // Binds `values` by position, after checking that they fill every
    // placeholder; `error` gets the reason on failure.
    static bool bindValues(sqlite3 *connection, sqlite3_stmt *statement, const QVariantList &values,
                           QString *error);

private:
    sqlite3_stmt *prepared(const std::string &sql, QString *error);

    sqlite3 *m_connection;
    std::vector<std::pair<std::string, sqlite3_stmt *>> m_statements; // most recently used last
};

} // namespace Rowvane

#endif // PLATFORM_ROWVANE_STATEMENTCACHE_H
