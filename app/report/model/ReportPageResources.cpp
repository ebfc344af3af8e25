/*
 * Loads the placeholder pictures of the cover, summary and appendix pages from the compiled-in
 * image resource, which the first request registers.
 */
#include "app/report/model/ReportPageResources.h"

#include <QString>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerReportPageImages()
{
    Q_INIT_RESOURCE(ReportPageImages);
}

namespace Ovrana {

namespace {

QPixmap resourcePicture(const char *name)
{
    // The resource must be registered before a path into it is opened; call_once does this a
    // single time even when threads race. QPixmap is null if the path doesn't resolve.
    static std::once_flag once;
    std::call_once(once, registerReportPageImages);
    return QPixmap(QStringLiteral(":/Editor/ExportReportWidget/Images/ExportReportWidget/") + QLatin1String(name));
}

} // namespace

QPixmap ReportPageResources::coverPagePicture()
{
    return resourcePicture("CoverPageItemObj.png");
}

QPixmap ReportPageResources::summaryPagePicture()
{
    return resourcePicture("SummaryPageItemObj.png");
}

QPixmap ReportPageResources::appendixPagePicture()
{
    return resourcePicture("AppendixPageItemObj.png");
}

} // namespace Ovrana
