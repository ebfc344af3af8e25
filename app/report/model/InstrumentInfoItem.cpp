/*
 * Fills a table of up to three rows with the device texts and capture time of the linked
 * radiometric cell. Two maps sit between them: m_items holds a title and value per key, and
 * m_rowVisible says whether that key gets a row. A new link or a subject notification leads to
 * refresh, which rebuilds m_items, sets the row count and lets fillVisibleItems write the cells.
 * Save and loadCurrent share one payload form, while load takes an older head alone.
 */
#include "app/report/model/InstrumentInfoItem.h"

#include "app/report/editor/InstrumentInfoConfigUI.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/RowVisibilityStream.h"
#include "senv/svc/util/DateTimeText.h"

#include <QCoreApplication>
#include <QDataStream>

namespace Ovrana {

InstrumentInfoItem::InstrumentInfoItem(int rows, int columns, QGraphicsItem *parent)
    : TableUnitItem(rows, columns, parent)
{
    setConfigUI(new InstrumentInfoConfigUI(this));
    setTitleText(QCoreApplication::translate("QObject", "ImageInformationiSyPLtIhMm"));
    for (int key = 0; key < ItemCount; ++key)
        m_rowVisible.insert(key, true);
}

InstrumentInfoItem::~InstrumentInfoItem() = default;

QString InstrumentInfoItem::itemTitle(int key)
{
    // Indexed by ItemKey, so the order must follow that enum. The macro just marks the literals
    // for translation; the lookup happens at each call, in the language installed then.
    static const char *const keys[ItemCount] = {
        QT_TRANSLATE_NOOP("QObject", "InstrumentModelgIjAkWrhgo"),
        QT_TRANSLATE_NOOP("QObject", "InstrumentSerialNumbhFPKCCjK"),
        QT_TRANSLATE_NOOP("QObject", "ShootingTimemNWeGOCiNp"),
    };
    if (key < 0 || key >= ItemCount)
        return QString();
    return QCoreApplication::translate("QObject", keys[key]);
}

QString InstrumentInfoItem::serialText(const std::string &serial)
{
    QString text = QString::fromUtf8(serial.data(), int(serial.size()));
    // Cutting comes before taking the tail, or padding NULs would use up the nine places.
    // "AB1234567890" followed by four NULs gives "234567890"; a shorter serial is returned whole.
    const int end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return text.right(9);
}

QString InstrumentInfoItem::shootingTimeText(qint64 time)
{
    // Tested on the full 64 bits, before the mask below: -1 would otherwise turn into 4294967295
    // seconds and print as a date.
    if (time == 0 || time == -1 || time == UnknownShootTime)
        return QCoreApplication::translate("QObject", "Unknown");
    // Only the low 32 bits carry the time, as an unsigned count.
    const qint64 seconds = qint64(quint32(quint64(time) & 0xFFFFFFFFu));
    return QString::fromStdString(formatDateTime(seconds));
}

void InstrumentInfoItem::fillVisibleItems()
{
    // Counts rows written, not keys, so shown entries close up from the top in key order. With the
    // serial number hidden, the model goes to row 0 and the shooting time to row 1.
    int row = 0;
    for (auto it = m_rowVisible.cbegin(); it != m_rowVisible.cend(); ++it) {
        if (!it.value() || !m_items.contains(it.key()))
            continue;
        const QPair<QString, QString> entry = m_items.value(it.key());
        setCellData(row, 1, entry.second, DisplayTextRole);
        setCellData(row, 0, entry.first, DisplayTextRole);
        ++row;
    }
}

void InstrumentInfoItem::refresh()
{
    m_items.clear();
    RadiometricCellItem *cell = linkedPic();
    if (!cell || !cell->isTypeOf(RadiometricCellItem::Type))
        return;
    std::string texts[3];
    cell->deviceTexts(texts);
    std::int64_t time = 0;
    // No picture has no shooting time, not an unknown one.
    const QString shot = cell->shootTime(time) ? shootingTimeText(time) : QString();
    m_items.insert(ModelKey, qMakePair(itemTitle(ModelKey), QString::fromStdString(texts[1])));
    m_items.insert(SerialKey, qMakePair(itemTitle(SerialKey), serialText(texts[2])));
    m_items.insert(ShootingTimeKey, qMakePair(itemTitle(ShootingTimeKey), shot));
    setRowCount(visibleCount());
    fillVisibleItems();
}

bool InstrumentInfoItem::setRowVisible(int key, bool visible)
{
    if (key < 0 || key >= ItemCount)
        return false;
    // The same state again would drop or add a row for nothing.
    if (m_rowVisible.value(key) == visible)
        return true;
    m_rowVisible[key] = visible;
    // Hiding any key drops the last row, and the refill below moves the remaining entries up.
    // Hiding key 0 of three leaves keys 1 and 2 in rows 0 and 1.
    if (!visible)
        removeLastRow();
    else if (rowCount() < ItemCount)
        appendRow();
    fillVisibleItems();
    return true;
}

void InstrumentInfoItem::resetItems()
{
    m_rowVisible.clear();
    m_items.clear();
    setTitleText(QCoreApplication::translate("QObject", "ImageInformationiSyPLtIhMm"));
    for (int key = 0; key < ItemCount; ++key) {
        m_rowVisible.insert(key, true);
        m_items.insert(key, qMakePair(itemTitle(key), QString()));
    }
    setRowCount(visibleCount());
    fillVisibleItems();
}

void InstrumentInfoItem::setLinkedPic(RadiometricCellItem *cell)
{
    // The base call goes first because refresh reads the link back through linkedPic.
    TableUnitItem::setLinkedPic(cell);
    refresh();
}

void InstrumentInfoItem::update(ISubject<RadiometricCellItem> *subject)
{
    Q_UNUSED(subject);
    refresh();
}

void InstrumentInfoItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    TableUnitItem::subjectDestroyed(subject);
    if (!linkedPic())
        resetItems();
}

void InstrumentInfoItem::save(QDataStream &stream)
{
    if (!checkPage())
        return;
    writeHead(stream, false);
    writeRowVisibility(stream, m_rowVisible);
}

void InstrumentInfoItem::load(QDataStream &stream)
{
    // The older payload's rectangle is read and not applied.
    const StoredHead head = readHead(stream, true);
    if (stream.status() == QDataStream::Ok)
        applyStoredHead(head);
}

void InstrumentInfoItem::loadCurrent(QDataStream &stream)
{
    const StoredHead head = readHead(stream, false);
    // The whole payload first: a bad link must not leave the entries to be
    // read as the next cell's data.
    const QMap<int, bool> stored = readRowVisibility(stream);
    if (stream.status() != QDataStream::Ok || !applyStoredHead(head))
        return;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // An unknown key is dropped; once in the map it would raise visibleCount without having an
        // entry to show.
        if (m_rowVisible.contains(it.key()))
            m_rowVisible[it.key()] = it.value();
    }
    fillVisibleItems();
}

} // namespace Ovrana
