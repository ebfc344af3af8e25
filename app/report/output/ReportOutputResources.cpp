#include "app/report/output/ReportOutputResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerReportOutputResources()
{
    Q_INIT_RESOURCE(ReportOutputFiles);
}

namespace Ovrana {

void initReportOutputResources()
{
    static std::once_flag once;
    std::call_once(once, registerReportOutputResources);
}

} // namespace Ovrana
