/*
 * Stores and restores a table's row-visibility map as a count followed by key and flag pairs.
 */
#include "app/report/model/RowVisibilityStream.h"

#include <QDataStream>

namespace Ovrana {

void writeRowVisibility(QDataStream &stream, const QMap<int, bool> &entries)
{
    stream << quint32(entries.size());
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        stream << qint32(it.key()) << it.value();
}

QMap<int, bool> readRowVisibility(QDataStream &stream)
{
    QMap<int, bool> entries;
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 key = 0;
        bool visible = false;
        stream >> key >> visible;
        // A pair cut off midway is dropped: a count of 5 with data for three entries returns those
        // three and leaves the stream's error status for the caller.
        if (stream.status() != QDataStream::Ok)
            break;
        if (!entries.contains(key))
            entries.insert(key, visible);
    }
    return entries;
}

} // namespace Ovrana
