/*
 * Keeps the report editor in step with the selected page and cell, passes unit changes to the
 * report's cells, and takes the report down on leaving. Selecting an entry makes it
 * m_currentEntry, shows its page and then reapplies the enabling rules, which depend on whether
 * that page is a content page. Code that needs the page goes through currentPage(), because the
 * stored entry pointer can outlive its place in the list. Leaving first asks about unsaved
 * changes, then cancels running work before the entries and collections are cleared.
 */
#include "app/report/editor/ExportReportWidget.h"

#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/EntryView.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "platform/tesselcontrol/CLabel.h"
#include "senv/svc/util/FreedMemory.h"

#include <QAction>
#include <QMenu>
#include <QStackedWidget>

#include <utility>

namespace Ovrana {

// The entry is looked up by its pointer before it is used; an entry that has left the list yields
// null instead of being dereferenced.
ReportPageItemObj *ExportReportWidget::currentPage() const
{
    EntryContainer *container = entryContainer();
    // The entry may have left the list behind our back.
    if (!m_currentEntry || !container || container->indexOfEntry(m_currentEntry) < 0)
        return nullptr;
    return m_currentEntry->page();
}

bool ExportReportWidget::currentPageIsContent() const
{
    ReportPageItemObj *page = currentPage();
    return page && page->type() == ContentPageItemObj::Type;
}

// The old page's thumbnail is saved first, since currentPage() refers to the new entry once
// m_currentEntry is replaced. An empty selection, or a last entry without a page, leaves the
// current entry as it was.
void ExportReportWidget::onPageSelectedChanged()
{
    EntryContainer *container = entryContainer();
    if (!container)
        return;
    // Content entries draw their own thumbnails; the others copy the page's.
    if (ReportPageItemObj *previous = currentPage()) {
        if (previous->type() != ContentPageItemObj::Type)
            m_currentEntry->setThumbnail(previous->thumbnail());
    }

    const QList<EntryItem *> selected = container->selectedEntries();
    if (selected.isEmpty() || !selected.last()->page())
        return;
    // With several entries selected, the last in the list is shown.
    EntryItem *entry = selected.last();
    ReportPageItemObj *page = entry->page();
    m_currentEntry = entry;
    m_pWorkPreview->setPage(page);
    m_pWorkPreview->scrollToTop();
    // The label counts from 1: the entry at index 0 shows "1".
    m_pCurIndex->setText(QString::number(container->indexOfEntry(entry) + 1));

    updateTemplatePanel(page);
    applyEnablingRules();
    m_pConfigContainer->hide();

    // Showing a page may settle its layout: the first sight is its baseline.
    bool shownBefore = false;
    // The list holds QPointers, which turn null when a page is destroyed, so a new page at the
    // same address is not taken for one already shown.
    for (const QPointer<ReportPageItemObj> &shown : qAsConst(m_shownPages))
        shownBefore = shownBefore || shown == page;
    if (!shownBefore) {
        // Replaces an existing baseline with the stream taken after display; a page without one
        // gets none here.
        if (m_pageBaseline.contains(page))
            m_pageBaseline.insert(page, pageStream(page));
        m_shownPages.append(page);
    }
}

// A null current cell clears the config UI and leaves the visibility of m_setChiefCellAction
// unchanged.
void ExportReportWidget::onCellItemSelectedChanged(ReportCellItem *pCurrentCell, ReportCellItem *pPreviousCell)
{
    Q_UNUSED(pPreviousCell)
    m_pConfigContainer->show();
    m_pConfigContainer->setConfigUI(pCurrentCell ? pCurrentCell->configUI() : nullptr);
    if (m_deleteCellAction) {
        ReportPageItemObj *page = currentPage();
        // Without a current page the action stays enabled; with one, it needs at least one
        // selected cell.
        m_deleteCellAction->setEnabled(!page || !page->selectedCells().isEmpty());
    }
    if (pCurrentCell && m_setChiefCellAction)
        m_setChiefCellAction->setVisible(pCurrentCell->itemTypeCode() == ReportItemCode::Radiometric);
}

void ExportReportWidget::onEntryItemCountChanged(int count)
{
    if (entryContainer())
        m_pTotalNum->setText(QString::number(count));
}

void ExportReportWidget::applyEnablingRules()
{
    updateUnitToolBar();
    updatePageMenus();
}

// Unit actions and menus follow the page type, whereas export depends on the report having at
// least one entry, whatever page is shown.
void ExportReportWidget::updateUnitToolBar()
{
    const bool content = currentPageIsContent();
    for (QAction *action : qAsConst(m_unitActions)) {
        action->setEnabled(content);
        // An action's submenu is a widget with its own enabled state, so it is set as well.
        if (QMenu *menu = action->menu())
            menu->setEnabled(content);
    }
    for (QMenu *menu : qAsConst(m_unitMenus))
        menu->setEnabled(content);
    if (m_exportAction) {
        EntryContainer *container = entryContainer();
        m_exportAction->setEnabled(container && container->count() > 0);
    }
}

// Without a cell context menu this returns early, and the template switch menu and the save action
// keep their state.
void ExportReportWidget::updatePageMenus()
{
    QMenu *cellMenu = m_scene ? m_scene->contextMenu() : nullptr;
    if (!cellMenu)
        return;
    const bool content = currentPageIsContent();
    for (QAction *action : cellMenu->actions())
        action->setEnabled(content);
    cellMenu->setEnabled(content);
    if (QMenu *switchMenu = templateSwitchMenu())
        switchMenu->setEnabled(content);
    if (m_saveAsTemplateAction)
        m_saveAsTemplateAction->setEnabled(content);
}

// Walks entries, pages, lines and cells in that order, skipping entries without a page. Unit
// changes use it so that pages not on display are updated too.
void ExportReportWidget::forEachCell(const std::function<void(ReportCellItem *)> &visit) const
{
    EntryContainer *container = entryContainer();
    if (!container)
        return;
    for (EntryItem *entry : container->entryItems()) {
        ReportPageItemObj *page = entry->page();
        if (!page)
            continue;
        for (ReportLineItemObj *line : page->lines()) {
            for (ReportCellItem *cell : line->cells())
                visit(cell);
        }
    }
}

void ExportReportWidget::onTempUnitChanged(InternationalSetting::TempUnitEnum previous,
                                           InternationalSetting::TempUnitEnum current)
{
    forEachCell([previous, current](ReportCellItem *cell) { cell->onTempUnitChanged(int(previous), int(current)); });
}

void ExportReportWidget::onDisUnitChanged(InternationalSetting::MetricSystemEnum previous,
                                          InternationalSetting::MetricSystemEnum current)
{
    forEachCell([previous, current](ReportCellItem *cell) { cell->onDistUnitChanged(int(previous), int(current)); });
}

// True means the report may go. While the question is open m_asking is set, and a result kept in
// m_heldResult meanwhile is shown afterwards if the user stays.
bool ExportReportWidget::mayDiscardReport()
{
    if (!hasUnsavedChanges())
        return true;
    // The export runs on meanwhile; its result must not open over the question.
    m_asking = true;
    const bool discard = askYesNo(1, tr("Caution"), tr("UnsavedDataWillBeLosvfxLfsck"));
    m_asking = false;
    // Emptied whatever the answer, so an old result cannot surface later.
    const std::optional<ExportResult> held = std::exchange(m_heldResult, std::nullopt);
    // Leaving or closing drops it: the report goes.
    if (held && !discard)
        showExportResult(held->succeeded, held->filePath, held->reason, held->unprinted);
    return discard;
}

void ExportReportWidget::onQuitReportExportWidget()
{
    if (mayDiscardReport())
        leaveReport();
}

// The order matters: work in progress is called off first, the config panel and preview let go of
// their page next, and then the entries are cleared. The unsaved-changes question belongs to the
// caller, as nothing is asked here.
void ExportReportWidget::leaveReport()
{
    // Steps still queued for this report find it gone; so does its export.
    cancelExport();
    // A new number tells queued steps that the report they were meant for is over.
    ++m_generation;
    m_parsing = false;
    m_generating = false;
    if (m_progressWidget)
        m_progressWidget->resetAndHide();

    m_pConfigContainer->setConfigUI(nullptr);
    m_pWorkPreview->setPage(nullptr);
    if (EntryContainer *container = entryContainer())
        container->clearEntries();
    // Also drops the collection that prepareReportCollection() stored, including one whose filling
    // failed.
    m_pConfigContainer->clearCollections();
    m_currentEntry = nullptr;
    m_pageBaseline.clear();
    m_shownPages.clear();
    m_exportedUnedited.clear();
    m_pEntryView->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);

    m_pCurIndex->setText(QStringLiteral("0"));
    m_pTotalNum->setText(QStringLiteral("0"));
    m_pStackedWidget->setCurrentIndex(0);

    if (EditorMainFrame *frame = EditorMainFrame::instance()) {
        // Undoes the switch made when the report was opened.
        frame->setReportMode(false);
        frame->refreshAnalysisTab();
    }
    // The report's pages and pictures were freed on this thread and on the
    // pool's: the pages they leave free in the allocator's arenas go back.
    returnFreedMemoryLater();
}

} // namespace Ovrana
