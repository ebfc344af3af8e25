#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_RESULTDOCKRESOURCES_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_RESULTDOCKRESOURCES_H

namespace Ovrana {

// Registers the pictures of the result dock and its charts (once).
void initResultDockResources();

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_RESULTDOCKRESOURCES_H
