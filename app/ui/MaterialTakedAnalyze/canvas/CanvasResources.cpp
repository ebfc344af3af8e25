#include "app/ui/MaterialTakedAnalyze/canvas/CanvasResources.h"

#include "app/ui/MaterialTakedAnalyze/DockWidgetResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerPaletteBarResources()
{
    Q_INIT_RESOURCE(ColorCode);
}

namespace Ovrana {

void initCanvasResources()
{
    static std::once_flag once;
    std::call_once(once, registerPaletteBarResources);
    initDockWidgetResources();
}

} // namespace Ovrana
