// Report cells and rows: identity, grid sizing, observers, row insertion
// with overflow, the insertion marker and the row's stream parts.
#include "app/report/model/IObserver.h"
#include "app/report/model/ISubject.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/model/PromptItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include "ReportPageRows.h"

#include <QDataStream>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QIODevice>
#include <QPainter>
#include <QSet>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <climits>

#include <memory>
#include <vector>

using namespace Ovrana;

namespace {

// A text cell whose drag state a test can set, as a running drag does.
class DraggedText : public TextUnitItem
{
public:
    DraggedText()
        : TextUnitItem(10, 2, 4)
    {
    }
    void setDraggingForTest(bool on) { setDragging(on); }
};

// Colours other than white that the cell drew.
QSet<QRgb> drawnColours(ReportCellItem &cell)
{
    // Two spare pixels each way keep a fractional size that was rounded down from cutting off the
    // cell's edge.
    QImage image(cell.boundingRect().size().toSize() + QSize(2, 2), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The bounding rectangle need not start at the origin; the shift puts its top left corner on
    // pixel (0, 0).
    painter.translate(-cell.boundingRect().topLeft());
    QStyleOptionGraphicsItem option;
    cell.paint(&painter, &option, nullptr);
    painter.end();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                colours.insert(image.pixel(x, y));
    return colours;
}

// Draws nothing, so that cells which are tested for layout and streaming need no real content.
class PlainPainter : public RectAreaEntity
{
public:
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}
};

// A cell that saves one number, so loads can be told apart.
class TestCell : public ReportCellItem
{
public:
    explicit TestCell(int width, int height = 2)
        : ReportCellItem(width, height, 4, nullptr, new PlainPainter)
    {
    }
    // Writes four bare bytes, without length or type. A row therefore depends on each cell reading
    // back exactly as much as it wrote.
    void save(QDataStream &stream) override { stream << value; }
    void load(QDataStream &stream) override { stream >> value; }
    qint32 value = 0;
};

// Reports the prompt type while keeping the rest of TestCell, which is enough for a row to treat
// it as an insertion marker: cellAt finds it, cells() leaves it out.
class TestMarker : public TestCell
{
public:
    TestMarker()
        : TestCell(1)
    {
    }
    int type() const override { return ReportItemType::Prompt; }
};

struct Counter : IObserver<ReportCellItem>
{
    void update(ISubject<ReportCellItem> *) override { ++updates; }
    int updates = 0;
};

// Writes its id to a shared log when the subject dies, so the log shows the order in which
// observers were told. The log must outlive the subject.
struct OrderObserver : IObserver<ReportCellItem>
{
    OrderObserver(std::vector<int> *log, int id)
        : log(log)
        , id(id)
    {
    }
    void update(ISubject<ReportCellItem> *) override {}
    void subjectDestroyed(ISubject<ReportCellItem> *) override { log->push_back(id); }
    std::vector<int> *log;
    int id;
};

// A page of rows in a vertical layout, as the pages build them.
struct Page
{
    explicit Page(int rows)
    {
        // The scene takes ownership of the widget and the rows are the widget's children, so a
        // Page needs no destructor and cells left in a row go with it.
        widget = new QGraphicsWidget;
        scene.addItem(widget);
        lines = addReportRows(widget, rows);
    }
    // Widths in grid columns, not in page units, of the cells in one row from left to right.
    QList<int> widths(int row) const
    {
        QList<int> list;
        for (ReportCellItem *cell : lines.at(row)->cells())
            list.append(cell->gridSize().width());
        return list;
    }
    QGraphicsScene scene;
    QGraphicsWidget *widget;
    QList<ReportLineItemObj *> lines;
};

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the test of the
// same name. Tests build their own cells and pages, so none depends on what another left behind.
class TestReportCells : public QObject
{
    Q_OBJECT

private slots:
    void draggedCellPaintsOnlyItsShade()
    {
        const QRgb shade = QColor(QStringLiteral("#e6f3fe")).rgb();
        DraggedText cell;
        cell.setText(QStringLiteral("Hot spot"));
        QVERIFY(!drawnColours(cell).contains(shade));

        cell.setDraggingForTest(true);
        // Compares the whole set, not just membership: during a drag neither text nor frame may
        // add a colour. The checks before and after show that the shade comes and goes with the
        // drag state.
        QCOMPARE(drawnColours(cell), QSet<QRgb>{shade});
        cell.setDraggingForTest(false);
        QVERIFY(!drawnColours(cell).contains(shade));
    }

