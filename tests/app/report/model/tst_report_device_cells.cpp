// Device and instrument information cells: item layout and visibility,
// values from the linked picture, payloads old and new, damaged payloads
// and the factory.
#include "app/report/editor/ConfigUI.h"
#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/DeviceInfoItemV2.h"
#include "app/report/model/InstrumentInfoItemV2.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TableGrid.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/report/model/DeviceCellFixtures.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;
using namespace deviceCells;

namespace {

QString title(int key)
{
    return DeviceInfoItem::itemTitle(key);
}

// Looked up in the same way as the cells' own texts, so the comparison holds with or without a
// translation loaded.
QString unknown()
{
    return QCoreApplication::translate("QObject", "Unknown");
}

// The title|value pairs the device table shows, in layout order.
QStringList shownItems(const DeviceInfoItem &device)
{
    // A row holds two pairs, with titles in columns 0 and 2 and values in 1 and 3. With everything
    // visible, item 3 sits in row 1, columns 2 and 3. A pair with an empty title is skipped, which
    // leaves out the cleared half of the last row.
    QStringList items;
    for (int row = 0; row < device.rowCount(); ++row) {
        for (int column : {1, 3}) {
            const QString name = device.cellData(row, column - 1, TableUnitItem::FullTextRole).toString();
            if (!name.isEmpty())
                items << name + QLatin1Char('=') +
                             device.cellData(row, column, TableUnitItem::FullTextRole).toString();
        }
    }
    return items;
}

// What a new device table shows: every title with an empty value.
QStringList emptyItems()
{
    QStringList items;
    // The device table has fourteen items with keys 0 to 13, and their layout order is the key
    // order.
    for (int key = 0; key < 14; ++key)
        items << title(key) + QLatin1Char('=');
    return items;
}

// A place without a cell counts as not selectable, so a negative check does not tell a locked cell
// from an absent one.
bool selectable(const TableUnitItem &table, int row, int column)
{
    const AbstractTableItem *cell = table.grid()->cellAt(row, column);
    return cell && cell->isSelectable();
}

QByteArray savedPayload(ReportCellItem *cell)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version decides how Qt types are laid out. The readers of these payloads set
    // version 0 as well, and the byte offsets in damagedPayloadThenGoodCell count on that layout.
    out.setVersion(0);
    cell->save(out);
    return bytes;
}

// Whole pages go through a stream of default version, unlike the single payloads above.
QByteArray pageBytes(ReportPageItemObj &page)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    page.save(out);
    return bytes;
}

// The older device payload: the head with its rectangle and the link.
QByteArray olderDevicePayload(qint32 alignment, qint32 rows, qint32 linkRow, qint32 linkIndex)
{
    // This form stops after the link and has no visibility entries. It takes 68 bytes: three
    // integers, two sizes of 8 bytes, a rectangle of 32 and two link integers.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(0);
    out << alignment << rows << qint32(4) << QSize(64, 64) << QSize(1, 1) << QRectF(0, 0, 300, 100) << linkRow
        << linkIndex;
    return bytes;
}

} // namespace

