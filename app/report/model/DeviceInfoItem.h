#ifndef APP_REPORT_MODEL_DEVICEINFOITEM_H
#define APP_REPORT_MODEL_DEVICEINFOITEM_H

#include "app/report/model/TableUnitItem.h"

#include <QMap>
#include <QPair>
#include <QString>

namespace Ovrana {

// The testing conditions of an inspection: fourteen titled values, two to a
// row, each of which can be hidden. The values are typed in the panel, all
// but the picture number, which follows the linked picture.
// This older class reads streams of the older code; it saves itself as
// DeviceInfoItemV2, which the editor creates.
class DeviceInfoItem : public TableUnitItem
{
public:
    enum { Type = ReportItemType::DeviceInfo };
    static constexpr int Code = ReportItemCode::DeviceInfo;
    static constexpr int SavedCode = ReportItemCode::DeviceInfoV2;
    static constexpr int ItemCount = 14;
    static constexpr int DefaultRows = 7;
    static constexpr int Columns = 4;
    static constexpr int PictureNumberKey = 3;

    DeviceInfoItem(int rows, int columns, QGraphicsItem *parent = nullptr);
    ~DeviceInfoItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || TableUnitItem::isTypeOf(type); }
    void save(QDataStream &stream) override;
    // The older payload: no visibility entries, its rectangle not applied.
    void load(QDataStream &stream) override;
    int itemTypeCode() const override { return Code; }
    int savedItemTypeCode() const override { return SavedCode; }
    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    QMap<int, bool> rowVisibleMap() const { return m_rowVisible; }
    // False for a key outside 0..13.
    bool setRowVisible(int key, bool visible);
    // Stores the text typed for the n-th visible item.
    void setItemValue(int index, const QString &text);
    void refreshPictureNumber();
    // Title and value of an item key.
    QPair<QString, QString> item(int key) const { return m_items.value(key); }

    // The translated title of an item key; empty for other keys.
    static QString itemTitle(int key);

protected:
    // The current payload, with the rectangle and the visibility entries.
    void loadCurrent(QDataStream &stream);

private:
    void writeDefaultLayout();
    void fillVisibleItems();
    void applyRowVisibility(bool shown);
    void resetItems();
    int visibleCount() const { return m_rowVisible.values().count(true); }

    QMap<int, bool> m_rowVisible;
    QMap<int, QPair<QString, QString>> m_items;
};

} // namespace Ovrana

#endif
