/*
 * Keeps the visibility map of a measurement table and routes link, unit and record events to hooks
 * that the derived table fills in. A new link or a notification ends in takeFromPicture, a unit
 * change in unitsChanged, a lost link in resetItems. Records go through LinkedTablePayload, and
 * without a page both loaders leave the stream unread.
 */
#include "app/report/model/MeasureTableItem.h"

#include "app/report/model/LinkedTablePayload.h"

#include <QDataStream>

namespace Ovrana {

MeasureTableItem::MeasureTableItem(int rows, int columns, int keyCount, QGraphicsItem *parent)
    : TableUnitItem(rows, columns, parent)
    , m_keyCount(keyCount)
{
    showAllKeys();
}

MeasureTableItem::~MeasureTableItem() = default;

void MeasureTableItem::showAllKeys()
{
    for (int key = 0; key < m_keyCount; ++key)
        m_rowVisible.insert(key, true);
}

QList<int> MeasureTableItem::visibleKeys() const
{
    QList<int> keys;
    for (auto it = m_rowVisible.cbegin(); it != m_rowVisible.cend(); ++it)
        if (it.value())
            keys.append(it.key());
    return keys;
}

void MeasureTableItem::setLinkedPic(RadiometricCellItem *cell)
{
    // The base call comes first so that takeFromPicture finds the new link.
    TableUnitItem::setLinkedPic(cell);
    takeFromPicture();
}

void MeasureTableItem::onTempUnitChanged(int previous, int current)
{
    Q_UNUSED(previous);
    Q_UNUSED(current);
    unitsChanged();
}

void MeasureTableItem::onDistUnitChanged(int previous, int current)
{
    Q_UNUSED(previous);
    Q_UNUSED(current);
    unitsChanged();
}

void MeasureTableItem::update(ISubject<RadiometricCellItem> *subject)
{
    Q_UNUSED(subject);
    takeFromPicture();
}

void MeasureTableItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    TableUnitItem::subjectDestroyed(subject);
    // The rows are reset only when the base call has left no link.
    if (!linkedPic())
        resetItems();
}

void MeasureTableItem::save(QDataStream &stream)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return;
    }
    LinkedTablePayload::write(stream, *this, m_rowVisible);
}

void MeasureTableItem::loadOlder(QDataStream &stream)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return;
    }
    LinkedTablePayload payload;
    // This form has no visibility entries, so m_rowVisible gets no stored flags here.
    if (payload.readOlder(stream))
        payload.applyTo(*this);
}

void MeasureTableItem::loadCurrent(QDataStream &stream)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return;
    }
    LinkedTablePayload payload;
    if (!payload.readCurrent(stream, m_keyCount) || !payload.applyTo(*this))
        return;
    // Merged, not replaced: a key absent from the record keeps its present flag. The hook runs
    // afterwards and sees the merged map.
    for (auto it = payload.visibility.cbegin(); it != payload.visibility.cend(); ++it)
        m_rowVisible.insert(it.key(), it.value());
    visibilityLoaded(payload);
}

} // namespace Ovrana
