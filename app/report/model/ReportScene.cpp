/*
 * Keeps the shown page, its current row and cell, and the insertion marker in step. The current
 * row is stored in the page and the current cell in the row, so the scene only looks them up
 * through m_page. Selection changes arrive in onSelectionChanged(), which updates the current cell
 * and then emits currentCellChanged(). The marker is deleted when hidden and created again on the
 * next request, so pointers to it must not be kept.
 */
#include "app/report/model/ReportScene.h"

#include "app/report/model/PromptItem.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageItemObj.h"
#include "senv/svc/model/graphicsItem/GraphicsItem.h"

#include <QMenu>

namespace Ovrana {

ReportScene::ReportScene(QObject *parent)
    : GraphicsScene(nullptr, parent)
    , m_marker(new PromptItem(1))
{
    connect(this, SIGNAL(selectionChanged()), this, SLOT(onSelectionChanged()));
}

ReportScene::~ReportScene()
{
    // A marker inside the shown page dies with the scene's items.
    if (m_marker && !m_marker->scene() && !m_marker->parentItem())
        delete m_marker;
    m_marker = nullptr;
}

void ReportScene::setPage(ReportPageItemObj *page)
{
    if (page == m_page)
        return;
    // The marker must not stay behind in a page that leaves the scene.
    if (m_marker && m_marker->parentItem())
        hideInsertionMarker();
    // removeItem() hands ownership back to the caller, so a page taken out here is no longer
    // deleted with the scene. m_page still names the old page while it is being hidden and
    // removed.
    if (m_page) {
        m_page->hide();
        removeItem(m_page);
    }
    m_page = page;
    if (page) {
        addItem(page);
        page->show();
        page->setPos(0, 0);
    }
}

void ReportScene::setCurrentCell(ReportCellItem *cell)
{
    // Null clears the cell of the current row only; the row itself stays current.
    if (!cell) {
        if (ReportLineItemObj *line = currentLine())
            line->setCurrentCell(nullptr);
        return;
    }
    ReportLineItemObj *line = cell->lineObj();
    if (!line)
        return;
    // The page is shown first: a cell of a hidden page cannot be selected.
    auto *page = qobject_cast<ReportPageItemObj *>(line->pageObj());
    if (page) {
        setPage(page);
        page->setCurrentLine(line);
    }
    line->setCurrentCell(cell);
}

void ReportScene::setCurrentLine(ReportLineItemObj *line)
{
    if (!line) {
        if (m_page)
            m_page->setCurrentLine(nullptr);
        return;
    }
    if (auto *page = qobject_cast<ReportPageItemObj *>(line->pageObj())) {
        page->setCurrentLine(line);
        setPage(page);
    }
}

ReportLineItemObj *ReportScene::currentLine() const
{
    return m_page ? m_page->currentLine() : nullptr;
}

ReportCellItem *ReportScene::currentCell() const
{
    ReportLineItemObj *line = currentLine();
    return line ? line->currentCell() : nullptr;
}

QList<ReportCellItem *> ReportScene::selectedCells() const
{
    QList<ReportCellItem *> cells;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        if (ReportCellItem *cell = graphicsItemCast<ReportCellItem>(item))
            cells.append(cell);
    }
    return cells;
}

PromptItem *ReportScene::insertionMarker()
{
    if (!m_marker)
        m_marker = new PromptItem(1);
    return m_marker;
}

void ReportScene::hideInsertionMarker()
{
    if (!m_marker)
        return;
    // The member is cleared before the delete, so hasInsertionMarker() is already false while the
    // marker's destructor runs.
    PromptItem *marker = m_marker;
    m_marker = nullptr;
    delete marker;
}

void ReportScene::onSelectionChanged()
{
    if (!m_page)
        return;
    // The previous cell has to be read before setCurrentCell() replaces it, as the signal reports
    // both.
    ReportLineItemObj *line = m_page->currentLine();
    ReportCellItem *previous = line ? line->currentCell() : nullptr;
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty()) {
        if (previous) {
            setCurrentCell(nullptr);
            emit currentCellChanged(nullptr, previous);
        }
        return;
    }
    // Only the first selected item counts, and the signal goes out even if its cell was already
    // current.
    if (ReportCellItem *cell = m_page->cellContaining(selected.first())) {
        setCurrentCell(cell);
        emit currentCellChanged(cell, previous);
        return;
    }
    // Something is selected, but it lies in no cell of this page, so the current cell is given up
    // as with an empty selection.
    if (line && line->currentCell()) {
        setCurrentCell(nullptr);
        emit currentCellChanged(nullptr, previous);
    }
}

} // namespace Ovrana
