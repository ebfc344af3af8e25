#include "app/report/model/RadiometricCellItem.h"

#include "app/report/output/RadioPictureContentGenerator.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"

#include <QDataStream>
#include <QGraphicsWidget>

#include <cmath>

namespace Ovrana {

namespace {

constexpr int ContentPageType = 66082;

} // namespace

RadiometricCellItem::RadiometricCellItem(int width, int height, QGraphicsItem *parent)
    : ReportCellItem(width - ColorBarColumns, height, 4, new RadioPictureContentGenerator,
                     new RadioMetricItemEntity(this), parent)
{
    static_cast<RadioMetricItemEntity *>(shapeEntity())->setMainCellQuery([this] { return isMain(); });
    setMaximumGridSize(61, 61);
    setMinimumGridSize(6, 6);
}

RadiometricCellItem::~RadiometricCellItem() = default;

QSize RadiometricCellItem::gridSize() const
{
    return ReportCellItem::gridSize() + QSize(ColorBarColumns, 0);
}

void RadiometricCellItem::setMain(bool main)
{
    if (main == m_isMain)
        return;
    m_isMain = main;
    QGraphicsItem::update();
}

void RadiometricCellItem::save(QDataStream &stream)
{
    stream << m_isMain << m_colorBarVisible << m_heatMapKind << maximumGridSize() << minimumGridSize()
           << entityGeometry();
}

void RadiometricCellItem::load(QDataStream &stream)
{
    bool main = false;
    bool barVisible = true;
    qint32 kind = 0;
    QSize maximum, minimum;
    QRectF rect;
    stream >> main >> barVisible >> kind >> maximum >> minimum >> rect;
    if (stream.status() != QDataStream::Ok)
        return;
    // Only a content page has a main cell.
    if (main && pageObj() && pageObj()->type() == ContentPageType)
        setMain(true);
    m_colorBarVisible = barVisible;
    m_heatMapKind = kind;
    setMaximumGridSize(maximum.width(), maximum.height());
    setMinimumGridSize(minimum.width(), minimum.height());
    // Template files are outside input: keep the size within the grid bounds.
    const QSizeF lower = toPageSize(minimumGridSize());
    const QSizeF upper = toPageSize(maximumGridSize());
    if (std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
        std::isfinite(rect.height())) {
        rect.setSize(QSizeF(qBound(lower.width(), rect.width(), qMax(lower.width(), upper.width())),
                            qBound(lower.height(), rect.height(), qMax(lower.height(), upper.height()))));
        setItemRect(rect, true);
    }
}

} // namespace Ovrana
