#ifndef APP_REPORT_MODEL_EXPERTMEASUREITEMV2_H
#define APP_REPORT_MODEL_EXPERTMEASUREITEMV2_H

#include "app/report/model/ExpertMeasureItem.h"

namespace Ovrana {

// The expert-measurement table the editor makes: reads the current record.
class ExpertMeasureItemV2 : public ExpertMeasureItem
{
public:
    static constexpr int Code = 22;

    explicit ExpertMeasureItemV2(int rows = 1, int columns = 2, QGraphicsItem *parent = nullptr);

    int itemTypeCode() const override { return Code; }
    void load(QDataStream &stream) override;
};

} // namespace Ovrana

#endif
