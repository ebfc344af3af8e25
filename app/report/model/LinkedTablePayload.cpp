/*
 * Carries a measurement table's state between a page stream and the table. Reading fills the
 * struct's fields and touches no table; applyTo then restores the link and, once that holds, the
 * alignment, row count and sizes. Visibility entries are left to the caller, which merges them
 * after applyTo succeeds.
 */
#include "app/report/model/LinkedTablePayload.h"

#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TableUnitItem.h"

#include <QDataStream>
#include <QRectF>

namespace Ovrana {

bool LinkedTablePayload::readCurrent(QDataStream &stream, int keyCount)
{
    stream >> alignment >> rows >> columns >> maximum >> minimum >> linkRow >> linkIndex;
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 key = 0;
        bool shown = false;
        stream >> key >> shown;
        if (stream.status() != QDataStream::Ok)
            break;
        // Both fields of the entry are already consumed, so skipping a foreign key keeps the next
        // read in step.
        if (key < 0 || key >= keyCount)
            continue;
        visibility.insert(key, shown);
        if (shown)
            shownKeys.append(key);
    }
    return stream.status() == QDataStream::Ok;
}

bool LinkedTablePayload::readOlder(QDataStream &stream)
{
    QRectF rect;
    stream >> alignment >> rows >> columns >> maximum >> minimum >> rect >> linkRow >> linkIndex;
    return stream.status() == QDataStream::Ok;
}

void LinkedTablePayload::write(QDataStream &stream, const TableUnitItem &table, const QMap<int, bool> &visibility)
{
    stream << qint32(table.textAlignment()) << qint32(table.rowCount()) << qint32(table.columnCount())
           << table.maximumGridSize() << table.minimumGridSize();
    table.writeLink(stream);
    stream << quint32(visibility.size());
    for (auto it = visibility.cbegin(); it != visibility.cend(); ++it)
        stream << qint32(it.key()) << it.value();
}

bool LinkedTablePayload::applyTo(TableUnitItem &table) const
{
    // With either index at -1 there is no link to check, and the head is applied all the same.
    if (linkRow != -1 && linkIndex != -1) {
        table.restoreLink(linkRow, linkIndex);
        auto *page = qobject_cast<ReportPageItemObj *>(table.pageObj());
        ReportCellItem *stored = page ? page->cellAt(linkRow, linkIndex) : nullptr;
        if (!stored || table.linkedPic() != stored)
            return false;
    }
    // Comes after the link, since linking refreshes the table and could change its rows again.
    table.setTextAlignment(alignment);
    // A damaged record must not make thousands of rows.
    const int wanted = qBound(0, int(rows), int(ReportCellItem::MaxGrid));
    // With 3 rows present and 5 wanted, 2 are appended; a stored -4 becomes 0 and empties the
    // table.
    if (wanted > table.rowCount())
        table.appendRows(wanted - table.rowCount());
    else if (wanted < table.rowCount())
        table.removeLastRows(table.rowCount() - wanted);
    table.setMaximumGridSize(maximum.width(), maximum.height());
    table.setMinimumGridSize(minimum.width(), minimum.height());
    return true;
}

} // namespace Ovrana
