#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

namespace Ovrana {

// Temperature-matrix export is filled in with the export work.
void WorkAreaWidget::onExportTempMatrix() {}

} // namespace Ovrana
