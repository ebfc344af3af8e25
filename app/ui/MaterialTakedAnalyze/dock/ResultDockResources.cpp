#include "app/ui/MaterialTakedAnalyze/dock/ResultDockResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerResultDockResources()
{
    Q_INIT_RESOURCE(ResultDockImages);
}

namespace Ovrana {

void initResultDockResources()
{
    static std::once_flag once;
    std::call_once(once, registerResultDockResources);
}

} // namespace Ovrana
