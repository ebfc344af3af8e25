/*
 * Lays out fourteen titled values in a four-column grid and closes the gaps when some are hidden.
 * m_rowVisible says which keys show and m_items holds their titles and values; fillVisibleItems()
 * walks both to write the cells, so the maps must be current before it runs. setRowVisible() flips
 * a flag and lets applyRowVisibility() adjust the rows, while setItemValue() carries typed text
 * back into m_items. The picture number comes from the linked cell, and losing that link resets
 * the whole table.
 */
#include "app/report/model/DeviceInfoItem.h"

#include "app/report/editor/DeviceInfoConfigUI.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/RowVisibilityStream.h"
#include "senv/svc/util/CodeTables.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QPoint>

namespace Ovrana {

namespace {

// The title cell of layout number n is the column before its value cell.
QPoint titlePosition(int n)
{
    // The point holds the row in x and the column in y, so one column to the left is y - 1.
    const QPoint value = gridPosition(n);
    return QPoint(value.x(), value.y() - 1);
}

} // namespace

DeviceInfoItem::DeviceInfoItem(int rows, int columns, QGraphicsItem *parent)
    : TableUnitItem(rows, columns, parent)
{
    setConfigUI(new DeviceInfoConfigUI(this));
    writeDefaultLayout();
    // The layout has to be written first, because the values stored here are read back from its
    // cells.
    for (int key = 0; key < ItemCount; ++key) {
        m_rowVisible.insert(key, true);
        const QPoint value = gridPosition(key);
        m_items.insert(key, qMakePair(itemTitle(key), cellData(value.x(), value.y(), FullTextRole).toString()));
    }
}

DeviceInfoItem::~DeviceInfoItem() = default;

QString DeviceInfoItem::itemTitle(int key)
{
    // The order is the key order, so PictureNumber must stay at index 3 to match PictureNumberKey.
    // Translation happens at each call, so a title follows the translator installed at that time.
    static const char *const keys[ItemCount] = {
        QT_TRANSLATE_NOOP("QObject", "PlaceZqdKwAWwZX"),
        QT_TRANSLATE_NOOP("QObject", "Time"),
        QT_TRANSLATE_NOOP("QObject", "DeviceName"),
        QT_TRANSLATE_NOOP("QObject", "PictureNumber"),
        QT_TRANSLATE_NOOP("QObject", "RatedCurrentFMztikPJfl"),
        QT_TRANSLATE_NOOP("QObject", "LoadCurrentSHrReoWzJl"),
        QT_TRANSLATE_NOOP("QObject", "InstrumentSerialNumbylYnyDkh"),
        QT_TRANSLATE_NOOP("QObject", "TestEquipmentoktBBSvPSL"),
        QT_TRANSLATE_NOOP("QObject", "TheRadiationCoefficingGlMsgn"),
        QT_TRANSLATE_NOOP("QObject", "TheTestDistancevYIthlNLCq"),
        QT_TRANSLATE_NOOP("QObject", "Humidity"),
        QT_TRANSLATE_NOOP("QObject", "TheEnvironmentTemperCOFDvJQz"),
        QT_TRANSLATE_NOOP("QObject", "TheWeather"),
        QT_TRANSLATE_NOOP("QObject", "WindSpeed"),
    };
    if (key < 0 || key >= ItemCount)
        return QString();
    return QCoreApplication::translate("QObject", keys[key]);
}

void DeviceInfoItem::writeDefaultLayout()
{
    setTitleText(QCoreApplication::translate("QObject", "TestingConditionwKLeZnYHuf"));
    for (int key = 0; key < ItemCount; ++key) {
        const QPoint title = titlePosition(key);
        setCellData(title.x(), title.y(), itemTitle(key), DisplayTextRole);
    }
    for (int row = 0; row < rowCount(); ++row) {
        setCellData(row, 1, true, SelectableRole);
        setCellData(row, 3, true, SelectableRole);
    }
}

void DeviceInfoItem::fillVisibleItems()
{
    int n = 0;
    // QMap iterates in ascending key order and n counts only shown keys. With key 0 hidden, key 1
    // takes place 0 and key 2 place 1.
    for (auto it = m_rowVisible.cbegin(); it != m_rowVisible.cend(); ++it) {
        if (!it.value())
            continue;
        const QPair<QString, QString> entry = m_items.value(it.key());
        const QPoint value = gridPosition(n);
        setCellData(value.x(), value.y(), entry.second, DisplayTextRole);
        setCellData(value.x(), value.y() - 1, entry.first, DisplayTextRole);
        ++n;
    }
}

void DeviceInfoItem::applyRowVisibility(bool shown)
{
    const int visible = visibleCount();
    const int last = rowCount() - 1;
    if (shown) {
        // Two items share a row. Going from 12 to 13 shown with 6 rows gives 13 / 2 = 6, so a
        // seventh row is needed; going on to 14 only reopens the right half of the last row.
        if (visible % 2 == 1 && visible / 2 >= rowCount()) {
            appendRow();
            setCellData(rowCount() - 1, 1, true, SelectableRole);
        } else {
            setCellData(last, 3, true, SelectableRole);
        }
    } else if ((m_rowVisible.size() - visible) % 2 == 0) {
        // An even hidden count means a row has emptied: the second hidden item leaves 12 shown,
        // which fit in 6 rows.
        removeLastRow();
    } else {
        // With an odd hidden count the last row keeps its left item. Its right half is blanked
        // here because fillVisibleItems() will not write there.
        setCellData(last, 2, QString(), DisplayTextRole);
        setCellData(last, 3, QString(), DisplayTextRole);
        setCellData(last, 3, false, SelectableRole);
    }
    fillVisibleItems();
}

bool DeviceInfoItem::setRowVisible(int key, bool visible)
{
    if (key < 0 || key >= ItemCount || !m_rowVisible.contains(key))
        return false;
    // The same state again would re-lay rows for a change that never happened.
    if (m_rowVisible.value(key) == visible)
        return true;
    // Set before the rows are adjusted, because applyRowVisibility() counts the flags as they are
    // after the change.
    m_rowVisible[key] = visible;
    applyRowVisibility(visible);
    return true;
}

void DeviceInfoItem::setItemValue(int index, const QString &text)
{
    if (index < 0)
        return;
    const QPoint value = gridPosition(index);
    setCellData(value.x(), value.y(), text, DisplayTextRole);
    const QString stored = cellData(value.x(), value.y(), FullTextRole).toString();
    const QString title = cellData(value.x(), value.y() - 1, FullTextRole).toString();
    int n = 0;
    // The index counts shown items, not keys: with key 0 hidden, index 2 belongs to key 3. Past
    // the last shown item no entry of m_items changes.
    for (auto it = m_rowVisible.cbegin(); it != m_rowVisible.cend(); ++it) {
        if (!it.value())
            continue;
        if (n == index) {
            m_items.insert(it.key(), qMakePair(title, stored));
            return;
        }
        ++n;
    }
}

void DeviceInfoItem::refreshPictureNumber()
{
    RadiometricCellItem *cell = linkedPic();
    if (!cell || !cell->isTypeOf(RadiometricCellItem::Type))
        return;
    m_items.insert(PictureNumberKey, qMakePair(itemTitle(PictureNumberKey), cell->pictureName()));
    fillVisibleItems();
}

void DeviceInfoItem::resetItems()
{
    m_rowVisible.clear();
    m_items.clear();
    // All seven rows must be back before the default layout writes fourteen titles.
    setRowCount(DefaultRows);
    writeDefaultLayout();
    for (int key = 0; key < ItemCount; ++key) {
        m_rowVisible.insert(key, true);
        m_items.insert(key, qMakePair(itemTitle(key), QString()));
    }
    fillVisibleItems();
}

void DeviceInfoItem::setLinkedPic(RadiometricCellItem *cell)
{
    // The base call goes first, since refreshPictureNumber() reads linkedPic().
    TableUnitItem::setLinkedPic(cell);
    refreshPictureNumber();
}

void DeviceInfoItem::update(ISubject<RadiometricCellItem> *subject)
{
    Q_UNUSED(subject);
    refreshPictureNumber();
}

void DeviceInfoItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    TableUnitItem::subjectDestroyed(subject);
    if (!linkedPic())
        resetItems();
}

