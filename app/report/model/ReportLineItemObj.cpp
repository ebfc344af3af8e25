/*
 * Lays out one row of a report page on a grid of limited width and hands what overflows down to
 * the rows below. insertStep places cells and reports those that no longer fit, and insertCells
 * carries them to the front of the next row until nothing is left or the rows run out.
 * canInsertCells plays the same flow through on widths alone and changes nothing. The horizontal
 * layout holds the cells and their order. Loading has a fixed order: readStructure first creates
 * the cells through createCell, then readCells fills them from the stream.
 */
#include "app/report/model/ReportLineItemObj.h"

#include "app/report/editor/ConfigUI.h"
#include "app/report/model/DeviceInfoItemV2.h"
#include "app/report/model/InstrumentInfoItemV2.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/model/CurveChartItem.h"
#include "app/report/model/HistogramChartItem.h"
#include "app/report/model/LogoItem.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/PictureUnitItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ExpertMeasureItemV2.h"
#include "app/report/model/GlobalMeasureItemV2.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TempResTableItem.h"
#include "app/report/model/TempDiffTableItem.h"
#include "app/report/model/TextAnnotationItem.h"
#include "app/report/model/TextUnitItem.h"
#include "senv/svc/model/graphicsItem/GraphicsItemTypes.h"

#include <QDataStream>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QtGlobal>

#include <cmath>

namespace Ovrana {

namespace {

bool isMarker(const QGraphicsLayoutItem *item)
{
    const QGraphicsItem *graphics = item ? item->graphicsItem() : nullptr;
    return graphics && graphics->type() == ReportItemType::Prompt;
}

} // namespace

ReportLineItemObj::ReportLineItemObj(int lineIndex, QGraphicsWidget *page)
    : QGraphicsWidget(page)
    , m_lineIndex(lineIndex)
    , m_layout(new QGraphicsLinearLayout(Qt::Horizontal))
{
    m_layout->setContentsMargins(0, 9, 0, 9);
    m_layout->setSpacing(0);
    setLayout(m_layout);
    setMinimumHeight(38);
}

ReportLineItemObj::~ReportLineItemObj() = default;

qreal ReportLineItemObj::cellAreaHeight() const
{
    qreal left = 0, top = 0, right = 0, bottom = 0;
    m_layout->getContentsMargins(&left, &top, &right, &bottom);
    // A row at its minimum height of 38 gives 38 - 9 - 9 = 20. The floor of 0 covers a row whose
    // height is still less than its margins.
    return qMax<qreal>(0, geometry().height() - top - bottom);
}

ReportCellItem *ReportLineItemObj::cellOf(QGraphicsLayoutItem *item)
{
    QGraphicsItem *graphics = item ? item->graphicsItem() : nullptr;
    // The casts below are unchecked, so the type number is tested first: only a framework item may
    // be cast to GraphicsItem, and only then can isTypeOf tell whether it is a cell.
    if (!graphics || !isFrameworkItemType(graphics->type()))
        return nullptr;
    auto *framework = static_cast<GraphicsItem *>(graphics);
    if (!framework->isTypeOf(ReportCellItem::Type))
        return nullptr;
    return static_cast<ReportCellItem *>(framework);
}

// Lists cells in layout order, which is also the order of saving; -1 takes all types. Markers are
// left out, so a place in this list can differ from a layout position: with cell, marker, cell the
// second cell is at 1 here but at 2 for cellAt.
QList<ReportCellItem *> ReportLineItemObj::cells(int type) const
{
    QList<ReportCellItem *> list;
    for (int i = 0; i < m_layout->count(); ++i) {
        QGraphicsLayoutItem *item = m_layout->itemAt(i);
        if (isMarker(item))
            continue;
        ReportCellItem *cell = cellOf(item);
        if (cell && (type == -1 || cell->type() == type))
            list.append(cell);
    }
    return list;
}

ReportCellItem *ReportLineItemObj::cellAt(int index) const
{
    if (index < 0 || index >= m_layout->count())
        return nullptr;
    return cellOf(m_layout->itemAt(index));
}

int ReportLineItemObj::indexOfCell(ReportCellItem *cell) const
{
    if (!cell)
        return -1;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (m_layout->itemAt(i) == static_cast<QGraphicsLayoutItem *>(cell))
            return i;
    }
    return -1;
}

