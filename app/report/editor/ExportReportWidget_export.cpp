#include "app/report/editor/ExportReportWidget.h"

#include "app/report/editor/ProgressWidget.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinShowInFolder.h"

#include <QFileInfo>
#include <QPushButton>

namespace Ovrana {

bool ExportReportWidget::isExportFormat(const QString &filePath)
{
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    return suffix == QLatin1String("pdf") || suffix == QLatin1String("odt");
}

void ExportReportWidget::onExportDocument()
{
}

void ExportReportWidget::onGenerateOnePageFinished(bool bIsSuccessed)
{
    Q_UNUSED(bIsSuccessed)
    if (!m_progressWidget)
        return;
    m_progressWidget->setProgress(m_progressWidget->progress() + 1);
    if (m_progressWidget->progress() == m_progressWidget->total()) {
        // Every page is in the document; the file is being written now.
        m_progressWidget->setText(tr("GenerateTheDocumentBtpqqgKTQw"));
        m_progressWidget->setBusy(true);
    }
}

void ExportReportWidget::onGenerateReportFinished(bool bIsSuccessed, const QString &filePath)
{
    if (m_progressWidget)
        m_progressWidget->resetAndHide();
    if (!bIsSuccessed) {
        showTip(tr("ExportingFailed"), QString(), 2, 0);
        return;
    }
    TesselControl::CModalTipDialog dialog(this);
    dialog.setDialogSize(1);
    dialog.setDialogModel(0);
    dialog.setContentTitle(tr("Succeeded"));
    dialog.SetCancelBtnVisible(false);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetConfirmBtnText(tr("Confirm"));
    dialog.setContentText(tr("ExportSuccessful "));
    QPushButton *openFolder = dialog.NewCustomBtn(tr("OpenFolder"));
    // Started detached: the file manager never holds the editor up.
    connect(openFolder, &QPushButton::clicked, &dialog, [filePath]() { winplatform::showInFolder(filePath); });
    TesselControl::runModal(&dialog);
}

} // namespace Ovrana
