// The note and text-remark cells: their tables, payloads, the remark's link
// to a radiometric cell and how damaged payloads are read.
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/report/model/NoteCellFixtures.h"

#include "app/report/editor/ConfigUI.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextAnnotationItem.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/AbstractTableItem.h"

#include <memory>
#include <QtTest>

using namespace Ovrana;
using namespace noteCells;

namespace {

// Looks the key up in the "QObject" translation context. With no translation installed the key
// itself comes back, so a title can be compared in either case.
QString label(const char *key)
{
    return QCoreApplication::translate("QObject", key);
}

// Members stand in stream order. The defaults double as the failure value of readRemark: rows is 0
// there, while a saved remark has 1 row. A link of 0, 0 is both the default and a real position,
// so check rows before trusting the link.
struct RemarkPayload
{
    qint32 alignment = 0, rows = 0, columns = 0;
    QSize maximum, minimum;
    QRectF rect;
    qint32 linkRow = 0, linkIndex = 0;
};

// Returns the parsed record only when the reads succeeded and used up the bytes. A short record
// and one with extra bytes behind it both give a default RemarkPayload, which a caller notices
// because rows is 0 instead of 1.
RemarkPayload readRemark(const QByteArray &bytes)
{
    RemarkPayload p;
    QDataStream in(bytes);
    // The encoding of Qt types depends on the stream version, so reader and writer must set the
    // same one. The helpers and tests here use 0 throughout.
    in.setVersion(0);
    in >> p.alignment >> p.rows >> p.columns >> p.maximum >> p.minimum >> p.rect >> p.linkRow >> p.linkIndex;
    return in.status() == QDataStream::Ok && in.atEnd() ? p : RemarkPayload();
}

// Builds a remark record by hand in the order readRemark expects. One column, maximum 60 x 60 and
// minimum 20 x 1 are fixed. The record takes 68 bytes: 12 for three integers, 16 for two sizes, 32
// for the rectangle and 8 for the link.
QByteArray remarkBytes(qint32 alignment, qint32 rows, const QRectF &rect, qint32 linkRow, qint32 linkIndex)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(0);
    out << alignment << rows << qint32(1) << QSize(60, 60) << QSize(20, 1) << rect << linkRow << linkIndex;
    return bytes;
}

} // namespace