    void typesAndCodes()
    {
        TestCell cell(3);
        QCOMPARE(cell.type(), 65792);
        // A cell answers to its own type and to the types it builds on, and must turn down a
        // neighbouring number.
        for (int t : {65728, 65729, 65730, 65731, 65792})
            QVERIFY2(cell.isTypeOf(t), qPrintable(QString::number(t)));
        QVERIFY(!cell.isTypeOf(65794));
        QCOMPARE(cell.itemTypeCode(), 0);
        QCOMPARE(cell.savedItemTypeCode(), 0);
        ReportLineItemObj line(0, nullptr);
        QCOMPARE(line.type(), 66081);
        // A cell outside a row reports -1 for both positions and has no row object.
        QCOMPARE(cell.lineIndex(), -1);
        QCOMPARE(cell.indexInLine(), -1);
        QVERIFY(!cell.lineObj());
    }

    void gridLimits_data()
    {
        // Both limits accept 1 to 64 on each side. The "maximum" column chooses which of the two
        // setters a row exercises.
        QTest::addColumn<bool>("maximum");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("max 65x1") << true << QSize(65, 1) << false;
        QTest::newRow("max 1x65") << true << QSize(1, 65) << false;
        QTest::newRow("max 64x64") << true << QSize(64, 64) << true;
        QTest::newRow("min 0x5") << false << QSize(0, 5) << false;
        QTest::newRow("min 3x0") << false << QSize(3, 0) << false;
        QTest::newRow("min 1x1") << false << QSize(1, 1) << true;
        // Sizes read from templates may be anything.
        QTest::newRow("max 0x5") << true << QSize(0, 5) << false;
        QTest::newRow("max -2^31") << true << QSize(INT_MIN, 2) << false;
        QTest::newRow("min 65x1") << false << QSize(65, 1) << false;
        QTest::newRow("min 1x2^30") << false << QSize(1, 1 << 30) << false;
    }

    void gridLimits()
    {
        QFETCH(bool, maximum);
        QFETCH(QSize, size);
        QFETCH(bool, accepted);
        TestCell cell(4);
        // Kept from before the call, because a refused size must leave the old limit in place.
        const QSize before = maximum ? cell.maximumGridSize() : cell.minimumGridSize();
        const bool result = maximum ? cell.setMaximumGridSize(size.width(), size.height())
                                    : cell.setMinimumGridSize(size.width(), size.height());
        QCOMPARE(result, accepted);
        const QSize after = maximum ? cell.maximumGridSize() : cell.minimumGridSize();
        QCOMPARE(after, accepted ? size : before);
        if (accepted) {
            // An accepted limit has to reach the layout too, in page units of 26 per column and 58
            // per row: 64 x 64 becomes 1664 x 3712.
            const QSizeF page = maximum ? cell.layoutMaximumSize() : cell.layoutMinimumSize();
            QCOMPARE(page, ReportCellItem::toPageSize(size));
        }
    }

    void hugeGridSizesDoNotWrap()
    {
        // A loaded template once took a maximum of -2^31 columns.
        QCOMPARE(ReportCellItem::toPageSize(QSize(INT_MIN, INT_MAX)),
                 QSizeF(double(INT_MIN) * 26, double(INT_MAX) * 58));
    }

    void dragSizing()
    {
        Page page(2);
        auto *cell = new TestCell(4);
        auto *after = new TestCell(3);
        QVERIFY(page.lines[0]->appendCell(cell));
        QVERIFY(page.lines[0]->appendCell(after));
        Counter counter;
        cell->attach(&counter);

        QRectF rect = cell->entityGeometry();
        // A width of 27 is one unit more than a column of 26, so the cell needs two columns. The
        // grid rounds up and reserves 52, while the drawn width stays 27.
        rect.setWidth(27);
        cell->setItemRect(rect, true);
        QCOMPARE(cell->gridSize(), QSize(2, 2));
        QCOMPARE(cell->layoutGeometry().width(), 52.0);
        QCOMPARE(cell->entityGeometry().width(), 27.0);
        // The next cell starts after the reserved grid width, not the drawn one.
        QCOMPARE(after->entityGeometry().left(), cell->layoutGeometry().left() + 52.0);
        QVERIFY(counter.updates >= 1);

        // Setting the same rectangle again must stay silent, otherwise observers that react by
        // resizing could keep triggering each other.
        const int updates = counter.updates;
        cell->setItemRect(cell->entityGeometry(), true);
        QCOMPARE(counter.updates, updates);
        // The counter is destroyed before the page. Left attached, it would be a dangling observer
        // when the cell, as its subject, goes.
        cell->detach(&counter);
    }

