#include "app/ui/materialsMgmt/MgmtToolBarResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerMgmtToolBarResources()
{
    Q_INIT_RESOURCE(MgmtToolBarImages);
}

namespace Ovrana {

void initMgmtToolBarResources()
{
    static std::once_flag once;
    std::call_once(once, registerMgmtToolBarResources);
}

} // namespace Ovrana
