/*
 * Names the drag format of a report cell and registers its payload type and stream operators with
 * Qt, once per process even when several threads call.
 */
#include "app/report/model/ReportCellMimeStruct.h"

#include <mutex>

namespace Ovrana {

const char *ReportCellMimeStruct::mimeType()
{
    return "application/x-Marlinet-report-cell";
}

void ReportCellMimeStruct::registerMetaType()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<ReportCellMimeStruct>("Ovrana::ReportCellMimeStruct");
        qRegisterMetaTypeStreamOperators<ReportCellMimeStruct>("Ovrana::ReportCellMimeStruct");
        qRegisterMetaType<ReportCellMimeStruct>("application/x-Marlinet-report-cell");
    });
}

} // namespace Ovrana
