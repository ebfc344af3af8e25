#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_CANVASRESOURCES_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_CANVASRESOURCES_H

namespace Ovrana {

// Registers the dock pictures and the palette-bar images; safe to repeat.
void initCanvasResources();

} // namespace Ovrana

#endif
