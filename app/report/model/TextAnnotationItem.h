#ifndef APP_REPORT_MODEL_TEXTANNOTATIONITEM_H
#define APP_REPORT_MODEL_TEXTANNOTATIONITEM_H

#include "app/report/model/TableUnitItem.h"

namespace Ovrana {

// Shows the text remark of the picture of its linked radiometric cell in a
// one-cell table whose text wraps. The text always comes from the picture;
// the page stream keeps only the link.
class TextAnnotationItem : public TableUnitItem
{
public:
    enum { Type = ReportItemType::TextAnnotation };
    static constexpr int Code = ReportItemCode::TextAnnotation;

    explicit TextAnnotationItem(QGraphicsItem *parent = nullptr);
    ~TextAnnotationItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || TableUnitItem::isTypeOf(type); }
    // Off a page nothing is written or read.
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;
    int itemTypeCode() const override { return Code; }
    // Only a radiometric cell becomes the link; the same cell links again
    // and refreshes. The page's current radiometric cell is left alone.
    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    QString remark() const;
    // Takes the text remark of the linked picture, empty without one.
    void refreshText();
};

} // namespace Ovrana

#endif
