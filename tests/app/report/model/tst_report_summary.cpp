// The summary page's table: header, one row per picture with name, date and
// time, none for a cell without picture, remarks that keep their rows, and a
// record that is never read.
#include "app/report/editor/ConfigUI.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/report/model/AbstractTableItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/SummaryItem.h"
#include "app/report/model/SummaryPageItemObj.h"
#include "app/report/model/TableGrid.h"
#include "senv/svc/util/DateTimeText.h"
#include "tests/app/report/model/ResultTableFixtures.h"

#include <QDataStream>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

QString label(const char *key)
{
    return QCoreApplication::translate("QObject", key);
}

MaterialTakedManager *registry()
{
    if (MaterialTakedManager *found = findMaterialTakedManager())
        return found;
    return new MaterialTakedManager; // a child of the application object
}

// Radiometric cells on a content page, each with its own picture, which the
// picture manager holds as the report's pictures are held.
struct Pictures
{
    explicit Pictures(int count = 3)
    {
        for (int i = 0; i < count; ++i) {
            auto *picture = new resultTables::StubPicture;
            picture->setFileName(QStringLiteral("IR_%1.jpg").arg(i + 1).toStdString());
            TakedCaptureInfo capture;
            capture.shootTime = 1609459200 + i * 3661; // 2021-01-01 00:00:00 UTC, then 01:01:01 apart
            picture->setCaptureInfo(capture);
            int id = 0;
            registry()->registerMaterialTaked(id, picture);
            pictures.push_back(picture);
            ids.push_back(id);
            cells.push_back(addCell(picture));
        }
    }
    ~Pictures()
    {
        page.clearCells();
        for (int id : ids)
            registry()->removeMaterialTaked(id);
    }
    // One more cell showing `picture`, as on another page.
    RadiometricCellItem *addCell(TakedMaterial *picture)
    {
        auto *cell = new RadiometricCellItem(32, 9);
        page.insertCell(cell, 0, int(cells.size() + extraCells++));
        cell->setTakedMaterial(picture);
        return cell;
    }
    std::vector<resultTables::StubPicture *> pictures;
    std::vector<int> ids;
    ContentPageItemObj page;
    std::vector<RadiometricCellItem *> cells;
    int extraCells = 0;
};

QStringList rowTexts(const SummaryItem &table, int row)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << table.cellData(row, column, TableUnitItem::FullTextRole).toString();
    return texts;
}

} // namespace

class TestReportSummary : public QObject
{
    Q_OBJECT

private slots:
    void pageHoldsTheTable()
    {
        SummaryPageItemObj page;
        SummaryItem *table = page.summaryItem();
        QVERIFY(table);
        QCOMPARE(page.lineAt(0)->cells().size(), 1);
        QCOMPARE(page.lineAt(0)->cells().first(), table);
        QCOMPARE(table->type(), 65802);
        for (int kind : {65802, 65794, 65792, 65728, 65731})
            QVERIFY(table->isTypeOf(kind));
        QVERIFY(!table->isTypeOf(65795));
        QCOMPARE(table->itemTypeCode(), 2);
        QCOMPARE(table->savedItemTypeCode(), 2);
        QCOMPARE(table->gridSize().width(), 64);
        QVERIFY(!table->isTitleVisible());
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(rowTexts(*table, 0),
                 (QStringList{label("TheFileName"), label("Date"), label("Time"), label("Remark")}));
        QCOMPARE(table->configUI()->page(), &page);
        // The factory never makes it.
        QCOMPARE(page.lineAt(1)->createCell(2), nullptr);
        // It takes no link.
        Pictures pictures(1);
        table->setLinkedPic(pictures.cells[0]);
        QCOMPARE(table->linkedPic(), nullptr);
    }

    void rowsFollowThePictureList()
    {
        Pictures pictures;
        SummaryPageItemObj page;
        SummaryItem *table = page.summaryItem();
        page.setSummaryPictures(pictures.cells);
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(rowTexts(*table, 1), (QStringList{"IR_1.jpg", "2021-01-01", "00:00:00", ""}));
        QCOMPARE(rowTexts(*table, 2), (QStringList{"IR_2.jpg", "2021-01-01", "01:01:01", ""}));
        QCOMPARE(rowTexts(*table, 3), (QStringList{"IR_3.jpg", "2021-01-01", "02:02:02", ""}));
        // Only the remarks below the header can be picked.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                QCOMPARE(table->grid()->cellAt(row, column)->isSelectable(), row > 0 && column == 3);
        for (int row = 1; row < 4; ++row)
            table->setCellData(row, 3, QStringLiteral("remark %1").arg(row), TableUnitItem::DisplayTextRole);

        // Two pictures, in another order: the third picture's row goes, and
        // each remark stays beside the picture it was typed for.
        page.setSummaryPictures({pictures.cells[2], pictures.cells[0]});
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(rowTexts(*table, 1), (QStringList{"IR_3.jpg", "2021-01-01", "02:02:02", "remark 3"}));
        QCOMPARE(rowTexts(*table, 2), (QStringList{"IR_1.jpg", "2021-01-01", "00:00:00", "remark 1"}));
        // The second picture back: its remark comes back with it, and the
        // new row is selectable.
        page.setSummaryPictures(pictures.cells);
        QCOMPARE(table->rowCount(), 4);
        for (int row = 1; row < 4; ++row)
            QCOMPARE(rowTexts(*table, row)[3], QStringLiteral("remark %1").arg(row));
        QVERIFY(table->grid()->cellAt(3, 3)->isSelectable());
        // No picture left: the header alone, not the names of pictures gone.
        page.setSummaryPictures({});
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(rowTexts(*table, 0)[0], label("TheFileName"));
    }