ReportCellItem *ReportLineItemObj::cellContaining(QGraphicsItem *item) const
{
    const QList<ReportCellItem *> all = cells();
    for (QGraphicsItem *walk = item; walk; walk = walk->parentItem()) {
        for (ReportCellItem *cell : all) {
            if (static_cast<QGraphicsItem *>(cell) == walk)
                return cell;
        }
    }
    return nullptr;
}

bool ReportLineItemObj::insertStep(const QList<ReportCellItem *> &newCells, int index,
                                   QList<ReportCellItem *> &pushedOut)
{
    if (index < 0)
        index = m_layout->count();
    // Checked before anything moves, so a false return leaves the row as it was.
    if (newCells.isEmpty() || index > m_layout->count())
        return false;
    m_layout->invalidate();
    int position = index;
    for (ReportCellItem *cell : newCells) {
        // Inserting takes a cell out of its old row.
        if (auto *old = dynamic_cast<QGraphicsLinearLayout *>(cell->parentLayoutItem()))
            old->removeItem(cell);
        // A cell moved within this row has just left it and made it shorter: with three cells and
        // index 3, two remain, and the position drops to 2.
        if (position > m_layout->count())
            position = m_layout->count();
        m_layout->insertItem(position++, cell);
        // takeCell hides cells, and the sum below skips hidden ones, so a cell must be visible
        // before the widths are counted.
        cell->show();
    }
    int sum = 0;
    int cut = -1;
    // Finds the first item that crosses the grid's 64 units. Widths 32, 24 and 16 add up to 32, 56
    // and 72, so the cut falls at position 2; a sum of exactly 64 still fits. The marker counts as
    // one unit.
    for (int i = 0; i < m_layout->count(); ++i) {
        QGraphicsLayoutItem *item = m_layout->itemAt(i);
        QGraphicsItem *graphics = item->graphicsItem();
        if (!graphics || !graphics->isVisible())
            continue;
        if (isMarker(item))
            sum += 1;
        else if (ReportCellItem *cell = cellOf(item))
            sum += cell->gridSize().width();
        if (sum > ReportCellItem::MaxGrid) {
            cut = i;
            break;
        }
    }
    if (cut >= 0) {
        QList<QGraphicsLayoutItem *> taken;
        // Everything from the cut on leaves, even a narrow cell that would still fit, so the cells
        // keep their order across rows. Removing at the cut shifts the next item into that
        // position, hence the fixed index.
        while (m_layout->count() > cut) {
            taken.append(m_layout->itemAt(cut));
            m_layout->removeAt(cut);
        }
        for (QGraphicsLayoutItem *item : taken) {
            if (ReportCellItem *cell = cellOf(item))
                pushedOut.append(cell);
        }
    }
    m_layout->activate();
    return true;
}

// Inserting a 32-wide cell at 0 into a row of 32 + 32 pushes out the last one, which may in turn
// push cells out of the row below. Nothing is undone on failure: cells already placed stay where
// they are, so a caller that needs all or nothing asks canInsertCells first.
bool ReportLineItemObj::insertCells(const QList<ReportCellItem *> &newCells, int index,
                                    QList<ReportCellItem *> *lost)
{
    QList<ReportCellItem *> pushed;
    if (!insertStep(newCells, index, pushed))
        return false;
    ReportLineItemObj *line = this;
    while (!pushed.isEmpty()) {
        line = line->nextLine();
        if (!line) {
            if (lost)
                *lost = pushed;
            return false;
        }
        const QList<ReportCellItem *> carry = pushed;
        pushed.clear();
        if (!line->insertStep(carry, 0, pushed))
            return false;
    }
    return true;
}

bool ReportLineItemObj::appendCell(ReportCellItem *cell)
{
    if (!cell)
        return false;
    return insertCells({cell}, -1);
}

bool ReportLineItemObj::insertCellFits(ReportCellItem *cell, int index)
{
    if (!cell)
        return false;
    return insertCells({cell}, index) && cell->parentLayoutItem() != nullptr;
}

