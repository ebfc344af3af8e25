#ifndef APP_REPORT_OUTPUT_PICTURECONTENTGENERATOR_H
#define APP_REPORT_OUTPUT_PICTURECONTENTGENERATOR_H

#include "app/report/output/DocContentGenerator.h"

#include <QImage>
#include <QPixmap>

#include <functional>

namespace Ovrana {

// An image of the picture, logo, chart or colour-bar cell.
class PictureContentGenerator : public DocContentGenerator
{
    Q_OBJECT

public:
    bool generateContent(ReportWriter *writer, ReportCellItem *cell) override;

    // What the cell shows in exported documents: its picture, or nothing
    // (a transparent image) where the editor shows its placeholder.
    static QPixmap exportPixmapOf(ReportCellItem *cell);
    // exportPixmapOf as an image job: a picture cell's decode and fitting
    // run when the job runs, on any thread; other cells are drawn now.
    static std::function<QImage()> imageJobOf(ReportCellItem *cell);
    // Whether cells of this type are exported as an image.
    static bool isPictureLike(int type);
    // What a cell with nothing to show prints: the paper alone.
    static QImage nothingToShow();
};

} // namespace Ovrana

#endif