    void freeWidthBoundsDrag()
    {
        Page page(1);
        auto *wide = new TestCell(10);
        auto *cell = new TestCell(4);
        page.lines[0]->appendCell(wide);
        page.lines[0]->appendCell(cell);
        wide->setWidth(1000);
        // A row is 1700 wide and the asking cell's own width does not count: 1700 - 1000 leaves
        // 700, whatever the cell takes now.
        QCOMPARE(page.lines[0]->freeWidth(cell), QSize(700, 0));
        ReportLineItemObj empty(0, nullptr);
        QCOMPARE(empty.freeWidth(nullptr), QSize(1700, 0));
        wide->setWidth(1700);
        // A full row answers with an invalid size. QSize(0, 0) would count as valid, so callers
        // can tell "no room" by isValid alone.
        QVERIFY(!page.lines[0]->freeWidth(cell).isValid());
    }

    void subjectTellsObserversInOrder()
    {
        std::vector<int> log;
        OrderObserver a(&log, 1), b(&log, 2), c(&log, 3);
        auto subject = std::make_unique<ISubject<ReportCellItem>>();
        subject->attach(&b);
        subject->attach(&a);
        subject->attach(&c);
        // The second attach must not leave an extra entry behind after the single detach.
        // Attaching once more puts the observer at the end, so the order goes from 2, 1, 3 to 2,
        // 3, 1.
        subject->attach(&a);
        subject->detach(&a);
        subject->attach(&a);
        // Destroying the subject is what makes the observers write to the log.
        subject.reset();
        QCOMPARE(log, (std::vector<int>{2, 3, 1}));
    }

    void overflowToNextRow()
    {
        Page page(2);
        auto *a = new TestCell(40);
        auto *b = new TestCell(10);
        page.lines[1]->appendCell(b);
        QVERIFY(page.lines[0]->appendCell(a));
        // 40 + 32 is 72, over the 64 columns of a row, so the new cell itself moves on. It lands
        // in front of the 10 already in row 1, and appendCell still reports success.
        auto *big = new TestCell(32);
        QVERIFY(page.lines[0]->appendCell(big));
        QCOMPARE(page.widths(0), QList<int>({40}));
        QCOMPARE(page.widths(1), QList<int>({32, 10}));
        QCOMPARE(big->lineIndex(), 1);
        QCOMPARE(big->indexInLine(), 0);
    }

    void insertInsidePushesFollowers()
    {
        Page page(2);
        auto *a = new TestCell(30);
        auto *b = new TestCell(30);
        page.lines[0]->appendCell(a);
        page.lines[0]->appendCell(b);
        // 30 + 10 + 30 is 70, so the last cell has to leave. An insertion inside a row keeps the
        // new cell where it was asked for and pushes its followers into the next row.
        auto *c = new TestCell(10);
        QVERIFY(page.lines[0]->insertCells({c}, 1));
        QCOMPARE(page.lines[0]->cells(), QList<ReportCellItem *>({a, c}));
        QCOMPARE(page.lines[1]->cells(), QList<ReportCellItem *>({b}));
    }

    void overflowOutOfLastRowFails()
    {
        Page page(1);
        page.lines[0]->appendCell(new TestCell(60));
        auto *extra = new TestCell(10);
        // 60 + 10 exceeds 64 and there is no further row. The refused cell stays outside the
        // layout and still belongs to the caller, which is why the test deletes it.
        QVERIFY(!page.lines[0]->canInsertCells({extra}, -1));
        QVERIFY(!page.lines[0]->insertCells({extra}, -1));
        QVERIFY(!extra->parentLayoutItem());
        delete extra;
    }