// The slots work on a DevicePage with the picture cells in row 0, the device table in row 1 and
// the instrument table in row 2. Cells made by the tests go into rows 3 and 4, so the link
// positions in the payloads stay valid.
class TestReportDeviceCells : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // On Linux, Qt keeps user settings below this directory. Pointing it at the temporary one
        // keeps the tests away from the settings of whoever runs them.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void factoryCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("savedCode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("typesOf");
        QTest::addColumn<QList<int>>("notTypesOf");
        // The type is again 65792 plus the code. The older cells, 5 and 6, save under the codes of
        // the current ones, 24 and 21. A current cell also counts as its older type, but not the
        // other way round.
        QTest::newRow("device V1") << 5 << 65797 << 24 << 7 << 4 << QList<int>{65797, 65794, 65792, 65728, 65731}
                                   << QList<int>{65816, 65798, 65813, 65795};
        QTest::newRow("device") << 24 << 65816 << 24 << 7 << 4
                                << QList<int>{65816, 65797, 65794, 65792, 65728, 65731}
                                << QList<int>{65798, 65813, 65795};
        QTest::newRow("instrument V1") << 6 << 65798 << 21 << 1 << 2
                                       << QList<int>{65798, 65794, 65792, 65728, 65731}
                                       << QList<int>{65813, 65797, 65816, 65795};
        QTest::newRow("instrument") << 21 << 65813 << 21 << 1 << 2
                                    << QList<int>{65813, 65798, 65794, 65792, 65728, 65731}
                                    << QList<int>{65797, 65816, 65795};
    }

    void factoryCodes()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(int, savedCode);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QList<int>, typesOf);
        QFETCH(QList<int>, notTypesOf);
        DevicePage fixture;
        // Row 3 is still empty here, so the new cell becomes the first in it and is found at
        // position (3, 0) below.
        ReportCellItem *cell = fixture.page->lineAt(3)->createCell(code);
        QVERIFY(cell);
        QCOMPARE(cell->type(), type);
        QCOMPARE(cell->itemTypeCode(), code);
        QCOMPARE(cell->savedItemTypeCode(), savedCode);
        for (int base : typesOf)
            QVERIFY2(cell->isTypeOf(base), qPrintable(QString::number(base)));
        for (int other : notTypesOf)
            QVERIFY2(!cell->isTypeOf(other), qPrintable(QString::number(other)));
        // The device and instrument cells share this table class, which gives access to their row
        // and column counts.
        auto *table = static_cast<TableUnitItem *>(cell);
        QCOMPARE(table->rowCount(), rows);
        QCOMPARE(table->columnCount(), columns);
        QVERIFY(cell->configUI());
        QCOMPARE(cell->configUI()->page(), fixture.page);
        QCOMPARE(fixture.page->cellAt(3, 0), cell);
    }

    void newDeviceCell()
    {
        DevicePage fixture;
        DeviceInfoItem &device = *fixture.device;
        // The lookup goes by the exact source text, so the literal has to match the one the cell
        // uses, including its ending.
        QCOMPARE(device.titleText(), QCoreApplication::translate("QObject", "TestingConditionwKLeZnYHuf"));
        QVERIFY(device.isTitleVisible());
        // Fourteen items with two pairs to a row fill seven rows exactly.
        QCOMPARE(device.rowCount(), 7);
        QCOMPARE(shownItems(device), emptyItems());
        QCOMPARE(title(10), QStringLiteral("Humidity"));
        for (int row = 0; row < 7; ++row) {
            // Titles are fixed and values can be selected, in both halves of each row.
            QVERIFY(!selectable(device, row, 0) && !selectable(device, row, 2));
            QVERIFY(selectable(device, row, 1) && selectable(device, row, 3));
        }
        QCOMPARE(device.rowVisibleMap().size(), 14);
        QVERIFY(!device.rowVisibleMap().values().contains(false));
        // No unit reaches the values.
        device.setItemValue(10, QStringLiteral("45"));
        device.onTempUnitChanged(0, 2);
        device.onDistUnitChanged(0, 1);
        QCOMPARE(device.item(10).second, QStringLiteral("45"));
    }

    void deviceVisibilitySequence()
    {
        DevicePage fixture;
        DeviceInfoItem &device = *fixture.device;
        // Thirteen items are left, which still need seven rows: the count is rounded up, (13 + 1)
        // / 2. The later items each move up one place, so item 1 takes the first pair.
        QVERIFY(device.setRowVisible(0, false));
        QCOMPARE(device.rowCount(), 7);
        QStringList expected = emptyItems().mid(1);
        QCOMPARE(shownItems(device), expected);
        // The last row keeps its left pair; the right one is cleared.
        QCOMPARE(device.cellData(6, 0, 6).toString(), title(13));
        QCOMPARE(device.cellData(6, 2, 6).toString(), QString());
        QVERIFY(!selectable(device, 6, 3));
        QVERIFY(selectable(device, 6, 1));

        // Twelve visible items fill six rows, so the seventh, half used until now, goes away.
        QVERIFY(device.setRowVisible(4, false));
        QCOMPARE(device.rowCount(), 6);
        expected.removeOne(title(4) + QLatin1Char('='));
        QCOMPARE(shownItems(device), expected);

        // Hiding a hidden item again changes nothing.
        QVERIFY(device.setRowVisible(4, false));
        QCOMPARE(device.rowCount(), 6);
        QCOMPARE(shownItems(device), expected);

        // Shown again at its place by key; 13 visible need a seventh row.
        QVERIFY(device.setRowVisible(4, true));
        QCOMPARE(device.rowCount(), 7);
        // Item 0 is still hidden, so items 1, 2 and 3 come before item 4 and it returns to index
        // 3.
        expected.insert(3, title(4) + QLatin1Char('='));
        QCOMPARE(shownItems(device), expected);
        QVERIFY(selectable(device, 6, 1));
        QVERIFY(!selectable(device, 6, 3));
        QVERIFY(device.setRowVisible(0, true));
        QCOMPARE(device.rowCount(), 7);
        // With fourteen items the right half of the last row is in use again, and its value cell
        // has to become selectable once more.
        QVERIFY(selectable(device, 6, 3));
        QCOMPARE(shownItems(device).first(), title(0) + QLatin1Char('='));
        QCOMPARE(shownItems(device).size(), 14);

        // Keys outside the fourteen are refused.
        QVERIFY(!device.setRowVisible(14, false));
        QVERIFY(!device.setRowVisible(-1, false));
        QCOMPARE(device.rowVisibleMap().size(), 14);
        QCOMPARE(shownItems(device).size(), 14);
    }

    // setItemValue takes a place in the visible layout, while item and setRowVisible take the
    // item's key. The two numbers agree as long as nothing before the item is hidden.
    void typedValueFollowsItem()
    {
        DevicePage fixture;
        DeviceInfoItem &device = *fixture.device;
        const QString humidity = title(10) + QStringLiteral("=55 %");
        device.setItemValue(10, QStringLiteral("55 %"));
        QCOMPARE(device.item(10), qMakePair(title(10), QStringLiteral("55 %")));
        QCOMPARE(shownItems(device).at(10), humidity);
        // Hiding item 0 moves humidity, key 10, to place 9, and its value has to move along.
        device.setRowVisible(0, false);
        QCOMPARE(shownItems(device).at(9), humidity);
        // Typed at its new place, the value still belongs to the item.
        device.setItemValue(9, QStringLiteral("60 %"));
        QCOMPARE(device.item(10).second, QStringLiteral("60 %"));
        QCOMPARE(device.item(11).second, QString());
        device.setRowVisible(0, true);
        QCOMPARE(shownItems(device).at(10), title(10) + QStringLiteral("=60 %"));
        // Item 9 is back at place 9 and still empty, so the value typed there earlier did not
        // stick to the place.
        QCOMPARE(shownItems(device).at(9), title(9) + QLatin1Char('='));
        // A layout number beyond the visible items stores nothing.
        device.setItemValue(20, QStringLiteral("x"));
        device.setItemValue(-1, QStringLiteral("x"));
        QCOMPARE(shownItems(device).size(), 14);
    }

    void pictureNumberFollowsLink()
    {
        DevicePage fixture;
        DeviceInfoItem &device = *fixture.device;
        // Item 3 is filled from the linked picture, and linking overwrites what was typed there.
        device.setItemValue(3, QStringLiteral("typed"));
        fixture.linkPictures();
        QCOMPARE(device.item(3).second, QStringLiteral("IR_0001.jpg"));
        QCOMPARE(device.cellData(1, 3, 6).toString(), QStringLiteral("IR_0001.jpg"));
        device.setLinkedPic(fixture.second);
        QCOMPARE(device.cellData(1, 3, 6).toString(), QStringLiteral("IR_0002.jpg"));
        // A picture change of the linked cell reaches the table.
        fixture.second->setTakedMaterial(&fixture.firstPicture);
        QCOMPARE(device.cellData(1, 3, 6).toString(), QStringLiteral("IR_0001.jpg"));
        // Without a picture the value becomes empty and does not keep the last name.
        fixture.second->setTakedMaterial(nullptr);
        QCOMPARE(device.cellData(1, 3, 6).toString(), QString());
    }

    void linkedCellDestroyedResetsDevice()
    {
        DevicePage fixture;
        fixture.linkPictures();
        DeviceInfoItem &device = *fixture.device;
        // Eleven items remain, which take six rows.
        for (int key : {1, 6, 12})
            device.setRowVisible(key, false);
        device.setItemValue(0, QStringLiteral("Substation 4"));
        device.setTextAlignment(4);
        QCOMPARE(device.rowCount(), 6);
        // Deleting the linked cell resets the table to its first state: hidden items return, typed
        // values are gone and the seventh row is back. The text alignment is the one setting
        // checked here that survives.
        fixture.page->deleteCell(fixture.first);
        QCOMPARE(device.linkedPic(), nullptr);
        QCOMPARE(device.rowCount(), 7);
        QCOMPARE(shownItems(device), emptyItems());
        QVERIFY(selectable(device, 6, 3));
        QCOMPARE(device.textAlignment(), 4);
    }

    void devicePayloadBytes()
    {
        DevicePage fixture;
        fixture.linkPictures();
        DeviceInfoItem &device = *fixture.device;
        // Hiding three items leaves eleven, hence the six rows expected in the payload.
        for (int key : {2, 5, 7})
            device.setRowVisible(key, false);
        device.setItemValue(0, QStringLiteral("Substation 4"));
        device.setTextAlignment(2);
        const QByteArray bytes = savedPayload(&device);

        QDataStream in(bytes);
        in.setVersion(0);
        // Fields are read one by one so that a change in their order or width shows up. The head
        // takes 72 bytes including the entry count, and fourteen entries of a 4-byte key and a
        // 1-byte flag add 70, which makes 142.
        qint32 alignment = 0, rows = 0, columns = 0, linkRow = 0, linkIndex = 0;
        QSize maximum, minimum;
        QRectF rect;
        quint32 count = 0;
        in >> alignment >> rows >> columns >> maximum >> minimum >> rect >> linkRow >> linkIndex >> count;
        QCOMPARE(alignment, 2);
        QCOMPARE(rows, 6);
        QCOMPARE(columns, 4);
        QCOMPARE(maximum, QSize(64, 64));
        QCOMPARE(minimum, QSize(1, 1));
        QCOMPARE(rect, device.entityGeometry());
        QCOMPARE(linkRow, 0);
        QCOMPARE(linkIndex, 0);
        // Hidden items are written too, so the number of entries does not depend on what is
        // visible.
        QCOMPARE(count, 14u);
        for (int key = 0; key < 14; ++key) {
            qint32 storedKey = -1;
            bool visible = false;
            in >> storedKey >> visible;
            QCOMPARE(storedKey, key);
            QCOMPARE(visible, key != 2 && key != 5 && key != 7);
        }
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());

        // Read back by a new cell: same items hidden, six rows, the last
        // row's right pair empty; typed values are not part of the payload.
        ReportCellItem *made = fixture.page->lineAt(3)->createCell(24);
        auto *copy = static_cast<DeviceInfoItem *>(made);
        QDataStream again(bytes);
        again.setVersion(0);
        copy->load(again);
        QVERIFY(again.atEnd());
        // The link is stored as row 0, index 0 and is looked up on the page the new cell belongs
        // to.
        QCOMPARE(copy->linkedPic(), fixture.first);
        QCOMPARE(copy->rowVisibleMap(), device.rowVisibleMap());
        QCOMPARE(copy->rowCount(), 6);
        QCOMPARE(copy->textAlignment(), 2);
        // Eleven items occupy places 0 to 10, so place 11, the right half of row 5, has to be
        // empty.
        QCOMPARE(copy->cellData(5, 2, 6).toString(), QString());
        QCOMPARE(copy->cellData(5, 3, 6).toString(), QString());
        QVERIFY(!selectable(*copy, 5, 3));
        QStringList expected = shownItems(device);
        // Item 0 was typed in and is not stored, so the copy shows its title with an empty value.
        expected.replace(0, title(0) + QLatin1Char('='));
        QCOMPARE(shownItems(*copy), expected);
        // The picture's name is not in the payload either; it comes back through the link.
        QVERIFY(shownItems(*copy).contains(title(3) + QStringLiteral("=IR_0001.jpg")));

        // Off any page nothing is written or read.
        DeviceInfoItemV2 loose(7, 4);
        QByteArray none;
        QDataStream empty(&none, QIODevice::WriteOnly);
        // The warning is announced before the call because QTest fails the test if an expected
        // message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        loose.save(empty);
        QVERIFY(none.isEmpty());
        QDataStream unread(bytes);
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        loose.load(unread);
        // The stream position is still 0: load gives up before reading a single byte.
        QCOMPARE(unread.device()->pos(), qint64(0));
    }

    void olderDevicePayloadSavesAsCurrent()
    {
        DevicePage fixture;
        fixture.linkPictures();
        auto *old = static_cast<DeviceInfoItem *>(fixture.page->lineAt(3)->createCell(5));
        // The link is row 0, index 1, the second picture cell.
        const QByteArray older = olderDevicePayload(4, 7, 0, 1);
        QDataStream in(older);
        in.setVersion(0);
        old->load(in);
        // An older cell has to stop after the link. Looking for an entry count here would run past
        // the end, or into the next cell of a page.
        QVERIFY(in.atEnd());
        QCOMPARE(old->linkedPic(), fixture.second);
        QCOMPARE(old->textAlignment(), 4);
        QCOMPARE(old->rowCount(), 7);
        // The stored rectangle is not applied.
        QVERIFY(old->entityGeometry().width() != 300);
        QVERIFY(shownItems(*old).contains(title(3) + QStringLiteral("=IR_0002.jpg")));

        // Saved, it writes the current payload under the current code.
        QByteArray structure;
        {
            // The line's structure lists the code of each cell and then an end marker. One cell in
            // the row therefore gives 24 followed by 0x80000000.
            QDataStream out(&structure, QIODevice::WriteOnly);
            fixture.page->lineAt(3)->writeStructure(out);
        }
        QDataStream codes(structure);
        qint32 code = 0, end = 0;
        codes >> code >> end;
        QCOMPARE(code, 24);
        QCOMPARE(end, qint32(0x80000000));
        const QByteArray current = savedPayload(old);
        // Current device payloads have a fixed size because all fourteen entries are written, so
        // the sizes agree although links and alignment differ.
        QCOMPARE(current.size(), savedPayload(fixture.device).size());
        auto *again = static_cast<DeviceInfoItem *>(fixture.page->lineAt(4)->createCell(24));
        QDataStream back(current);
        back.setVersion(0);
        again->load(back);
        QVERIFY(back.atEnd());
        QCOMPARE(again->linkedPic(), fixture.second);
        QCOMPARE(again->textAlignment(), 4);
    }

    // The last nine characters are shown, after cutting the text at the first NUL.
    void serialText_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("long") << QByteArray("ABCDEFGHIJKLMNOPQRST") << QStringLiteral("LMNOPQRST");
        QTest::newRow("nine") << QByteArray("123456789") << QStringLiteral("123456789");
        QTest::newRow("short") << QByteArray("SER-77") << QStringLiteral("SER-77");
        QTest::newRow("empty") << QByteArray() << QString();
        // The length is passed explicitly, since QByteArray would otherwise end the literal at the
        // NUL. The twelve characters before it shrink to their last nine.
        QTest::newRow("cut at NUL") << QByteArray("0123456789AB\0XYZ", 16) << QStringLiteral("3456789AB");
        QTest::newRow("NUL early") << QByteArray("AB\0CDEFGHIJKLMN", 15) << QStringLiteral("AB");
        // Nine characters are counted after decoding, not nine bytes. The accented letter takes
        // two bytes, so a cut by bytes would start in its middle.
        QTest::newRow("UTF-8") << QByteArray("Seri\xc3\xa9-0001234") << QStringLiteral("\u00e9-0001234");
    }

    void serialText()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        // Built from pointer and size so that a NUL inside the data is kept for serialText to
        // find.
        QCOMPARE(InstrumentInfoItem::serialText(std::string(stored.constData(), std::size_t(stored.size()))), shown);
    }

    void shootingTime_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << unknown();
        // All 64 bits set means unknown, but 0xFFFFFFFF alone is a valid time in 2106, as the last
        // row shows. The test for unknown therefore has to look at the full number before it is
        // cut to 32 bits.
        QTest::newRow("all bits") << qint64(-1) << unknown();
        QTest::newRow("unknown marker") << qint64(4291722061LL) << unknown();
        // The expected texts are UTC, so the result must not depend on the time zone of the
        // machine.
        QTest::newRow("one second") << qint64(1) << QStringLiteral("1970-01-01 00:00:01");
        QTest::newRow("fixture") << qint64(1680674828) << QStringLiteral("2023-04-05 06:07:08");
        // Only the low 32 bits count, read unsigned.
        QTest::newRow("high bits set") << ((qint64(7) << 32) + 1) << QStringLiteral("1970-01-01 00:00:01");
        QTest::newRow("beyond 2038") << qint64(0xFFFFFFFFLL) << QStringLiteral("2106-02-07 06:28:15");
    }

    void shootingTime()
    {
        QFETCH(qint64, time);
        QFETCH(QString, text);
        QCOMPARE(InstrumentInfoItem::shootingTimeText(time), text);
    }

    void instrumentFromPicture()
    {
        DevicePage fixture;
        InstrumentInfoItem &instrument = *fixture.instrument;
        QCOMPARE(instrument.titleText(), QCoreApplication::translate("QObject", "ImageInformationiSyPLtIhMm"));
        QCOMPARE(instrument.rowCount(), 1);
        // Before a picture is linked, the table is a single row with both cells empty, not a list
        // of titles.
        QCOMPARE(tableTexts(instrument), QStringList{QStringLiteral("|")});
        fixture.linkPictures();
        const QStringList all = {
            InstrumentInfoItem::itemTitle(0) + QStringLiteral("|Model Y"),
            InstrumentInfoItem::itemTitle(1) + QStringLiteral("|SER-77"),
            InstrumentInfoItem::itemTitle(2) + QStringLiteral("|2023-04-05 06:07:08"),
        };
        QCOMPARE(tableTexts(instrument), all);
        // The instrument table takes its values from the picture alone, so title and value cells
        // are both locked.
        for (int row = 0; row < 3; ++row)
            QVERIFY(!selectable(instrument, row, 0) && !selectable(instrument, row, 1));

        QVERIFY(instrument.setRowVisible(1, false));
        QCOMPARE(tableTexts(instrument), (QStringList{all[0], all[2]}));
        // Hiding a row twice must not remove another one, so the count stays at two.
        QVERIFY(instrument.setRowVisible(1, false));
        QCOMPARE(instrument.rowCount(), 2);
        QVERIFY(instrument.setRowVisible(0, false));
        QCOMPARE(tableTexts(instrument), QStringList{all[2]});
        QVERIFY(!instrument.setRowVisible(3, false));
        QCOMPARE(instrument.rowVisibleMap().size(), 3);
        // The rows are shown again in the order 1, 0 and still end up sorted by key.
        QVERIFY(instrument.setRowVisible(1, true));
        QVERIFY(instrument.setRowVisible(0, true));
        QCOMPARE(tableTexts(instrument), all);

        // The other picture: the serial number's last nine characters.
        instrument.setLinkedPic(fixture.second);
        QCOMPARE(tableTexts(instrument),
                 (QStringList{InstrumentInfoItem::itemTitle(0) + QStringLiteral("|TX-640"),
                              InstrumentInfoItem::itemTitle(1) + QStringLiteral("|345678901"),
                              InstrumentInfoItem::itemTitle(2) + QStringLiteral("|2023-11-14 22:13:20")}));
        // A linked cell without picture: no values, no "Unknown" time
        // either; the titles stay.
        fixture.second->setTakedMaterial(nullptr);
        QStringList noValues;
        for (int key = 0; key < 3; ++key)
            noValues << InstrumentInfoItem::itemTitle(key) + QLatin1Char('|');
        QCOMPARE(tableTexts(instrument), noValues);

        fixture.page->deleteCell(fixture.second);
        QCOMPARE(instrument.linkedPic(), nullptr);
        QStringList titles;
        for (int key = 0; key < 3; ++key)
            titles << InstrumentInfoItem::itemTitle(key) + QLatin1Char('|');
        // After the unlink the three titled rows remain; the table does not shrink back to the
        // single blank row of a new cell.
        QCOMPARE(tableTexts(instrument), titles);
    }

    void instrumentPayload()
    {
        DevicePage fixture;
        fixture.linkPictures();
        InstrumentInfoItem &instrument = *fixture.instrument;
        instrument.setRowVisible(0, false);
        instrument.setTextAlignment(4);
        const QByteArray bytes = savedPayload(&instrument);
        {
            QDataStream in(bytes);
            in.setVersion(0);
            // The link fields start at 9, so the zeros expected below have to come from the
            // stream.
            qint32 alignment = 0, rows = 0, columns = 0, linkRow = 9, linkIndex = 9;
            QSize maximum, minimum;
            quint32 count = 0;
            in >> alignment >> rows >> columns >> maximum >> minimum >> linkRow >> linkIndex >> count;
            // Unlike the device payload, this one has no rectangle between the sizes and the link.
            // With three entries of 5 bytes it comes to 55 bytes.
            QCOMPARE(alignment, 4);
            // The row count is that of the visible rows, while the entries below cover all three
            // keys.
            QCOMPARE(rows, 2);
            QCOMPARE(columns, 2);
            QCOMPARE(maximum, QSize(64, 64));
            QCOMPARE(minimum, QSize(1, 1));
            QCOMPARE(linkRow, 0);
            QCOMPARE(linkIndex, 0);
            QCOMPARE(count, 3u);
            for (int key = 0; key < 3; ++key) {
                qint32 storedKey = -1;
                bool visible = false;
                in >> storedKey >> visible;
                QCOMPARE(storedKey, key);
                QCOMPARE(visible, key != 0);
            }
            QVERIFY(in.atEnd());
        }
        auto *copy = static_cast<InstrumentInfoItem *>(fixture.page->lineAt(3)->createCell(21));
        QDataStream in(bytes);
        in.setVersion(0);
        copy->load(in);
        QVERIFY(in.atEnd());
        QCOMPARE(copy->linkedPic(), fixture.first);
        QCOMPARE(copy->textAlignment(), 4);
        QCOMPARE(tableTexts(*copy), tableTexts(instrument));
        QCOMPARE(copy->rowCount(), 2);
        // The older payload: a rectangle after the sizes, no entries.
        QByteArray older;
        {
            QDataStream out(&older, QIODevice::WriteOnly);
            out.setVersion(0);
            // Here it is the older form that carries a rectangle. The two forms hold no version
            // mark, so the cell's code, 6 or 21, decides how the bytes are read.
            out << qint32(2) << qint32(3) << qint32(2) << QSize(64, 64) << QSize(1, 1) << QRectF(0, 0, 10, 10)
                << qint32(0) << qint32(1);
        }
        auto *old = static_cast<InstrumentInfoItem *>(fixture.page->lineAt(4)->createCell(6));
        QDataStream oldIn(older);
        oldIn.setVersion(0);
        old->load(oldIn);
        QVERIFY(oldIn.atEnd());
        QCOMPARE(old->linkedPic(), fixture.second);
        QCOMPARE(old->textAlignment(), 2);
        QCOMPARE(old->rowCount(), 3);
        QCOMPARE(tableTexts(*old).first(), InstrumentInfoItem::itemTitle(0) + QStringLiteral("|TX-640"));
        // The older cell saves in the current form: the rectangle is dropped and the three entries
        // are added, giving the same size as the payload above.
        QCOMPARE(savedPayload(old).size(), bytes.size());
    }

    // A record whose link is wrong, then a good one: the second must load
    // from its own bytes.
    void damagedPayloadThenGoodCell_data()
    {
        QTest::addColumn<int>("firstCode");
        QTest::addColumn<int>("secondCode");
        QTest::addColumn<qint32>("linkRow");
        QTest::addColumn<QByteArray>("message");
        // Row 9 has no cell. The "not radiometric" rows point at the other table on the page, row
        // 2 for the device and row 1 for the instrument. The two kinds of bad link give different
        // warnings.
        QTest::newRow("device, no cell") << 24 << 21 << qint32(9) << QByteArray("pReportCellItem is nullptr");
        QTest::newRow("device, not radiometric")
            << 24 << 21 << qint32(2) << QByteArray("pRadioMetricCellItem is nullptr");
        QTest::newRow("instrument, no cell") << 21 << 24 << qint32(9) << QByteArray("pReportCellItem is nullptr");
        QTest::newRow("instrument, not radiometric")
            << 21 << 24 << qint32(1) << QByteArray("pRadioMetricCellItem is nullptr");
        QTest::newRow("instrument then instrument")
            << 21 << 21 << qint32(9) << QByteArray("pReportCellItem is nullptr");
    }

    void damagedPayloadThenGoodCell()
    {
        QFETCH(int, firstCode);
        QFETCH(int, secondCode);
        QFETCH(qint32, linkRow);
        QFETCH(QByteArray, message);
        DevicePage fixture;
        fixture.linkPictures();
        // One hidden item in each source makes a properly loaded table differ from a new one, so
        // the final comparison cannot pass by accident.
        fixture.device->setRowVisible(4, false);
        fixture.instrument->setRowVisible(2, false);
        auto source = [&fixture](int code) -> TableUnitItem * {
            return code == 24 ? static_cast<TableUnitItem *>(fixture.device)
                              : static_cast<TableUnitItem *>(fixture.instrument);
        };
        // The first record is a good one with its link bent.
        QByteArray bad = savedPayload(source(firstCode));
        QByteArray head;
        {
            QDataStream out(&head, QIODevice::WriteOnly);
            out.setVersion(0);
            // Written through a stream of the same version so that the byte order matches the
            // payload.
            out << linkRow;
        }
        // The link row follows three integers and two sizes, at byte 28. In the device payload the
        // 32-byte rectangle comes in between and moves it to 60.
        const int linkAt = firstCode == 24 ? 4 * 3 + 8 + 8 + 32 : 4 * 3 + 8 + 8;
        // Four bytes replace four bytes, so the record keeps its length and its index field and
        // entries stay as they were.
        bad.replace(linkAt, 4, head);
        const QByteArray bytes = bad + savedPayload(source(secondCode));

        ReportCellItem *first = fixture.page->lineAt(3)->createCell(firstCode);
        ReportCellItem *second = fixture.page->lineAt(4)->createCell(secondCode);
        // Taken before loading, to show that the rejected record changes nothing in the table.
        const QStringList untouched = tableTexts(*static_cast<TableUnitItem *>(first));
        QDataStream in(bytes);
        in.setVersion(0);
        QTest::ignoreMessage(QtWarningMsg, message.constData());
        // Although the link is rejected, the record has to be read to its end, entries included.
        // Stopping at the link would leave the stream inside this record, and the second cell
        // would take the remaining entries for its own head.
        first->load(in);
        auto *firstTable = static_cast<TableUnitItem *>(first);
        QCOMPARE(firstTable->linkedPic(), nullptr);
        QCOMPARE(tableTexts(*firstTable), untouched);
        second->load(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        // The two records together use up the stream exactly, so neither load read too little or
        // too much.
        QVERIFY(in.atEnd());
        auto *secondTable = static_cast<TableUnitItem *>(second);
        QCOMPARE(secondTable->linkedPic(), fixture.first);
        QCOMPARE(tableTexts(*secondTable), tableTexts(*source(secondCode)));
    }

    void damagedEntryCounts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<quint32>("count");
        QTest::addColumn<int>("entries");
        // In each row the count promises more entries than are written. The other fields are
        // complete, so reading fails among the entries and not before.
        QTest::newRow("device, huge count") << 24 << quint32(0xFFFFFFFFu) << 2;
        QTest::newRow("device, count beyond the entries") << 24 << quint32(14) << 13;
        QTest::newRow("instrument, huge count") << 21 << quint32(0x7FFFFFFFu) << 1;
        QTest::newRow("instrument, none") << 21 << quint32(3) << 0;
    }

    void damagedEntryCounts()
    {
        QFETCH(int, code);
        QFETCH(quint32, count);
        QFETCH(int, entries);
        DevicePage fixture;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            out << qint32(4) << qint32(3) << qint32(code == 24 ? 4 : 2) << QSize(64, 64) << QSize(1, 1);
            // Just the device form has the rectangle; writing it for the instrument would shift
            // its link and count.
            if (code == 24)
                out << QRectF(0, 0, 832, 464);
            // No link is stored, so the link lookup plays no part and causes no warning in this
            // test.
            out << qint32(-1) << qint32(-1) << count;
            for (int key = 0; key < entries; ++key)
                out << qint32(key) << false;
        }
        auto *table = static_cast<TableUnitItem *>(fixture.page->lineAt(3)->createCell(code));
        const QStringList before = tableTexts(*table);
        QDataStream in(bytes);
        in.setVersion(0);
        table->load(in);
        // The stream ran out inside the entries: nothing is applied.
        QCOMPARE(in.status(), QDataStream::ReadPastEnd);
        // The payload asks for alignment 4, but the cell keeps its initial 1. The head must
        // therefore be held back until the entries have been read successfully.
        QCOMPARE(table->textAlignment(), 1);
        QCOMPARE(tableTexts(*table), before);
    }

    void foreignEntryKeysAreIgnored()
    {
        DevicePage fixture;
        fixture.linkPictures();
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            // Four entries follow the link: keys 99 and -3, which the device does not have, then
            // key 6 twice, first hidden and then visible.
            out << qint32(1) << qint32(7) << qint32(4) << QSize(64, 64) << QSize(1, 1) << QRectF(0, 0, 832, 464)
                << qint32(0) << qint32(0) << quint32(4) << qint32(99) << false << qint32(-3) << false << qint32(6)
                << false << qint32(6) << true;
        }
        auto *device = static_cast<DeviceInfoItem *>(fixture.page->lineAt(3)->createCell(24));
        QDataStream in(bytes);
        in.setVersion(0);
        device->load(in);
        QVERIFY(in.atEnd());
        // Key 6 keeps its first value; unknown keys stay out of the map.
        QCOMPARE(device->rowVisibleMap().keys().size(), 14);
        QCOMPARE(device->rowVisibleMap().values().count(false), 1);
        QVERIFY(!device->rowVisibleMap().value(6));
        QCOMPARE(shownItems(*device).size(), 13);
        // One hidden item leaves thirteen, which still take seven rows.
        QCOMPARE(device->rowCount(), 7);
    }

    void pageRoundTrip()
    {
        DevicePage fixture;
        fixture.linkPictures();
        // Two hidden items leave twelve, hence the six rows expected in the copy.
        fixture.device->setRowVisible(2, false);
        fixture.device->setRowVisible(5, false);
        fixture.instrument->setRowVisible(1, false);
        fixture.instrument->setTextAlignment(2);
        // Both older cells go into row 3, at index 0 and 1, and are linked to the second picture
        // so that their links differ from those of the current cells.
        auto *oldDevice = fixture.page->lineAt(3)->createCell(5);
        auto *oldInstrument = fixture.page->lineAt(3)->createCell(6);
        static_cast<TableUnitItem *>(oldDevice)->setLinkedPic(fixture.second);
        static_cast<TableUnitItem *>(oldInstrument)->setLinkedPic(fixture.second);
        const QByteArray bytes = pageBytes(*fixture.page);

        ContentPageItemObj copy;
        QDataStream in(bytes);
        copy.load(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(copy.cellAt(1, 0)->type(), 65816);
        QCOMPARE(copy.cellAt(2, 0)->type(), 65813);
        // The older cells come back as the current classes.
        QCOMPARE(copy.cellAt(3, 0)->type(), 65816);
        QCOMPARE(copy.cellAt(3, 1)->type(), 65813);
        auto *device = static_cast<DeviceInfoItem *>(copy.cellAt(1, 0));
        auto *instrument = static_cast<InstrumentInfoItem *>(copy.cellAt(2, 0));
        QCOMPARE(device->rowVisibleMap(), fixture.device->rowVisibleMap());
        QCOMPARE(device->rowCount(), 6);
        QCOMPARE(instrument->rowVisibleMap(), fixture.instrument->rowVisibleMap());
        QCOMPARE(instrument->textAlignment(), 2);
        // Links are restored by position and lead to the copy's own picture cells, not to those of
        // the fixture.
        QCOMPARE(device->linkedPic(), copy.cellAt(0, 0));
        QCOMPARE(static_cast<TableUnitItem *>(copy.cellAt(3, 1))->linkedPic(), copy.cellAt(0, 1));
        // Saving the copy gives identical bytes. This holds although two cells changed class on
        // loading, because the older ones had already been written in the current form.
        QCOMPARE(pageBytes(copy), bytes);
    }

    // A whole stored page as older versions wrote it: current cells in row
    // 1, older ones in row 2.
    void storedPageWithOlderCells()
    {
        // The test needs the source directory in this variable. If it is not set, the path starts
        // at /tests and opening the file is expected to fail.
        QFile file(qEnvironmentVariable("KORVESSA_SOURCE_DIR") +
                   QStringLiteral("/tests/fuzz/corpus/report_page_stream/device_cells"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ContentPageItemObj page;
        QDataStream in(bytes);
        page.load(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        // The older records have a different length from the current ones, so reaching the end
        // exactly shows that each was read in its own form.
        QVERIFY(in.atEnd());
        auto *device = static_cast<DeviceInfoItem *>(page.cellAt(1, 0));
        auto *instrument = static_cast<InstrumentInfoItem *>(page.cellAt(1, 1));
        auto *oldDevice = static_cast<DeviceInfoItem *>(page.cellAt(2, 0));
        auto *oldInstrument = static_cast<InstrumentInfoItem *>(page.cellAt(2, 1));
        QCOMPARE(device->type(), 65816);
        QCOMPARE(instrument->type(), 65813);
        // Loading codes 5 and 6 creates the older classes. The change to the current ones happens
        // on saving, which the second half of this test checks.
        QCOMPARE(oldDevice->type(), 65797);
        QCOMPARE(oldInstrument->type(), 65798);
        // Three hidden items leave eleven, which take six rows.
        QCOMPARE(device->rowCount(), 6);
        QCOMPARE(device->rowVisibleMap().values().count(false), 3);
        QCOMPARE(device->linkedPic(), page.cellAt(0, 0));
        QCOMPARE(instrument->rowVisibleMap().value(0), false);
        QCOMPARE(instrument->textAlignment(), 4);
        QCOMPARE(oldDevice->textAlignment(), 2);
        QCOMPARE(oldDevice->linkedPic(), page.cellAt(0, 0));
        // A loaded instrument table has its three rows even without a link, whereas a newly
        // created one starts with a single row.
        QCOMPARE(oldInstrument->linkedPic(), nullptr);
        QCOMPARE(oldInstrument->rowCount(), 3);
        // Saved again, every table is written as a current one.
        QByteArray saved;
        {
            QDataStream out(&saved, QIODevice::WriteOnly);
            page.save(out);
        }
        ContentPageItemObj copy;
        QDataStream again(saved);
        copy.load(again);
        QCOMPARE(copy.cellAt(2, 0)->type(), 65816);
        QCOMPARE(copy.cellAt(2, 1)->type(), 65813);
        // The alignment read from the older payload survives the change of form.
        QCOMPARE(static_cast<TableUnitItem *>(copy.cellAt(2, 0))->textAlignment(), 2);
    }

private:
    // Holds the settings written during the tests. As a member it outlives the slots, and
    // QTemporaryDir removes the directory when the test object is destroyed.
    QTemporaryDir m_config;
};

// The shared runner starts the tests in place of QTEST_MAIN, and its result becomes the exit code.
int main(int argc, char *argv[])
{
    TestReportDeviceCells test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_device_cells.moc"
