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
    return cell && generatePart(writer, cell, 0, cell->entityGeometry().height());
}

bool TextContentGenerator::generatePart(ReportWriter *writer, ReportCellItem *cell, qreal top, qreal bottom)
{
    if (!writer || !cell || cell->type() != ReportItemType::Text || !cell->pageObj())
        return false;
    auto *textCell = static_cast<TextUnitItem *>(cell);
    ReportWriter::TextContent content;
    ReportWriter::Format format;
    const bool whole = isWhole(cell, top, bottom);
    format.size = QSizeF(cell->entityGeometry().width(), whole ? cell->entityGeometry().height() : bottom - top) / 100.0;
    format.gridSize = ReportCellItem::toPageSize(cell->gridSize()) / 100.0;
    // The size the editor shows: a larger one wraps where the editor's
    // line does not and pushes the rows below down.
    if (textCell->textPointSize() > 0)
        format.font.setPointSizeF(textCell->textPointSize());
    format.alignment = textCell->textAlignment();
    // Its lines as and where the editor sets them (page units to cm); a
    // sheet's share of the cell holds the lines that end on that sheet.
    for (const TextUnitItem::Line &line : textCell->laidLines()) {
        if (whole || endsWithin(line.bottom, top, bottom))
            content.lines << line.text;
    }
    if (!whole && content.lines.isEmpty())
        return addEmptyPart(writer, cell);
    content.text = whole ? textCell->text() : content.lines.join(QLatin1Char('\n'));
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
