/*
 * Manages a report page as a stack of rows in a vertical layout and answers what a single row
 * cannot. An insertion through the page is first tested for width, row by row, and for the height
 * it would lead to; only then does the row carry it out. Saving writes the cell codes of all rows,
 * then the contents. Export lays the page out, has SheetPlan cut the rows into pieces for the
 * sheets, and passes each cell's part to its generator; painting marks the sheet ends on the page.
 */
#include "app/report/model/ReportPageItemObj.h"

#include "app/TServer.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/model/PromptItem.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/SheetPlan.h"
#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TextUnitItem.h"
#include "app/report/output/DocContentGenerator.h"
#include "app/report/output/ReportWriter.h"
#include "senv/svc/model/graphicsItem/GraphicsItem.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDataStream>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace Ovrana {

namespace {

// Both numbers stand where a row index could follow, so that the end of a block can be told from
// one more row; a row index must never reach them.
constexpr qint32 StructureEnd = qint32(0x7ffffffe);
constexpr qint32 PageEnd = qint32(0x7fffffff);
// How far below the page's top margin its lowest cell ends, in page units,
// once `cells` went into `row` at `index`.
qreal rowsHeightAfterInsert(const QList<ReportLineItemObj *> &rows, const QList<ReportCellItem *> &cells, int index,
                            ReportLineItemObj *row)
{
    // The grid sizes of every row's cells as the insertion leaves them: the
    // cells leave their old rows, go in at the position and push what no
    // longer fits in 64 units to the front of the next row, as insertCells
    // does.
    QList<QList<QSize>> sizes;
    // Cells that move within the page are left out here, or they would be counted in their old row
    // and again in the new one.
    for (ReportLineItemObj *each : rows) {
        QList<QSize> own;
        for (ReportCellItem *cell : each->cells()) {
            if (!cells.contains(cell))
                own.append(cell->gridSize());
        }
        sizes.append(own);
    }
    QList<QSize> carry;
    for (ReportCellItem *cell : cells)
        carry.append(cell->gridSize());
    int at = rows.indexOf(row);
    int position = index;
    // Example: rows {32, 32} and {24}, with a 32-wide cell going in at 0 of the first. The first
    // row is cut at its third size and carries 32; the second becomes {32, 24}, a sum of 56, so
    // the carry is empty and the loop ends. A row not found in the list gives -1, and nothing is
    // inserted.
    while (at >= 0 && at < sizes.size() && !carry.isEmpty()) {
        QList<QSize> &own = sizes[at];
        // Covers -1 for appending, and a position that has become too large because moved cells
        // were left out above.
        if (position < 0 || position > own.size())
            position = own.size();
        for (const QSize &size : qAsConst(carry))
            own.insert(position++, size);
        carry.clear();
        int sum = 0;
        for (int i = 0; i < own.size(); ++i) {
            sum += own.at(i).width();
            if (sum > ReportCellItem::MaxGrid) {
                carry = own.mid(i);
                own.erase(own.begin() + i, own.end());
                break;
            }
        }
        ++at;
        position = 0;
    }
    // Down to the last row with cells (empty rows below it hold nothing to
    // cut off or export); a row is as high as its tallest cell plus its
    // margins, never below its minimum.
    int last = sizes.size() - 1;
    while (last >= 0 && sizes.at(last).isEmpty())
        --last;
    qreal height = 0;
    // With row margins of 9 + 9 and a minimum of 38, a tallest cell of 100 gives 118, while an
    // empty row between filled ones gives only 18 and counts as 38.
    for (int i = 0; i <= last; ++i) {
        qreal tallest = 0;
        for (const QSize &size : sizes.at(i))
            tallest = qMax(tallest, ReportCellItem::toPageSize(size).height());
        qreal top = 0, bottom = 0;
        rows.at(i)->lineLayout()->getContentsMargins(nullptr, &top, nullptr, &bottom);
        height += qMax(rows.at(i)->minimumHeight(), tallest + top + bottom);
    }
    return height;
}

} // namespace

