#ifndef APP_REPORT_MODEL_GLOBALMEASUREITEM_H
#define APP_REPORT_MODEL_GLOBALMEASUREITEM_H

#include "app/report/model/MeasureTableItem.h"

#include <QPair>
#include <QString>

namespace Ovrana {

// The picture-wide thermal parameters of the linked picture: distance,
// humidity, emissivity, reflected and ambient temperature, one row per
// shown parameter. This class reads the older record; the editor makes
// GlobalMeasureItemV2.
class GlobalMeasureItem : public MeasureTableItem
{
public:
    enum { Type = 65803 };
    static constexpr int Code = 11;
    static constexpr int SavedCode = 23;
    enum Key { Distance = 0, Humidity = 1, Emissivity = 2, ReflectedTemperature = 3, AmbientTemperature = 4,
               KeyCount = 5 };

    explicit GlobalMeasureItem(int rows = 1, int columns = 2, QGraphicsItem *parent = nullptr);
    ~GlobalMeasureItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || MeasureTableItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    int savedItemTypeCode() const override { return SavedCode; }
    void load(QDataStream &stream) override;

    // Keys other than 0 to 4 are refused; a flag that does not change
    // leaves the rows alone.
    void setRowVisible(int key, bool visible) override;
    // Takes the parameters afresh from the linked picture.
    void takeParameters();

    static QString parameterTitle(int key);

protected:
    void takeFromPicture() override;
    void unitsChanged() override;
    void resetItems() override;
    void visibilityLoaded(const LinkedTablePayload &payload) override;

private:
    QString shownValue(int key) const;
    QString shownValue(int key, int lengthUnit, int tempUnit) const;
    void fillRows();

    // Key to (name, value as taken from the picture).
    QMap<int, QPair<QString, QString>> m_texts;
};

} // namespace Ovrana

#endif
