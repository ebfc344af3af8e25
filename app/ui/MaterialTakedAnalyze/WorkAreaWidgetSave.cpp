#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

namespace Ovrana {

void WorkAreaWidget::onSave() {}
void WorkAreaWidget::onSaveAs() {}
void WorkAreaWidget::onSelectTag(ColorTag) {}
void WorkAreaWidget::onWillRemovedMaterial(FileListItem *) {}

} // namespace Ovrana
