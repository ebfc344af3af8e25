#ifndef APP_REPORT_MODEL_ROWVISIBILITYSTREAM_H
#define APP_REPORT_MODEL_ROWVISIBILITYSTREAM_H

#include <QMap>

class QDataStream;

namespace Ovrana {

// The row-visibility entries of the table payloads: a quint32 count, then
// count x (qint32 key, bool visible) in ascending key order.
void writeRowVisibility(QDataStream &stream, const QMap<int, bool> &entries);

// Reads the entries one by one and stops at the first stream error, so a
// damaged count costs no memory; a repeated key keeps its first value.
// Nothing is reserved from the count.
QMap<int, bool> readRowVisibility(QDataStream &stream);

} // namespace Ovrana

#endif
