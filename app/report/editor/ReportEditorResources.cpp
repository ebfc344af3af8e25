#include "app/report/editor/ReportEditorResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerReportEditorResources()
{
    Q_INIT_RESOURCE(ReportEditorImages);
    Q_INIT_RESOURCE(ReportEditorToolBarImages);
}

namespace Ovrana {

void initReportEditorResources()
{
    static std::once_flag once;
    std::call_once(once, registerReportEditorResources);
}

} // namespace Ovrana
