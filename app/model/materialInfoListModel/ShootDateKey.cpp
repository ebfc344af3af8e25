#include "app/model/materialInfoListModel/ShootDateKey.h"

namespace Ovrana {

qint64 shootSeconds(qint64 shootTime)
{
    return qint64(quint32(shootTime));
}

QDateTime shootDateTime(qint64 shootTime)
{
    return QDateTime::fromSecsSinceEpoch(shootSeconds(shootTime));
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

} // namespace Ovrana
