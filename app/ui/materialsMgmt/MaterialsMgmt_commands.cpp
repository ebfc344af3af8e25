// Receivers of the tab's commands. The commands (import, analysis hand-over,
// collections and trash, file operations) are built on top of these.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include <QTabWidget>

namespace Ovrana {

void MaterialsMgmt::onLocalPathEdit(QAction *)
{
}

void MaterialsMgmt::onCopyLocalEditPath()
{
}

void MaterialsMgmt::onEditLocalPath()
{
}

} // namespace Ovrana