    void canInsertCells_data()
    {
        // An index of -1 means the end of the row. "row1" must stay empty where "rows" is 1, since
        // the test then has no second row to fill.
        QTest::addColumn<QList<int>>("row0");
        QTest::addColumn<QList<int>>("row1");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("fits");
        QTest::newRow("full last row at end") << QList<int>{64} << QList<int>{} << 1 << 1 << -1 << false;
        QTest::newRow("room at end") << QList<int>{40} << QList<int>{} << 1 << 24 << -1 << true;
        QTest::newRow("end flows on") << QList<int>{64} << QList<int>{} << 2 << 10 << -1 << true;
        // 30 + 10 + 30 is too wide, so a 30 moves down. Next to a 60 that makes 90 and there is no
        // third row; next to a 30, as in the following case, it makes 60 and fits.
        QTest::newRow("inside pushes into full row")
            << QList<int>{30, 30} << QList<int>{60} << 2 << 10 << 1 << false;
        QTest::newRow("inside pushes into room") << QList<int>{30, 30} << QList<int>{30} << 2 << 10 << 1 << true;
        QTest::newRow("inside fits") << QList<int>{20, 20} << QList<int>{} << 1 << 20 << 1 << true;
        // 10 + 32 + 32 is 74 and sends a 32 down; 32 + 64 is 96 and sends the 64 on to the empty
        // third row.
        QTest::newRow("three rows cascade")
            << QList<int>{32, 32} << QList<int>{64} << 3 << 10 << 0 << true;
        // There is plenty of room here; the index alone, past the single cell, causes the refusal.
        QTest::newRow("beyond item count") << QList<int>{10} << QList<int>{} << 2 << 1 << 5 << false;
    }

    void canInsertCells()
    {
        QFETCH(QList<int>, row0);
        QFETCH(QList<int>, row1);
        QFETCH(int, rows);
        QFETCH(int, width);
        QFETCH(int, index);
        QFETCH(bool, fits);
        Page page(rows);
        for (int w : row0)
            page.lines[0]->appendCell(new TestCell(w));
        for (int w : row1)
            page.lines[1]->appendCell(new TestCell(w));
        const QList<QList<int>> before{page.widths(0), rows > 1 ? page.widths(1) : QList<int>{}};
        auto *cell = new TestCell(width);
        // Asking is a dry run: row 0 must look the same afterwards, and insertCells must then
        // agree with the answer.
        QCOMPARE(page.lines[0]->canInsertCells({cell}, index), fits);
        QCOMPARE(page.widths(0), before[0]);
        if (fits)
            QVERIFY(page.lines[0]->insertCells({cell}, index));
        else
            delete cell;
    }

    void insertBesidePlacesMarker_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("position");
        // Side 0 expects index - 1, but not below 0; side 1 expects index + 1. For another side
        // the marker is not placed and its index is -1.
        QTest::newRow("left of 3") << 3 << 0 << 2;
        QTest::newRow("left of 0") << 0 << 0 << 0;
        QTest::newRow("right of 1") << 1 << 1 << 2;
        QTest::newRow("other side") << 2 << 7 << -1;
    }

    void insertBesidePlacesMarker()
    {
        QFETCH(int, index);
        QFETCH(int, side);
        QFETCH(int, position);
        Page page(1);
        for (int i = 0; i < 5; ++i)
            page.lines[0]->appendCell(new TestCell(5, 3));
        TestMarker *marker = new TestMarker;
        page.lines[0]->insertBeside(marker, index, side);
        QCOMPARE(page.lines[0]->indexOfCell(marker), position);
        // The marker has a position in the row but does not count as a cell, so the five cells
        // remain five.
        QCOMPARE(page.lines[0]->cells().size(), 5);
        if (position >= 0) {
            QCOMPARE(page.lines[0]->cellAt(position), marker);
            // The marker takes the height of its neighbours: 3 grid rows of 58 make 174.
            QCOMPARE(marker->entityGeometry().height(), 174.0);
        } else {
            // An unplaced marker was not taken over by the row, so the test has to free it.
            delete marker;
        }
    }

    void markerWithoutNeighbourIsOneGridHigh()
    {
        Page page(1);
        auto *marker = new TestMarker;
        // With no neighbour to copy, the marker must drop this height and fall back to one grid
        // row, 58.
        marker->setHeight(300);
        page.lines[0]->insertBeside(marker, 4, 1);
        QCOMPARE(marker->entityGeometry().height(), 58.0);
    }

