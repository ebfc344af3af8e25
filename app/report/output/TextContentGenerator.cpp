#include "app/report/output/TextContentGenerator.h"

#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "app/report/output/ReportWriter.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QGraphicsWidget>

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
    // Its lines as and where the editor sets them (page units to cm).
    content.lines = textCell->lines();
    content.linePitch = textCell->linePitch() / 100.0;
    content.margin = textCell->textMargin() / 100.0;
    // A row may centre its cells (the cover's do): the document's column
    // starts after the cells before it, the editor's cell that much further.
    if (ReportLineItemObj *row = cell->lineObj()) {
        double before = 0;
        for (ReportCellItem *other : row->cells()) {
            if (other == cell)
                break;
            before += other->entityGeometry().width();
        }
        const QPointF topLeft = cell->shapeEntity() ? cell->shapeEntity()->boundingRect().topLeft() : QPointF();
        const double left = cell->mapToItem(cell->pageObj(), topLeft).x() - ReportPageItemObj::Margin;
        content.indent = qMax(0.0, left - before) / 100.0;
    }
    return writer->addText(content, format);
}

} // namespace Ovrana
