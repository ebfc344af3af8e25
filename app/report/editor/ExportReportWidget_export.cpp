#include "app/report/editor/ExportReportWidget.h"

#include "app/report/editor/ExportDocumentDialog.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "app/report/output/ReportGenerator.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/util/DesktopOpening.h"
#include "senv/svc/util/SlicedRun.h"

#include <QFileInfo>
#include <QPushButton>

#include <memory>

namespace Ovrana {

bool ExportReportWidget::isExportFormat(const QString &filePath)
{
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    return suffix == QLatin1String("pdf") || suffix == QLatin1String("odt");
}

void ExportReportWidget::onExportDocument()
{
    // The editor stays usable while a file is written; one export at a time.
    if (m_exportInSlices || (m_reportGenerator && m_reportGenerator->isRunning()))
        return;
    EntryContainer *container = entryContainer();
    ExportDocumentDialog dialog(container, this);
    if (TesselControl::runModal(&dialog) != QDialog::Accepted)
        return;
    const QString filePath = dialog.filePath();
    if (!isExportFormat(filePath)) {
        showTip(tr("InvalidFormatKVIDANEx"), tr("FileFormatNotSupported"), 2, 0);
        return;
    }
    if (!container || container->count() == 0)
        return;

    const QList<EntryItem *> entries = container->entryItems();
    ProgressWidget *progress = ensureProgressWidget();
    progress->setProgress(0);
    progress->setTotal(entries.size());
    progress->showOverParent();

    // A page's stream takes a while and a report holds hundreds: which
    // pages are unedited is told a few pages at a time between events.
    QList<QPointer<ReportPageItemObj>> pages;
    for (EntryItem *entry : entries) {
        if (entry->page())
            pages.append(entry->page());
    }
    auto unedited = std::make_shared<QList<QPointer<ReportPageItemObj>>>();
    const int generation = m_generation;
    const int run = m_exportRun;
    const QString target = QFileInfo(filePath).absoluteFilePath();
    m_exportInSlices = true;
    runInSlices(
        this, pages.size(),
        [this, pages, unedited](int index) {
            if (isUnedited(pages.at(index)))
                unedited->append(pages.at(index));
        },
        [this, unedited, generation, run, target] {
            m_exportInSlices = false;
            // The report was left or the export cancelled meanwhile: nothing
            // to export.
            if (generation != m_generation || run != m_exportRun)
                return;
            m_exportedUnedited = *unedited;
            startExport(target);
        });
}

void ExportReportWidget::startExport(const QString &filePath)
{
    EntryContainer *container = entryContainer();
    QList<ReportPageItemObj *> pages;
    for (EntryItem *entry : container ? container->entryItems() : QList<EntryItem *>()) {
        if (entry->type() == SummaryPageEntryItem::Type)
            static_cast<SummaryPageEntryItem *>(entry)->refreshSummaryPictures();
        if (entry->page())
            pages.append(entry->page());
    }
    if (m_reportGenerator)
        m_reportGenerator->generateReport(filePath, pages);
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

void ExportReportWidget::onWriteReportProgress(int done, int total)
{
    if (!m_progressWidget || !m_progressWidget->isVisible() || total <= 0 || done >= total)
        return;
    // The file's pages as they are written, in place of the busy animation.
    m_progressWidget->setBusy(false);
    m_progressWidget->setTotal(total);
    m_progressWidget->setText(tr("GenerateTheDocumentBtpqqgKTQw"));
    m_progressWidget->setProgress(done);
}

void ExportReportWidget::onGenerateReportFinished(bool bIsSuccessed, const QString &filePath)
{
    // The progress cover keeps the user out until the new baselines are
    // taken: what changed in a page that was unedited came from the export
    // itself. A few pages at a time, between events; until the last one is
    // settled they all still count as unedited.
    const QList<QPointer<ReportPageItemObj>> settled = m_exportedUnedited;
    // Says that the file was not written, and why when the system told.
    const QString reason = m_reportGenerator ? m_reportGenerator->lastError() : QString();
    const QStringList unprinted = m_reportGenerator ? m_reportGenerator->unprintedPictures() : QStringList();
    const int generation = m_generation;
    const int run = m_exportRun;
    m_exportInSlices = true;
    runInSlices(
        this, settled.size(),
        [this, settled](int index) {
            ReportPageItemObj *page = settled.at(index);
            if (page && m_pageBaseline.contains(page))
                m_pageBaseline.insert(page, pageStream(page));
        },
        [this, bIsSuccessed, filePath, reason, unprinted, generation, run] {
            m_exportInSlices = false;
            m_exportedUnedited.clear();
            if (m_progressWidget)
                m_progressWidget->resetAndHide();
            // The report was left or its window closed meanwhile: its
            // result went with it.
            if (generation != m_generation || run != m_exportRun)
                return;
            // Two modal tips never stand one over the other.
            if (m_asking) {
                m_heldResult = ExportResult{bIsSuccessed, filePath, reason, unprinted};
                return;
            }
            showExportResult(bIsSuccessed, filePath, reason, unprinted);
        });
}

void ExportReportWidget::settleExportedPages()
{
    // The progress cover kept the user out meanwhile: what changed in a page
    // that was unedited came from the export itself.
    for (const QPointer<ReportPageItemObj> &page : qAsConst(m_exportedUnedited)) {
        if (page && m_pageBaseline.contains(page))
            m_pageBaseline.insert(page, pageStream(page));
    }
    m_exportedUnedited.clear();
}

void ExportReportWidget::cancelExport()
{
    m_heldResult.reset();
    // Also an export whose start or result is still being worked through:
    // the file written or not, nothing more of it comes.
    ++m_exportRun;
    const bool running = m_reportGenerator && m_reportGenerator->isRunning();
    if (!running && !m_exportInSlices)
        return;
    if (running)
        m_reportGenerator->cancel();
    if (m_progressWidget)
        m_progressWidget->resetAndHide();
    settleExportedPages();
}

void ExportReportWidget::showExportResult(bool succeeded, const QString &filePath, const QString &reason,
                                          const QStringList &unprinted)
{
    if (!succeeded) {
        showTip(tr("ExportingFailed"),
                reason.isEmpty() ? tr("ReportNotWritten") : tr("ReportNotWrittenBecause").arg(reason), 2, 0);
        return;
    }
    TesselControl::CModalTipDialog dialog(this);
    dialog.setDialogSize(1);
    dialog.setDialogModel(0);
    // Written, but not whole: what it lacks is named, never called a success.
    const bool whole = unprinted.isEmpty();
    dialog.setContentTitle(whole ? tr("Succeeded") : tr("WrittenWithoutPictures"));
    dialog.SetCancelBtnVisible(false);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetConfirmBtnText(tr("Confirm"));
    dialog.setContentText(whole ? tr("ExportSuccessful ")
                                : tr("ReportLacksPictures%1", nullptr, unprinted.size())
                                      .arg(unprinted.join(QStringLiteral(", "))));
    QPushButton *openFolder = dialog.NewCustomBtn(tr("OpenFolder"));
    // Watched, never waited for: the file manager does not hold the editor
    // up, and a program that cannot show the file is told of in the editor.
    connect(openFolder, &QPushButton::clicked, &dialog, [this, filePath]() {
        DesktopOpening::showInFolder(filePath, this, [this](const QString &why) {
            TesselControl::CNomalMessage::showInWindow(this, 3, why, 0);
        });
    });
    TesselControl::runModal(&dialog);
}

} // namespace Ovrana
