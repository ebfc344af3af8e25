#ifndef PLATFORM_ROWVANE_SELECTQUERY_H
#define PLATFORM_ROWVANE_SELECTQUERY_H

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>

class QSqlQuery;

namespace Rowvane {

class RowCursor;

// The result rows of one select, read forward. Holds the statement's cursor
// until it is destroyed or closed; close it before a commit, rollback or
// close of its database. A query whose statement failed has no rows.
class SelectQuery
{
public:
    // What getDateTime gives for NULL or text that is not a date-time.
    static constexpr qint64 NoDateTime = 4291722061LL;

    SelectQuery();
    SelectQuery(SelectQuery &&other) noexcept;
    SelectQuery &operator=(SelectQuery &&other) noexcept;
    SelectQuery(const SelectQuery &) = delete;
    SelectQuery &operator=(const SelectQuery &) = delete;
    ~SelectQuery();

    // Whether the statement ran.
    bool isValid() const;

    // To the next row (the first one on the first call); false after the last.
    bool next();
    // To the first row; only before any row was read.
    bool first();

    // Index of a result column by name ("rowid", "count(*)" and
    // "last_insert_rowid()" included); -1 when there is none.
    int fieldIndex(const std::string &name) const;

    // Values of the current row. NULL and a bad index give "", 0 and NoDateTime.
    std::string getString(int index) const;
    // The low 32 bits of the stored integer.
    std::int32_t getInt(int index) const;
    // Stored local time "yyyy-MM-dd hh:mm:ss" (or only the date) as seconds
    // since 1970.
    qint64 getDateTime(int index) const;

    // Releases the cursor; the query then has no rows.
    void close();

private:
    friend class SqlDatabase;
    explicit SelectQuery(std::unique_ptr<QSqlQuery> query);
    explicit SelectQuery(std::shared_ptr<RowCursor> cursor);

    // Rows through Qt, or straight from the connection's SQLite handle.
    std::unique_ptr<QSqlQuery> m_query;
    std::shared_ptr<RowCursor> m_cursor;
};

// Seconds since 1970 of a local "yyyy-MM-dd hh:mm:ss" or "yyyy-MM-dd" text;
// SelectQuery::NoDateTime for anything else.
qint64 parseLocalDateTime(const std::string &text);

} // namespace Rowvane

#endif // PLATFORM_ROWVANE_SELECTQUERY_H
