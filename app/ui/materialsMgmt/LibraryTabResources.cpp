#include "app/ui/materialsMgmt/LibraryTabResources.h"

#include "app/frame/FrameResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerLibraryTabResources()
{
    Q_INIT_RESOURCE(LibraryTabImages);
    Q_INIT_RESOURCE(LocalFileImages);
}

namespace Ovrana {

void initLibraryTabResources()
{
    initFrameResources();
    static std::once_flag once;
    std::call_once(once, registerLibraryTabResources);
}

} // namespace Ovrana