// Also used by the cover page's own export.
void layOutAsShown(ReportPageItemObj *page, QGraphicsLayout *layout)
{
    // The rows measure their cells again, and the page takes the height
    // they ask for, as the editor's view gives it: outside the view a page
    // keeps the row heights of its last layout, or squeezes its rows into
    // the sheet, and its cells are written over each other.
    for (ReportLineItemObj *line : page->lines())
        line->layout()->invalidate();
    layout->invalidate();
    // The -1 leaves the height open, so the hint gives what the rows ask for at the fixed width.
    // The cached hints must be dropped before this, and activate then places the rows at once,
    // without waiting for an event.
    page->resize(page->effectiveSizeHint(Qt::PreferredSize, QSizeF(ReportPageItemObj::PageWidth, -1)));
    layout->activate();
}

ReportPageItemObj::ReportPageItemObj(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
    , m_layout(new QGraphicsLinearLayout(Qt::Vertical))
{
    setAcceptDrops(true);
    m_layout->setContentsMargins(Margin, Margin, Margin, Margin);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    setLayout(m_layout);
    setMinimumSize(PageWidth, PageHeight);
    resize(PageWidth, PageHeight);
    // Without a TServer as application object the cast gives null, and the page gets no unit
    // changes. Qt drops the connections when the page is destroyed.
    if (auto *server = qobject_cast<TServer *>(QCoreApplication::instance())) {
        connect(server, &TServer::signalTempUnitChanged, this, &ReportPageItemObj::onTempUnitChanged);
        connect(server, &TServer::signalDistUnitChanged, this, &ReportPageItemObj::onDistUnitChanged);
    }
}

ReportPageItemObj::~ReportPageItemObj() = default;

void ReportPageItemObj::addLines(int count)
{
    for (int i = 0; i < count; ++i) {
        // Serves both as row number and as layout position. It is taken afresh on each turn, so a
        // page with three rows that gets two more numbers them 3 and 4. Rows find their neighbours
        // by these numbers.
        const int index = lines().size();
        auto *line = new ReportLineItemObj(index, this);
        // Rows go before the closing stretch.
        m_layout->insertItem(index, line);
    }
}

void ReportPageItemObj::load(QDataStream &)
{
}

void ReportPageItemObj::save(QDataStream &stream)
{
    stream.setVersion(0);
    stream << QStringLiteral("alignLeft");
    const QList<ReportLineItemObj *> rows = lines();
    // The codes come before any contents so that the cells can exist before their contents are
    // read. Two rows give: 0, codes, EndMark, 1, codes, EndMark, StructureEnd, then 0, contents,
    // 1, contents, PageEnd.
    for (ReportLineItemObj *line : rows) {
        stream << qint32(line->lineIndex());
        line->writeStructure(stream);
    }
    stream << StructureEnd;
    for (ReportLineItemObj *line : rows) {
        stream << qint32(line->lineIndex());
        line->writeCells(stream);
    }
    stream << PageEnd;
}

QPixmap ReportPageItemObj::thumbnail()
{
    return QPixmap();
}

QString ReportPageItemObj::pageName() const
{
    return QString();
}

QPixmap ReportPageItemObj::renderScene(const QRectF &source, const QSize &size) const
{
    QGraphicsScene *graphicsScene = scene();
    if (!graphicsScene || size.isEmpty())
        return QPixmap();
    QPixmap pixmap(size);
    // A new pixmap has undefined contents, and with the aspect ratio kept the scene may not fill
    // it: a 200 x 100 source drawn into 100 x 100 covers only 100 x 50.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    graphicsScene->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), source, Qt::KeepAspectRatio);
    painter.end();
    return pixmap;
}

// The source begins at the scene's origin, so the picture shows this page only if the page lies
// there. Fractions of the size are cut off.
QPixmap ReportPageItemObj::render()
{
    const QSizeF size = geometry().size();
    return renderScene(QRectF(QPointF(0, 0), size), QSize(int(size.width()), int(size.height())));
}

QList<ReportPageItemObj::SheetBreak> ReportPageItemObj::sheetBreaks() const
{
    return SheetPlan(this).breaks();
}

// The order matters: the rows are laid out first, so that the sheet plan is made from the finished
// geometry. A row that crosses the end of a sheet gives several pieces, and each becomes a line of
// its own in the writer. False means only that there was no writer.
bool ReportPageItemObj::exportLines(ReportWriter *writer)
{
    if (!writer)
        return false;
    layOutAsShown(this, m_layout);
    writer->newPage();
    // The files end the sheets where the editor marks it, and go on with
    // a row there as far as each cell printed.
    const SheetPlan plan(this);
    for (ReportLineItemObj *line : lines()) {
        const QList<ReportCellItem *> cells = line->cells();
        if (cells.isEmpty() || plan.leavesOut(line))
            continue;
        for (const SheetPlan::Piece &piece : plan.pieces(line)) {
            // As high as the editor's row between its margins (rows round
            // their cells up to whole grid units), or as its share of it.
            ReportWriter::LineFormat format;
            format.height = (piece.bottom - piece.top) / 100;
            format.startsSheet = piece.startsSheet;
            format.continuesRow = piece.continuesRow;
            format.continuedBelow = piece.continuedBelow;
            writer->newLine(format);
            for (ReportCellItem *cell : cells) {
                // A cell without an entry in this piece gets 0 and 0, and its generator is still
                // called.
                const QPair<qreal, qreal> part = piece.parts.value(cell);
                if (DocContentGenerator *generator = cell->contentGenerator())
                    generator->generatePart(writer, cell, part.first, part.second);
            }
        }
    }
    return true;
}

bool ReportPageItemObj::exportTo(ReportWriter *writer)
{
    return exportLines(writer);
}

bool ReportPageItemObj::isReady()
{
    return true;
}

bool ReportPageItemObj::refresh(std::function<void()>)
{
    return false;
}

// Walks the layout and not the child list, so the rows come in layout order. A position in this
// list equals lineIndex as long as rows are added through addLines alone.
QList<ReportLineItemObj *> ReportPageItemObj::lines() const
{
    QList<ReportLineItemObj *> list;
    for (int i = 0; i < m_layout->count(); ++i) {
        QGraphicsLayoutItem *item = m_layout->itemAt(i);
        QGraphicsItem *graphics = item ? item->graphicsItem() : nullptr;
        if (graphics && graphics->type() == ReportLineItemObj::Type && graphics->parentItem() == this)
            list.append(static_cast<ReportLineItemObj *>(static_cast<QGraphicsWidget *>(graphics)));
    }
    return list;
}

ReportLineItemObj *ReportPageItemObj::lineAt(int index) const
{
    const QList<ReportLineItemObj *> rows = lines();
    if (index < 0 || index >= rows.size())
        return nullptr;
    return rows.at(index);
}

int ReportPageItemObj::lineIndexOf(ReportCellItem *cell) const
{
    ReportLineItemObj *line = cell ? cell->lineObj() : nullptr;
    return line && line->pageObj() == this ? line->lineIndex() : -1;
}

int ReportPageItemObj::indexInLine(ReportCellItem *cell) const
{
    ReportLineItemObj *line = cell ? cell->lineObj() : nullptr;
    return line && line->pageObj() == this ? line->indexOfCell(cell) : -1;
}

ReportCellItem *ReportPageItemObj::cellAt(int line, int index) const
{
    ReportLineItemObj *row = lineAt(line);
    return row ? row->cellAt(index) : nullptr;
}

// Climbs from the item through its parents, so anything nested in a cell finds its row; the parent
// test keeps out rows of other pages.
ReportLineItemObj *ReportPageItemObj::lineContaining(QGraphicsItem *item) const
{
    for (QGraphicsItem *walk = item; walk; walk = walk->parentItem()) {
        if (walk->type() == ReportLineItemObj::Type && walk->parentItem() == this)
            return static_cast<ReportLineItemObj *>(static_cast<QGraphicsWidget *>(walk));
    }
    return nullptr;
}

ReportCellItem *ReportPageItemObj::cellContaining(QGraphicsItem *item) const
{
    ReportLineItemObj *line = lineContaining(item);
    return line ? line->cellContaining(item) : nullptr;
}

QList<ReportCellItem *> ReportPageItemObj::cellsOfType(int type) const
{
    QList<ReportCellItem *> list;
    const QList<ReportLineItemObj *> rows = lines();
    for (ReportLineItemObj *line : rows)
        list += line->cells(type);
    return list;
}

QList<ReportCellItem *> ReportPageItemObj::radiometricCells() const
{
    return cellsOfType(ReportItemType::Radiometric);
}

// Asks the scene, so selected cells of other pages in it are included too, in no set order.
QList<ReportCellItem *> ReportPageItemObj::selectedCells() const
{
    QList<ReportCellItem *> list;
    QGraphicsScene *graphicsScene = scene();
    if (!graphicsScene)
        return list;
    const QList<QGraphicsItem *> selected = graphicsScene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (ReportCellItem *cell = graphicsItemCast<ReportCellItem>(item))
            list.append(cell);
    }
    return list;
}

