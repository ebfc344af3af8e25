// Dialogs of the library tab's file commands, opened by the commands over a
// library with three checked pictures: the batch rename form with a prefix
// and start number typed, and the library information box.
#include "LibraryFileOpsShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/ui/materialsMgmt/MaterialLibInfoDlg.h"
#include "app/ui/materialsMgmt/RenameDialog.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CSpecialDialogWithBottom.h"

#include <QPushButton>

static ScreenshotRegistration batchRenameShot("library_batch_rename", [](int argc, char **argv, const QString &out) {
    return runLibraryDialogShot(
        argc, argv, [](Ovrana::MaterialsMgmt *tab) { QMetaObject::invokeMethod(tab, "onRenameChoose"); },
        [&out](QDialog *dialog) {
            auto *host = qobject_cast<TesselControl::CSpecialDialogWithBottom *>(dialog);
            auto *form = host ? host->findChild<Ovrana::RenameDialog *>() : nullptr;
            if (!form)
                return 1;
            form->FactoryLineEdit->setText(QStringLiteral("Site"));
            form->NumLineEdit->setText(QStringLiteral("007"));
            const bool saved = saveWidgetShot(host, out);
            host->GetCancelBtn()->click();
            return saved ? 0 : 1;
        });
});

static ScreenshotRegistration libraryInfoShot("library_info", [](int argc, char **argv, const QString &out) {
    return runLibraryDialogShot(
        argc, argv, [](Ovrana::MaterialsMgmt *tab) { QMetaObject::invokeMethod(tab, "onBaseInfoCheck"); },
        [&out](QDialog *dialog) {
            auto *info = qobject_cast<Ovrana::MaterialLibInfoDlg *>(dialog);
            if (!info)
                return 1;
            const bool saved = saveWidgetShot(info, out);
            info->GetConfirmBtn()->click();
            return saved ? 0 : 1;
        });
});
