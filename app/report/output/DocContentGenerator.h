#ifndef APP_REPORT_OUTPUT_DOCCONTENTGENERATOR_H
#define APP_REPORT_OUTPUT_DOCCONTENTGENERATOR_H

namespace Ovrana {

class ReportCellItem;
class ReportWriter;

// Writes one report cell into an exported document; owned by its cell.
class DocContentGenerator
{
public:
    virtual ~DocContentGenerator() = default;

    // Adds the cell's content to the writer's current line; true when added.
    virtual bool generateContent(ReportWriter *writer, ReportCellItem *cell)
    {
        (void)writer;
        (void)cell;
        return false;
    }
};

} // namespace Ovrana

#endif