bool ReportPageItemObj::insertCell(ReportCellItem *cell, int index, int line)
{
    if (!cell)
        return false;
    return insertCells({cell}, index, line);
}

// A line of -1 means the current row, and with none set nothing is inserted. The check comes first
// because the row's own insertCells does not undo a partial insertion.
bool ReportPageItemObj::insertCells(const QList<ReportCellItem *> &cells, int index, int line)
{
    ReportLineItemObj *row = line == -1 ? m_currentLine : lineAt(line);
    if (!row || !canInsertCells(cells, index, line))
        return false;
    return row->insertCells(cells, index);
}

bool ReportPageItemObj::canInsertCell(ReportCellItem *cell, int index, int line) const
{
    if (!cell)
        return false;
    return canInsertCells({cell}, index, line);
}

// Null cells are refused before the height is worked out, which reads the size of each cell. The
// width test must also come before the height test: sizes that overflow the last row are not
// counted in the height, so that test alone would not notice them.
bool ReportPageItemObj::canInsertCells(const QList<ReportCellItem *> &cells, int index, int line) const
{
    ReportLineItemObj *row = line == -1 ? m_currentLine : lineAt(line);
    if (cells.isEmpty() || cells.contains(nullptr) || !row)
        return false;
    // Wide enough, and the rows still end above the bottom margin: a page
    // shows and exports no cell below it.
    return row->canInsertCells(cells, index)
           && rowsHeightAfterInsert(lines(), cells, index, row) <= PageHeight - 2 * Margin;
}

