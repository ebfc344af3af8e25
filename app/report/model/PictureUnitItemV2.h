#ifndef APP_REPORT_MODEL_PICTUREUNITITEMV2_H
#define APP_REPORT_MODEL_PICTUREUNITITEMV2_H

#include "app/report/model/PictureUnitItem.h"

namespace Ovrana {

// The picture cell the editor makes: it also keeps the path of an ordinary
// picture in the page stream.
class PictureUnitItemV2 : public PictureUnitItem
{
public:
    enum { Type = ReportItemType::PictureV2 };
    static constexpr int Code = 25;

    PictureUnitItemV2(int width, int height, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || PictureUnitItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;
};

} // namespace Ovrana

#endif
