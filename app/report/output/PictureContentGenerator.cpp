#include "app/report/output/PictureContentGenerator.h"

#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/output/ReportWriter.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

#include <QImage>

namespace Ovrana {

bool PictureContentGenerator::isPictureLike(int type)
{
    switch (type) {
    case ReportItemType::Radiometric:
    case ReportItemType::Histogram:
    case ReportItemType::Picture:
    case ReportItemType::Logo:
    case ReportItemType::CurveChart:
    case ReportItemType::PictureV2:
        return true;
    default:
        return false;
    }
}

QImage PictureContentGenerator::nothingToShow()
{
    // Transparent: the paper shows through, in the PDF and in the ODT alike.
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
}

QPixmap PictureContentGenerator::exportPixmapOf(ReportCellItem *cell)
{
    auto *source = dynamic_cast<OutputPixmap *>(cell);
    if (!source)
        return QPixmap::fromImage(nothingToShow());
    // A placeholder is the editor's way of saying there is nothing to
    // show, and is not printed: a chart without data is taken without it;
    // the other cells hand on a null picture.
    const int type = cell->type();
    const bool chart = type == ReportItemType::Histogram || type == ReportItemType::CurveChart;
    const QPixmap pixmap = chart ? source->outputPixmap() : source->outputPixmapOrPlaceholder();
    return pixmap.isNull() ? QPixmap::fromImage(nothingToShow()) : pixmap;
}

std::function<QImage()> PictureContentGenerator::imageJobOf(ReportCellItem *cell)
{
    auto *picture = cell->type() == ReportItemType::Picture ? dynamic_cast<PictureUnitItem *>(cell) : nullptr;
    if (!picture)
        return [image = exportPixmapOf(cell).toImage()] { return image; };
    // The decode and the fitting wait for the job, with the data taken now.
    const std::function<QPixmap()> source = picture->outputPixmapJob();
    const QSizeF bounds = cell->entityGeometry().size();
    return [source, bounds] {
        const QPixmap pixmap = source();
        // The painter lays a found picture on white.
        return pixmap.isNull() ? nothingToShow() : PixmapWithCacheEntity::letterboxed(pixmap, bounds, Qt::white);
    };
}

bool PictureContentGenerator::generateContent(ReportWriter *writer, ReportCellItem *cell)
{
    if (!writer || !cell)
        return false;
    ReportWriter::ImageContent content;
    const QSizeF size = cell->entityGeometry().size() / 100.0;
    if (isPictureLike(cell->type()))
        content.url = cell->type() == ReportItemType::Picture && dynamic_cast<PictureUnitItem *>(cell)
                          ? writer->addRenderedResource(size, imageJobOf(cell))
                          : writer->addResource(size, exportPixmapOf(cell).toImage());
    ReportWriter::Format format;
    format.alignment = 1;
    format.size = size;
    return writer->addImage(content, format);
}

} // namespace Ovrana