// Gives the cell to the caller, who must delete it or insert it again; a cell of another page is
// refused with null.
ReportCellItem *ReportPageItemObj::takeCell(ReportCellItem *cell)
{
    ReportLineItemObj *line = cell ? cell->lineObj() : nullptr;
    if (!line || line->pageObj() != this)
        return nullptr;
    return line->takeCell(cell);
}

ReportCellItem *ReportPageItemObj::takeCellAt(int line, int index)
{
    return takeCell(cellAt(line, index));
}

void ReportPageItemObj::deleteCell(ReportCellItem *cell)
{
    if (ReportCellItem *taken = takeCell(cell))
        delete taken;
}

void ReportPageItemObj::deleteCellAt(int line, int index)
{
    deleteCell(cellAt(line, index));
}

void ReportPageItemObj::clearCells()
{
    const QList<ReportLineItemObj *> rows = lines();
    for (ReportLineItemObj *line : rows)
        line->clearCells();
    // The cells were deleted above, so this pointer must not outlive them. The rows themselves
    // remain, so m_currentLine stays valid.
    m_currentRadiometricCell = nullptr;
}

void ReportPageItemObj::setAlignment(Qt::Alignment flags)
{
    const QList<ReportLineItemObj *> rows = lines();
    for (ReportLineItemObj *line : rows) {
        line->setAlignment(flags);
        m_layout->setAlignment(line, flags);
    }
}

void ReportPageItemObj::setCurrentLine(ReportLineItemObj *line)
{
    if (line && line->pageObj() != this)
        return;
    m_currentLine = line;
}