void DeviceInfoItem::save(QDataStream &stream)
{
    if (!checkPage())
        return;
    writeHead(stream, true);
    writeRowVisibility(stream, m_rowVisible);
}

void DeviceInfoItem::load(QDataStream &stream)
{
    if (!checkPage())
        return;
    const StoredHead head = readHead(stream, true);
    // The older payload's rectangle is read and not applied.
    if (stream.status() == QDataStream::Ok && applyStoredHead(head))
        fillVisibleItems();
}

void DeviceInfoItem::loadCurrent(QDataStream &stream)
{
    if (!checkPage())
        return;
    const StoredHead head = readHead(stream, true);
    // Both parts are read before the status is checked, so a failed read stops before the head or
    // the flags are applied.
    const QMap<int, bool> stored = readRowVisibility(stream);
    if (stream.status() != QDataStream::Ok || !applyStoredHead(head))
        return;
    applyStoredRect(head.rect);
    // Only the fourteen known keys count; a key missing from a damaged
    // record is shown.
    for (int key = 0; key < ItemCount; ++key)
        m_rowVisible.insert(key, stored.value(key, true));
    fillVisibleItems();
    // A linked radiometric cell overrides the stored picture number. The odd hidden count tested
    // next leads to the blanking branch of applyRowVisibility(), so no row is removed here.
    refreshPictureNumber();
    if ((m_rowVisible.size() - visibleCount()) % 2 == 1)
        applyRowVisibility(false);
}

} // namespace Ovrana