// Works out what a row would push out without touching a cell. leftOver keeps the order in which
// the next row would receive the widths: new ones that do not fit come first, then those of this
// row's own cells from the index on.
bool ReportLineItemObj::fitStep(const QList<int> &widths, int index, QList<int> &leftOver) const
{
    const QList<ReportCellItem *> own = cells();
    const int count = m_layout->count();
    if (widths.isEmpty() || index > count)
        return false;
    if (index < 0 || index == count) {
        int sum = 0;
        for (ReportCellItem *cell : own)
            sum += cell->gridSize().width();
        int i = 0;
        for (; i < widths.size() && sum + widths.at(i) <= ReportCellItem::MaxGrid; ++i)
            sum += widths.at(i);
        leftOver = widths.mid(i);
        return true;
    }
    // Example: a row of 32 + 32 with a 16-wide cell going in at 1. The cell before the index gives
    // 32, the new one makes 48, and 48 + 32 exceeds 64, so leftOver is {32}.
    int sum = 0;
    for (int i = 0; i < index; ++i) {
        ReportCellItem *cell = cellAt(i);
        if (cell && !isMarker(cell) && !cell->isDragging())
            sum += cell->gridSize().width();
    }
    int i = 0;
    for (; i < widths.size(); ++i) {
        if (sum + widths.at(i) > ReportCellItem::MaxGrid)
            break;
        sum += widths.at(i);
    }
    leftOver = widths.mid(i);
    for (int k = index; k < count; ++k) {
        ReportCellItem *cell = cellAt(k);
        if (!cell || isMarker(cell))
            continue;
        if (!leftOver.isEmpty()) {
            leftOver.append(cell->gridSize().width());
            continue;
        }
        if (cell->isDragging())
            continue;
        if (sum + cell->gridSize().width() > ReportCellItem::MaxGrid)
            leftOver.append(cell->gridSize().width());
        else
            sum += cell->gridSize().width();
    }
    return true;
}

// Succeeds as soon as a row leaves nothing over. Null cells are skipped; a list with no real cell
// fails, because fitStep refuses empty widths.
bool ReportLineItemObj::canInsertCells(const QList<ReportCellItem *> &newCells, int index) const
{
    QList<int> widths;
    for (ReportCellItem *cell : newCells) {
        if (cell)
            widths.append(cell->gridSize().width());
    }
    const ReportLineItemObj *line = this;
    int position = index;
    while (line) {
        QList<int> leftOver;
        if (!line->fitStep(widths, position, leftOver))
            return false;
        if (leftOver.isEmpty())
            return true;
        widths = leftOver;
        position = 0;
        line = line->nextLine();
    }
    return false;
}

// Puts the cell in without checking widths or pushing others on. It takes the anchor's height
// without the fraction, or GridHeight when index names no cell.
void ReportLineItemObj::insertBeside(ReportCellItem *cell, int index, int side)
{
    if (!cell)
        return;
    m_layout->invalidate();
    ReportCellItem *anchor = cellAt(index);
    const qreal height = anchor ? std::trunc(anchor->entityGeometry().height()) : ReportCellItem::GridHeight;
    if (auto *old = dynamic_cast<QGraphicsLinearLayout *>(cell->parentLayoutItem()))
        old->removeItem(cell);
    cell->setHeight(height);
    int position = -1;
    if (side == 0)
        position = qMax(index - 1, 0);
    else if (side == 1)
        position = index + 1;
    if (position >= 0) {
        m_layout->insertItem(qMin(position, m_layout->count()), cell);
        cell->show();
    }
    m_layout->activate();
}

void ReportLineItemObj::insertBesideCell(ReportCellItem *cell, ReportCellItem *anchor, int side)
{
    const int index = indexOfCell(anchor);
    if (index >= 0)
        insertBeside(cell, index, side);
}

// Subtracts the other cells' rounded widths from the line; the given cell is left out, so its
// present width counts as free. A full row gives an invalid QSize.
QSize ReportLineItemObj::freeWidth(ReportCellItem *cell) const
{
    const QList<ReportCellItem *> own = cells();
    if (own.isEmpty())
        return QSize(ReportCellItem::LineWidth, 0);
    int width = ReportCellItem::LineWidth;
    for (ReportCellItem *other : own) {
        if (other != cell)
            width -= qRound(other->entityGeometry().width());
    }
    return width >= 1 ? QSize(width, 0) : QSize();
}

