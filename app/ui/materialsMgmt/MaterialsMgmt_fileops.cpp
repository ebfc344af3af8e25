// Files as files: the clipboard in the format the system file browser uses,
// pasting into local folders and the library, paths and show in folder.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

namespace Ovrana {

void MaterialsMgmt::putFilesOnClipboard(bool, const std::vector<std::string> &)
{
}

void MaterialsMgmt::copyLocalSelection()
{
}

void MaterialsMgmt::cutLocalSelection()
{
}

void MaterialsMgmt::pasteFiles()
{
}

std::vector<std::string> MaterialsMgmt::copyLocalFiles(const std::vector<std::string> &, bool, const QModelIndex &)
{
    return {};
}

bool MaterialsMgmt::copyFilesPlain(std::vector<std::string> &, const std::vector<std::string> &, const std::string &)
{
    return false;
}

void MaterialsMgmt::copyConflictingFiles(std::vector<std::string> &, std::vector<std::string> &,
                                         const std::vector<std::string> &, const std::string &)
{
}

std::vector<std::string> MaterialsMgmt::folderFileNames(const QModelIndex &) const
{
    return {};
}

void MaterialsMgmt::copyLocalPath()
{
}

void MaterialsMgmt::setClipboardText(const QString &)
{
}

void MaterialsMgmt::showInFolder()
{
}

void MaterialsMgmt::setLocalActionsVisible(bool)
{
}

} // namespace Ovrana
