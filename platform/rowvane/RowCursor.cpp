#include "platform/rowvane/RowCursor.h"

#include "platform/rowvane/StatementCache.h"

#include <QByteArray>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>
#include <ctime>

namespace Rowvane {

namespace {

bool sameNameIgnoringCase(const char *a, std::size_t length, const std::string &b)
{
    if (b.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Strict UTF-8 without U+FFFE and U+FFFF (which SQLite's UTF-16 reading
// turns into U+FFFD): such text survives the driver's trip through UTF-16
// and back unchanged, so it can be handed out as stored.
bool isStrictUtf8(const unsigned char *text, std::size_t size)
{
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = text[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t code = 0;
        std::uint32_t lowest = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
            lowest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
            lowest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
            lowest = 0x10000;
        } else {
            return false;
        }
        if (size - i <= std::size_t(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char follow = text[i + std::size_t(k)];
            if ((follow & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (follow & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || (code & ~1u) == 0xFFFE)
            return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

} // namespace

std::shared_ptr<RowCursor> RowCursor::start(sqlite3 *connection, const std::string &sql,
                                            const QVariantList &values, QString *error)
{
    sqlite3_stmt *statement = StatementCache::prepareOne(connection, sql, error);
    if (!statement)
        return nullptr;
    std::shared_ptr<RowCursor> cursor(new RowCursor(statement));
    // The zone its date-times are read in, once for all its rows.
    tzset();
    if (!StatementCache::bindValues(connection, statement, values, error))
        return nullptr;
    const int step = sqlite3_step(statement);
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(connection));
        return nullptr;
    }
    cursor->m_firstRowPending = step == SQLITE_ROW;
    if (step == SQLITE_DONE) {
        // Nothing to read: let go of any lock at once.
        sqlite3_reset(statement);
    }
    const int columns = sqlite3_column_count(statement);
    cursor->m_names.reserve(std::size_t(columns));
    cursor->m_tables.reserve(std::size_t(columns));
    for (int i = 0; i < columns; ++i) {
        const char *name = sqlite3_column_name(statement, i);
        const char *table = sqlite3_column_table_name(statement, i);
        cursor->m_names.emplace_back(name ? name : "");
        cursor->m_tables.emplace_back(table ? table : "");
    }
    return cursor;
}

RowCursor::RowCursor(sqlite3_stmt *statement)
    : m_statement(statement)
{
}

RowCursor::~RowCursor()
{
    close();
}

void RowCursor::close()
{
    if (m_statement) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    m_onRow = false;
    m_firstRowPending = false;
}

bool RowCursor::next()
{
    m_started = true;
    if (!m_statement) {
        m_onRow = false;
        return false;
    }
    if (m_firstRowPending) {
        m_firstRowPending = false;
        m_onRow = true;
        return true;
    }
    if (!m_onRow)
        return false;
    m_onRow = sqlite3_step(m_statement) == SQLITE_ROW;
    if (!m_onRow)
        sqlite3_reset(m_statement);
    return m_onRow;
}

bool RowCursor::first()
{
    if (m_started)
        return false;
    return next();
}

int RowCursor::fieldIndex(const std::string &name) const
{
    // The whole name, or "table.column" by the column's own table.
    const std::size_t dot = name.find('.');
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (sameNameIgnoringCase(name.data(), name.size(), m_names[i]))
            return int(i);
        if (dot != std::string::npos && sameNameIgnoringCase(name.data() + dot + 1, name.size() - dot - 1, m_names[i])
            && sameNameIgnoringCase(name.data(), dot, m_tables[i]))
            return int(i);
    }
    return -1;
}

bool RowCursor::hasValue(int index) const
{
    return m_onRow && index >= 0 && index < int(m_names.size())
           && sqlite3_column_type(m_statement, index) != SQLITE_NULL;
}

std::string RowCursor::utf8Text(int index) const
{
    const unsigned char *text = sqlite3_column_text(m_statement, index);
    const int size = sqlite3_column_bytes(m_statement, index);
    if (text && isStrictUtf8(text, std::size_t(size)))
        return std::string(reinterpret_cast<const char *>(text), std::size_t(size));
    // Broken UTF-8 comes out as the driver's UTF-16 reading of it gives it.
    const void *wide = sqlite3_column_text16(m_statement, index);
    const int wideBytes = sqlite3_column_bytes16(m_statement, index);
    return QString(static_cast<const QChar *>(wide), wideBytes / int(sizeof(QChar))).toUtf8().toStdString();
}

std::string RowCursor::getString(int index) const
{
    if (!hasValue(index))
        return std::string();
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return std::to_string(static_cast<long long>(sqlite3_column_int64(m_statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, index)).toString().toUtf8().toStdString();
    case SQLITE_BLOB: {
        const void *bytes = sqlite3_column_blob(m_statement, index);
        const int size = sqlite3_column_bytes(m_statement, index);
        return bytes ? std::string(static_cast<const char *>(bytes), std::size_t(size)) : std::string();
    }
    default:
        return utf8Text(index);
    }
}

std::int32_t RowCursor::getInt(int index) const
{
    if (!hasValue(index))
        return 0;
    qlonglong value = 0;
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        value = sqlite3_column_int64(m_statement, index);
        break;
    case SQLITE_FLOAT:
        value = QVariant(sqlite3_column_double(m_statement, index)).toLongLong();
        break;
    case SQLITE_BLOB: {
        const int size = sqlite3_column_bytes(m_statement, index);
        const char *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, index));
        value = QVariant(QByteArray(bytes, size)).toLongLong();
        break;
    }
    default:
        value = QVariant(QString::fromStdString(utf8Text(index))).toLongLong();
        break;
    }
    return std::int32_t(std::uint32_t(quint64(value)));
}

bool RowCursor::dateTimeText(int index, std::string *text) const
{
    if (!hasValue(index))
        return false;
    if (sqlite3_column_type(m_statement, index) == SQLITE_BLOB) {
        const int size = sqlite3_column_bytes(m_statement, index);
        const char *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, index));
        *text = QVariant(QByteArray(bytes, size)).toString().toStdString();
        return true;
    }
    *text = getString(index);
    return true;
}

} // namespace Rowvane
