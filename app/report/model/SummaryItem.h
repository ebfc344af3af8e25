#ifndef APP_REPORT_MODEL_SUMMARYITEM_H
#define APP_REPORT_MODEL_SUMMARYITEM_H

#include "app/report/model/TableUnitItem.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace Ovrana {

// The summary page's table: under a header row, one row per picture with
// its file name, shooting date and time, and a remark the user types.
class SummaryItem : public TableUnitItem
{
public:
    enum { Type = 65802 };
    static constexpr int Width = 64;
    static constexpr int ColumnCount = 4;
    enum Column { NameColumn = 0, DateColumn = 1, TimeColumn = 2, RemarkColumn = 3 };

    explicit SummaryItem(QGraphicsItem *parent = nullptr);
    ~SummaryItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || TableUnitItem::isTypeOf(type); }
    void save(QDataStream &stream) override;
    // The summary is rebuilt from the content pages, never read back.
    void load(QDataStream &stream) override;
    // The table takes no link.
    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    // One row per cell that shows a picture, in this order: a cell without
    // one has no name, date or time to give. No such cell leaves the header
    // alone. A remark stays with the picture of the row it was typed in,
    // wherever that picture's row goes, and comes back with the picture.
    void setPictures(const std::vector<RadiometricCellItem *> &cells);

private:
    // A picture by its taked id, and which of the rows showing it (one
    // picture may be on several pages), counted from 0 in row order.
    using RemarkKey = std::pair<int, int>;

    void writeHeader();
    // The remarks of the rows as they stand go to the pictures of the rows.
    void keepRowRemarks();

    // The picture of each data row, row 1 first.
    std::vector<RemarkKey> m_rowPictures;
    std::map<RemarkKey, QString> m_remarks;
};

} // namespace Ovrana

#endif
