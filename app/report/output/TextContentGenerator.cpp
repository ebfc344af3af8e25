#include "app/report/output/TextContentGenerator.h"

#include "app/report/model/TextUnitItem.h"
#include "app/report/output/ReportWriter.h"

namespace Ovrana {

bool TextContentGenerator::generateContent(ReportWriter *writer, ReportCellItem *cell)
{
    if (!writer || !cell || cell->type() != ReportItemType::Text || !cell->pageObj())
        return false;
    auto *textCell = static_cast<TextUnitItem *>(cell);
    ReportWriter::TextContent content;
    ReportWriter::Format format;
    format.size = cell->entityGeometry().size() / 100.0;
    format.gridSize = ReportCellItem::toPageSize(cell->gridSize()) / 100.0;
    // The size the editor shows: a larger one wraps where the editor's
    // line does not and pushes the rows below down.
    if (textCell->textPointSize() > 0)
        format.font.setPointSizeF(textCell->textPointSize());
    format.alignment = textCell->textAlignment();
    content.text = textCell->text();
    return writer->addText(content, format);
}

} // namespace Ovrana
