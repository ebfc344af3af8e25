#ifndef APP_REPORT_MODEL_MEASURETABLEITEM_H
#define APP_REPORT_MODEL_MEASURETABLEITEM_H

#include "app/report/model/TableUnitItem.h"

#include <QList>
#include <QMap>

namespace Ovrana {

struct LinkedTablePayload;

// Base of the measurement tables whose rows show chosen parameters of the
// linked picture: the row-visibility map, the record with it, and the
// answers to the link and unit signals.
class MeasureTableItem : public TableUnitItem
{
public:
    MeasureTableItem(int rows, int columns, int keyCount, QGraphicsItem *parent = nullptr);
    ~MeasureTableItem() override;

    // Writes the current record (also for the older classes).
    void save(QDataStream &stream) override;
    void onTempUnitChanged(int previous, int current) override;
    void onDistUnitChanged(int previous, int current) override;
    void setLinkedPic(RadiometricCellItem *cell) override;
    void update(ISubject<RadiometricCellItem> *subject) override;
    void subjectDestroyed(ISubject<RadiometricCellItem> *subject) override;
    using QGraphicsItem::update;

    QMap<int, bool> rowVisibleMap() const { return m_rowVisible; }
    // Shows or hides the rows of one parameter key.
    virtual void setRowVisible(int key, bool visible) = 0;

protected:
    // Reads the older record: nothing is applied when the link fails.
    void loadOlder(QDataStream &stream);
    // Reads the current record, visibility entries included.
    void loadCurrent(QDataStream &stream);

    // The table reads its picture afresh.
    virtual void takeFromPicture() = 0;
    // The display units changed.
    virtual void unitsChanged() = 0;
    // The linked cell went away.
    virtual void resetItems() = 0;
    // A current record was applied and its entries are in the map.
    virtual void visibilityLoaded(const LinkedTablePayload &payload) = 0;

    bool isKey(int key) const { return key >= 0 && key < m_keyCount; }
    // Every key shown again.
    void showAllKeys();
    QList<int> visibleKeys() const;

    QMap<int, bool> m_rowVisible;

private:
    int m_keyCount;
};

} // namespace Ovrana

#endif
