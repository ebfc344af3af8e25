// The page stream: its exact bytes, the round trip into a new content page,
// and how the reader recovers from cut, foreign and garbage streams.
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "tests/app/report/output/MessageLog.h"

#include <QDataStream>
#include <QIODevice>
#include <QRandomGenerator>
#include <QtTest>

using namespace Ovrana;

namespace {

// Saves report pages to byte arrays, loads whole, cut or damaged bytes into content pages, and
// compares the cells that result. The layout under test is a string, a structure pass that lists
// cell codes by row, and a content pass with the cells' data in the same row order. Expected bytes
// come from Writer, so the format is pinned independently of the page's own save(). Cells must
// exist before their data can be read, which is why a stream cut after the first pass still yields
// all its cells, only without their contents.
QByteArray saved(ReportPageItemObj &page)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    page.save(stream);
    return bytes;
}

// Takes the page by reference and does not clear it first, so a test can load twice into the same
// page. Read failures are not returned; tests see them only through a MessageLog alive during the
// call.
void loadInto(ContentPageItemObj &page, const QByteArray &bytes)
{
    QDataStream stream(bytes);
    page.load(stream);
}

// Writes qint32 values (and strings) as version 0 does.
struct Writer
{
    // The stream writes through a pointer to bytes, so bytes has to stay declared before stream:
    // members are built in declaration order. Version 0 fixes the encoding: strings as a byte
    // count followed by UTF-16, integers big-endian.
    Writer() : stream(&bytes, QIODevice::WriteOnly) { stream.setVersion(0); }
    // Integer literals convert to qint32 here, so each value takes exactly four bytes. Types of
    // another width, such as QSize or QSizeF, have to go to the stream member directly.
    Writer &operator<<(qint32 value)
    {
        stream << value;
        return *this;
    }
    Writer &text(const QString &value)
    {
        stream << value;
        return *this;
    }
    QByteArray bytes;
    QDataStream stream;
};

// An empty page's stream: every row in both passes.
QByteArray emptyPageStream(int rows = 16)
{
    Writer w;
    w.text(QStringLiteral("alignLeft"));
    for (int i = 0; i < rows; ++i)
        w << i << qint32(0x80000000);
    w << qint32(0x7ffffffe);
    for (int i = 0; i < rows; ++i)
        w << i << qint32(0x80000001) << qint32(0x80000000);
    w << qint32(0x7fffffff);
    return w.bytes;
}

// The cell is handed to the row and the returned pointer is for further setup only; callers don't
// delete it. The result of appendCell() is not checked, so pass widths that the row can still
// take.
TextUnitItem *addText(ContentPageItemObj &page, int row, int width, const QString &text, int alignment = 1)
{
    auto *cell = new TextUnitItem(width, 3, 4);
    cell->setText(text);
    cell->setTextAlignment(alignment);
    page.lineAt(row)->appendCell(cell);
    return cell;
}

// A page with text cells in rows 0, 0, 3 and 15.
void fillSample(ContentPageItemObj &page)
{
    addText(page, 0, 32, QStringLiteral("left"), 1);
    addText(page, 0, 20, QStringLiteral("right"), 2);
    addText(page, 3, 64, QStringLiteral("centre"), 4);
    TextUnitItem *last = addText(page, 15, 10, QString(), 1);
    last->setMaximumGridSize(40, 30);
    last->setMinimumGridSize(2, 1);
}

// Holds values instead of cell pointers, so cells of two different pages can compare equal.
struct CellDescription
{
    int row;
    int index;
    QString text;
    int alignment;
    QSize grid;
    QSize maximum;
    QSize minimum;
    bool operator==(const CellDescription &other) const
    {
        return row == other.row && index == other.index && text == other.text && alignment == other.alignment &&
               grid == other.grid && maximum == other.maximum && minimum == other.minimum;
    }
};

