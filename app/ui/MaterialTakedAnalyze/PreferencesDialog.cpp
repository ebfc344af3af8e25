#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"

#include "app/TServer.h"

#include <QCoreApplication>

namespace Ovrana {

PreferencesDialog::PreferencesDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    connect(this, &PreferencesDialog::signalManagePathChanged, this, &PreferencesDialog::onManagePathChanged);
    // The report side follows the units through the application object.
    if (auto *server = qobject_cast<TServer *>(QCoreApplication::instance())) {
        connect(this, &PreferencesDialog::signalTempUnitChanged, server, &TServer::signalTempUnitChanged);
        connect(this, &PreferencesDialog::signalDistUnitChanged, server, &TServer::signalDistUnitChanged);
    }
}

void PreferencesDialog::showPage(bool withReportQuestion)
{
    setFixedSize(withReportQuestion ? QSize(500, 484) : QSize(500, 532));
}

void PreferencesDialog::onConfirmBtnClicked()
{
}

void PreferencesDialog::onCancelBtnClicked()
{
}

void PreferencesDialog::onManagePathChanged(const QString &path)
{
    emit signalMagmtPathChaged(path);
}

} // namespace Ovrana
