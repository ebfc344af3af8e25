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

namespace {

// Year, month and day of a "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss" text into
// `fields` (tm_isdst -1); false for anything else.
bool parseFields(const std::string &text, std::tm *fields)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int consumed = 0;
    if (text.size() == 10) {
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) != 3)
            return false;
    } else if (text.size() == 19) {
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour,
                        &minute, &second, &consumed)
            != 6)
            return false;
    } else {
        return false;
    }
    if (consumed != int(text.size()) || text[4] != '-' || text[7] != '-')
        return false;
    if (!inRange(month, 1, 12) || !inRange(day, 1, 31) || !inRange(hour, 0, 23)
        || !inRange(minute, 0, 59) || !inRange(second, 0, 60))
        return false;
    *fields = std::tm();
    fields->tm_year = year - 1900;
    fields->tm_mon = month - 1;
    fields->tm_mday = day;
    fields->tm_hour = hour;
    fields->tm_min = minute;
    fields->tm_sec = second;
    fields->tm_isdst = -1;
    return true;
}

qint64 viaMktime(std::tm fields)
{
    const int year = fields.tm_year + 1900;
    const std::time_t seconds = std::mktime(&fields);
    if (seconds == std::time_t(-1) && !(year == 1969 || year == 1970))
        return SelectQuery::NoDateTime;
    return qint64(seconds);
}

// Days since 1970-01-01 of a proleptic Gregorian date; days past the end of
// the month run on into the next one, as mktime counts them.
qint64 daysFromCivil(qint64 year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool offsetAt(qint64 seconds, long *offset, std::tm *local)
{
    const std::time_t at = std::time_t(seconds);
    if (!localtime_r(&at, local))
        return false;
    *offset = local->tm_gmtoff;
    return true;
}

// The local time's seconds without mktime, which reads the zone again on
// every call: taken only when exactly one instant has these fields (the
// same offset a day before and after), so it is the instant mktime finds.
bool secondsInReadZone(const std::tm &fields, qint64 *seconds)
{
    const qint64 naive = daysFromCivil(qint64(fields.tm_year) + 1900, fields.tm_mon + 1, fields.tm_mday) * 86400
                         + fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec;
    std::tm local;
    long guessOffset = 0;
    if (!offsetAt(naive, &guessOffset, &local))
        return false;
    const qint64 candidate = naive - guessOffset;
    long offset = 0;
    if (!offsetAt(candidate, &offset, &local))
        return false;
    std::tm wanted;
    const std::time_t naiveTime = std::time_t(naive);
    if (!gmtime_r(&naiveTime, &wanted))
        return false;
    if (local.tm_year != wanted.tm_year || local.tm_mon != wanted.tm_mon || local.tm_mday != wanted.tm_mday
        || local.tm_hour != wanted.tm_hour || local.tm_min != wanted.tm_min || local.tm_sec != wanted.tm_sec)
        return false;
    long before = 0, after = 0;
    if (!offsetAt(candidate - 86400, &before, &local) || !offsetAt(candidate + 86400, &after, &local))
        return false;
    if (before != offset || after != offset)
        return false;
    *seconds = candidate;
    return true;
}

} // namespace

qint64 parseLocalDateTime(const std::string &text)
{
    std::tm fields;
    if (!parseFields(text, &fields))
        return SelectQuery::NoDateTime;
    return viaMktime(fields);
}

qint64 parseLocalDateTimeInReadZone(const std::string &text)
{
    std::tm fields;
    if (!parseFields(text, &fields))
        return SelectQuery::NoDateTime;
    qint64 seconds = 0;
    if (secondsInReadZone(fields, &seconds)) {
        const int year = fields.tm_year + 1900;
        if (seconds == -1 && !(year == 1969 || year == 1970))
            return SelectQuery::NoDateTime;
        return seconds;
    }
    return viaMktime(fields);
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
        return m_cursor->dateTimeText(index, &text) ? parseLocalDateTimeInReadZone(text) : NoDateTime;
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
