#ifndef APP_REPORT_OUTPUT_DOCCONTENTGENERATOR_H
#define APP_REPORT_OUTPUT_DOCCONTENTGENERATOR_H

#include <QObject>

namespace Ovrana {

class ReportCellItem;
class ReportWriter;

// Writes one report cell into an exported document; owned by its cell.
class DocContentGenerator : public QObject
{
    Q_OBJECT

public:
    DocContentGenerator() = default;
    ~DocContentGenerator() override = default;

    // Adds the cell's one content cell to the writer's current line; false
    // when nothing was added. Reads the cell, changes nothing.
    virtual bool generateContent(ReportWriter *writer, ReportCellItem *cell) = 0;
    // The share of the cell that one sheet prints when its row goes on over
    // sheets: from `top` to `bottom`, page units below the cell's top. Here
    // the whole cell, or an empty stretch of its width when nothing of it
    // falls on the sheet.
    virtual bool generatePart(ReportWriter *writer, ReportCellItem *cell, qreal top, qreal bottom);

protected:
    // An empty cell of `cell`'s width: its column, holding nothing.
    static bool addEmptyPart(ReportWriter *writer, ReportCellItem *cell);
    // Whether [top, bottom] is the whole of the cell.
    static bool isWhole(ReportCellItem *cell, qreal top, qreal bottom);
    // Whether a line whose foot is at `end` prints in the share from `top`
    // to `bottom`: the shares of a cell follow each other, so each line
    // prints in exactly one of them, whatever its top (the lines of a text
    // may reach a little into the line above).
    static bool endsWithin(qreal end, qreal top, qreal bottom);
};

} // namespace Ovrana

#endif
