#ifndef APP_MODEL_MATERIALINFOLISTMODEL_SHOOTDATEKEY_H
#define APP_MODEL_MATERIALINFOLISTMODEL_SHOOTDATEKEY_H

#include <QDateTime>

namespace Ovrana {

// Date grouping level of the library grid.
enum DateFilterFlag : int { DateFilterYear = 0, DateFilterMonth = 1, DateFilterDay = 2 };

// A picture's shoot time as a local date-time: the low 32 bits of the
// 64-bit time. The no-date value is the local 2106-01-01 01:01:01 in every
// time zone, so its group is always the 2106 one.
QDateTime shootDateTime(qint64 shootTime);
// The seconds since the epoch of shootDateTime(shootTime): the two sort
// alike.
qint64 shootSeconds(qint64 shootTime);

// The date of the no-date value (its year 2106 and later).
bool isUnknownShootDate(const QDate &date);
// A group key of dateKeyAt at that level for the no-date value.
bool isUnknownShootKey(int key, int level);

// yyyy, yyyy*100+mm or yyyy*10000+mm*100+dd of the date by level; 0 for
// another level.
int dateKeyAt(const QDate &date, int level);
// dateKeyAt(shootDateTime(shootTime).date(), DateFilterDay), without the
// time zone reload of every local QDateTime: in the zone the last of them
// loaded.
int shootDayKey(qint64 shootTime);

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_SHOOTDATEKEY_H
