#include "app/ui/MaterialTakedAnalyze/DockWidgetResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerDockWidgetResources()
{
    Q_INIT_RESOURCE(DockWidget);
}

namespace Ovrana {

void initDockWidgetResources()
{
    static std::once_flag once;
    std::call_once(once, registerDockWidgetResources);
}

} // namespace Ovrana
