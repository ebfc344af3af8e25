#include "app/report/output/DocContentGenerator.h"

#include "app/report/model/ReportCellItem.h"
#include "app/report/output/ReportWriter.h"

namespace Ovrana {

namespace {

// How close a share's edges must come to the cell's to count as its own.
constexpr qreal Near = 0.5;

} // namespace

bool DocContentGenerator::isWhole(ReportCellItem *cell, qreal top, qreal bottom)
{
    return top <= Near && bottom >= cell->entityGeometry().height() - Near;
}

bool DocContentGenerator::endsWithin(qreal end, qreal top, qreal bottom)
{
    return end > top + Near && end <= bottom + Near;
}

bool DocContentGenerator::generatePart(ReportWriter *writer, ReportCellItem *cell, qreal top, qreal bottom)
{
    if (!writer || !cell)
        return false;
    if (bottom - top <= Near)
        return addEmptyPart(writer, cell);
    // Cells that cannot go on over sheets print on one whole.
    return generateContent(writer, cell);
}

bool DocContentGenerator::addEmptyPart(ReportWriter *writer, ReportCellItem *cell)
{
    ReportWriter::Format format;
    format.size = QSizeF(cell->entityGeometry().width() / 100.0, 0);
    return writer->addText(ReportWriter::TextContent(), format);
}

} // namespace Ovrana
