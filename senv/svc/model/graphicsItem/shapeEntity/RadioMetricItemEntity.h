#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_RADIOMETRICITEMENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_RADIOMETRICITEMENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/PixmapWithCacheEntity.h"

#include <QCoreApplication>

#include <functional>

namespace Ovrana {

// Painter of the radiometric cell: grey ground, the picture, the main-picture
// badge while the main cell is selected, and an optional serial number.
class RadioMetricItemEntity : public PixmapWithCacheEntity
{
    Q_DECLARE_TR_FUNCTIONS(Ovrana::RadioMetricItemEntity)
public:
    static constexpr const char *ThermalPlaceholder =
        ":/Editor/Default/Images/Default/default_offline_thermal_image2.svg";

    explicit RadioMetricItemEntity(OutputPixmap *provider);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QString placeholderPath() const override;
    bool keepsAspectRatio() const override { return true; }

    int serialNumber() const { return m_serialNumber; }
    void setSerialNumber(int number);
    bool serialShown() const { return m_serialShown; }
    void setSerialShown(bool shown) { m_serialShown = shown; }
    // The owning cell tells whether it is its page's main cell.
    void setMainCellQuery(std::function<bool()> query) { m_mainCellQuery = std::move(query); }
    bool isMainCell() const { return m_mainCellQuery && m_mainCellQuery(); }
    bool clearPixmaps() { return releaseCachedPixmap(); }
    // The badge box at the top right of the bounds; empty when the text does
    // not fit.
    static QRect mainBadgeRect(const QRectF &bounds, const QString &text);

private:
    int m_serialNumber = 0;
    bool m_serialShown = false;
    std::function<bool()> m_mainCellQuery;
};

} // namespace Ovrana

#endif
