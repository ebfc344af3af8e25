#ifndef APP_REPORT_MODEL_REPORTCELLMIMESTRUCT_H
#define APP_REPORT_MODEL_REPORTCELLMIMESTRUCT_H

#include <QDataStream>
#include <QMetaType>

namespace Ovrana {

// Drag payload of a report cell: the row index of the dragged cell.
struct ReportCellMimeStruct
{
    qint32 lineIndex = -1;

    static const char *mimeType();
    // Idempotent; every cell constructor calls it.
    static void registerMetaType();
};

inline QDataStream &operator<<(QDataStream &stream, const ReportCellMimeStruct &value)
{
    return stream << value.lineIndex;
}

inline QDataStream &operator>>(QDataStream &stream, ReportCellMimeStruct &value)
{
    return stream >> value.lineIndex;
}

} // namespace Ovrana

Q_DECLARE_METATYPE(Ovrana::ReportCellMimeStruct)

#endif
