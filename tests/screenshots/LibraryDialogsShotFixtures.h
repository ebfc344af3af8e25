#ifndef TESTS_SCREENSHOTS_LIBRARYDIALOGSSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_LIBRARYDIALOGSSHOTFIXTURES_H

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/ui/materialsMgmt/MaterialLibInfoDlg.h"
#include "app/ui/materialsMgmt/RenameDialog.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "senv/svc/settings/UIRecord.h"

#include <QCoreApplication>

// The library information box as the library tab fills it: stored or
// current times, the capacity and the number of pictures in the library.
inline void fillLibraryInfo(Ovrana::MaterialLibInfoDlg &dialog)
{
    const QString unit = QCoreApplication::translate("Ovrana::MaterialsMgmt", "Zhang");
    int count = 0;
    if (Ovrana::CollectionManager *collections = Ovrana::findCollectionManager()) {
        if (Ovrana::Collection *all = collections->getAllCollection())
            count = all->getMaterialCount();
    }
    Ovrana::UIRecord record;
    dialog.setLibInfo(record.materialLibCreateTime(), record.materialLibModifyTime(), QStringLiteral("10240") + unit,
                      QString::number(count) + unit);
}

// The batch rename form as a user fills it in.
inline void fillRenameForm(Ovrana::RenameDialog &form)
{
    form.FactoryLineEdit->setText(QStringLiteral("Site"));
    form.NumLineEdit->setText(QStringLiteral("007"));
}

#endif // TESTS_SCREENSHOTS_LIBRARYDIALOGSSHOTFIXTURES_H
