#ifndef APP_REPORT_MODEL_PROMPTITEM_H
#define APP_REPORT_MODEL_PROMPTITEM_H

#include "app/report/model/ReportCellItem.h"

namespace Ovrana {

// Insertion marker shown in a row while a cell is dragged; never saved.
class PromptItem : public ReportCellItem
{
public:
    enum { Type = ReportItemType::Prompt };

    explicit PromptItem(int height = 1, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ReportCellItem::isTypeOf(type); }
    void save(QDataStream &) override {}
    void load(QDataStream &) override {}
};

} // namespace Ovrana

#endif
