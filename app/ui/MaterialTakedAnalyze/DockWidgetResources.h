#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCKWIDGETRESOURCES_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCKWIDGETRESOURCES_H

namespace Ovrana {

// Registers the pictures of the docks and the status bar (":/Editor/DockWidget",
// ":/Editor/Button", ":/Editor/Label", ":/Editor/Slider"); safe to repeat.
void initDockWidgetResources();

} // namespace Ovrana

#endif
