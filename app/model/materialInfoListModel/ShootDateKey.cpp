/*
 * Turns a stored shoot time into seconds, a local date-time or an integer group key. The unknown
 * time is replaced by one fixed local date first, so it sorts and groups like an ordinary picture
 * of that date.
 */
#include "app/model/materialInfoListModel/ShootDateKey.h"

#include "senv/svc/util/DateTimeText.h"

#include <ctime>

namespace Ovrana {

namespace {
constexpr int UnknownYear = 2106;
}

qint64 shootSeconds(qint64 shootTime)
{
    // The unknown time sorts as the date-time it is shown as.
    if (shootTime == UnknownShootTime)
        return shootDateTime(shootTime).toSecsSinceEpoch();
    // Going through quint32 drops the high half and the sign: 4294967301 becomes 5.
    return qint64(quint32(shootTime));
}

QDateTime shootDateTime(qint64 shootTime)
{
    if (shootTime == UnknownShootTime)
        return QDateTime(QDate(UnknownYear, 1, 1), QTime(1, 1, 1));
    // The two functions call each other, but each handles the unknown time before the call, so
    // they cannot loop.
    return QDateTime::fromSecsSinceEpoch(shootSeconds(shootTime));
}

bool isUnknownShootDate(const QDate &date)
{
    return date.isValid() && date.year() >= UnknownYear;
}

bool isUnknownShootKey(int key, int level)
{
    switch (level) {
    case DateFilterYear: return key >= UnknownYear;
    // Division strips the lower parts: 210601 / 100 and 21060101 / 10000 both give 2106.
    case DateFilterMonth: return key / 100 >= UnknownYear;
    case DateFilterDay: return key / 10000 >= UnknownYear;
    default: return false;
    }
}

int dateKeyAt(const QDate &date, int level)
{
    switch (level) {
    case DateFilterYear: return date.year();
    case DateFilterMonth: return date.year() * 100 + date.month();
    case DateFilterDay: return date.year() * 10000 + date.month() * 100 + date.day();
    default: return 0;
    }
}

int shootDayKey(qint64 shootTime)
{
    if (shootTime != UnknownShootTime) {
        // The conversion QDateTime makes for local time, less its tzset(),
        // which reads the zone file's status on every call.
        const time_t seconds = time_t(shootSeconds(shootTime));
        tm local = {};
        // tm_year counts from 1900 and tm_mon from 0: 124, 4 and 9 give 20240509. A failed
        // conversion falls through to the QDateTime route.
        if (localtime_r(&seconds, &local))
            return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    }
    return dateKeyAt(shootDateTime(shootTime).date(), DateFilterDay);
}

} // namespace Ovrana
