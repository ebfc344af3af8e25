// Renaming, colour tags, the library information box and the library size.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

namespace Ovrana {

void MaterialsMgmt::renameSelection()
{
}

void MaterialsMgmt::onRenameChoose()
{
}

void MaterialsMgmt::clearColorTag()
{
}

void MaterialsMgmt::onColorTagClicked(ColorTag)
{
}

void MaterialsMgmt::onBaseInfoCheck()
{
}

qint64 MaterialsMgmt::materialLibrarySize() const
{
    return 0;
}

} // namespace Ovrana
