#include "app/report/output/TableContentGenerator.h"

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
    ReportWriter::Format format;
    format.alignment = 1;
    format.size = cell->entityGeometry().size() / 100.0;
    return writer->addTable(content, format);
}

} // namespace Ovrana
