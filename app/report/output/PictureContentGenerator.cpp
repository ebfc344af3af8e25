#include "app/report/output/PictureContentGenerator.h"

#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/output/ReportWriter.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

#include <QImage>
#include <QPainter>

#include <map>
#include <mutex>
#include <tuple>

namespace Ovrana {

namespace {

// A placeholder on grey of one size: every empty picture cell of that size
// shares it, so it is drawn once, and a PDF holds it once. A report has few
// cell sizes; past a handful the drawn ones are dropped.
QImage placeholderOnGrey(const QSizeF &size, const QString &path)
{
    constexpr std::size_t kMaxKept = 16;
    static std::mutex mutex;
    static std::map<std::tuple<qreal, qreal, QString>, QImage> drawn;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto key = std::make_tuple(size.width(), size.height(), path);
    if (drawn.size() >= kMaxKept && drawn.find(key) == drawn.end())
        drawn.clear();
    QImage &image = drawn[key];
    if (image.isNull()) {
        image = QImage(size.toSize(), QImage::Format_RGB32);
        image.fill(QColor(230, 230, 230));
        QPainter paint(&image);
        PixmapWithCacheEntity::drawPlaceholder(&paint, QRectF(QPointF(0, 0), size), path);
    }
    return image;
}

} // namespace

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

QPixmap PictureContentGenerator::exportPixmapOf(ReportCellItem *cell)
{
    auto *source = dynamic_cast<OutputPixmap *>(cell);
    QPixmap pixmap = source ? source->outputPixmapOrPlaceholder() : QPixmap();
    // Charts hand on what they have; picture painters fall back to the
    // placeholder picture.
    const int type = cell->type();
    if (!pixmap.isNull() || type == ReportItemType::Histogram || type == ReportItemType::CurveChart)
        return pixmap;
    return QPixmap::fromImage(placeholderOf(cell)());
}

std::function<QImage()> PictureContentGenerator::placeholderOf(ReportCellItem *cell)
{
    // A measured picture's cell shows its placeholder on grey, unscaled, as
    // in the editor.
    auto *painter = dynamic_cast<PixmapWithCacheEntity *>(cell->shapeEntity());
    const QSizeF size = cell->entityGeometry().size();
    if (painter && painter->keepsAspectRatio() && !size.isEmpty()) {
        return [size, path = painter->placeholderPath()] { return placeholderOnGrey(size, path); };
    }
    return [] { return QPixmap(QStringLiteral(":/Editor/Default/Images/Default/default_picture2.svg")).toImage(); };
}

std::function<QImage()> PictureContentGenerator::imageJobOf(ReportCellItem *cell)
{
    auto *picture = cell->type() == ReportItemType::Picture ? dynamic_cast<PictureUnitItem *>(cell) : nullptr;
    if (!picture)
        return [image = exportPixmapOf(cell).toImage()] { return image; };
    // The decode and the fitting wait for the job, with the data taken now.
    const std::function<QPixmap()> source = picture->outputPixmapJob();
    const std::function<QImage()> placeholder = placeholderOf(cell);
    const QSizeF bounds = cell->entityGeometry().size();
    return [source, placeholder, bounds] {
        const QPixmap pixmap = source();
        // The painter lays a found picture on white.
        return pixmap.isNull() ? placeholder() : PixmapWithCacheEntity::letterboxed(pixmap, bounds, Qt::white);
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
