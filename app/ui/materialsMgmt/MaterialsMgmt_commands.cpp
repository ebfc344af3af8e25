// Receivers of the tab's commands and of the local-files column. The
// commands (import, analysis hand-over, collections and trash, file
// operations) and the local-files column are built on top of these.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include <QTabWidget>

namespace Ovrana {

void MaterialsMgmt::initLocalFileTab()
{
}

void MaterialsMgmt::onRenameChoose()
{
}

void MaterialsMgmt::onMaterialAnalyzeFinished(const Collection *, MaterialInfo, int, bool)
{
}

void MaterialsMgmt::onBaseInfoCheck()
{
}

void MaterialsMgmt::onSetCheckAllWidgetHide(bool bShow)
{
    if (tabWidget->currentIndex() == 1)
        CheckAllWidget->setVisible(!bShow);
}

void MaterialsMgmt::onLocalViewSelNumModified(int iNum)
{
    emit signalSelectedNumChanged(iNum);
    refreshActions(iNum);
}

void MaterialsMgmt::onLocalTabIndexChanged(QModelIndex)
{
}

void MaterialsMgmt::onDirLoadFinised(QString)
{
}

void MaterialsMgmt::onLead()
{
}

void MaterialsMgmt::onDragMaterials(QStringList)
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

void MaterialsMgmt::onLocalFilePreview(QString)
{
}

void MaterialsMgmt::onLocalFilePreviewWithIndex(QModelIndex)
{
}

void MaterialsMgmt::onEmptyPathInput(QString strEmptyPath)
{
    showMessageTip(this, 2, tr("PathDoesNotExistukhSQzcfsa").arg(strEmptyPath));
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

void MaterialsMgmt::onReMoveOrignalPath()
{
}

} // namespace Ovrana
