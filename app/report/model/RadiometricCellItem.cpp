#include "app/report/model/RadiometricCellItem.h"

#include "app/report/output/RadioPictureContentGenerator.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QDataStream>
#include <QGraphicsWidget>
#include <QPainter>

#include <cmath>

namespace Ovrana {

namespace {

constexpr int ContentPageType = 66082;

// Grey area with the cell's picture, until the picture painter takes over.
class RadiometricAreaEntity : public RectAreaEntity
{
public:
    explicit RadiometricAreaEntity(OutputPixmap *source)
        : m_source(source)
    {
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF rect = boundingRect();
        painter->fillRect(rect, QColor(0xE6, 0xE6, 0xE6));
        const QPixmap pixmap = m_source ? m_source->cachedOutputPixmap() : QPixmap();
        if (!pixmap.isNull())
            painter->drawPixmap(rect.topLeft(), pixmap);
    }

private:
    OutputPixmap *m_source;
};

} // namespace

RadiometricCellItem::RadiometricCellItem(int width, int height, QGraphicsItem *parent)
    : ReportCellItem(width - ColorBarColumns, height, 4, new RadioPictureContentGenerator,
                     new RadiometricAreaEntity(this), parent)
{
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
