#ifndef APP_REPORT_MODEL_LINKEDTABLEPAYLOAD_H
#define APP_REPORT_MODEL_LINKEDTABLEPAYLOAD_H

#include <QList>
#include <QMap>
#include <QSize>
#include <QtGlobal>

class QDataStream;

namespace Ovrana {

class TableUnitItem;

// The stream record of the measurement tables that follow one radiometric
// cell: table head, link and which of their rows are shown. The whole
// record is read before anything is applied, so a bad link never leaves
// the following cells of a page reading from the wrong bytes.
struct LinkedTablePayload
{
    qint32 alignment = 1;
    qint32 rows = 0;
    qint32 columns = 0;
    QSize maximum;
    QSize minimum;
    qint32 linkRow = -1;
    qint32 linkIndex = -1;
    // Keys below keyCount only; a later entry of a key wins.
    QMap<int, bool> visibility;
    // The keys read as shown, in stream order.
    QList<int> shownKeys;

    // Current form: head, link, quint32 count and (qint32 key, bool) entries.
    // The count is never trusted: entries are read one by one up to the
    // first stream error. False when the stream is not Ok afterwards.
    bool readCurrent(QDataStream &stream, int keyCount);
    // Older form: head with a rectangle after the two sizes, link, no entries.
    bool readOlder(QDataStream &stream);
    static void write(QDataStream &stream, const TableUnitItem &table, const QMap<int, bool> &visibility);

    // Links the stored cell (which refreshes the table), then applies
    // alignment, row count and sizes. A stored link naming no radiometric
    // cell is logged and nothing is applied: false.
    bool applyTo(TableUnitItem &table) const;
};

} // namespace Ovrana

#endif
