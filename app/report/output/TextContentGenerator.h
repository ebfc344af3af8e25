#ifndef APP_REPORT_OUTPUT_TEXTCONTENTGENERATOR_H
#define APP_REPORT_OUTPUT_TEXTCONTENTGENERATOR_H

#include "app/report/output/DocContentGenerator.h"

namespace Ovrana {

// The free-text cell as a document text at 40 points.
class TextContentGenerator : public DocContentGenerator
{
    Q_OBJECT

public:
    bool generateContent(ReportWriter *writer, ReportCellItem *cell) override;
    bool generatePart(ReportWriter *writer, ReportCellItem *cell, qreal top, qreal bottom) override;
};

} // namespace Ovrana

#endif
