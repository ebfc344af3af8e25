#include "app/ui/SettingsNotStoredTip.h"

#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/SafeIniFormat.h"

#include <QCoreApplication>

namespace Ovrana {

void showSettingsNotStoredTip(QWidget *parent)
{
    const auto text = [](const char *key) { return QCoreApplication::translate("Ovrana::SettingsNotStoredTip", key); };
    const QString reason = safeIniLastError();
    TesselControl::CModalTipDialog dialog(parent);
    dialog.setCloseBtnVisible(true);
    dialog.setDialogModel(TesselControl::CModalTipDialog::ErrorModel);
    dialog.setDialogSize(0);
    dialog.setContentTitle(text("SettingsNotSavedTitle"));
    dialog.setContentText(reason.isEmpty() ? text("SettingsNotSaved") : text("SettingsNotSavedBecause").arg(reason));
    TesselControl::runModal(&dialog);
}

} // namespace Ovrana
