#ifndef APP_REPORT_MODEL_EXPERTMEASUREITEM_H
#define APP_REPORT_MODEL_EXPERTMEASUREITEM_H

#include "app/report/model/MeasureTableItem.h"

#include <QList>
#include <QPair>
#include <QString>

namespace Ovrana {

struct MeasureParameters;
struct RuleSettings;

// The thermal parameters of the measurement rules of the linked picture
// that were measured with values of their own (the whole-picture rule
// aside): emissivity, reflected temperature and distance, one row per rule
// and shown parameter. A rule measured with the picture's values is left
// out: the picture's parameters are stated once, by its global table. This
// class reads the older record; the editor makes ExpertMeasureItemV2.
class ExpertMeasureItem : public MeasureTableItem
{
public:
    enum { Type = 65804 };
    static constexpr int Code = 12;
    static constexpr int SavedCode = 22;
    enum Key { Emissivity = 0, ReflectedTemperature = 1, Distance = 2, KeyCount = 3 };

    explicit ExpertMeasureItem(int rows = 1, int columns = 2, QGraphicsItem *parent = nullptr);
    ~ExpertMeasureItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || MeasureTableItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    int savedItemTypeCode() const override { return SavedCode; }
    void load(QDataStream &stream) override;

    // Keys other than 0 to 2 are refused; a flag that does not change
    // leaves the rows alone.
    void setRowVisible(int key, bool visible) override;
    // Takes the rules afresh from the linked picture.
    void refresh();
    // Rules listed, -1 before the first refresh.
    int groupCount() const { return m_groupCount; }

    // The parameter titles, in the cells' translation context.
    static QString parameterTitle(int key);
    // Whether a rule's emissivity, reflected temperature or distance is
    // other than the picture's, as far as a table shows it.
    static bool hasOwnParameters(const RuleSettings &settings, const MeasureParameters &picture);

protected:
    void takeFromPicture() override;
    void unitsChanged() override;
    void resetItems() override;
    void visibilityLoaded(const LinkedTablePayload &payload) override;

private:
    void fitRowCount();
    void fillRows(const QList<int> &keys);

    // Three (title, value) pairs per listed rule, values before conversion.
    QList<QPair<QString, QString>> m_rows;
    int m_groupCount = -1;
};

} // namespace Ovrana

#endif