    void streamParts()
    {
        Page page(2);
        auto *a = new TestCell(10);
        auto *b = new TestCell(20);
        a->value = 11;
        b->value = 22;
        page.lines[0]->appendCell(a);
        page.lines[0]->appendCell(b);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            page.lines[0]->writeStructure(out);
            page.lines[0]->writeCells(out);
        }
        // The structure part is one type code per cell, here 0 twice, closed by 80000000. The cell
        // part opens with 80000001, holds the payloads 11 and 22 without separators, and closes
        // with the same end mark.
        const QByteArray expected = QByteArray::fromHex("00000000" "00000000" "80000000"
                                                        "80000001" "0000000b" "00000016" "80000000");
        QCOMPARE(bytes.toHex(), expected.toHex());

        // Structure codes the factory does not know create nothing and are skipped.
        QDataStream in(bytes);
        in.setVersion(0);
        // Besides creating nothing, this moves the stream past the structure's end mark, where the
        // cell part begins for row 0 to read.
        page.lines[1]->readStructure(in);
        QVERIFY(page.lines[1]->cells().isEmpty());
        a->value = b->value = 0;
        // readCells creates no cells; it fills those already in the row, in order. The values were
        // zeroed first so that the old ones cannot pass for loaded ones.
        page.lines[0]->readCells(in);
        QCOMPARE(a->value, 11);
        QCOMPARE(b->value, 22);
        QCOMPARE(in.status(), QDataStream::Ok);
    }

    void streamCutsWarn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut code") << QByteArray::fromHex("0000000f0000");
        QTest::newRow("no end mark") << QByteArray::fromHex("0000000a");
    }

    void streamCutsWarn()
    {
        QFETCH(QByteArray, bytes);
        Page page(1);
        QDataStream in(bytes);
        // An expected message that does not arrive fails the test, so this line is itself the
        // check that the cut is reported.
        QTest::ignoreMessage(QtWarningMsg, " lineIn stream error");
        page.lines[0]->readStructure(in);
        QDataStream cells(bytes);
        // Of the three inputs, the empty one lacks even the four bytes of the opening mark, and
        // there readCells must warn as well.
        if (bytes.size() < 4)
            QTest::ignoreMessage(QtWarningMsg, " lineIn stream error");
        page.lines[0]->readCells(cells);
    }

    void factoryNeedsPage()
    {
        ReportLineItemObj line(0, nullptr);
        QTest::ignoreMessage(QtWarningMsg, " pPageObj is nullptr");
        // Code 15 is a text cell and would succeed in a row on a page; here the missing page is
        // the reason for the null result.
        QVERIFY(!line.createCell(15));
        Page page(1);
        // Even with a page, these codes give null instead of a cell, so callers have to check the
        // result.
        for (int code : {0, 1, 2, 4, 10, 19, 20, 26, -3})
            QVERIFY(!page.lines[0]->createCell(code));
    }

    void textCellIdentity()
    {
        TextUnitItem text(32, 14, 4);
        QCOMPARE(text.type(), 65807);
        for (int t : {65807, 65792, 65728, 65729, 65730, 65731})
            QVERIFY(text.isTypeOf(t));
        QVERIFY(!text.isTypeOf(65812));
        QCOMPARE(text.itemTypeCode(), 15);
        PromptItem marker;
        QCOMPARE(marker.type(), 65812);
        QVERIFY(marker.isTypeOf(65792));
        QCOMPARE(marker.gridSize(), QSize(1, 1));
    }

    void textDisplayAndAlignment()
    {
        TextUnitItem text(32, 14, 4);
        // An empty cell shows a grey hint in place of text. Setting text turns the display black,
        // and clearing it at the end brings the grey back.
        QCOMPARE(text.textItem()->toPlainText(), QString("SelectTheCellToAddTefEFakPIp"));
        QCOMPARE(text.textItem()->defaultTextColor(), QColor("#999999"));
        text.setText("abc");
        QCOMPARE(text.textItem()->toPlainText(), QString("abc"));
        QCOMPARE(text.textItem()->defaultTextColor(), QColor("#000000"));
        // The cell follows the height of its text.
        QCOMPARE(text.entityGeometry().height(), text.textItem()->boundingRect().height());
        text.setTextAlignment(2);
        QCOMPARE(text.textAlignment(), 2);
        text.setTextAlignment(4);
        QCOMPARE(text.textAlignment(), 4);
        // 7 is not an accepted alignment; the cell falls back to 1 instead of keeping the previous
        // 4.
        text.setTextAlignment(7);
        QCOMPARE(text.textAlignment(), 1);
        text.setText(QString());
        QCOMPARE(text.textItem()->defaultTextColor(), QColor("#999999"));
    }

    void textCellStream()
    {
        Page page(2);
        // Codes 15, 10, 15 and the end mark: the factory makes nothing for 10, so two text cells
        // result and the reader carries on past the gap.
        QByteArray structure = QByteArray::fromHex("0000000f" "0000000a" "0000000f" "80000000");
        QDataStream in(structure);
        page.lines[0]->readStructure(in);
        const QList<ReportCellItem *> made = page.lines[0]->cells(65807);
        QCOMPARE(made.size(), 2);
        auto *first = static_cast<TextUnitItem *>(made[0]);
        first->setText("right");
        first->setTextAlignment(2);
        // The text, the alignment and this limit are set on the first cell so that the loaded copy
        // can be told from a freshly created one.
        QVERIFY(first->setMinimumGridSize(2, 1));

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(0);
            page.lines[0]->writeStructure(out);
            page.lines[0]->writeCells(out);
        }
        QDataStream head(bytes);
        qint32 alignment = 0, code = 0;
        head >> code;
        QCOMPARE(code, 15);

        Page copy(2);
        QDataStream back(bytes);
        back.setVersion(0);
        // The structure has to be read before the cells: it creates the empty cells that readCells
        // then fills from the same stream.
        copy.lines[0]->readStructure(back);
        copy.lines[0]->readCells(back);
        QCOMPARE(back.status(), QDataStream::Ok);
        const QList<ReportCellItem *> loaded = copy.lines[0]->cells();
        QCOMPARE(loaded.size(), 2);
        auto *again = static_cast<TextUnitItem *>(loaded[0]);
        QCOMPARE(again->text(), QString("right"));
        QCOMPARE(again->textAlignment(), 2);
        QCOMPARE(again->minimumGridSize(), QSize(2, 1));
        QCOMPARE(again->entityGeometry().size(), first->entityGeometry().size());
        Q_UNUSED(alignment)
    }

    void textCellBadStreamChangesNothing()
    {
        TextUnitItem text(32, 14, 4);
        text.setText("keep");
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            text.save(out);
        }
        // The saved text is "keep" and the current one "kept". A load that applied fields as it
        // read them could leave a mixture, so the cell must change nothing once the stream fails.
        bytes.chop(3);
        text.setText("kept");
        QDataStream in(bytes);
        text.load(in);
        QCOMPARE(text.text(), QString("kept"));
    }

    void markerNeverListedOrSaved()
    {
        Page page(1);
        page.lines[0]->appendCell(new TestCell(5));
        auto *marker = new PromptItem;
        // Side 1 of index 0 puts the marker at position 1, where cellAt sees it.
        page.lines[0]->insertBeside(marker, 0, 1);
        QCOMPARE(page.lines[0]->cellAt(1), marker);
        QCOMPARE(page.lines[0]->cells().size(), 1);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        page.lines[0]->writeStructure(out);
        // One code 0 for the test cell and the end mark; a saved marker would have added another
        // four bytes.
        QCOMPARE(bytes.toHex(), QByteArray("0000000080000000"));
    }

    void clearAndTake()
    {
        Page page(1);
        auto *a = new TestCell(10);
        auto *b = new TestCell(10);
        page.lines[0]->appendCell(a);
        page.lines[0]->appendCell(b);
        page.lines[0]->setCurrentCell(a);
        QVERIFY(a->isSelected());
        // Taking a cell removes it from row and scene without destroying it, even while it is the
        // selected one. From here on the caller owns it and deletes it below.
        QCOMPARE(page.lines[0]->takeCell(a), a);
        QVERIFY(!a->scene());
        QCOMPARE(page.lines[0]->cells(), QList<ReportCellItem *>({b}));
        delete a;
        QPointer<QGraphicsWidget> guard(page.lines[0]);
        page.lines[0]->clearCells();
        QVERIFY(page.lines[0]->cells().isEmpty());
    }
};

// Supplies main() together with the application object that the graphics items need. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReportCells)
#include "tst_report_cells.moc"
