#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

namespace Ovrana {

// Picture export and the report hand-over are filled in with the report work.
void WorkAreaWidget::onExportPic() {}
void WorkAreaWidget::onExportReport() {}

} // namespace Ovrana
