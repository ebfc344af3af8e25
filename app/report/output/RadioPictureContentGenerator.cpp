#include "app/report/output/RadioPictureContentGenerator.h"

#include "app/report/model/PseudoColorCellItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/output/PictureContentGenerator.h"
#include "app/report/output/ReportWriter.h"

namespace Ovrana {

bool RadioPictureContentGenerator::generateContent(ReportWriter *writer, ReportCellItem *cell)
{
    if (!writer || !cell || cell->type() != ReportItemType::Radiometric)
        return false;
    auto *radiometric = static_cast<RadiometricCellItem *>(cell);
    // Held empty, it is named: the export does not pass it off as printed.
    if (radiometric->hasPicture() && !radiometric->isPictureValid())
        writer->noteUnprinted(radiometric->pictureName());
    ReportWriter::ImageContent content;
    ReportWriter::Format format;
    format.alignment = 1;
    QSizeF size = cell->entityGeometry().size() / 100.0;
    // The export image carries the colour bar, shown or not.
    if (ReportCellItem *bar = radiometric->colorBarItem())
        size.rwidth() += bar->entityGeometry().width() / 100.0;
    format.size = size;
    // The decode and the painting run on the pool. A cell without a
    // picture prints nothing, colour bar included: the editor's placeholder
    // only tells the user where a picture would go.
    const std::function<QPixmap()> picture = radiometric->outputPixmapJob();
    const std::function<QImage(const QPixmap &)> frame = radiometric->exportFrameJob();
    content.url = writer->addRenderedResource(size, [picture, frame] {
        const QPixmap shown = picture();
        return shown.isNull() ? PictureContentGenerator::nothingToShow() : frame(shown);
    });
    return writer->addImage(content, format);
}

} // namespace Ovrana