// QtTest runs the slots in declared order and feeds each one that has a _data partner once per
// row. The tests build their own pages, so no cell carries over between them. What they share is
// m_offline, which several of them lend to the fixture's radiometric cell.
class TestReportNoteCells : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_offline = std::make_unique<OfflineRemarkPicture>();
        // Later tests expect "note" as the remark text, so the shared picture is checked first. If
        // initTestCase fails, QtTest runs none of the other tests.
        QCOMPARE(m_offline->getTextRemark().text, std::string("note"));
    }

    // The code column is what the factory takes and itemTypeCode gives back; the type column is
    // what type() returns. The two are separate numbers for the same kind of cell.
    void oneCellTables_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("selectable");
        QTest::newRow("note") << 18 << 65810 << label("AnnotationmbZXFoJNyH") << true;
        QTest::newRow("text remark") << 16 << 65808 << label("TheTextRemarksMRIZhdaCec") << false;
    }

    // Makes each kind through the factory and checks what both have in common: type answers, start
    // size, one row and one column, title and editor panel. Only the selectable flag differs apart
    // from codes and title.
    void oneCellTables()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(bool, selectable);
        Page fixture;
        // The factory makes both kinds; the editor builds them the same way.
        ReportCellItem *made = fixture.page->lineAt(1)->createCell(code);
        QVERIFY(made);
        auto *table = static_cast<TableUnitItem *>(made);
        QCOMPARE(table->type(), type);
        QCOMPARE(table->itemTypeCode(), code);
        QCOMPARE(table->savedItemTypeCode(), code);
        // isTypeOf is wider than comparing type(): it accepts the cell's own type and six more
        // that both kinds share.
        for (int base : {type, 65794, 65792, 65728, 65729, 65730, 65731})
            QVERIFY(table->isTypeOf(base));
        QVERIFY(!table->isTypeOf(65795));
        // The two kinds are siblings, so a note must not pass as a text remark, nor the other way
        // round.
        QVERIFY(!table->isTypeOf(type == 65810 ? 65808 : 65810));
        // A fresh cell is 2 grid rows high. The wrap check below relies on this: growing past 2 *
        // GridHeight means that the text needed more room than the start size.
        QCOMPARE(table->gridSize(), QSize(32, 2));
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->columnCount(), 1);
        QCOMPARE(table->titleText(), title);
        QVERIFY(table->configUI());
        QCOMPARE(table->configUI()->page(), static_cast<ReportPageItemObj *>(fixture.page));
        // Role 6 gives the note text in noteRoundTrip, so it has to be empty before anything is
        // set.
        QVERIFY(table->cellData(0, 0, 6).toString().isEmpty());

        // A long text wraps inside the cell instead of being cut.
        const QString text = QStringLiteral("A long line of text that cannot fit into one line of the cell at all");
        // The last argument is the role; the text is written and read back under role 0.
        table->setCellData(0, 0, text, 0);
        QCOMPARE(table->cellData(0, 0, 0).toString(), text);
        QVERIFY(table->entityGeometry().height() > 2 * ReportCellItem::GridHeight);

        // Only the note's grid cell can be picked for editing.
        QCOMPARE(table->grid()->cellAt(0, 0)->isSelectable(), selectable);
    }

    // The rows cover text that a careless save could alter: no text, trailing and doubled line
    // breaks, carriage returns that must survive, and characters outside Latin-1.
    void noteRoundTrip_data()
    {
        QTest::addColumn<QString>("note");
        // A null QString equals an empty one in comparisons, so this row passes whichever of the
        // two comes back from the stream.
        QTest::newRow("empty") << QString();
        QTest::newRow("one line") << QStringLiteral("Check the terminal block");
        QTest::newRow("line breaks") << QStringLiteral("First line\nsecond line\n\nafter an empty line\n");
        QTest::newRow("windows breaks") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("non latin") << QStringLiteral("Prüfung 温度 ✓");
    }

    // Saves one note, parses the bytes field by field to pin the format, then loads the same bytes
    // into a second cell. Parsing separately matters, because a save and a load that were wrong in
    // the same way would still agree with each other.
    void noteRoundTrip()
    {
        QFETCH(QString, note);
        Page fixture;
        auto *cell = new NoteItem;
        // The arguments are the index within the row, then the row. The fixture's radiometric cell
        // holds row 0, so test cells start at row 1.
        QVERIFY(fixture.page->insertCell(cell, 0, 1));
        cell->setNote(note);
        // The alignment differs from the 1 that a fresh note has, so a field left out of the save
        // or the load shows up.
        cell->setTextAlignment(4);
        cell->setMaximumGridSize(60, 40);
        cell->setMinimumGridSize(20, 2);
        cell->setWidth(700);
        const QByteArray bytes = payloadOf(*cell);

        // alignment, maximum, minimum, size, note: nothing else.
        QDataStream in(bytes);
        in.setVersion(0);
        qint32 alignment = 0;
        QSize maximum, minimum;
        QSizeF size;
        QString text;
        in >> alignment >> maximum >> minimum >> size >> text;
        QCOMPARE(in.status(), QDataStream::Ok);
        // Reaching the end proves that no further field follows the note.
        QVERIFY(in.atEnd());
        QCOMPARE(alignment, 4);
        QCOMPARE(maximum, QSize(60, 40));
        QCOMPARE(minimum, QSize(20, 2));
        // The stored size is the cell's current geometry, so it includes the width of 700 set just
        // before saving.
        QCOMPARE(size, cell->entityGeometry().size());
        QCOMPARE(size.width(), 700.0);
        QCOMPARE(text, note);

        auto *copy = new NoteItem;
        QVERIFY(fixture.page->insertCell(copy, 0, 2));
        QDataStream again(bytes);
        again.setVersion(0);
        copy->load(again);
        // load must consume the record exactly, or a record behind it would be read from the wrong
        // place.
        QVERIFY(again.atEnd());
        QCOMPARE(copy->note(), note);
        // The note and its alignment can also be read through the table interface, under roles 6
        // and 3. Both ways must agree after a load.
        QCOMPARE(copy->cellData(0, 0, 6).toString(), note);
        QCOMPARE(copy->textAlignment(), 4);
        QCOMPARE(copy->cellData(0, 0, 3).toInt(), 4);
        QCOMPARE(copy->maximumGridSize(), QSize(60, 40));
        QCOMPARE(copy->minimumGridSize(), QSize(20, 2));
        QCOMPARE(copy->entityGeometry().width(), 700.0);
        // A note needs no page to be saved.
        NoteItem loose;
        loose.setNote(note);
        // The fields other than the text have a fixed length, so equal notes give records of equal
        // size even though this cell kept its default settings.
        QCOMPARE(payloadOf(loose).size(), bytes.size());
    }

    // Feeds load two kinds of bad record, one with an impossible string length and one cut short,
    // and checks that the cells keep their earlier state. The second cell then loads a whole
    // record to show that the failed load left it usable.
    void damagedNoteThenGoodCell()
    {
        Page fixture;
        auto *first = new NoteItem;
        auto *second = new NoteItem;
        fixture.page->insertCell(first, 0, 1);
        fixture.page->insertCell(second, 0, 2);
        first->setNote(QStringLiteral("kept"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The string length counts bytes and each character takes two, so the length 3 written
            // below makes the string read fail after four intact fields.
            out.setVersion(0);
            // An odd string length is corrupt data.
            out << qint32(2) << QSize(64, 64) << QSize(1, 1) << QSizeF(500, 116) << quint32(3) << quint16(0x41);
        }
        QDataStream in(bytes);
        in.setVersion(0);
        first->load(in);
        QCOMPARE(first->note(), QStringLiteral("kept"));
        // The record held a readable alignment of 2. That the cell still has 1 shows that load
        // applies nothing until the whole record has been read.
        QCOMPARE(first->textAlignment(), 1);

        // A cut record applies nothing; a whole one after it in its own stream loads.
        NoteItem source;
        source.setNote(QStringLiteral("second\nnote"));
        source.setTextAlignment(2);
        const QByteArray good = payloadOf(source);
        // "second\nnote" is 11 characters or 22 bytes, so taking off 3 bytes cuts into the text
        // and leaves the fields before it intact.
        QDataStream cut(good.left(good.size() - 3));
        cut.setVersion(0);
        second->load(cut);
        QVERIFY(second->note().isEmpty());
        // A stream keeps its error status after a failed read, so the good record gets a stream of
        // its own.
        QDataStream whole(good);
        whole.setVersion(0);
        second->load(whole);
        QCOMPARE(second->note(), QStringLiteral("second\nnote"));
        QCOMPARE(second->textAlignment(), 2);
    }

    // Follows one link through its life: set, saved as a position on the page, and dropped when
    // the linked cell is deleted.
    void remarkFollowsLinkedPicture()
    {
        Page fixture;
        fixture.radiometric->setTakedMaterial(m_offline.get());
        auto *remark = new TextAnnotationItem;
        QVERIFY(fixture.page->insertCell(remark, 0, 1));
        QVERIFY(remark->remark().isEmpty());
        // The current cell is cleared first, so that a change made by setLinkedPic would be seen
        // below.
        fixture.page->setCurrentRadiometricCell(nullptr);
        remark->setLinkedPic(fixture.radiometric);
        QCOMPARE(remark->linkedPic(), fixture.radiometric);
        // Linking alone brings the text over; no notification from the cell is needed.
        QCOMPARE(remark->remark(), QStringLiteral("note"));
        // Unlike other linked cells it leaves the page's current picture alone.
        QCOMPARE(fixture.page->currentRadiometricCell(), nullptr);

        const RemarkPayload linked = readRemark(payloadOf(*remark));
        // This also rules out the default that readRemark returns on failure, whose link of 0, 0
        // would pass the checks below.
        QCOMPARE(linked.rows, 1);
        QCOMPARE(linked.columns, 1);
        // The link is stored as row and index on the page. The fixture's radiometric cell is the
        // first cell of row 0, hence 0 and 0.
        QCOMPARE(linked.linkRow, 0);
        QCOMPARE(linked.linkIndex, 0);
        QCOMPARE(linked.rect, remark->entityGeometry());
        QCOMPARE(linked.maximum, remark->maximumGridSize());

        // Deleting the radiometric cell empties the remark and its link.
        fixture.page->deleteCell(fixture.radiometric);
        // The cell is gone, so the fixture must not keep a pointer to it.
        fixture.radiometric = nullptr;
        QCOMPARE(remark->linkedPic(), nullptr);
        QVERIFY(remark->remark().isEmpty());
        const RemarkPayload unlinked = readRemark(payloadOf(*remark));
        // Having no link is stored as -1 for both row and index.
        QCOMPARE(unlinked.linkRow, -1);
        QCOMPARE(unlinked.linkIndex, -1);
        QCOMPARE(unlinked.rows, 1);
    }

    // Each row links the remark again after the first picture's text has changed. The expected
    // text therefore tells whether the call was ignored, read the same cell again or moved to the
    // other one.
    void remarkLinkTable_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("expected");
        // 0 nothing, 1 a note cell, 2 the same radiometric cell, 3 a second one.
        QTest::newRow("nothing keeps link") << 0 << QStringLiteral("first remark");
        QTest::newRow("non-radiometric keeps link") << 1 << QStringLiteral("first remark");
        QTest::newRow("same cell refreshes") << 2 << QStringLiteral("changed remark");
        QTest::newRow("other cell") << 3 << QStringLiteral("second picture");
    }

    // Starts with a remark linked to the first cell, applies one further setLinkedPic call, then
    // sends a notification to see which cell the remark now listens to.
    void remarkLinkTable()
    {
        QFETCH(int, target);
        QFETCH(QString, expected);
        // Declared before the page, so they are destroyed after it and the cells never point to a
        // picture that is gone.
        StubPicture picture, other;
        picture.setRemark("first remark");
        other.setRemark("second picture");
        Page fixture;
        fixture.radiometric->setTakedMaterial(&picture);
        auto *second = new RadiometricCellItem(32, 9);
        fixture.page->insertCell(second, 0, 1);
        second->setTakedMaterial(&other);
        auto *note = new NoteItem;
        fixture.page->insertCell(note, 0, 2);
        auto *remark = new TextAnnotationItem;
        fixture.page->insertCell(remark, 0, 3);
        remark->setLinkedPic(fixture.radiometric);
        QCOMPARE(remark->remark(), QStringLiteral("first remark"));

        // Changing the stub's text does not reach the remark by itself. In the two rows where the
        // next call is ignored the remark must still say "first remark".
        picture.setRemark("changed remark");
        RadiometricCellItem *expectedLink = fixture.radiometric;
        CellOfAnotherKind otherKind;
        switch (target) {
        case 0:
            // A null argument is ignored; it does not remove the link.
            remark->setLinkedPic(nullptr);
            break;
        case 1:
            // The selector's data could name any cell; only the type test guards.
            remark->setLinkedPic(&otherKind);
            break;
        case 2:
            remark->setLinkedPic(fixture.radiometric);
            break;
        default:
            remark->setLinkedPic(second);
            expectedLink = second;
            break;
        }
        QCOMPARE(remark->linkedPic(), expectedLink);
        QCOMPARE(remark->remark(), expected);

        // Still exactly one observer registration: one change report, one refresh.
        other.setRemark("second, changed");
        picture.setRemark("first, changed");
        // Both pictures got new texts just before, so the text after this one notification names
        // the cell that was read.
        expectedLink->notifyObservers();
        QCOMPARE(remark->remark(), QString::fromLatin1(expectedLink == second ? "second, changed" : "first, changed"));
        if (expectedLink == second) {
            // The old cell no longer reaches it.
            fixture.radiometric->notifyObservers();
            QCOMPARE(remark->remark(), QStringLiteral("second, changed"));
        }
    }

    // A remark is shown for kinds 7 and 0. It stays empty for kind 3 and for a picture that is not
    // valid, although both have text set.
    void remarkWithoutUsableText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain text") << 7 << true << QStringLiteral("cable hot");
        QTest::newRow("kind 0") << 0 << true << QStringLiteral("cable hot");
        QTest::newRow("other character set") << 3 << true << QString();
        QTest::newRow("picture not loaded") << 7 << false << QString();
    }

    // Separates the link from the text: a picture whose text cannot be used still becomes the
    // linked one, and only the remark stays empty.
    void remarkWithoutUsableText()
    {
        QFETCH(int, kind);
        QFETCH(bool, valid);
        QFETCH(QString, expected);
        // Declared before the page so that it outlives the cell that points to it.
        StubPicture picture;
        picture.setRemark("cable hot", kind);
        picture.valid = valid;
        Page fixture;
        fixture.radiometric->setTakedMaterial(&picture);
        auto *remark = new TextAnnotationItem;
        fixture.page->insertCell(remark, 0, 1);
        remark->setLinkedPic(fixture.radiometric);
        QCOMPARE(remark->remark(), expected);
        QCOMPARE(remark->linkedPic(), fixture.radiometric);
    }

    // Loads hand-made records, one with a link and one without, to check load apart from save.
    void remarkPayloadLoads()
    {
        Page fixture;
        fixture.radiometric->setTakedMaterial(m_offline.get());
        auto *remark = new TextAnnotationItem;
        fixture.page->insertCell(remark, 0, 1);
        const QRectF rect(0, 0, 900, 2 * 58);
        // Link 0, 0 leads to the fixture's radiometric cell. load resolves it at once, so the text
        // is there without a further call.
        QDataStream in(remarkBytes(2, 1, rect, 0, 0));
        in.setVersion(0);
        remark->load(in);
        QVERIFY(in.atEnd());
        QCOMPARE(remark->linkedPic(), fixture.radiometric);
        QCOMPARE(remark->remark(), QStringLiteral("note"));
        QCOMPARE(remark->textAlignment(), 2);
        QCOMPARE(remark->maximumGridSize(), QSize(60, 60));
        QCOMPARE(remark->minimumGridSize(), QSize(20, 1));
        QCOMPARE(remark->entityGeometry().width(), 900.0);

        // Without a stored link the loaded fields apply and the cell stays unlinked.
        auto *free = new TextAnnotationItem;
        fixture.page->insertCell(free, 0, 2);
        // The pair -1, -1 counts as no link, not as a bad position, so the other fields are
        // applied as usual.
        QDataStream none(remarkBytes(4, 1, rect, -1, -1));
        none.setVersion(0);
        free->load(none);
        QCOMPARE(free->linkedPic(), nullptr);
        QCOMPARE(free->textAlignment(), 4);
    }

    // Three ways for a stored link to lead nowhere, each with the warning that load must print for
    // it.
    void damagedRemarkPayloadThenGoodCell_data()
    {
        QTest::addColumn<qint32>("linkRow");
        QTest::addColumn<qint32>("linkIndex");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("missing row") << qint32(9) << qint32(0) << QByteArray("pReportCellItem is nullptr");
        // Row 0 exists but has no cell at index 7, so here the index fails, not the row.
        QTest::newRow("missing index") << qint32(0) << qint32(7) << QByteArray("pReportCellItem is nullptr");
        // Row 1 holds the loading cell itself.
        QTest::newRow("not radiometric") << qint32(1) << qint32(0) << QByteArray("pRadioMetricCellItem is nullptr");
    }

    // Puts a record with a bad link and a good record into one stream. The first load must reject
    // its record yet read all 68 bytes of it, or the second cell would start in the wrong place.
    void damagedRemarkPayloadThenGoodCell()
    {
        QFETCH(qint32, linkRow);
        QFETCH(qint32, linkIndex);
        QFETCH(QByteArray, message);
        Page fixture;
        fixture.radiometric->setTakedMaterial(m_offline.get());
        auto *first = new TextAnnotationItem;
        auto *second = new TextAnnotationItem;
        fixture.page->insertCell(first, 0, 1);
        fixture.page->insertCell(second, 0, 2);
        const QRectF startRect = first->entityGeometry();
        // The alignment, row count and width here are far from a fresh cell's, so applying even
        // one of them would fail a check below.
        QByteArray bytes = remarkBytes(4, 40000, QRectF(0, 0, 1500, 116), linkRow, linkIndex);
        bytes += remarkBytes(2, 1, QRectF(0, 0, 900, 116), 0, 0);
        QDataStream in(bytes);
        in.setVersion(0);
        // QtTest fails the test if this announced warning never comes, so the line demands the
        // message as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg, message.constData());
        first->load(in);
        // None of the stored fields applied.
        QCOMPARE(first->linkedPic(), nullptr);
        QVERIFY(first->remark().isEmpty());
        QCOMPARE(first->textAlignment(), 1);
        QCOMPARE(first->rowCount(), 1);
        QCOMPARE(first->maximumGridSize(), QSize(64, 64));
        QCOMPARE(first->entityGeometry(), startRect);
        // Continues in the same stream, right behind the rejected record.
        second->load(in);
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(in.atEnd());
        QCOMPARE(second->linkedPic(), fixture.radiometric);
        QCOMPARE(second->remark(), QStringLiteral("note"));
        QCOMPARE(second->textAlignment(), 2);

        // A cut record reads to its end and applies nothing.
        auto *third = new TextAnnotationItem;
        fixture.page->insertCell(third, 0, 3);
        // The first 30 bytes hold the three integers and two sizes, 28 bytes, and 2 bytes of the
        // rectangle.
        QDataStream cut(remarkBytes(2, 1, QRectF(0, 0, 900, 116), 0, 0).left(30));
        cut.setVersion(0);
        third->load(cut);
        QCOMPARE(third->linkedPic(), nullptr);
        // The alignment of 2 was among the bytes that could be read, yet the cell keeps its start
        // value of 1.
        QCOMPARE(third->textAlignment(), 1);
    }

    // A remark stores its link as a position on a page, and without a page both save and load give
    // up with a warning. A note differs: noteRoundTrip saves one that has no page.
    void remarkOffPage()
    {
        TextAnnotationItem loose;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        loose.save(out);
        QVERIFY(bytes.isEmpty());
        const QByteArray payload = remarkBytes(2, 1, QRectF(0, 0, 900, 116), -1, -1);
        QDataStream in(payload);
        QTest::ignoreMessage(QtWarningMsg, "pageObj is nullptr");
        loose.load(in);
        // load returns before it reads anything, so the stream still stands at the start of the
        // record.
        QCOMPARE(in.device()->pos(), qint64(0));
        QCOMPARE(loose.textAlignment(), 1);
    }

    // Sends a page with both kinds of cell through a save and a load, and checks that the remark's
    // link is found again among the cells of the new page.
    void pageRoundTrip()
    {
        // Lives outside the inner block, so the source page is already destroyed when the copy is
        // checked. A link that still led to the old page could not go unnoticed.
        ContentPageItemObj copy;
        {
            Page fixture;
            fixture.radiometric->setTakedMaterial(m_offline.get());
            // Both cells go into row 1, the note first, so the copy must have the note at index 0
            // and the remark at index 1.
            auto *note = static_cast<NoteItem *>(fixture.page->lineAt(1)->createCell(18));
            auto *remark = static_cast<TextAnnotationItem *>(fixture.page->lineAt(1)->createCell(16));
            QVERIFY(note && remark);
            note->setNote(QStringLiteral("Line one\nLine two"));
            note->setTextAlignment(2);
            remark->setLinkedPic(fixture.radiometric);
            remark->setTextAlignment(4);
            QCOMPARE(copyPage(*fixture.page, copy), QDataStream::Ok);
        }
        const QList<ReportCellItem *> row = copy.lineAt(1)->cells();
        QCOMPARE(row.size(), 2);
        QCOMPARE(row.at(0)->type(), 65810);
        QCOMPARE(row.at(1)->type(), 65808);
        // The casts below are unchecked; the type comparisons above are what justify them.
        auto *note = static_cast<NoteItem *>(row.at(0));
        QCOMPARE(note->note(), QStringLiteral("Line one\nLine two"));
        QCOMPARE(note->textAlignment(), 2);
        auto *remark = static_cast<TextAnnotationItem *>(row.at(1));
        // Linked to the new page's radiometric cell, which has no picture yet.
        QCOMPARE(static_cast<ReportCellItem *>(remark->linkedPic()), copy.cellAt(0, 0));
        // The picture is not part of what the copied page got back, so the link exists but has no
        // text to show.
        QVERIFY(remark->remark().isEmpty());
        QCOMPARE(remark->textAlignment(), 4);
    }

private:
    // Owned here for the whole run; the cells only get the bare pointer.
    std::unique_ptr<OfflineRemarkPicture> m_offline;
};

// The helper runs the slots and its result becomes the exit code, so failed tests reach the
// caller.
int main(int argc, char *argv[])
{
    TestReportNoteCells test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_report_note_cells.moc"
