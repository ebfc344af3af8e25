#ifndef PLATFORM_ROWVANE_SQLDATABASE_H
#define PLATFORM_ROWVANE_SQLDATABASE_H

#include "platform/rowvane/SelectQuery.h"
#include "platform/rowvane/SqlStatement.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace Rowvane {

class RowCursor;
class StatementCache;

// One connection to an SQLite database file, under a connection name of its
// own. Use it on the thread that opened it. Outside begin/commit every
// statement is committed on its own.
class SqlDatabase
{
public:
    SqlDatabase();
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase &) = delete;
    SqlDatabase &operator=(const SqlDatabase &) = delete;

    // Opens the file at the UTF-8 path, read-write (created when missing) or
    // read-only, with extra driver options ("KEY=value;..."; may be empty).
    // False when already open, or when the file is not a usable database:
    // the schema table must be readable.
    bool open(const std::string &utf8Path, bool writable, const std::string &options);
    // True when the connection is closed afterwards.
    bool close();
    bool isOpen() const;

    // Runs one statement with its bound values; `rowsAffected` gets the
    // count of changed rows when given.
    bool exec(const SqlStatement &statement, int *rowsAffected = nullptr);

    bool begin();
    bool commit();
    bool rollback();

    // Runs a select; the result is positioned before its first row and has
    // no rows when the statement failed.
    SelectQuery selectQuery(const SqlStatement &statement);

    // The driver's text of the last failure.
    std::string lastError() const;

private:
    bool runTransactionStatement(const char *sql);
    void dropConnection();

    QString m_connectionName;
    // The connection's prepared statements, when the driver hands out its
    // SQLite connection; statements go through Qt otherwise.
    std::unique_ptr<StatementCache> m_statements;
    sqlite3 *m_handle = nullptr;
    // Selects read straight from the handle; ended before it closes.
    std::vector<std::weak_ptr<RowCursor>> m_cursors;
    QString m_lastError;
    bool m_open = false;
};

} // namespace Rowvane

#endif // PLATFORM_ROWVANE_SQLDATABASE_H
