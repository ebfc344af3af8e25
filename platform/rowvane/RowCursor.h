#ifndef PLATFORM_ROWVANE_ROWCURSOR_H
#define PLATFORM_ROWVANE_ROWCURSOR_H

#include <QString>
#include <QtGlobal>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Rowvane {

// The rows of one select read straight from the SQLite connection, with the
// values given exactly as the Qt driver's rows would give them, but without
// a QVariant and two text conversions for every value. The statement is its
// own; its database ends it (close) before the connection closes.
class RowCursor
{
public:
    // Prepares, binds and runs `sql` up to its first row; null with `error`
    // set when any of it fails.
    static std::shared_ptr<RowCursor> start(sqlite3 *connection, const std::string &sql,
                                            const QVariantList &values, QString *error);

    ~RowCursor();
    RowCursor(const RowCursor &) = delete;
    RowCursor &operator=(const RowCursor &) = delete;

    bool next();
    bool first();
    int fieldIndex(const std::string &name) const;

    std::string getString(int index) const;
    std::int32_t getInt(int index) const;
    // The stored text of the value (what the Qt driver's value gives as a
    // string); false for NULL, a bad index or when no row is current.
    bool dateTimeText(int index, std::string *text) const;

    // Finalises the statement; no rows afterwards.
    void close();

private:
    explicit RowCursor(sqlite3_stmt *statement);
    bool hasValue(int index) const;
    std::string utf8Text(int index) const;

    sqlite3_stmt *m_statement;
    std::vector<std::string> m_names;
    std::vector<std::string> m_tables; // each column's own table, "" for none
    // The first step runs in start(); its row is handed out by the first next().
    bool m_firstRowPending = false;
    bool m_onRow = false;
    bool m_started = false;
};

// parseLocalDateTime with the time zone as last read (tzset): a cursor reads
// it once when it starts, and its rows are parsed without reading it again.
qint64 parseLocalDateTimeInReadZone(const std::string &text);

} // namespace Rowvane

#endif // PLATFORM_ROWVANE_ROWCURSOR_H
