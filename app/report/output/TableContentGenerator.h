#ifndef APP_REPORT_OUTPUT_TABLECONTENTGENERATOR_H
#define APP_REPORT_OUTPUT_TABLECONTENTGENERATOR_H

#include "app/report/output/DocContentGenerator.h"

namespace Ovrana {

// A table cell as a document table: title, texts and alignments row by row.
class TableContentGenerator : public DocContentGenerator
{
    Q_OBJECT

public:
    bool generateContent(ReportWriter *writer, ReportCellItem *cell) override;
    bool generatePart(ReportWriter *writer, ReportCellItem *cell, qreal top, qreal bottom) override;
};

} // namespace Ovrana

#endif
