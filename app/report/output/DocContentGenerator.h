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
};

} // namespace Ovrana

#endif