    // Remarks typed, then pages deleted, added or moved: each row shows the
    // remark typed for its picture; a page added for a picture already
    // listed starts without one; a remark emptied stays empty.
    void remarksStayWithTheirPictures_data()
    {
        QTest::addColumn<QList<int>>("order"); // cells handed over next; 3 is a second cell of picture 1
        QTest::addColumn<QStringList>("remarks");
        QTest::newRow("first deleted") << QList<int>{1, 2} << QStringList{"on 2", "on 3"};
        QTest::newRow("middle deleted") << QList<int>{0, 2} << QStringList{"on 1", "on 3"};
        QTest::newRow("reversed") << QList<int>{2, 1, 0} << QStringList{"on 3", "on 2", "on 1"};
        QTest::newRow("last moved first") << QList<int>{2, 0, 1} << QStringList{"on 3", "on 1", "on 2"};
        QTest::newRow("page of picture 1 added") << QList<int>{0, 3, 1, 2} << QStringList{"on 1", "", "on 2", "on 3"};
        QTest::newRow("all deleted") << QList<int>{} << QStringList{};
    }

    void remarksStayWithTheirPictures()
    {
        QFETCH(QList<int>, order);
        QFETCH(QStringList, remarks);
        Pictures pictures;
        pictures.cells.push_back(pictures.addCell(pictures.pictures[0]));
        SummaryItem table;
        table.setPictures({pictures.cells[0], pictures.cells[1], pictures.cells[2]});
        for (int row = 1; row <= 3; ++row)
            table.setCellData(row, 3, QStringLiteral("on %1").arg(row), TableUnitItem::DisplayTextRole);

        std::vector<RadiometricCellItem *> next;
        for (int index : order)
            next.push_back(pictures.cells[size_t(index)]);
        table.setPictures(next);
        QStringList shown;
        for (int row = 1; row < table.rowCount(); ++row)
            shown << rowTexts(table, row)[3];
        QCOMPARE(shown, remarks);

        // Back to the first order: every remark where it was typed.
        table.setPictures({pictures.cells[0], pictures.cells[1], pictures.cells[2]});
        QStringList back;
        for (int row = 1; row < table.rowCount(); ++row)
            back << rowTexts(table, row)[3];
        QCOMPARE(back, (QStringList{"on 1", "on 2", "on 3"}));

        // A remark emptied by the user does not come back.
        table.setCellData(1, 3, QString(), TableUnitItem::DisplayTextRole);
        table.setPictures({pictures.cells[2], pictures.cells[0]});
        QCOMPARE(rowTexts(table, 2)[3], QString());
        QCOMPARE(rowTexts(table, 1)[3], QStringLiteral("on 3"));
    }

    void shootTimes_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("clock");
        const QString unknown = label("Unknown");
        QTest::newRow("zero") << qint64(0) << unknown << unknown;
        QTest::newRow("all bits") << qint64(-1) << unknown << unknown;
        QTest::newRow("unknown mark") << qint64(UnknownShootTime) << unknown << unknown;
        QTest::newRow("2021") << qint64(1609459200) << "2021-01-01" << "00:00:00";
        QTest::newRow("one second") << qint64(1) << "1970-01-01" << "00:00:01";
        // Only the lower 32 bits count.
        QTest::newRow("upper half set") << (qint64(1) << 32 | 1609459200) << "2021-01-01" << "00:00:00";
    }

    void shootTimes()
    {
        QFETCH(qint64, time);
        QFETCH(QString, date);
        QFETCH(QString, clock);
        Pictures pictures(1);
        TakedCaptureInfo capture;
        capture.shootTime = time;
        pictures.pictures[0]->setCaptureInfo(capture);
        SummaryItem table;
        table.setPictures(pictures.cells);
        QCOMPARE(rowTexts(table, 1), (QStringList{"IR_1.jpg", date, clock, ""}));
    }

    // A page whose picture cell shows no picture gets no row: no empty
    // name with an "Unknown" date and time. The pictures around it keep
    // their order.
    void cellWithoutPicture()
    {
        Pictures pictures(2);
        auto *empty = new RadiometricCellItem(32, 9);
        pictures.page.insertCell(empty, 0, 5);
        SummaryItem table;
        table.setPictures({pictures.cells[1], empty, nullptr, pictures.cells[0]});
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(rowTexts(table, 1), (QStringList{"IR_2.jpg", "2021-01-01", "01:01:01", ""}));
        QCOMPARE(rowTexts(table, 2), (QStringList{"IR_1.jpg", "2021-01-01", "00:00:00", ""}));
        table.setPictures({empty, nullptr});
        QCOMPARE(table.rowCount(), 1);
    }

    void recordIsWrittenNeverRead()
    {
        Pictures pictures;
        SummaryPageItemObj page;
        SummaryItem *table = page.summaryItem();
        page.setSummaryPictures(pictures.cells);
        table->setTextAlignment(4);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            table->save(out);
        }
        QByteArray expected;
        {
            QDataStream out(&expected, QIODevice::WriteOnly);
            out.setVersion(0);
            out << qint32(4) << qint32(4) << qint32(4) << QSize(64, 64) << QSize(1, 1)
                << table->entityGeometry().size();
        }
        QCOMPARE(bytes.toHex(), expected.toHex());
        // Loading reads nothing and changes nothing.
        SummaryItem other;
        QDataStream in(bytes);
        in.setVersion(0);
        other.load(in);
        QCOMPARE(in.device()->pos(), qint64(0));
        QCOMPARE(other.rowCount(), 1);
        QCOMPARE(other.textAlignment(), 1);
    }
};

QTEST_MAIN(TestReportSummary)
#include "tst_report_summary.moc"
