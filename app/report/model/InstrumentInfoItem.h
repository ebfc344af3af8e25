#ifndef APP_REPORT_MODEL_INSTRUMENTINFOITEM_H
#define APP_REPORT_MODEL_INSTRUMENTINFOITEM_H

#include "app/report/model/TableUnitItem.h"

#include <QMap>
#include <QPair>
#include <QString>

#include <string>

namespace Ovrana {

// Instrument model, serial number and shooting time of the linked picture,
// one row each; rows can be hidden, values are never typed.
// This older class reads streams of the older code; it saves itself as
// InstrumentInfoItemV2, which the editor creates.
class InstrumentInfoItem : public TableUnitItem
{
public:
    enum { Type = ReportItemType::InstrumentInfo };
    static constexpr int Code = ReportItemCode::InstrumentInfo;
    static constexpr int SavedCode = ReportItemCode::InstrumentInfoV2;
    static constexpr int ItemCount = 3;
    enum ItemKey { ModelKey = 0, SerialKey = 1, ShootingTimeKey = 2 };

    InstrumentInfoItem(int rows, int columns, QGraphicsItem *parent = nullptr);
    ~InstrumentInfoItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || TableUnitItem::isTypeOf(type); }
    void save(QDataStream &stream) override;
    // The older payload: a rectangle (not applied), no visibility entries.
    void load(QDataStream &stream) override;
    int itemTypeCode() const override { return Code; }
    int savedItemTypeCode() const override { return SavedCode; }
    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    QMap<int, bool> rowVisibleMap() const { return m_rowVisible; }
    // False for a key outside 0..2.
    bool setRowVisible(int key, bool visible);
    // Takes the three values afresh from the linked picture.
    void refresh();
    QPair<QString, QString> item(int key) const { return m_items.value(key); }

    static QString itemTitle(int key);
    // The serial number as the table shows it: cut at the first NUL, then
    // its last 9 characters.
    static QString serialText(const std::string &serial);
    // Local "yyyy-MM-dd hh:mm:ss" of a capture time, or the translated
    // "Unknown" for 0, -1 and the unknown-time marker.
    static QString shootingTimeText(qint64 time);

protected:
    // The current payload, ending with the visibility entries.
    void loadCurrent(QDataStream &stream);

private:
    void fillVisibleItems();
    void resetItems();
    int visibleCount() const { return m_rowVisible.values().count(true); }

    QMap<int, bool> m_rowVisible;
    QMap<int, QPair<QString, QString>> m_items;
};

} // namespace Ovrana

#endif
