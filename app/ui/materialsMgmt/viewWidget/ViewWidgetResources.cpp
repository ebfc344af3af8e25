#include "app/ui/materialsMgmt/viewWidget/ViewWidgetResources.h"

#include "app/frame/FrameResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerViewWidgetResources()
{
    Q_INIT_RESOURCE(ViewWidgetImages);
}

namespace Ovrana {

void initViewWidgetResources()
{
    static std::once_flag once;
    std::call_once(once, registerViewWidgetResources);
    initFrameResources();
}

} // namespace Ovrana
