#ifndef APP_REPORT_MODEL_REPORTCELLITEMWITHLINKEDPIC_H
#define APP_REPORT_MODEL_REPORTCELLITEMWITHLINKEDPIC_H

#include "app/report/model/IObserver.h"
#include "app/report/model/ReportCellItem.h"

namespace Ovrana {

class RadiometricCellItem;

// Base of the cells that show data of one radiometric cell of their page:
// holds the link and stays registered as an observer of exactly that cell.
class ReportCellItemWithLinkedPic : public ReportCellItem, public IObserver<RadiometricCellItem>
{
public:
    enum { Type = ReportItemType::CellWithLinkedPic };

    ReportCellItemWithLinkedPic(int width, int height, int nodeFlags, DocContentGenerator *generator,
                                ShapeEntity *painter, QGraphicsItem *parent = nullptr);
    ~ReportCellItemWithLinkedPic() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ReportCellItem::isTypeOf(type); }

    virtual void setLinkedPic(RadiometricCellItem *cell);
    RadiometricCellItem *linkedPic() const { return m_linkedPic; }

    // The picture of the linked cell changed (null: refresh on request).
    void update(ISubject<RadiometricCellItem> *subject) override = 0;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    // The two qint32 of a saved link: row index and index in that row of the
    // linked cell, -1 and -1 without a link.
    void writeLink(QDataStream &stream) const;
    // Links the cell stored at (row, index) of this cell's page; logs and
    // stays unlinked when there is none or it is no radiometric cell. False
    // only when a stored link could not be made.
    bool restoreLink(qint32 row, qint32 index);

protected:
    // Leaves the observer list of the current link (if any) and joins the
    // one of `cell` (if any); the page's current radiometric cell stays.
    void replaceLink(RadiometricCellItem *cell);

private:
    RadiometricCellItem *m_linkedPic = nullptr;
};

} // namespace Ovrana

#endif
