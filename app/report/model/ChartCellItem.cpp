/*
 * Connects a report cell to the renderer that draws its chart. chartInput() gathers the cell's
 * size, the display unit and the subclass's data; the renderer calls it when a drawing starts and
 * asks for a repaint through its second callback when the result is in. Painting takes the cached
 * picture, while outputPixmap() draws a new one on the spot.
 */
#include "app/report/model/ChartCellItem.h"

#include "app/report/model/ChartCellRenderer.h"
#include "app/report/output/PictureContentGenerator.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/UseOutputPixmapEntity.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDataStream>

namespace Ovrana {

ChartCellItem::ChartCellItem(int width, int height, int nodeFlags, QGraphicsItem *parent)
    : ReportCellItemWithLinkedPic(width, height, nodeFlags, new PictureContentGenerator,
                                  new UseOutputPixmapEntity(this), parent)
{
    m_renderer = std::make_unique<ChartCellRenderer>([this] { return chartInput(); },
                                                     [this] { QGraphicsItem::update(); });
}

// Defined here, where ChartCellRenderer is a complete type, which the unique_ptr needs to delete
// it.
ChartCellItem::~ChartCellItem() = default;

ChartCellInput ChartCellItem::chartInput() const
{
    ChartCellInput input;
    input.rect = entityGeometry().size();
    input.unit = InternationalSetting().tempUnit();
    input.unitTitle = QStringLiteral("(%1)").arg(temperatureUnitText(input.unit));
    fillChartInput(input);
    return input;
}

void ChartCellItem::refreshChart()
{
    // Placements during construction come before the renderer exists.
    if (m_renderer)
        m_renderer->refresh();
}

int ChartCellItem::pixmapCacheId() const
{
    return m_renderer ? m_renderer->cacheId() : 0;
}

void ChartCellItem::onTempUnitChanged(int previous, int current)
{
    ReportCellItemWithLinkedPic::onTempUnitChanged(previous, current);
    refreshChart();
}

QPixmap ChartCellItem::outputPixmap()
{
    return QPixmap::fromImage(ChartCellRenderer::drawChart(chartInput()));
}

QPixmap ChartCellItem::cachedOutputPixmap()
{
    return m_renderer ? m_renderer->cachedPixmap() : QPixmap();
}

QPixmap ChartCellItem::outputPixmapOrPlaceholder()
{
    const QPixmap chart = outputPixmap();
    if (!chart.isNull())
        return chart;
    return QPixmap(QString::fromLatin1(PixmapWithCacheEntity::DefaultPlaceholder));
}

void ChartCellItem::save(QDataStream &stream)
{
    // The order is the stored format: load() reads the same sequence, with the link as two qint32,
    // row and then index.
    stream << maximumGridSize() << minimumGridSize() << entityGeometry();
    writeLink(stream);
    stream << savedRuleId();
}

void ChartCellItem::load(QDataStream &stream)
{
    QSize maximum, minimum;
    QRectF rect;
    qint32 linkRow = -1, linkIndex = -1, ruleId = -1;
    // Everything is read before anything is applied, so a stream that ends early leaves the cell
    // as it was.
    stream >> maximum >> minimum >> rect >> linkRow >> linkIndex >> ruleId;
    if (stream.status() != QDataStream::Ok)
        return;
    setMaximumGridSize(maximum.width(), maximum.height());
    setMinimumGridSize(minimum.width(), minimum.height());
    applyStoredRect(rect);
    // Without a page the link and the rule id are read but dropped.
    if (!pageObj())
        return;
    // The link is restored first because the rule belongs to the linked picture.
    restoreLink(linkRow, linkIndex);
    applyLoadedRule(ruleId);
}

} // namespace Ovrana
