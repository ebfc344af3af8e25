/*
 * Builds the error tip for a setting that was not saved and runs it modally. The text is the cause
 * followed by the outcome; the overload without an outcome passes an empty one, which selects the
 * default sentence.
 */
#include "app/ui/SettingsNotStoredTip.h"

#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/SafeIniFormat.h"

#include <QCoreApplication>
#include <QString>

namespace Ovrana {

void showSettingsNotStoredTip(QWidget *parent, const QString &outcome)
{
    // Read before the dialog is built, so that nothing done for the dialog can alter the reported
    // reason.
    const QString reason = safeIniLastError();
    TesselControl::CModalTipDialog dialog(parent);
    dialog.setCloseBtnVisible(true);
    dialog.setDialogModel(TesselControl::CModalTipDialog::ErrorModel);
    dialog.setDialogSize(0);
    dialog.setContentTitle(QCoreApplication::translate("Ovrana::SettingsNotStoredTip", "SettingsNotSavedTitle"));
    const QString cause =
        reason.isEmpty() ? QCoreApplication::translate("Ovrana::SettingsNotStoredTip", "SettingsNotSaved")
                         : QCoreApplication::translate("Ovrana::SettingsNotStoredTip", "SettingsNotSavedBecause").arg(reason);
    dialog.setContentText(cause + QLatin1Char(' ')
                          + (outcome.isEmpty()
                                 ? QCoreApplication::translate("Ovrana::SettingsNotStoredTip", "EarlierSettingStays")
                                 : outcome));
    TesselControl::runModal(&dialog);
}

void showSettingsNotStoredTip(QWidget *parent)
{
    showSettingsNotStoredTip(parent, QString());
}

} // namespace Ovrana
