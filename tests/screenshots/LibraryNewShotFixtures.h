#ifndef TESTS_SCREENSHOTS_LIBRARYNEWSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_LIBRARYNEWSHOTFIXTURES_H

#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPathFrame.h"

#include <QDir>

// The new-library dialog as a user leaves it before confirming: a name typed
// and the parent folder chosen, so the confirm button is enabled.
inline void fillNewLibraryDialog(Ovrana::CreateMaterialLibDlg &dialog, const QString &name, const QString &folder)
{
    dialog.ui.NameEdit->setText(name);
    dialog.ui.PathEdit->SetDirectory(QDir::toNativeSeparators(folder));
}

#endif // TESTS_SCREENSHOTS_LIBRARYNEWSHOTFIXTURES_H
