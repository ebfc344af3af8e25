#ifndef APP_REPORT_OUTPUT_RADIOPICTURECONTENTGENERATOR_H
#define APP_REPORT_OUTPUT_RADIOPICTURECONTENTGENERATOR_H

#include "app/report/output/DocContentGenerator.h"

namespace Ovrana {

// The radiometric cell's export image, as wide as the cell and its colour bar.
class RadioPictureContentGenerator : public DocContentGenerator
{
    Q_OBJECT

public:
    bool generateContent(ReportWriter *writer, ReportCellItem *cell) override;
};

} // namespace Ovrana

#endif
