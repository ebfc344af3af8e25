/*
 * Builds the pages of a report from a template choice and a set of pictures, and later tells
 * whether those pages were edited. Parse results are counted on the progress widget, and the last
 * one starts the generation. That queues one idle task per page, and each task that runs signals
 * its page as finished; when the count reaches the total, finishGeneration() closes the run.
 * m_generation numbers the runs, so tasks left from an earlier one do nothing. At the end each
 * page's saved bytes are kept as a baseline, and later checks compare fresh bytes with it.
 */
#include "app/report/editor/ExportReportWidget.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/report/editor/EntryView.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/AppendixPageEntryItem.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverEntryItem.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/SummaryPageEntryItem.h"
#include "app/report/output/ReportGenerator.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/FreedMemory.h"

#include <QAction>
#include <QDataStream>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

namespace Ovrana {

namespace {

// Pictures whose pictureType() equals this go on the large common page, whatever template was
// chosen.
constexpr int PlainJpegType = 4;

// Cuts at the first dot, not the last: "a.b.jpg" gives "a". The full path is consulted only when
// the picture carries no file name.
QString pictureBaseName(const TakedMaterial &picture)
{
    QString name = QString::fromStdString(picture.fileName());
    if (name.isEmpty())
        name = QFileInfo(QString::fromStdString(picture.fullPath())).fileName();
    return name.split(QLatin1Char('.')).first();
}

} // namespace

// Created on first use and parented to this widget; later calls return the same object, so
// progress and total carry over until someone sets them.
ProgressWidget *ExportReportWidget::ensureProgressWidget()
{
    if (!m_progressWidget)
        m_progressWidget = new ProgressWidget(this);
    return m_progressWidget;
}

// The total comes from the collection, not from the signal's count. It must match the number of
// results that will arrive, since onMaterialParseFinished() goes on to the pages only when
// progress equals it.
void ExportReportWidget::onMaterialsBatchParseBegin(std::uint32_t iMaterialsCount)
{
    Q_UNUSED(iMaterialsCount)
    ProgressWidget *progress = ensureProgressWidget();
    TakedCollection *collection = reportCollection();
    if (!collection)
        return;
    m_parsing = true;
    progress->setText(tr("PictureAnalysisACvRnfqDWg"));
    progress->setTotal(collection->getMaterialCount());
    progress->showOverParent();
}

void ExportReportWidget::onMaterialParseFinished(std::uint32_t takedID, bool isFailed)
{
    // Results that arrive outside a batch are dropped; they must not move a progress bar that by
    // then may count pages.
    if (!m_parsing || !m_progressWidget)
        return;
    if (isFailed)
        m_failedParses.append(int(takedID));
    // Failed parses count too.
    m_progressWidget->setProgress(m_progressWidget->progress() + 1);
    // With a total of 3 and a start at 0, the first two results return here and the third goes on
    // to build the pages.
    if (m_progressWidget->progress() != m_progressWidget->total())
        return;
    // Cleared before the pages are started, so a late result cannot start them a second time.
    m_parsing = false;
    const QString unreadable = leaveOutUnreadablePictures();
    generatePages(templateChoice());
    // After any notice of the generation, so that it stands below it.
    showUnreadableNotice(unreadable);
}

// Nothing hangs on this signal: the end of the batch is found by counting in
// onMaterialParseFinished().
void ExportReportWidget::onMaterialBatchParseEnd(std::uint32_t iSuccessedCount)
{
    Q_UNUSED(iSuccessedCount)
}

// Makes one step per picture, in the order of takedIds(). The null second field marks a page to be
// built new rather than a kept entry to put back. Without a collection the list is empty, but
// cover, summary and appendix can still be made.
void ExportReportWidget::generatePages(const ReportTemplateInfo &choice)
{
    QList<ContentStep> contents;
    if (TakedCollection *collection = reportCollection()) {
        for (int takedId : collection->takedIds())
            contents.append(ContentStep{takedId, nullptr});
    }
    postGenerationSteps(choice, contents);
}

// Returns the choice unchanged when its template loads. Otherwise only the template name is
// replaced, so the cover, summary and appendix choices survive. The returned name may be empty
// when no shipped template loads either.
ReportTemplateInfo ExportReportWidget::withTemplateThatLoads(const ReportTemplateInfo &choice)
{
    // Pages from a template that cannot be read would hold no picture.
    if (!m_templateMgr || m_templateMgr->templateLoads(choice.templateName))
        return choice;
    ReportTemplateInfo used = choice;
    used.templateName = m_templateMgr->shippedTemplateThatLoads();
    // With an empty name no particular template was asked for, so the replacement needs no notice.
    if (choice.templateName.isEmpty())
        return used;
    // A template deleted or renamed since it was chosen is gone, not damaged.
    const bool gone = !m_templateMgr->hasTemplate(choice.templateName);
    QString text;
    if (used.templateName.isEmpty())
        text = gone ? tr("TheTemplate%1IsGoneNorCanAnyOtherBeRead").arg(choice.templateName)
                    : tr("TheTemplate%1CouldNotBeReadNorAnyOther").arg(choice.templateName);
    else
        text = gone ? tr("TheTemplate%1IsGoneTheReportUses%2").arg(choice.templateName, used.templateName)
                    : tr("TheTemplate%1CouldNotBeReadTheReportUses%2").arg(choice.templateName, used.templateName);
    // The report is made all the same: a warning (state 2) that asks
    // nothing and stays until closed.
    TesselControl::CNomalMessage::showInWindow(this, 2, text, 0);
    return used;
}

// True when at least one picture would get a page from a template without a picture cell. Kept
// entries are passed over, as are ids without a picture: a list of only plain JPEGs and kept
// entries gives false.
bool ExportReportWidget::templateHidesPictures(const QString &title, const QList<ContentStep> &contents)
{
    if (!m_templateMgr || title.isEmpty() || title == builtinTitle(QStringLiteral("LargeCommon"))
        || m_templateMgr->templateHasPictureCell(title))
        return false;
    TakedCollection *collection = reportCollection();
    for (const ContentStep &step : contents) {
        // A plain JPEG gets a large common page whatever the template.
        TakedMaterial *picture =
            collection && !step.kept ? collection->getTakedMaterial(step.takedId) : nullptr;
        if (picture && picture->pictureType() != PlainJpegType)
            return true;
    }
    return false;
}

// Checks the template, then queues the pages as idle tasks: cover, summary, content pages,
// appendix. The number of tasks posted below must equal the total computed here, because the run
// ends when the finished count reaches it.
void ExportReportWidget::postGenerationSteps(const ReportTemplateInfo &asked, const QList<ContentStep> &contents)
{
    const ReportTemplateInfo choice = withTemplateThatLoads(asked);
    // Its pages keep their pictures for the next template; the user is told
    // why none is shown.
    if (templateHidesPictures(choice.templateName, contents)) {
        TesselControl::CNomalMessage::showInWindow(
            this, 2, tr("TheTemplate%1HasNoThermalPictureCellThePicturesAreKept").arg(choice.templateName), 0);
    }
    const bool withCover = choice.coverName() != builtinTitle(QStringLiteral("None"));
    // For example, a cover, no summary, an appendix and 10 pictures give 1 + 0 + 1 + 10 = 12
    // steps.
    const int steps = (withCover ? 1 : 0) + (choice.withSummary() ? 1 : 0) + (choice.withAppendix() ? 1 : 0)
                      + contents.size();

    ProgressWidget *progress = ensureProgressWidget();
    progress->setTotal(steps);
    progress->setProgress(0);
    progress->setText(tr("GenerateTheDocumentBtpqqgKTQw"));
    progress->showOverParent();

    // Raising the number makes tasks still waiting from an earlier run return without a signal, so
    // they cannot add to this run's count.
    const int generation = ++m_generation;
    m_generating = true;
    if (steps == 0) {
        // Nothing will count the progress up: end at once.
        finishGeneration();
        return;
    }

    // The tasks run later and may outlive the widget; the guarded pointer turns null then and is
    // tested before anything else is read through it.
    const QPointer<ExportReportWidget> self(this);
    // A step of a generation that was left or replaced does nothing.
    auto post = [self, generation](std::function<EntryItem *(ExportReportWidget *)> make) {
        postIdleTask([self, generation, make] {
            if (!self || self->m_generation != generation || !self->m_generating)
                return;
            // The signal goes out even when no entry was made, for instance because the report
            // already has a cover. Without it the progress would stop short of the total and the
            // run would not end.
            EntryItem *entry = make(self.data());
            emit self->signalPageGenerateFinished(entry != nullptr);
        });
    };

    if (withCover)
        post([](ExportReportWidget *w) { return w->generateCoverPage(); });
    if (choice.withSummary())
        post([](ExportReportWidget *w) { return w->generateSummaryPage(); });
    // One copy of the template for the whole generation: the store may
    // rename, drop or replace its bytes while the steps wait.
    const QByteArray templateBytes = templateByteArray(choice.templateName);
    for (const ContentStep &step : contents) {
        // A kept entry not put back (the generation was left) goes with
        // its step.
        if (step.kept) {
            // A std::function must be copyable and a unique_ptr is not, so the owner is held
            // through a shared_ptr. release() hands the entry to restoreContentEntry(), which then
            // answers for it.
            const std::shared_ptr<std::unique_ptr<EntryItem>> kept = step.kept;
            post([kept](ExportReportWidget *w) { return w->restoreContentEntry(kept->release()); });
            continue;
        }
        const int takedId = step.takedId;
        // Captured by value, because the loop's variables and the local choice are gone by the
        // time the task runs.
        post([takedId, templateBytes, choice](ExportReportWidget *w) {
            return w->generateContentPage(takedId, templateBytes, choice);
        });
    }
    if (choice.withAppendix())
        post([](ExportReportWidget *w) { return w->generateAppendixPage(); });
}

// Puts a cover at the front unless the report has one. A null result is no error for the run: the
// step still counts. Once inserted, the entry is left to the container; a refused one is deleted
// here.
EntryItem *ExportReportWidget::generateCoverPage()
{
    EntryContainer *container = entryContainer();
    if (!container || container->hasEntryOfType(CoverEntryItem::Type))
        return nullptr;
    auto *entry = new CoverEntryItem(new CoverPageItemObj);
    if (!container->insertEntry(0, entry)) {
        delete entry;
        return nullptr;
    }
    // With a cover present a second one would be turned away, so the action that adds it is
    // disabled.
    if (m_addCoverPageAction)
        m_addCoverPageAction->setEnabled(false);
    return entry;
}

EntryItem *ExportReportWidget::generateSummaryPage()
{
    EntryContainer *container = entryContainer();
    if (!container || container->hasEntryOfType(SummaryPageEntryItem::Type))
        return nullptr;
    auto *entry = new SummaryPageEntryItem;
    insertAfterCurrent(entry);
    // insertAfterCurrent() returns nothing; an entry without a container was not taken in and
    // still has to be deleted here.
    if (!entry->container()) {
        delete entry;
        return nullptr;
    }
    if (m_addSummaryPageAction)
        m_addSummaryPageAction->setEnabled(false);
    return entry;
}

// Unlike the summary, the appendix goes to the end of the container, wherever the current entry
// is.
EntryItem *ExportReportWidget::generateAppendixPage()
{
    EntryContainer *container = entryContainer();
    if (!container || container->hasEntryOfType(AppendixPageEntryItem::Type))
        return nullptr;
    auto *entry = new AppendixPageEntryItem;
    if (!container->appendEntry(entry)) {
        delete entry;
        return nullptr;
    }
    if (m_addAppendixPageAction)
        m_addAppendixPageAction->setEnabled(false);
    return entry;
}

ContentPageItemObj *ExportReportWidget::newLargeCommonPage()
{
    auto *page = new ContentPageItemObj;
    // Cleared before the template is loaded, so that no cell the new page came with remains beside
    // the template's own.
    page->clearCells();
    loadTemplateInto(builtinTitle(QStringLiteral("LargeCommon")), page);
    return page;
}

// Builds one content page by one of two ways: the large common page, which shows the picture by
// its path, or the chosen template, whose main radiometric cell takes the picture itself. A
// missing picture still gives a page, with the main picture id set to 0.
EntryItem *ExportReportWidget::generateContentPage(int takedId, const QByteArray &templateBytes,
                                                   const ReportTemplateInfo &choice)
{
    TakedCollection *collection = reportCollection();
    EntryContainer *container = entryContainer();
    if (!collection || !container)
        return nullptr;

    // Shares the caller's buffer; nothing is copied.
    QByteArray bytes = templateBytes;
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    // The template bytes begin with a 32-bit number that is not part of the page. It is read off
    // here so that load() starts right behind it.
    qint32 kind = 0;
    stream >> kind;

    TakedMaterial *picture = collection->getTakedMaterial(takedId);
    const bool largeCommon = choice.templateName == builtinTitle(QStringLiteral("LargeCommon"))
                             || (picture && picture->pictureType() == PlainJpegType);

    ContentPageItemObj *page = nullptr;
    QString toolTip = tr("ThereIsNoHeatcOvjWepmcj");
    if (largeCommon) {
        page = newLargeCommonPage();
        // The chosen name is recorded even when a plain JPEG forced the large common page, so the
        // page's template name may differ from the layout it shows.
        page->setTemplateName(choice.templateName);
        if (picture) {
            // Only the first picture cell is filled; the cast gives null when that cell is of
            // another class, and the path is then not set.
            const QList<ReportCellItem *> cells = page->cellsOfType(ReportItemType::Picture);
            if (auto *cell = cells.isEmpty() ? nullptr : dynamic_cast<PictureUnitItem *>(cells.first()))
                cell->setPicturePath(QString::fromStdString(picture->fullPath()));
        }
        page->setMainPictureId(picture ? takedId : 0);
    } else {
        page = new ContentPageItemObj;
        page->load(stream);
        stream.resetStatus();
        page->setTemplateName(choice.templateName);
        // The picture goes in before the entry exists, so the entry's first
        // look at the main cell already finds it.
        if (RadiometricCellItem *main = page->mainRadiometricCell()) {
            if (picture)
                main->setTakedMaterial(picture);
            // The caption becomes the picture's name only if the cell really holds a picture;
            // otherwise the text set above stays.
            if (main->hasPicture() && picture)
                toolTip = pictureBaseName(*picture);
        } else if (picture) {
            // No cell shows it, but the page keeps it: the next template
            // shows it again.
            page->setMainPictureId(takedId);
        }
        // Done after the load, so that an id which came with the template does not remain on a
        // page without a picture.
        if (!picture)
            page->setMainPictureId(0);
    }

    auto *entry = new ContentPageEntryItem(page);
    setEntryToolTip(entry, toolTip);
    insertAfterCurrent(entry);
    if (!entry->container()) {
        delete entry;
        return nullptr;
    }
    return entry;
}

// Takes ownership of a kept entry: it ends up in the container or is deleted. Null means the step
// had nothing left to give back.
EntryItem *ExportReportWidget::restoreContentEntry(EntryItem *entry)
{
    if (!entry)
        return nullptr;
    insertAfterCurrent(entry);
    if (!entry->container()) {
        delete entry;
        return nullptr;
    }
    return entry;
}

// With the current entry at index 2 the new one goes to index 3. With no current entry, or one no
// longer in the container, it is appended. A refusal is not reported, so callers must look at
// entry->container() afterwards.
void ExportReportWidget::insertAfterCurrent(EntryItem *entry)
{
    EntryContainer *container = entryContainer();
    if (!container || !entry)
        return;
    const int current = m_currentEntry ? container->indexOfEntry(m_currentEntry) : -1;
    if (container->count() > 0 && current >= 0)
        container->insertEntry(current + 1, entry);
    else
        container->appendEntry(entry);
}

void ExportReportWidget::setEntryToolTip(EntryItem *entry, const QString &text)
{
    if (!entry)
        return;
    entry->setCaption(text);
    entry->update();
}

// Counts failed pages as well as made ones. Progress starts at 0 and grows by one per signal, so
// the equality test meets the total exactly once in a run.
void ExportReportWidget::onPageGenerateFinished(bool bIsGenerateSuccessed)
{
    Q_UNUSED(bIsGenerateSuccessed)
    if (!m_generating || !m_progressWidget)
        return;
    m_progressWidget->setProgress(m_progressWidget->progress() + 1);
    if (m_progressWidget->progress() == m_progressWidget->total())
        finishGeneration();
}

void ExportReportWidget::finishGeneration()
{
    // Cleared first, so that signals still to come no longer move the progress.
    m_generating = false;
    if (m_progressWidget)
        m_progressWidget->resetAndHide();
    m_pEntryView->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    m_pEntryView->viewport()->update();
    // Parsing the pictures and building their pages freed much on the pool
    // threads; the open report keeps only what its pages hold.
    returnFreedMemoryLater();

    // The summary lists every picture from the start, not only once its
    // entry has been pressed.
    EntryContainer *pages = entryContainer();
    for (EntryItem *entry : pages ? pages->entryItems() : QList<EntryItem *>()) {
        if (entry->type() == SummaryPageEntryItem::Type)
            static_cast<SummaryPageEntryItem *>(entry)->refreshSummaryPictures();
    }

    // Must follow the summary refresh above: taken earlier, the baseline would lack the refreshed
    // pictures and an untouched summary could count as edited.
    m_pageBaseline = snapshotPages();
    m_shownPages.clear();

    EntryContainer *container = entryContainer();
    EntryItem *first = container ? container->entryAt(0) : nullptr;
    // A first page that is not a content page, such as a cover, is selected; the list's old
    // selection is cleared beforehand so that this entry stands alone.
    if (first && first->page() && first->page()->type() != ContentPageItemObj::Type) {
        if (QGraphicsScene *listScene = first->scene())
            listScene->clearSelection();
        container->selectEntry(first, true);
    }
}

// The saved bytes serve as the page's fingerprint. The comparison relies on save() writing the
// same bytes for an unchanged page; a value that differs from call to call would make the page
// look edited. Null gives an empty array.
QByteArray ExportReportWidget::pageStream(ReportPageItemObj *page)
{
    QByteArray bytes;
    if (!page)
        return bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    page->save(stream);
    return bytes;
}

// Keyed by page address, without owning the pages. Entries that have no page are left out.
QHash<ReportPageItemObj *, QByteArray> ExportReportWidget::snapshotPages() const
{
    QHash<ReportPageItemObj *, QByteArray> snapshot;
    if (EntryContainer *container = entryContainer()) {
        for (EntryItem *entry : container->entryItems()) {
            if (ReportPageItemObj *page = entry->page())
                snapshot.insert(page, pageStream(page));
        }
    }
    return snapshot;
}

// A null page, or one with no baseline, such as a page added after the snapshot, is not unedited.
// The page is saved afresh only when a baseline exists to compare with.
bool ExportReportWidget::isUnedited(ReportPageItemObj *page) const
{
    const auto known = page ? m_pageBaseline.constFind(page) : m_pageBaseline.cend();
    return known != m_pageBaseline.cend() && known.value() == pageStream(page);
}

bool ExportReportWidget::hasUnsavedChanges()
{
    EntryContainer *container = entryContainer();
    const int count = container ? container->count() : 0;
    // The cheap test comes first, since the one below saves all pages again. It misses one entry
    // removed and another added, but then the new page has no baseline and is found in the loop.
    if (count != m_pageBaseline.size())
        return true;
    // A running export fills the linked cells of the pages it takes, behind
    // the progress cover: a page unedited when it began still is.
    QSet<ReportPageItemObj *> settling;
    if (m_exportInSlices || (m_reportGenerator && m_reportGenerator->isRunning())) {
        // A page deleted meanwhile gives null here, which is harmless: the snapshot below holds no
        // null key.
        for (const QPointer<ReportPageItemObj> &page : qAsConst(m_exportedUnedited))
            settling.insert(page.data());
    }
    const QHash<ReportPageItemObj *, QByteArray> fresh = snapshotPages();
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        if (settling.contains(it.key()))
            continue;
        const auto known = m_pageBaseline.constFind(it.key());
        if (known == m_pageBaseline.cend() || known.value() != it.value())
            return true;
    }
    return false;
}

} // namespace Ovrana
