#ifndef APP_REPORT_MODEL_RADIOMETRICCELLITEM_H
#define APP_REPORT_MODEL_RADIOMETRICCELLITEM_H

#include "app/report/model/ISubject.h"
#include "app/report/model/ReportCellItem.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"

namespace Ovrana {

// The cell of one opened radiometric picture, followed by the cells linked
// to it. Of its grid width the picture takes all but the 3 columns of its
// colour bar.
class RadiometricCellItem : public ReportCellItem, public ISubject<RadiometricCellItem>, public OutputPixmap
{
public:
    enum { Type = ReportItemType::Radiometric };
    static constexpr int Code = ReportItemCode::Radiometric;
    static constexpr int ColorBarColumns = 3;

    RadiometricCellItem(int width, int height, QGraphicsItem *parent = nullptr);
    ~RadiometricCellItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ReportCellItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    QSize gridSize() const override;
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;

    // Set and cleared only by the content page's choice of its main cell.
    bool isMain() const { return m_isMain; }
    void setMain(bool main);
    bool mainCell() const { return m_isMain; }

    qint32 heatMapKind() const { return m_heatMapKind; }
    void setHeatMapKind(qint32 kind) { m_heatMapKind = kind; }

    // The colour-bar cell; none yet.
    ReportCellItem *colorBarItem() const { return nullptr; }
    bool isColorBarVisible() const { return m_colorBarVisible; }
    void setColorBarVisible(bool visible) { m_colorBarVisible = visible; }

private:
    bool m_isMain = false;
    bool m_colorBarVisible = true;
    qint32 m_heatMapKind = 0;
};

} // namespace Ovrana

#endif
