#ifndef APP_REPORT_MODEL_TEMPDIFFTABLEITEM_H
#define APP_REPORT_MODEL_TEMPDIFFTABLEITEM_H

#include "app/report/model/TableUnitItem.h"

#include <QList>

class QDataStream;

namespace Ovrana {

// The judgement criteria for temperature differences: a header row of four
// condition classes and below it the range of difference of each class,
// from the five levels of the linked picture or of the cell's panel.
class TempDiffTableItem : public TableUnitItem
{
public:
    enum { Type = ReportItemType::TempDiffTable };
    static constexpr int Code = ReportItemCode::TempDiffTable;
    static constexpr int EditorWidth = 64;

    // The cell factory makes it 0 wide: the loaded size applies.
    explicit TempDiffTableItem(int width = EditorWidth, int nodeFlags = 1, QGraphicsItem *parent = nullptr);
    ~TempDiffTableItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || TableUnitItem::isTypeOf(type); }
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;
    int itemTypeCode() const override { return Code; }
    void onTempUnitChanged(int previous, int current) override;
    // Null unlinks; a cell that is no radiometric cell changes nothing.
    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    // Degrees Celsius as differences: lower bound, three thresholds, upper bound.
    QList<double> &criteria() { return m_criteria; }
    void setCriteria(const QList<double> &criteria);
    int tempUnit() const { return m_tempUnit; }

    // Reads a list of doubles as QDataStream writes a QList<double>, one
    // element at a time, so a damaged count cannot ask for memory; empty on
    // a stream error.
    static QList<double> readCriteria(QDataStream &stream);

private:
    void takeLevelsFromPicture();
    void fillRanges();

    QList<double> m_criteria;
    int m_tempUnit = 0;
};

} // namespace Ovrana

#endif
