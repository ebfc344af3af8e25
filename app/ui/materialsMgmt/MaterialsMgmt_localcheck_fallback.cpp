// Selection checks of the local view in their plainest form. They are weak
// definitions: the file operations carry the full ones, which take their
// place at link time wherever both are built.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/ui/materialsMgmt/LocalFileView.h"

#include <QItemSelectionModel>

namespace Ovrana {

__attribute__((weak)) bool MaterialsMgmt::checkLocalSelection()
{
    QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
    if (!selection || !selection->hasSelection())
        return false;
    return m_localFileView->selectFiles(true);
}

__attribute__((weak)) bool MaterialsMgmt::checkLocalFolderFiles()
{
    QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
    if (!selection)
        return false;
    return m_localFileView->selectFiles(selection->hasSelection());
}

__attribute__((weak)) bool MaterialsMgmt::checkLocalSelectionForImport()
{
    QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
    if (!selection)
        return false;
    return selection->hasSelection() ? checkLocalSelection() : m_localFileView->selectFiles(false);
}

} // namespace Ovrana
