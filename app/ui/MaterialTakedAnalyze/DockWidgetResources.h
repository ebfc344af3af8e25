#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCKWIDGETRESOURCES_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCKWIDGETRESOURCES_H

namespace Ovrana {

// Registers the pictures under ":/Editor/DockWidget"; safe to repeat.
void initDockWidgetResources();

} // namespace Ovrana

#endif
