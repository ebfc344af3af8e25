// The library folder: a new library, a renamed library folder and a library
// path changed in the preferences.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

namespace Ovrana {

void MaterialsMgmt::openNewLibraryDialog()
{
}

void MaterialsMgmt::adoptNewLibrary(CreateMaterialLibDlg *)
{
}

void MaterialsMgmt::openAllPicturesRenameDialog()
{
}

void MaterialsMgmt::onLibraryFolderRenamed(const QString &, Collection *, Collection *)
{
}

void MaterialsMgmt::onLibraryPathChanged(const QString &)
{
}

} // namespace Ovrana