// The cast is unchecked: call this only for pages whose cells are all TextUnitItem.
QList<CellDescription> describe(const ContentPageItemObj &page)
{
    QList<CellDescription> list;
    for (ReportCellItem *cell : page.cellsOfType(-1)) {
        auto *text = static_cast<TextUnitItem *>(cell);
        list.append({cell->lineIndex(), cell->indexInLine(), text->text(), text->textAlignment(), cell->gridSize(),
                     cell->maximumGridSize(), cell->minimumGridSize()});
    }
    return list;
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test builds its own pages, so none depends on the order they run in.
class TestReportPageStream : public QObject
{
    Q_OBJECT

private slots:
    void emptyContentPageIs350Bytes()
    {
        ContentPageItemObj page;
        const QByteArray bytes = saved(page);
        QCOMPARE(bytes.size(), 350);
        // 0x12 is the string's length in bytes, 9 characters of two bytes each; 0061 and 006c are
        // its first two, "al".
        QCOMPARE(bytes.left(8).toHex(), QByteArray("000000120061006c"));
        QCOMPARE(bytes.right(4).toHex(), QByteArray("7fffffff"));
        QCOMPARE(bytes, emptyPageStream());
    }

    void textCellBytes()
    {
        ContentPageItemObj page;
        TextUnitItem *cell = addText(page, 2, 32, QStringLiteral("ab"), 2);
        const QSizeF size = cell->entityGeometry().size();
        Writer expected;
        expected.text(QStringLiteral("alignLeft"));
        for (int i = 0; i < 16; ++i) {
            expected << i;
            // 15 is the code that makes the reader create a text cell; the structure pass carries
            // nothing else about it.
            if (i == 2)
                expected << 15;
            expected << qint32(0x80000000);
        }
        expected << qint32(0x7ffffffe);
        for (int i = 0; i < 16; ++i) {
            expected << i << qint32(0x80000001);
            if (i == 2) {
                expected << 2;
                // The order is alignment, maximum grid, minimum grid, size, text. The size is the
                // cell's geometry as a QSizeF, not its grid size, so it is taken from the cell
                // instead of written as a constant.
                expected.stream << QSize(64, 64) << QSize(1, 1) << size;
                expected.text(QStringLiteral("ab"));
            }
            expected << qint32(0x80000000);
        }
        expected << qint32(0x7fffffff);
        QCOMPARE(saved(page).toHex(), expected.bytes.toHex());
    }

    void roundTripIntoNewPage()
    {
        ContentPageItemObj source;
        fillSample(source);
        const QByteArray bytes = saved(source);
        ContentPageItemObj copy;
        MessageLog log;
        loadInto(copy, bytes);
        QVERIFY(log.matching(QStringLiteral(" ")).isEmpty());
        QCOMPARE(describe(copy), describe(source));
        QCOMPARE(describe(copy).size(), 4);
        QCOMPARE(saved(copy), bytes);
        // Loading again replaces the cells instead of adding to them.
        loadInto(copy, bytes);
        QCOMPARE(describe(copy), describe(source));
    }

    void leadingStringIsIgnored()
    {
        ContentPageItemObj source;
        fillSample(source);
        QByteArray bytes = saved(source);
        Writer other;
        other.text(QStringLiteral("something else entirely"));
        // The first 22 bytes are the length and text of "alignLeft". The new string takes 4 + 23 x
        // 2 = 50 bytes, so everything after it moves by 28 and the reader has to go by the stored
        // length, not by a fixed offset.
        bytes.replace(0, 22, other.bytes);
        ContentPageItemObj copy;
        loadInto(copy, bytes);
        QCOMPARE(describe(copy), describe(source));
    }

    void cuts_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("pageWarning");
        QTest::addColumn<int>("cells");
        // Offsets into the sample stream: its structure pass holds row 0
        // with two codes (ends at 22 + 16 = 38), row 3 with one, row 15 with one.
        QTest::newRow("empty") << 0 << true << 0;
        QTest::newRow("inside the string") << 10 << true << 0;
        // Byte 30 lies after row 0's index (22 to 26) and its first code (26 to 30). That one cell
        // is kept although the row's end was never read.
        QTest::newRow("inside row 0's codes") << 30 << true << 1;
        QTest::newRow("after row 0") << 38 << true << 2;
    }

    void cuts()
    {
        QFETCH(int, cut);
        QFETCH(bool, pageWarning);
        QFETCH(int, cells);
        ContentPageItemObj source;
        fillSample(source);
        const QByteArray bytes = saved(source);
        ContentPageItemObj copy;
        MessageLog log;
        // All these cuts fall in the structure pass, where the page itself reports the error.
        // Later cuts behave differently and have their own test.
        loadInto(copy, bytes.left(cut));
        QCOMPARE(!log.matching(QStringLiteral(" pageIn stream error")).isEmpty(), pageWarning);
        QCOMPARE(copy.cellsOfType(-1).size(), cells);
    }

    void cutAfterStructurePassCreatesCellsWithoutData()
    {
        ContentPageItemObj source;
        fillSample(source);
        const QByteArray bytes = saved(source);
        // 22 + 16 rows x 8 + three more codes x 4 + 4 for the pass end.
        const int structureEnd = 22 + 16 * 8 + 4 * 4 + 4;
        // The marker starts at 22 + 128 + 16 = 166, the 16 being four cell codes, so the structure
        // pass ends at 170.
        QCOMPARE(bytes.mid(structureEnd - 4, 4).toHex(), QByteArray("7ffffffe"));
        // At 170 no content follows. At 210 the cut falls inside the size of row 0's first cell,
        // 40 bytes into that row's content. The last cut only damages the closing marker. The int
        // cast gives the braced list one element type, which its deduction needs.
        for (int cut : {structureEnd, structureEnd + 40, int(bytes.size()) - 1}) {
            ContentPageItemObj copy;
            MessageLog log;
            loadInto(copy, bytes.left(cut));
            QVERIFY2(log.matching(QStringLiteral(" pageIn stream error")).isEmpty(), qPrintable(QString::number(cut)));
            QCOMPARE(copy.cellsOfType(-1).size(), 4);
        }
        ContentPageItemObj copy;
        loadInto(copy, bytes.left(structureEnd));
        QCOMPARE(static_cast<TextUnitItem *>(copy.cellAt(0, 0))->text(), QString());
    }

    void rowIndexNamingNoRowIsSkipped()
    {
        Writer w;
        w.text(QStringLiteral("alignLeft"));
        // Row 40 and row -3 do not exist: their codes are read and dropped.
        w << 40 << 15 << 15 << qint32(0x80000000);
        w << -3 << 15 << qint32(0x80000000);
        w << 1 << 15 << qint32(0x80000000);
        w << qint32(0x7ffffffe);
        // In the content pass an unknown index is skipped on its own.
        w << 77;
        // After 77 the reader takes the next integer as a row index again, so this row is still
        // found and its data reaches the cell made in the first pass.
        w << 1 << qint32(0x80000001) << 4;
        w.stream << QSize(64, 64) << QSize(1, 1) << QSizeF(832, 174);
        w.text(QStringLiteral("kept"));
        w << qint32(0x80000000) << qint32(0x7fffffff);
        ContentPageItemObj page;
        MessageLog log;
        loadInto(page, w.bytes);
        QVERIFY(log.matching(QStringLiteral(" ")).isEmpty());
        QCOMPARE(page.cellsOfType(-1).size(), 1);
        auto *cell = static_cast<TextUnitItem *>(page.cellAt(1, 0));
        QVERIFY(cell);
        QCOMPARE(cell->text(), QStringLiteral("kept"));
        QCOMPARE(cell->textAlignment(), 4);
    }

    void unknownCodesCreateNothing()
    {
        Writer w;
        w.text(QStringLiteral("alignLeft"));
        // Row 0 gets seven codes that create nothing, then 15. The text cell must end up at index
        // 0, so the skipped codes leave no gaps in the row.
        w << 0 << 10 << 0 << 1 << 2 << 19 << 26 << -5 << 15 << qint32(0x80000000);
        w << qint32(0x7ffffffe) << qint32(0x7fffffff);
        ContentPageItemObj page;
        loadInto(page, w.bytes);
        QCOMPARE(page.cellsOfType(-1).size(), 1);
        QCOMPARE(page.cellAt(0, 0)->type(), int(TextUnitItem::Type));
    }

    void cellsPushedOutOfLastRowAreDeleted()
    {
        Writer w;
        w.text(QStringLiteral("alignLeft"));
        // The first 15 is the row index, the other three are cell codes. Two cells stay; the third
        // has no row below to move to and is dropped with one message.
        w << 15 << 15 << 15 << 15 << qint32(0x80000000);
        w << qint32(0x7ffffffe) << qint32(0x7fffffff);
        ContentPageItemObj page;
        MessageLog log;
        loadInto(page, w.bytes);
        QCOMPARE(log.matching(QStringLiteral(" lineIn stream error")).size(), 1);
        ReportLineItemObj *last = page.lineAt(15);
        QCOMPARE(last->cells().size(), 2);
        // Nothing stays behind outside the row's layout.
        int cellChildren = 0;
        // A cell taken out of the layout but still parented to the row would not show up in
        // cells(), so the graphics children are counted as well.
        for (QGraphicsItem *child : last->childItems())
            cellChildren += child->type() == TextUnitItem::Type ? 1 : 0;
        QCOMPARE(cellChildren, 2);
        const QByteArray again = saved(page);
        ContentPageItemObj copy;
        loadInto(copy, again);
        QCOMPARE(copy.lineAt(15)->cells().size(), 2);
    }

    void garbageLeavesPageUsable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("all ones") << QByteArray(400, char(0xff));
        QTest::newRow("zeros") << QByteArray(400, char(0));
        // The length says three bytes, which cannot be whole UTF-16 characters, so QDataStream
        // marks the data as corrupt.
        QTest::newRow("odd string length") << QByteArray::fromHex("00000003006100");
        Writer huge;
        huge.text(QStringLiteral("alignLeft"));
        huge << 0 << 15 << qint32(0x80000000) << qint32(0x7ffffffe) << 0 << qint32(0x80000001) << 1;
        huge.stream << QSize(64, 64) << QSize(1, 1) << QSizeF(100, 100);
        // The cell's text claims almost 2 GiB and nothing follows. The count is even, so it passes
        // as a UTF-16 length and the read fails only for lack of data.
        huge << qint32(0x7ffffff0);
        QTest::newRow("huge string count") << huge.bytes;
        Writer endless;
        endless.text(QStringLiteral("alignLeft"));
        for (int i = 0; i < 200; ++i)
            endless << 0 << 15 << 15 << qint32(0x80000000);
        QTest::newRow("many cells, no end") << endless.bytes;
        Writer sizes;
        sizes.text(QStringLiteral("alignLeft"));
        sizes << 0 << 15 << qint32(0x80000000) << qint32(0x7ffffffe) << 0 << qint32(0x80000001) << 1;
        // Negative, zero and huge values arrive in well-formed fields, so the stream itself reads
        // without error and only the cell's own limits can keep the grid width within 1 to 64.
        sizes.stream << QSize(-7, 900000) << QSize(0, -1) << QSizeF(1e300, -5);
        sizes.text(QStringLiteral("x"));
        sizes << qint32(0x80000000) << qint32(0x7fffffff);
        QTest::newRow("sizes out of range") << sizes.bytes;
    }

    void garbageLeavesPageUsable()
    {
        QFETCH(QByteArray, bytes);
        ContentPageItemObj page;
        {
            MessageLog quiet;
            loadInto(page, bytes);
        }
        for (ReportCellItem *cell : page.cellsOfType(-1)) {
            QVERIFY(cell->gridSize().width() >= 1 && cell->gridSize().width() <= 64);
            QVERIFY(cell->lineIndex() >= 0);
        }
        // Whatever the load left behind is removed, then a fresh cell is inserted, saved and
        // loaded again, to show that the page still works and not merely that loading returned.
        page.clearCells();
        auto *cell = new TextUnitItem(10, 2, 4);
        QVERIFY(page.insertCell(cell, -1, 0));
        ContentPageItemObj copy;
        loadInto(copy, saved(page));
        QCOMPARE(copy.cellsOfType(-1).size(), 1);
    }

    void randomFlipsNeverBreakTheLoader()
    {
        ContentPageItemObj source;
        fillSample(source);
        const QByteArray bytes = saved(source);
        // The fixed seed repeats the same 200 damaged streams on every run, so a failure can be
        // reproduced.
        QRandomGenerator random(34);
        MessageLog quiet;
        for (int round = 0; round < 200; ++round) {
            // The + 1 lets the cut keep the full length, since bounded() excludes its upper limit.
            // A cut to zero skips the flips, as there is no byte to index. Up to three bytes then
            // change; a position or value may repeat.
            QByteArray damaged = bytes.left(int(random.bounded(bytes.size() + 1)));
            for (int flips = 0; flips < 3 && !damaged.isEmpty(); ++flips)
                damaged[int(random.bounded(damaged.size()))] = char(random.bounded(256));
            ContentPageItemObj page;
            loadInto(page, damaged);
            // No cell count can be expected here. What must hold is that each cell and its row
            // agree about each other.
            for (ReportCellItem *cell : page.cellsOfType(-1))
                QVERIFY(cell->lineObj() && cell->lineObj()->indexOfCell(cell) >= 0);
        }
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included here,
// after the class is complete.
QTEST_MAIN(TestReportPageStream)
#include "tst_report_page_stream.moc"
