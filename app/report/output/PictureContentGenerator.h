#ifndef APP_REPORT_OUTPUT_PICTURECONTENTGENERATOR_H
#define APP_REPORT_OUTPUT_PICTURECONTENTGENERATOR_H

#include "app/report/output/DocContentGenerator.h"

#include <QPixmap>

namespace Ovrana {

// An image of the picture, logo, chart or colour-bar cell.
class PictureContentGenerator : public DocContentGenerator
{
    Q_OBJECT

public:
    bool generateContent(ReportWriter *writer, ReportCellItem *cell) override;

    // What the cell's painter hands to exported documents.
    static QPixmap exportPixmapOf(ReportCellItem *cell);
};

} // namespace Ovrana

#endif
