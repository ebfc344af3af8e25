#include "app/report/output/TableContentGenerator.h"

#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/output/ReportWriter.h"

namespace Ovrana {

bool TableContentGenerator::generateContent(ReportWriter *writer, ReportCellItem *cell)
{
    if (!writer || !cell || !cell->isTypeOf(ReportItemType::Table))
        return false;
    auto *table = static_cast<TableUnitItem *>(cell);
    ReportWriter::TableContent content;
    if (table->isTitleVisible()) {
        content.title = table->titleText();
        content.alignments.append(table->titleAlignment());
    }
    content.rows = table->rowCount();
    content.columns = table->columnCount();
    for (int r = 0; r < content.rows; ++r) {
        for (int c = 0; c < content.columns; ++c) {
            content.cells.append(table->cellData(r, c, TableUnitItem::DisplayTextRole).toString());
            content.alignments.append(table->cellData(r, c, TableUnitItem::AlignmentRole).toInt());
        }
    }
    // The rows and columns as the editor lays them out, and its text size
    // (page units of 0.1 mm to points).
    ReportWriter::Format format;
    if (TableGrid *grid = table->grid()) {
        if (!content.title.isEmpty() && grid->titleCell())
            content.rowHeights.append(grid->titleCell()->height() / 100.0);
        for (int r = 0; r < content.rows; ++r) {
            if (AbstractTableItem *first = grid->cellAt(r, 0))
                content.rowHeights.append(first->height() / 100.0);
        }
        for (int c = 0; c < content.columns; ++c) {
            if (AbstractTableItem *top = grid->cellAt(0, c))
                content.columnWidths.append(top->width() / 100.0);
        }
        if (content.rowHeights.size() != content.rows + (content.title.isEmpty() ? 0 : 1))
            content.rowHeights.clear();
        if (content.columnWidths.size() != content.columns)
            content.columnWidths.clear();
        if (grid->fontPixelSize() > 0)
            format.font.setPointSizeF(grid->fontPixelSize() / 254.0 * 72.0);
    }
    format.alignment = 1;
    format.size = cell->entityGeometry().size() / 100.0;
    return writer->addTable(content, format);
}

} // namespace Ovrana
