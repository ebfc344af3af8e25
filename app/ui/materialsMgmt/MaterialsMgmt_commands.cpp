// Receivers of the tab's commands. The commands (import, analysis hand-over,
// collections and trash, file operations) are built on top of these.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include <QTabWidget>

namespace Ovrana {

void MaterialsMgmt::onRenameChoose()
{
}

void MaterialsMgmt::onBaseInfoCheck()
{
}

bool MaterialsMgmt::onDeletematerial(int)
{
    return false;
}

void MaterialsMgmt::onClearnCollection()
{
}

void MaterialsMgmt::onAppendtoCollections(QAction *)
{
}

void MaterialsMgmt::onMovetoCollections(QAction *)
{
}

void MaterialsMgmt::onDoubleClick(int)
{
}

void MaterialsMgmt::onColorTagClicked(ColorTag)
{
}

void MaterialsMgmt::onLocalPathEdit(QAction *)
{
}

void MaterialsMgmt::onCopyLocalEditPath()
{
}

void MaterialsMgmt::onEditLocalPath()
{
}

void MaterialsMgmt::onMaterialBatchParseBegin(muint32)
{
}

void MaterialsMgmt::onMaterialParseStart(muint32)
{
}

void MaterialsMgmt::onMaterialParseFinish(muint32, bool)
{
}

void MaterialsMgmt::onMaterialsBatchParseEnd(muint32)
{
}

} // namespace Ovrana
