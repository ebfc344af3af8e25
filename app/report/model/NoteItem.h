#ifndef APP_REPORT_MODEL_NOTEITEM_H
#define APP_REPORT_MODEL_NOTEITEM_H

#include "app/report/model/TableUnitItem.h"

namespace Ovrana {

// A free note typed in the cell's panel: a one-cell table whose text wraps.
// The note travels with the page stream.
class NoteItem : public TableUnitItem
{
public:
    enum { Type = ReportItemType::Note };
    static constexpr int Code = ReportItemCode::Note;

    explicit NoteItem(QGraphicsItem *parent = nullptr);
    ~NoteItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || TableUnitItem::isTypeOf(type); }
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;
    int itemTypeCode() const override { return Code; }
    // A note follows no picture.
    void update(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    bool holdsContent() const override { return !note().isEmpty(); }

    QString note() const;
    void setNote(const QString &text);
};

} // namespace Ovrana

#endif