// Null clears the cell but keeps the current row, so later insertions with line -1 still have a
// target. A cell of another page changes nothing. The row left behind keeps its own current cell,
// but currentCell asks only the current row.
void ReportPageItemObj::setCurrentCell(ReportCellItem *cell)
{
    if (!cell) {
        if (m_currentLine)
            m_currentLine->setCurrentCell(nullptr);
        return;
    }
    ReportLineItemObj *line = cell->lineObj();
    if (!line || line->pageObj() != this)
        return;
    line->setCurrentCell(cell);
    m_currentLine = line;
}

ReportCellItem *ReportPageItemObj::currentCell() const
{
    return m_currentLine ? m_currentLine->currentCell() : nullptr;
}

bool ReportPageItemObj::showInsertionMarker(int linePosition, int cellIndex, int side)
{
    auto *reportScene = qobject_cast<ReportScene *>(scene());
    ReportLineItemObj *line = lineAt(linePosition);
    if (!reportScene || !line)
        return false;
    // The marker belongs to the scene, and insertBeside takes it out of its old layout first, so
    // it moves from row to row.
    PromptItem *marker = reportScene->insertionMarker();
    line->insertBeside(marker, cellIndex, side);
    marker->show();
    return true;
}

bool ReportPageItemObj::showInsertionMarkerBeside(ReportLineItemObj *line, ReportCellItem *anchor, int side)
{
    if (!line || line->pageObj() != this)
        return false;
    // An anchor that is not in the row gives -1, which insertBeside turns into position 0 for side
    // 0 and side 1 alike, so even an empty row can show the marker.
    return showInsertionMarker(lines().indexOf(line), line->indexOfCell(anchor), side);
}

// In the editor the view decides the page's geometry, which is applied before the base class
// passes the change on. Without such a view only the base class acts.
void ReportPageItemObj::updateGeometry()
{
    QGraphicsScene *graphicsScene = scene();
    if (graphicsScene && !graphicsScene->views().isEmpty()) {
        if (auto *view = qobject_cast<ReportEditView *>(graphicsScene->views().first())) {
            setGeometry(view->adjustSceneRect(this));
            QGraphicsWidget::updateGeometry();
            // The rows moved: the sheet-end marks may move with them.
            update();
            return;
        }
    }
    QGraphicsWidget::updateGeometry();
}

void ReportPageItemObj::onTempUnitChanged(InternationalSetting::TempUnitEnum previous,
                                          InternationalSetting::TempUnitEnum current)
{
    const QList<ReportCellItem *> cells = cellsOfType(-1);
    for (ReportCellItem *cell : cells)
        cell->onTempUnitChanged(previous, current);
}

void ReportPageItemObj::onDistUnitChanged(InternationalSetting::MetricSystemEnum previous,
                                          InternationalSetting::MetricSystemEnum current)
{
    const QList<ReportCellItem *> cells = cellsOfType(-1);
    for (ReportCellItem *cell : cells)
        cell->onDistUnitChanged(previous, current);
}

void ReportPageItemObj::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setBrush(Qt::white);
    painter->drawRect(QRectF(QPointF(0, 0), geometry().size()));
    // Where a sheet of the exported files ends: a dashed rule across the
    // page, with a bar in each margin that the cells leave free.
    const QList<SheetBreak> breaks = sheetBreaks();
    if (breaks.isEmpty())
        return;
    painter->save();
    const QColor mark(SheetBreakColor);
    QPen dashed(mark, 4, Qt::DashLine);
    painter->setPen(dashed);
    for (const SheetBreak &sheetBreak : breaks) {
        painter->drawLine(QPointF(0, sheetBreak.y), QPointF(PageWidth, sheetBreak.y));
        // The bar is centred on the rule: for a break at 500 it covers 494 to 506. At 0.6 of the
        // margin it ends short of the cells.
        painter->fillRect(QRectF(0, sheetBreak.y - 6, Margin * 0.6, 12), mark);
        painter->fillRect(QRectF(PageWidth - Margin * 0.6, sheetBreak.y - 6, Margin * 0.6, 12), mark);
    }
    painter->restore();
}

} // namespace Ovrana