// Hands the cell to the caller, who then owns it: once it has left the layout, the scene and the
// row, none of them will delete it.
ReportCellItem *ReportLineItemObj::takeCell(ReportCellItem *cell)
{
    if (!cell)
        return nullptr;
    cell->hide();
    m_layout->removeItem(cell);
    if (QGraphicsScene *graphicsScene = cell->scene())
        graphicsScene->removeItem(cell);
    // Outside a scene the cell would still count as one of this row's.
    if (cell->parentItem() == this)
        cell->setParentItem(nullptr);
    if (m_currentCell == cell)
        m_currentCell = nullptr;
    return cell;
}

void ReportLineItemObj::clearCells()
{
    while (m_layout->count() > 0) {
        QGraphicsLayoutItem *item = m_layout->itemAt(0);
        QGraphicsItem *graphics = item->graphicsItem();
        m_layout->removeAt(0);
        if (graphics) {
            graphics->hide();
            if (QGraphicsScene *graphicsScene = graphics->scene())
                graphicsScene->removeItem(graphics);
            if (static_cast<QGraphicsItem *>(m_currentCell) == graphics)
                m_currentCell = nullptr;
            delete graphics;
        }
    }
}

void ReportLineItemObj::setAlignment(Qt::Alignment flags)
{
    for (int i = 0; i < m_layout->count(); ++i)
        m_layout->setAlignment(m_layout->itemAt(i), flags);
}

void ReportLineItemObj::setCurrentCell(ReportCellItem *cell)
{
    if (cell == m_currentCell)
        return;
    m_currentCell = cell;
    if (cell)
        cell->setSelected(true);
}

// Returns the rightmost item that starts left of the point, or -1 for an empty row. With left
// edges at 0, 320 and 640, x = 400 gives 1, and x = 320 gives 0 because the comparison is strict.
// The fallback 0 also covers the left margin.
int ReportLineItemObj::cellIndexAt(const QPointF &point) const
{
    if (!shape().contains(point))
        return -2;
    const int count = m_layout->count();
    if (count == 0)
        return -1;
    for (int i = count - 1; i >= 1; --i) {
        QGraphicsLayoutItem *item = m_layout->itemAt(i);
        if (item->geometry().left() < point.x())
            return i;
    }
    return 0;
}

int ReportLineItemObj::cellIndexAtScene(const QPointF &scenePoint) const
{
    if (!scene())
        return -2;
    return cellIndexAt(mapFromScene(scenePoint));
}

ReportLineItemObj *ReportLineItemObj::lineAt(int lineIndex) const
{
    QGraphicsItem *page = parentItem();
    if (!page || lineIndex < 0)
        return nullptr;
    const QList<QGraphicsItem *> children = page->childItems();
    for (QGraphicsItem *child : children) {
        if (child->type() != Type)
            continue;
        auto *line = static_cast<ReportLineItemObj *>(static_cast<QGraphicsWidget *>(child));
        if (line->lineIndex() == lineIndex)
            return line;
    }
    return nullptr;
}

// Relies on the rows being numbered without gaps. Null after the last row is what ends the
// overflow loops.
ReportLineItemObj *ReportLineItemObj::nextLine() const
{
    return lineAt(m_lineIndex + 1);
}

ReportLineItemObj *ReportLineItemObj::previousLine() const
{
    return lineAt(m_lineIndex - 1);
}

// Writes one type code for each cell and closes with EndMark instead of a count, so no cell code
// may equal EndMark.
void ReportLineItemObj::writeStructure(QDataStream &stream) const
{
    for (ReportCellItem *cell : cells())
        stream << qint32(cell->savedItemTypeCode());
    stream << EndMark;
}

void ReportLineItemObj::readStructure(QDataStream &stream)
{
    qint32 code = 0;
    stream >> code;
    if (stream.status() != QDataStream::Ok) {
        qWarning(" lineIn stream error");
        return;
    }
    // The status test ends the loop on a truncated stream, where EndMark never comes.
    while (code != EndMark && stream.status() == QDataStream::Ok) {
        createCell(code);
        stream >> code;
    }
    if (stream.status() != QDataStream::Ok)
        qWarning(" lineIn stream error");
}

