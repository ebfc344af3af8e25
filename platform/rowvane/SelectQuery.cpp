#include "platform/rowvane/SelectQuery.h"

#include "platform/rowvane/RowCursor.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cstdio>
#include <ctime>

namespace Rowvane {

namespace {

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

qint64 parseLocalDateTime(const std::string &text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int consumed = 0;
    if (text.size() == 10) {
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3)
            return SelectQuery::NoDateTime;
    } else if (text.size() == 19) {
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour,
                        &minute, &second, &consumed)
            != 6)
            return SelectQuery::NoDateTime;
    } else {
        return SelectQuery::NoDateTime;
    }
    if (consumed != int(text.size()) || text[4] != '-' || text[7] != '-')
        return SelectQuery::NoDateTime;
    if (!inRange(month, 1, 12) || !inRange(day, 1, 31) || !inRange(hour, 0, 23)
        || !inRange(minute, 0, 59) || !inRange(second, 0, 60))
        return SelectQuery::NoDateTime;

    std::tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == std::time_t(-1) && !(year == 1969 || year == 1970))
        return SelectQuery::NoDateTime;
    return qint64(seconds);
}

SelectQuery::SelectQuery() = default;

SelectQuery::SelectQuery(std::unique_ptr<QSqlQuery> query)
    : m_query(std::move(query))
{
}

SelectQuery::SelectQuery(std::shared_ptr<RowCursor> cursor)
    : m_cursor(std::move(cursor))
{
}

SelectQuery::SelectQuery(SelectQuery &&other) noexcept = default;

SelectQuery &SelectQuery::operator=(SelectQuery &&other) noexcept
{
    if (this != &other) {
        close();
        m_query = std::move(other.m_query);
        m_cursor = std::move(other.m_cursor);
    }
    return *this;
}

SelectQuery::~SelectQuery()
{
    close();
}

bool SelectQuery::isValid() const
{
    return m_query != nullptr || m_cursor != nullptr;
}

bool SelectQuery::next()
{
    if (m_cursor)
        return m_cursor->next();
    return m_query && m_query->next();
}

bool SelectQuery::first()
{
    if (m_cursor)
        return m_cursor->first();
    if (!m_query || m_query->at() != QSql::BeforeFirstRow)
        return false;
    return m_query->next();
}

int SelectQuery::fieldIndex(const std::string &name) const
{
    if (m_cursor)
        return m_cursor->fieldIndex(name);
    if (!m_query)
        return -1;
    return m_query->record().indexOf(QString::fromUtf8(name.data(), int(name.size())));
}

std::string SelectQuery::getString(int index) const
{
    if (m_cursor)
        return m_cursor->getString(index);
    if (!m_query || !m_query->isValid() || index < 0)
        return std::string();
    const QVariant value = m_query->value(index);
    if (value.isNull())
        return std::string();
    if (value.type() == QVariant::ByteArray)
        return value.toByteArray().toStdString();
    return value.toString().toUtf8().toStdString();
}

std::int32_t SelectQuery::getInt(int index) const
{
    if (m_cursor)
        return m_cursor->getInt(index);
    if (!m_query || !m_query->isValid() || index < 0)
        return 0;
    const QVariant value = m_query->value(index);
    if (value.isNull())
        return 0;
    return std::int32_t(std::uint32_t(quint64(value.toLongLong())));
}

qint64 SelectQuery::getDateTime(int index) const
{
    if (m_cursor) {
        std::string text;
        return m_cursor->dateTimeText(index, &text) ? parseLocalDateTime(text) : NoDateTime;
    }
    if (!m_query || !m_query->isValid() || index < 0)
        return NoDateTime;
    const QVariant value = m_query->value(index);
    if (value.isNull())
        return NoDateTime;
    return parseLocalDateTime(value.toString().toStdString());
}

void SelectQuery::close()
{
    if (m_cursor) {
        m_cursor->close();
        m_cursor.reset();
    }
    if (m_query) {
        m_query->finish();
        m_query.reset();
    }
}

} // namespace Rowvane
