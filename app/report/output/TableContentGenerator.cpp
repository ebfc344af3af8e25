/*
 * Turns a table cell, or the slice of it between two heights, into the content handed to the
 * writer. One pass over the rows keeps a running height from the table's top, compares each row
 * with the slice and fills parallel lists of texts, alignments, lines and heights. Lists of
 * heights, lines or column widths that came out incomplete are emptied before addTable(), since
 * their positions would no longer match the cells.
 */
#include "app/report/output/TableContentGenerator.h"

#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/output/ReportWriter.h"

namespace Ovrana {

bool TableContentGenerator::generateContent(ReportWriter *writer, ReportCellItem *cell)
{
    return cell && generatePart(writer, cell, 0, cell->entityGeometry().height());
}

bool TableContentGenerator::generatePart(ReportWriter *writer, ReportCellItem *cell, qreal top, qreal bottom)
{
    if (!writer || !cell || !cell->isTypeOf(ReportItemType::Table))
        return false;
    auto *table = static_cast<TableUnitItem *>(cell);
    TableGrid *grid = table->grid();
    const bool whole = isWhole(cell, top, bottom);
    // A sheet's share of a table: the title and the rows that lie on the
    // sheet, and of a row of one text that goes on over sheets the lines
    // that end on it.
    auto within = [top, bottom](double from, double to) { return from >= top - 0.5 && to <= bottom + 0.5; };
    ReportWriter::TableContent content;
    double y = 0;
    const bool titled = table->isTitleVisible() && grid && grid->titleCell();
    if (titled) {
        const double height = grid->titleCell()->height();
        if (whole || within(y, y + height)) {
            content.title = table->titleText();
            content.alignments.append(table->titleAlignment());
            if (!content.title.isEmpty())
                content.rowHeights.append(height / 100.0);
        }
        // Added even when the title is not in this slice, because the row positions below count
        // from the table's top.
        y += height;
    }
    content.columns = table->columnCount();
    bool rowsKnown = grid != nullptr;
    for (int r = 0; r < table->rowCount(); ++r) {
        AbstractTableItem *first = grid ? grid->cellAt(r, 0) : nullptr;
        const double height = first ? first->height() : 0;
        rowsKnown = rowsKnown && first;
        // The stretch of the row inside the slice: a row from 800 to 2600 in a slice from 1000 to
        // 2000 gives 1000 to 2000, later stored as a height of 10.
        const double from = qMax<double>(y, top);
        const double to = qMin<double>(y + height, bottom);
        // A row from 960 to 1000.4 still counts as lying on a slice that ends at 1000, thanks to
        // the half unit of slack.
        const bool rowWhole = whole || within(y, y + height);
        // Of a row that goes on over sheets, the lines ending on this one.
        QList<int> shown;
        // Only a row of a single column can be split; a wider row that does not fit whole adds
        // nothing to this slice.
        if (!rowWhole && content.columns == 1 && to - from > 0.5) {
            if (auto *text = dynamic_cast<TableTextCellItem *>(first)) {
                const QList<qreal> ends = text->lineEnds();
                for (int i = 0; i < ends.size(); ++i) {
                    if (endsWithin(y + ends.at(i), from, to))
                        shown << i;
                }
            }
        }
        if (rowWhole || !shown.isEmpty()) {
            ++content.rows;
            content.rowHeights.append((rowWhole ? height : to - from) / 100.0);
            for (int c = 0; c < content.columns; ++c) {
                auto *text = grid ? dynamic_cast<TableTextCellItem *>(grid->cellAt(r, c)) : nullptr;
                QStringList lines = text ? text->lines() : QStringList();
                if (!rowWhole) {
                    QStringList part;
                    // value() gives an empty string, not a failure, when lineEnds() is longer than
                    // lines().
                    for (int i : qAsConst(shown))
                        part << lines.value(i);
                    lines = part;
                }
                content.cells.append(rowWhole ? table->cellData(r, c, TableUnitItem::DisplayTextRole).toString()
                                              : lines.join(QLatin1Char('\n')));
                content.alignments.append(table->cellData(r, c, TableUnitItem::AlignmentRole).toInt());
                // The editor's lines and their distance, which the
                // documents keep.
                if (text) {
                    // Only text cells add an entry, so one cell of another kind makes the counts
                    // differ and drops the whole list below.
                    content.cellLines.append(lines);
                    if (content.linePitch <= 0)
                        content.linePitch = text->linePitch() / 100.0;
                }
            }
        }
        y += height;
    }
    // A whole table goes to the writer even without rows; only a slice that caught nothing is
    // handed over as an empty part.
    if (!whole && content.title.isEmpty() && content.rows == 0)
        return addEmptyPart(writer, cell);
    if (!rowsKnown)
        content.rowHeights.clear();
    if (content.cellLines.size() != content.cells.size())
        content.cellLines.clear();
    // The columns as the editor lays them out, and its text size (page
    // units of 0.1 mm to points).
    ReportWriter::Format format;
    if (grid) {
        for (int c = 0; c < content.columns; ++c) {
            if (AbstractTableItem *column = grid->cellAt(0, c))
                content.columnWidths.append(column->width() / 100.0);
        }
        if (content.columnWidths.size() != content.columns)
            content.columnWidths.clear();
        // 254 units of 0.1 mm make an inch of 72 points, so a size of 127 becomes 36 points.
        if (grid->fontPixelSize() > 0)
            format.font.setPointSizeF(grid->fontPixelSize() / 254.0 * 72.0);
    }
    format.alignment = 1;
    format.size = QSizeF(cell->entityGeometry().width(), whole ? cell->entityGeometry().height() : bottom - top) / 100.0;
    return writer->addTable(content, format);
}

} // namespace Ovrana