// No type codes are written here, so the contents can be read back only into cells that already
// exist, in the same order.
void ReportLineItemObj::writeCells(QDataStream &stream) const
{
    stream << CellsMark;
    for (ReportCellItem *cell : cells())
        cell->save(stream);
    stream << EndMark;
}

void ReportLineItemObj::readCells(QDataStream &stream)
{
    qint32 mark = 0;
    stream >> mark;
    if (stream.status() != QDataStream::Ok) {
        qWarning(" lineIn stream error");
        return;
    }
    if (mark != CellsMark)
        return;
    do {
        loadCells(stream);
        stream >> mark;
    } while (mark != EndMark && stream.status() == QDataStream::Ok);
    if (stream.status() != QDataStream::Ok)
        qWarning(" lineIn stream error");
}

void ReportLineItemObj::loadCells(QDataStream &stream)
{
    for (ReportCellItem *cell : cells()) {
        if (stream.status() != QDataStream::Ok)
            return;
        cell->load(stream);
    }
}

// Needs the row to be on a page, because the search for the next row goes through the parent.
ReportCellItem *ReportLineItemObj::createCell(int code)
{
    if (!parentItem()) {
        qWarning(" pPageObj is nullptr");
        return nullptr;
    }
    ReportCellItem *cell = nullptr;
    switch (code) {
    case RadiometricCellItem::Code:
        cell = new RadiometricCellItem(32, 9);
        break;
    case TextUnitItem::Code:
        cell = new TextUnitItem(32, 14, 4);
        break;
    case TempResTableItem::Code:
        cell = new TempResTableItem;
        break;
    case HistogramChartItem::Code:
        cell = new HistogramChartItem(32, 10);
        break;
    case CurveChartItem::Code:
        cell = new CurveChartItem(32, 10);
        break;
    case PictureUnitItem::Code:
        cell = new PictureUnitItem(32, 9);
        break;
    case LogoItem::Code:
        cell = new LogoItem(25, 2);
        break;
    case PictureUnitItemV2::Code:
        cell = new PictureUnitItemV2(32, 9);
        break;
    case DeviceInfoItem::Code:
        cell = new DeviceInfoItem(DeviceInfoItem::DefaultRows, DeviceInfoItem::Columns);
        break;
    case DeviceInfoItemV2::Code:
        cell = new DeviceInfoItemV2(DeviceInfoItem::DefaultRows, DeviceInfoItem::Columns);
        break;
    case InstrumentInfoItem::Code:
        cell = new InstrumentInfoItem(1, 2);
        break;
    case InstrumentInfoItemV2::Code:
        cell = new InstrumentInfoItemV2(1, 2);
        break;
    case GlobalMeasureItem::Code:
        cell = new GlobalMeasureItem(1, 2);
        break;
    case ExpertMeasureItem::Code:
        cell = new ExpertMeasureItem(1, 2);
        break;
    case ExpertMeasureItemV2::Code:
        cell = new ExpertMeasureItemV2(1, 2);
        break;
    case GlobalMeasureItemV2::Code:
        cell = new GlobalMeasureItemV2(1, 2);
        break;
    case TempDiffTableItem::Code:
        cell = new TempDiffTableItem(0, 1);
        break;
    case TextAnnotationItem::Code:
        cell = new TextAnnotationItem;
        break;
    case NoteItem::Code:
        cell = new NoteItem;
        break;
    case TableUnitItem::Code:
        // Plain, cover and summary tables are made by their pages.
        break;
    default:
        // The cell kinds join the factory as they are built.
        break;
    }
    if (!cell)
        return nullptr;
    if (ConfigUI *ui = cell->configUI())
        ui->setPage(qobject_cast<ReportPageItemObj *>(pageObj()));
    QList<ReportCellItem *> lost;
    insertCells({cell}, -1, &lost);
    if (lost.isEmpty())
        return cell;
    // Cells pushed out of the page's last row would be invisible and lost at
    // the next save.
    qWarning(" lineIn stream error");
    for (ReportCellItem *dropped : lost) {
        if (ReportLineItemObj *holder = dropped->lineObj())
            holder->takeCell(dropped);
        delete dropped;
    }
    // The cell lost need not be the new one. If the last row holds 32 + 32 and a new 32 arrives at
    // its front, the old second cell is dropped and the new one returned.
    return lost.contains(cell) ? nullptr : cell;
}

} // namespace Ovrana
