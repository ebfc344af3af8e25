#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreviewResources.h"

#include "app/model/materialInfoListModel/PictureCellArt.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerMgmtTabPreviewResources()
{
    Q_INIT_RESOURCE(MgmtTabPreviewImages);
}

namespace Ovrana {

void initMgmtTabPreviewResources()
{
    static std::once_flag once;
    std::call_once(once, registerMgmtTabPreviewResources);
    // The trash picture is the picture views' own.
    PictureCellArt::ensureImages();
}

} // namespace Ovrana
