#ifndef APP_REPORT_MODEL_PSEUDOCOLORCELLITEM_H
#define APP_REPORT_MODEL_PSEUDOCOLORCELLITEM_H

#include "app/report/model/ReportCellItemWithLinkedPic.h"

namespace Ovrana {

class PseudoColorEntity;

// The palette strip with the maximum above and the minimum below at the
// right edge of a radiometric cell; its child, its observer, never saved.
class PseudoColorCellItem : public ReportCellItemWithLinkedPic
{
public:
    enum { Type = ReportItemType::PseudoColor };

    PseudoColorCellItem(int height, RadiometricCellItem *owner);

    int type() const override { return Type; }
    bool isTypeOf(int type) const override
    {
        return type == Type || ReportCellItemWithLinkedPic::isTypeOf(type);
    }
    void save(QDataStream &) override {}
    void load(QDataStream &) override {}

    using ReportCellItemWithLinkedPic::update;
    void update(ISubject<RadiometricCellItem> *subject) override;

    double maxTemperature() const { return m_maxTemperature; }
    double minTemperature() const { return m_minTemperature; }
    // The texts again from the kept values, in the display unit given.
    void refreshTexts(int unit);
    PseudoColorEntity *colorEntity() const;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    double m_maxTemperature = 0;
    double m_minTemperature = 0;
    bool m_hasMax = false;
    bool m_hasMin = false;
};

} // namespace Ovrana

#endif
