#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

namespace Ovrana {

// Synchronising to all pictures is filled in with the tool-bar work.
void WorkAreaWidget::onSynchThermParamToAll(int) {}
void WorkAreaWidget::onSynchImgParamToAll(int) {}

} // namespace Ovrana
