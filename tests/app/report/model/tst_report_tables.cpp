// Table cells (grid sizing, display texts, rows, title, editing presses),
// links to radiometric cells and the first radiometric cell.
#include "app/report/editor/ConfigUIForTable.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TableGrid.h"
#include "app/report/model/TableTextCellItem.h"
#include "app/report/model/TableUnitItem.h"
#include "app/report/model/TextUnitItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QApplication>
#include "ReportPageRows.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QIODevice>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace Ovrana;

namespace {

// The table base has no payload; a kind of its own counts its refreshes.
class TestTable : public TableUnitItem
{
public:
    TestTable(int rows, int columns)
        : TableUnitItem(rows, columns)
    {
    }
    // The payload of this kind is the link alone, so a saved table is just the row and index of
    // the picture it is linked to.
    void save(QDataStream &stream) override { writeLink(stream); }
    // The link is restored only when both numbers arrived. After a cut stream the status is no
    // longer Ok, restoreLink is not called and the table keeps the link state it had.
    void load(QDataStream &stream) override
    {
        qint32 row = -1, index = -1;
        stream >> row >> index;
        if (stream.status() == QDataStream::Ok)
            restoreLink(row, index);
    }
    // Counts each refresh and keeps who caused it. A press on a cell refreshes with a null
    // subject, a linked radiometric cell passes itself, and the tests tell the two apart by
    // lastSubject.
    void update(ISubject<RadiometricCellItem> *subject) override
    {
        ++refreshes;
        lastSubject = subject;
    }
    using TableUnitItem::update;
    int refreshes = 0;
    // Starts at an address that is not null and is never dereferenced, so a null found here later
    // proves that update() ran with a null subject rather than not at all.
    ISubject<RadiometricCellItem> *lastSubject = reinterpret_cast<ISubject<RadiometricCellItem> *>(1);
};

// A table panel that remembers which grid cells it was told of.
class RecordingTablePanel : public ConfigUIForTable
{
public:
    void buildPanel(QWidget *) override {}
    // Stored as x = column and y = row, the reverse of the parameter order: a press on row 1,
    // column 0 is kept as QPoint(0, 1).
    void onTableCellSelected(int row, int column) override { chosen.append(QPoint(column, row)); }
    QList<QPoint> chosen;
};

// A page of rows in a vertical layout, as the pages build them.
struct Page
{
    // The scene owns the widget as soon as it is added, so Page needs no destructor. The widget
    // and the row pointers must not be used once the Page is gone.
    explicit Page(int rows)
    {
        widget = new QGraphicsWidget;
        scene.addItem(widget);
        lines = addReportRows(widget, rows);
    }
    QGraphicsScene scene;
    QGraphicsWidget *widget;
    QList<ReportLineItemObj *> lines;
};

double tableHeight(const TableUnitItem &table)
{
    return table.entityGeometry().height();
}

// The cast is unchecked and the callers use the result at once, so row and column must lie inside
// the grid.
TableTextCellItem *textCell(const TableUnitItem &table, int row, int column)
{
    return static_cast<TableTextCellItem *>(table.grid()->cellAt(row, column));
}

// Changes the width alone. The height handed over is the one the table had before, and the table
// settles it anew when its texts are fitted to the new column width.
void stretchTo(TableUnitItem &table, double width)
{
    QRectF rect = table.entityGeometry();
    rect.setWidth(width);
    table.setItemRect(rect, true);
}

// Hands the press straight to the item, past the scene's own search for the item under the mouse
// and its handling of selection. A test therefore decides with setSelected() whether the table is
// selected. The centre is given twice, in scene and in item coordinates.
void press(QGraphicsScene &scene, QGraphicsItem *item)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    event.setScenePos(item->mapToScene(item->boundingRect().center()));
    event.setPos(item->boundingRect().center());
    event.setAccepted(true);
    scene.sendEvent(item, &event);
}

// Delivered directly like press(), so no mouse has to move across a view. The type chooses between
// entering and leaving.
void hover(QGraphicsScene &scene, QGraphicsItem *item, QEvent::Type type)
{
    QGraphicsSceneHoverEvent event(type);
    event.setPos(item->boundingRect().center());
    scene.sendEvent(item, &event);
}

// Paints the item alone on white and reads one pixel. The image is 4 pixels larger than the item
// and the painting is shifted by 2, so that a border drawn across the edge is not cut off. The
// reading is shifted alike: item point (208, 0) is read at pixel (210, 2).
QColor pixelAt(QGraphicsItem *item, const QPointF &point)
{
    QImage image(int(item->boundingRect().width()) + 4, int(item->boundingRect().height()) + 4,
                 QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(2, 2);
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    painter.end();
    return image.pixelColor((point + QPointF(2, 2)).toPoint());
}

} // namespace

// Qt Test runs each private slot as a test, and one with a partner ending in _data once for each
// row of that partner. The tests share no members; each builds its own tables and scenes.
class TestReportTables : public QObject
{
    Q_OBJECT

private slots:
    void identities()
    {
        TestTable table(2, 3);
        QCOMPARE(table.type(), 65794);
        for (int t : {65728, 65729, 65730, 65731, 65792, 65794})
            QVERIFY2(table.isTypeOf(t), qPrintable(QString::number(t)));
        QVERIFY(!table.isTypeOf(65795));
        QCOMPARE(table.itemTypeCode(), 2);
        QCOMPARE(table.savedItemTypeCode(), 2);
        // A grid unit is 26 wide and 58 high. The 32 columns make the 832 of a new table, and the
        // 3 rows are the title and two table rows of 58 each.
        QCOMPARE(table.gridSize(), QSize(32, 3));
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.columnCount(), 3);
        QCOMPARE(table.textAlignment(), 1);
        QVERIFY(table.isTitleVisible());

        RadiometricCellItem radiometric(32, 9);
        QCOMPARE(radiometric.type(), 65795);
        for (int t : {65728, 65729, 65730, 65731, 65792, 65795})
            QVERIFY2(radiometric.isTypeOf(t), qPrintable(QString::number(t)));
        QVERIFY(!radiometric.isTypeOf(65794));
        QCOMPARE(radiometric.itemTypeCode(), 3);
        QCOMPARE(radiometric.savedItemTypeCode(), 3);
        // The picture takes 29 columns, the colour bar 3.
        QCOMPARE(radiometric.gridSize(), QSize(32, 9));
        // The entity is the picture alone, 754 by 522; the colour bar's 3 columns count in
        // gridSize() but not here.
        QCOMPARE(radiometric.entityGeometry().size(), QSizeF(29 * 26, 9 * 58));
        QCOMPARE(radiometric.maximumGridSize(), QSize(61, 61));
        QCOMPARE(radiometric.minimumGridSize(), QSize(6, 6));
        QVERIFY(!radiometric.isMain());
        QVERIFY(radiometric.outputPixmap().isNull());
        QVERIFY(radiometric.outputPixmapOrPlaceholder().isNull());
    }

    // A type of 0 stands for a code from which the row makes no cell.
    void factory_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("type");
        QTest::newRow("radiometric") << 3 << 65795;
        QTest::newRow("text") << 15 << 65807;
        QTest::newRow("table base") << 2 << 0;
        QTest::newRow("unused") << 4 << 0;
    }

    void factory()
    {
        QFETCH(int, code);
        QFETCH(int, type);
        Page page(2);
        ReportCellItem *cell = page.lines[0]->createCell(code);
        // A null cell is mapped to 0 so that both outcomes fit one comparison. The next check
        // makes sure that a refused code leaves nothing behind in the row.
        QCOMPARE(cell ? cell->type() : 0, type);
        QCOMPARE(page.lines[0]->cells().size(), type ? 1 : 0);
        // The row reserves the picture and its colour bar.
        if (code == 3)
            QCOMPARE(cell->layoutGeometry().width(), 32 * 26.0);
    }

    void factoryCellsTellTheirPanelThePage()
    {
        ContentPageItemObj page;
        ReportCellItem *cell = page.lineAt(0)->createCell(15);
        QVERIFY(cell && cell->configUI());
        // QCOMPARE wants both sides of one type, hence the cast to the page's base class.
        QCOMPARE(cell->configUI()->page(), static_cast<ReportPageItemObj *>(&page));
        // Rows outside a report page give the panel no page.
        Page loose(1);
        cell = loose.lines[0]->createCell(15);
        QVERIFY(cell && cell->configUI());
        QVERIFY(!cell->configUI()->page());
    }

    // The column is the table's width shared equally: 832 / 4 = 208 before, 936 / 4 = 234 after.
    // The last row makes sure that a table can shrink as well as grow.
    void columnWidths_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("column");
        QTest::addColumn<double>("stretchedTo");
        QTest::addColumn<double>("stretchedColumn");
        QTest::newRow("two columns") << 2 << 416.0 << 892.0 << 446.0;
        QTest::newRow("four columns") << 4 << 208.0 << 936.0 << 234.0;
        QTest::newRow("narrower") << 2 << 416.0 << 520.0 << 260.0;
    }

    void columnWidths()
    {
        QFETCH(int, columns);
        QFETCH(double, column);
        QFETCH(double, stretchedTo);
        QFETCH(double, stretchedColumn);
        TestTable table(2, columns);
        QCOMPARE(table.entityGeometry().width(), 832.0);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < columns; ++c)
                QCOMPARE(textCell(table, r, c)->width(), column);
        // The title is one cell across all columns, so it follows the table's width and not the
        // column's.
        QCOMPARE(table.grid()->titleCell()->width(), 832.0);

        stretchTo(table, stretchedTo);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < columns; ++c) {
                QCOMPARE(textCell(table, r, c)->width(), stretchedColumn);
                QCOMPARE(textCell(table, r, c)->x(), c * stretchedColumn);
            }
        QCOMPARE(table.grid()->titleCell()->width(), stretchedTo);
        // A width that does not fill its last grid column still takes it whole: 892 / 26 is about
        // 34.3 and gives 35, while 936 / 26 is exactly 36.
        QCOMPARE(table.gridSize().width(), int(std::ceil(stretchedTo / 26)));
        // The frame keeps to the rows after the texts were fitted again.
        QCOMPARE(tableHeight(table), table.grid()->totalHeight());
    }

    // The same words run with and without the wrap role, since the text has to break into lines
    // either way.
    void longTextShowsWholeOnSeveralLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrap");
        // Words break at spaces; a word longer than the cell breaks inside.
        QTest::newRow("typed words") << QStringLiteral("Transformer T2 low-voltage terminal, phase L3, upper clamp")
                                     << false;
        QTest::newRow("typed words, wrap set")
            << QStringLiteral("Transformer T2 low-voltage terminal, phase L3, upper clamp") << true;
        QTest::newRow("one long word") << QStringLiteral("Kesselhausumwälzpumpenanschlussleitungsventil") << false;
    }

    void longTextShowsWholeOnSeveralLines()
    {
        QFETCH(QString, text);
        QFETCH(bool, wrap);
        TestTable table(1, 4);
        stretchTo(table, 800);
        QCOMPARE(textCell(table, 0, 1)->width(), 200.0);
        table.setCellData(0, 1, QStringLiteral("x"), TableUnitItem::DisplayTextRole);
        // Measured with a single character in the cell, after stretching, so that it is the height
        // of one fitted line and not the 58 a new row starts with.
        const double oneLine = textCell(table, 0, 1)->height();
        const double before = tableHeight(table);
        table.setCellData(0, 1, wrap, TableUnitItem::WrapRole);
        table.setCellData(0, 1, text, TableUnitItem::DisplayTextRole);

        // What the cell shows and what the documents get is the whole text.
        QCOMPARE(table.cellData(0, 1, TableUnitItem::DisplayTextRole).toString(), text);
        QCOMPARE(table.cellData(0, 1, TableUnitItem::FullTextRole).toString(), text);
        // The row grows to as many lines as the text needs at the cell's
        // width, and every cell of the row with it.
        const QFontMetricsF metrics(textCell(table, 0, 1)->font());
        // The width left for text once the margin on both sides is taken off.
        const double room = 200 - 2 * TableTextCellItem::Margin;
        // A lower bound: the text's length on one line divided by the room, rounded up. Breaking
        // at words can leave lines partly empty, so the cell may need more lines than this but not
        // fewer.
        const int atLeast = int(std::ceil(metrics.horizontalAdvance(text) / room));
        QVERIFY(atLeast >= 2);
        // A line's own height is the one-line cell less its two margins, and the margins count
        // once for the whole cell. Three lines thus need 3 * (oneLine - 2 * Margin) + 2 * Margin.
        // The 1 taken off allows for rounding.
        QVERIFY2(textCell(table, 0, 1)->height()
                     >= atLeast * (oneLine - 2 * TableTextCellItem::Margin) + 2 * TableTextCellItem::Margin - 1,
                 qPrintable(QString::number(textCell(table, 0, 1)->height())));
        for (int c = 0; c < 4; ++c)
            QCOMPARE(textCell(table, 0, c)->height(), textCell(table, 0, 1)->height());
        QVERIFY(tableHeight(table) > before);
        QCOMPARE(tableHeight(table), table.grid()->totalHeight());

        // Painted, no line runs out of the cell's sides.
        QGraphicsScene scene;
        // The scene takes ownership of what is added and is destroyed before the table, which
        // lives on the stack. It must therefore be taken out again below, and no check that can
        // return early may stand in between.
        scene.addItem(&table);
        QImage image(1000, 800, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&image);
            // Source and target have the same size, so nothing is scaled. The scene is only moved
            // by 100, and scene point (200, 58) lands on pixel (300, 158).
            scene.render(&painter, QRectF(0, 0, 1000, 800), QRectF(-100, -100, 1000, 800));
        }
        scene.removeItem(&table);
        // Counts the dark pixels of a cell in row 0. The rectangle is moved by the same 100 as the
        // painting and drawn in by 3 on each side, so that the cell's black borders are not taken
        // for text.
        auto ink = [&](int column) {
            const QRect cell =
                textCell(table, 0, column)->sceneBoundingRect().translated(100, 100).toRect().adjusted(3, 3, -3, -3);
            int dark = 0;
            // Both bounds are included, because bottom() and right() of a QRect are its last
            // pixels, not the ones after.
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x)
                    dark += qGray(image.pixel(x, y)) < 128;
            }
            return dark;
        };
        // Shows that text was painted at all; without this the empty neighbour below would prove
        // nothing.
        QVERIFY(ink(1) > 0);
        // The empty neighbour stays empty: no line runs over.
        QCOMPARE(ink(2), 0);
    }

    void aCellTooNarrowForOneCharacterStillHoldsTheText()
    {
        TableTextCellItem cell(0, 0, nullptr);
        // 10 is less than the width of a single wide letter at the table's font size, so there is
        // no place where a line could break and still fit.
        cell.setWidth(10);
        cell.setText(QStringLiteral("Wide"));
        QCOMPARE(cell.displayText(), QStringLiteral("Wide"));
        // Empty text is the other limit of the line breaking and has to come out empty.
        cell.setText(QString());
        QCOMPARE(cell.displayText(), QString());
    }

    void rowsTakeTheHeightOfTheirTallestText()
    {
        TestTable table(2, 2);
        table.setCellData(0, 0, true, TableUnitItem::WrapRole);
        // Forty letters without a space are far wider than the 416 column and can only break
        // inside the word.
        table.setCellData(0, 0, QString(40, QLatin1Char('m')), TableUnitItem::DisplayTextRole);
        const double tall = textCell(table, 0, 0)->textBoundingRect().height();
        QCOMPARE(textCell(table, 0, 0)->height(), tall);
        QCOMPARE(textCell(table, 0, 1)->height(), tall);

        // A later, shorter text in the same row does not cut the long one.
        table.setCellData(0, 1, QStringLiteral("ok"), TableUnitItem::DisplayTextRole);
        QCOMPARE(textCell(table, 0, 0)->height(), tall);
        QCOMPARE(textCell(table, 0, 1)->height(), tall);
        QCOMPARE(textCell(table, 1, 0)->y(), textCell(table, 0, 0)->y() + tall);

        // Shortened, the long text gives the row back.
        table.setCellData(0, 0, QStringLiteral("m"), TableUnitItem::DisplayTextRole);
        // Taken from the neighbour with "ok", whose text was one line all along, so it is the
        // height the row must fall back to.
        const double oneLine = textCell(table, 0, 1)->textBoundingRect().height();
        QVERIFY(oneLine < tall);
        QCOMPARE(textCell(table, 0, 0)->height(), oneLine);
        QCOMPARE(textCell(table, 0, 1)->height(), oneLine);
        QCOMPARE(tableHeight(table), table.grid()->totalHeight());
        // The small amount taken off keeps rounding noise from adding a grid row: a height a hair
        // above 174 divided by 58 would otherwise be rounded up to 4 instead of 3.
        QCOMPARE(table.gridSize().height(), int(std::ceil(tableHeight(table) / 58 - 1e-9)));
    }

    void readsAndWritesOutsideTheGrid()
    {
        TestTable table(4, 2);
        table.setCellData(0, 0, QStringLiteral("a"), TableUnitItem::DisplayTextRole);
        // The grid has rows 0 to 3 and columns 0 and 1, so this row and the column 2 below lie
        // just outside. Such a read gives an invalid QVariant.
        QVERIFY(!table.cellData(5, 0, TableUnitItem::DisplayTextRole).isValid());
        QVERIFY(!table.cellData(0, 2, TableUnitItem::DisplayTextRole).isValid());
        QVERIFY(!table.cellData(-1, -1, TableUnitItem::FullTextRole).isValid());
        // The selectable and wrap roles can be set but not read back, even for a cell that exists.
        QVERIFY(!table.cellData(0, 0, TableUnitItem::SelectableRole).isValid());
        QVERIFY(!table.cellData(0, 0, TableUnitItem::WrapRole).isValid());
        QCOMPARE(table.cellData(0, 0, TableUnitItem::AlignmentRole).toInt(), 1);
        const double height = tableHeight(table);
        // None of these three writes may have an effect: a negative row, a column past the last,
        // and 9, which is not a role the table knows. The checks after them cover the title, the
        // existing cell and the height.
        table.setCellData(-1, 0, QStringLiteral("x"), TableUnitItem::DisplayTextRole);
        table.setCellData(0, 7, QStringLiteral("x"), TableUnitItem::DisplayTextRole);
        table.setCellData(0, 0, QStringLiteral("x"), 9);
        QCOMPARE(table.titleText(), QString());
        QCOMPARE(table.cellData(0, 0, TableUnitItem::FullTextRole).toString(), QStringLiteral("a"));
        QCOMPARE(tableHeight(table), height);
    }

    void titleVisibility()
    {
        TestTable table(2, 3);
        const double height = tableHeight(table);
        // The title takes 58 like each of the two rows, 174 in all, and the first row therefore
        // starts at 58.
        QCOMPARE(height, 3 * 58.0);
        QCOMPARE(textCell(table, 0, 0)->y(), 58.0);

        table.setTitleVisible(false);
        QVERIFY(!table.isTitleVisible());
        // Hiding the title takes its 58 off the frame and moves the rows up to 0; 116 is left,
        // which is two grid rows.
        QCOMPARE(tableHeight(table), height - 58);
        QCOMPARE(textCell(table, 0, 0)->y(), 0.0);
        QCOMPARE(table.gridSize().height(), 2);

        table.setTitleVisible(true);
        QVERIFY(table.isTitleVisible());
        QCOMPARE(tableHeight(table), height);
        QCOMPARE(textCell(table, 0, 0)->y(), 58.0);

        // A title text changes the table by the change of the title's height.
        table.setTitleText(QStringLiteral("Rule results"));
        QCOMPARE(table.titleText(), QStringLiteral("Rule results"));
        const double title = table.grid()->titleCell()->height();
        // The 58 of the empty title gives way to the height of the fitted one, while the rows keep
        // theirs and only move.
        QCOMPARE(tableHeight(table), height - 58 + title);
        QCOMPARE(textCell(table, 0, 0)->y(), title);
    }

    void addingAndRemovingRows()
    {
        TestTable table(1, 3);
        // 900 over three columns gives 300 each. Stretching also fits the first row to its text,
        // so it is lower than the 58 that the rows added below bring with them.
        stretchTo(table, 900);
        const double height = tableHeight(table);
        table.appendRows(2);
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(tableHeight(table), height + 2 * 58);
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(textCell(table, 2, c)->width(), 300.0);
            QCOMPARE(textCell(table, 2, c)->height(), 58.0);
        }
        // The table draws no outer side lines: the left border is hidden in the first column and
        // the right one in the last. Rows added later must follow this as well.
        QVERIFY(!textCell(table, 2, 0)->borders()[TableAreaEntity::Left].visible);
        QVERIFY(textCell(table, 2, 1)->borders()[TableAreaEntity::Left].visible);
        QVERIFY(!textCell(table, 2, 2)->borders()[TableAreaEntity::Right].visible);
        QCOMPARE(textCell(table, 2, 0)->y(), textCell(table, 1, 0)->y() + textCell(table, 1, 0)->height());

        table.removeLastRows(2);
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(tableHeight(table), height);
        // The frame shrinks by the height the row had, once.
        const double lastRow = textCell(table, 0, 0)->height();
        QVERIFY(lastRow < 58);
        // Asks for three rows where one is left. Only the height of the row that existed may come
        // off the frame.
        table.removeLastRows(3);
        QCOMPARE(table.rowCount(), 0);
        QCOMPARE(tableHeight(table), height - lastRow);
        QCOMPARE(tableHeight(table), table.grid()->totalHeight());
        QVERIFY(!table.cellData(0, 0, TableUnitItem::DisplayTextRole).isValid());

        // An empty grid grows again with the table's column width.
        table.appendRow();
        // No row is left to take a width from, so the 300 has to come from the table itself.
        QCOMPARE(textCell(table, 0, 1)->width(), 300.0);
    }

    void removingMoreRowsThanThereAre()
    {
        TestTable table(1, 2);
        table.removeLastRows(3);
        QCOMPARE(table.rowCount(), 0);
        // Only the title's 58 remains, and removing from an empty grid must not take that as well.
        QCOMPARE(tableHeight(table), 58.0);
        table.removeLastRow();
        QCOMPARE(tableHeight(table), 58.0);
    }

    void alignmentReachesEveryCell()
    {
        TestTable table(2, 2);
        table.setTextAlignment(4);
        QCOMPARE(table.textAlignment(), 4);
        QCOMPARE(table.titleAlignment(), 4);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                QCOMPARE(table.cellData(r, c, TableUnitItem::AlignmentRole).toInt(), 4);
        table.appendRow();
        // A row added later takes the alignment set for the table, not the default of 1.
        QCOMPARE(table.cellData(2, 1, TableUnitItem::AlignmentRole).toInt(), 4);
        // The role changes one cell alone, after the table's alignment was applied to it.
        table.setCellData(1, 1, 2, TableUnitItem::AlignmentRole);
        QCOMPARE(table.cellData(1, 1, TableUnitItem::AlignmentRole).toInt(), 2);
    }

    void fontFollowsTheInterfaceLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("pixels");
        QTest::newRow("Chinese") << int(QLocale::Chinese) << 38;
        QTest::newRow("English") << int(QLocale::English) << 37;
        QTest::newRow("German") << int(QLocale::German) << 37;
    }

    void fontFollowsTheInterfaceLanguage()
    {
        QFETCH(int, language);
        QFETCH(int, pixels);
        QCOMPARE(TableTextCellItem::fontPixelSize(language), pixels);
        // The language has to be set before the table is made, because the test reads the font of
        // the new cells without any further change to them.
        QVERIFY(InternationalSetting().setLanguage(language, QLocale::AnyScript));
        TestTable table(1, 1);
        QCOMPARE(textCell(table, 0, 0)->font().pixelSize(), pixels);
        QCOMPARE(table.grid()->titleCell()->font().pixelSize(), pixels);
        QVERIFY(table.grid()->titleCell()->font().bold());
    }

    void pressesChooseACellOnlyInASelectedTable()
    {
        QGraphicsScene scene;
        // Made on the heap because the scene owns and deletes it; a table on the stack would be
        // deleted twice.
        auto *table = new TestTable(2, 2);
        scene.addItem(table);
        auto *panel = new RecordingTablePanel;
        table->setConfigUI(panel);
        // Cells are fixed until this role is set. Cell (0, 0) is left fixed on purpose and serves
        // below as the one that cannot be chosen.
        table->setCellData(1, 0, true, TableUnitItem::SelectableRole);
        table->setCellData(1, 1, true, TableUnitItem::SelectableRole);
        TableTextCellItem *cell = textCell(*table, 1, 0);

        // The table is not selected yet, so the press neither chooses the cell nor refreshes the
        // table.
        press(scene, cell);
        QVERIFY(!cell->isCellSelected());
        QCOMPARE(table->refreshes, 0);

        table->setSelected(true);
        press(scene, cell);
        QVERIFY(cell->isCellSelected());
        QCOMPARE(table->selectedCell(), cell);
        QCOMPARE(table->refreshes, 1);
        QVERIFY(!table->lastSubject);
        // The middle of the upper border: a chosen cell is framed in this blue and goes back to
        // black when the choice is dropped.
        QCOMPARE(pixelAt(cell, QPointF(cell->width() / 2, 0)), QColor(QStringLiteral("#078DF5")));

        // One chosen cell at a time; a fixed cell chooses nothing.
        press(scene, textCell(*table, 1, 1));
        QVERIFY(!cell->isCellSelected());
        QVERIFY(textCell(*table, 1, 1)->isCellSelected());
        press(scene, textCell(*table, 0, 0));
        QVERIFY(!textCell(*table, 0, 0)->isCellSelected());
        // Still 2 after three presses in the selected table, as the one on the fixed cell caused
        // no refresh.
        QCOMPARE(table->refreshes, 2);
        // The panel hears of each chosen cell, (row, column); never of a fixed one.
        QCOMPARE(panel->chosen, QList<QPoint>({QPoint(0, 1), QPoint(1, 1)}));

        // Losing the selection also drops the chosen cell, so no cell stays marked in a table that
        // is no longer selected.
        table->setSelected(false);
        QVERIFY(!table->selectedCell());
        QCOMPARE(pixelAt(cell, QPointF(cell->width() / 2, 0)), QColor(Qt::black));
    }

    void aTableWithoutPanelChoosesNothing()
    {
        QGraphicsScene scene;
        auto *table = new TestTable(1, 2);
        scene.addItem(table);
        table->setCellData(0, 0, true, TableUnitItem::SelectableRole);
        table->setSelected(true);
        press(scene, textCell(*table, 0, 0));
        QVERIFY(!table->selectedCell());
        // The press still refreshes the table; only the choice of the cell depends on a panel.
        QCOMPARE(table->refreshes, 1);
    }

    void hoverLightsSelectableCellsOfASelectedTable()
    {
        QGraphicsScene scene;
        auto *table = new TestTable(1, 2);
        scene.addItem(table);
        table->setCellData(0, 0, true, TableUnitItem::SelectableRole);
        TableTextCellItem *cell = textCell(*table, 0, 0);
        const QColor light(120, 141, 245);

        // Nothing lights up while the table is not selected, even though the cell is selectable.
        // The next step has it the other way round: a selected table with a fixed cell.
        hover(scene, cell, QEvent::GraphicsSceneHoverEnter);
        QVERIFY(!cell->borders()[TableAreaEntity::Top].bold);
        table->setSelected(true);
        hover(scene, textCell(*table, 0, 1), QEvent::GraphicsSceneHoverEnter);
        QVERIFY(!textCell(*table, 0, 1)->borders()[TableAreaEntity::Top].bold);
        hover(scene, cell, QEvent::GraphicsSceneHoverEnter);
        for (const TableBorder &border : cell->borders()) {
            QVERIFY(border.bold);
            QCOMPARE(border.color, light);
        }
        // All four borders turn bold and light, but the hidden outer one is not made visible by
        // it.
        QVERIFY(!cell->borders()[TableAreaEntity::Left].visible);
        hover(scene, cell, QEvent::GraphicsSceneHoverLeave);
        for (const TableBorder &border : cell->borders()) {
            QVERIFY(!border.bold);
            QCOMPARE(border.color, QColor(Qt::black));
        }
    }

    void aFirstPressSelectsTheTableTheNextChoosesTheCell()
    {
        QGraphicsScene scene;
        auto *table = new TestTable(1, 2);
        scene.addItem(table);
        auto *panel = new RecordingTablePanel;
        table->setConfigUI(panel);
        table->setCellData(0, 1, true, TableUnitItem::SelectableRole);
        TableTextCellItem *cell = textCell(*table, 0, 1);
        const QPointF inside = cell->mapToScene(cell->boundingRect().center());
        // Makes sure that the cell lies on top at this point. Were it the table, the clicks below
        // would not go through the cell and the test would say nothing about it.
        QCOMPARE(scene.items(inside).first(), static_cast<QGraphicsItem *>(cell));

        // Unlike press(), this sends the events to the scene, which finds the item and handles
        // selection itself. The release is needed too, since it ends the mouse grab that the press
        // may have started; without it the second click could go astray.
        auto click = [&] {
            QGraphicsSceneMouseEvent pressEvent(QEvent::GraphicsSceneMousePress);
            pressEvent.setButton(Qt::LeftButton);
            pressEvent.setButtons(Qt::LeftButton);
            pressEvent.setScenePos(inside);
            QApplication::sendEvent(&scene, &pressEvent);
            QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
            release.setButton(Qt::LeftButton);
            release.setScenePos(inside);
            QApplication::sendEvent(&scene, &release);
        };
        click();
        QVERIFY(table->isSelected());
        QVERIFY(!cell->isCellSelected());
        QVERIFY(panel->chosen.isEmpty());
        click();
        QVERIFY(table->isSelected());
        QVERIFY(cell->isCellSelected());
        QCOMPARE(panel->chosen, QList<QPoint>({QPoint(1, 0)}));
    }

    void linkingFollowsTheRadiometricCell()
    {
        auto radiometric = std::make_unique<RadiometricCellItem>(32, 9);
        auto other = std::make_unique<RadiometricCellItem>(32, 9);
        TestTable table(1, 2);
        table.setLinkedPic(radiometric.get());
        // Linking to the same cell twice must not enter the table twice, so the count below is 2:
        // the colour bar and the table.
        table.setLinkedPic(radiometric.get());
        QCOMPARE(table.linkedPic(), radiometric.get());
        // The radiometric cell's own colour bar observes it first.
        QCOMPARE(radiometric->ISubject<RadiometricCellItem>::observers().size(), size_t(2));
        // The observer is only one of the table's bases, and the cast turns the table's address
        // into the one that the list holds.
        QCOMPARE(radiometric->ISubject<RadiometricCellItem>::observers().back(),
                 static_cast<IObserver<RadiometricCellItem> *>(&table));
        radiometric->ISubject<RadiometricCellItem>::notify();
        QCOMPARE(table.refreshes, 1);
        QCOMPARE(table.lastSubject, static_cast<ISubject<RadiometricCellItem> *>(radiometric.get()));

        // A new link takes the table off the former cell, where only the colour bar remains, and
        // enters it at the new one.
        table.setLinkedPic(other.get());
        QCOMPARE(radiometric->ISubject<RadiometricCellItem>::observers().size(), size_t(1));
        QCOMPARE(other->ISubject<RadiometricCellItem>::observers().size(), size_t(2));
        // When the linked cell is destroyed the table's pointer is cleared, so it never points at
        // a cell that is gone.
        other.reset();
        QVERIFY(!table.linkedPic());

        {
            // The inner scope destroys a table that is still linked. It has to leave the observer
            // list, or the next notify() would call an object that no longer exists.
            TestTable linked(1, 1);
            linked.setLinkedPic(radiometric.get());
        }
        QCOMPARE(radiometric->ISubject<RadiometricCellItem>::observers().size(), size_t(1));
    }

    void savedLinksAreRestored()
    {
        QGraphicsScene scene;
        auto *page = new ContentPageItemObj;
        scene.addItem(page);
        page->lineAt(0)->appendCell(new TextUnitItem(10, 2, 4));
        auto *radiometric = new RadiometricCellItem(32, 9);
        // The text cell in front puts the picture at index 1 of row 1, so a mix-up with the
        // default of 0 would show.
        page->lineAt(1)->appendCell(new TextUnitItem(10, 2, 4));
        page->lineAt(1)->appendCell(radiometric);
        auto *table = new TestTable(1, 2);
        page->lineAt(2)->appendCell(table);
        QCOMPARE(radiometric->lineIndex(), 1);
        QCOMPARE(radiometric->indexInLine(), 1);

        // Builds a payload by hand and loads it into the table, which lets the test give places
        // that save() would not write here.
        auto roundTrip = [&](qint32 row, qint32 index) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << row << index;
            QDataStream in(bytes);
            table->load(in);
        };
        // Must stand before the call that warns. Qt Test also fails the test if the announced
        // message does not come.
        QTest::ignoreMessage(QtWarningMsg, "pReportCellItem is nullptr");
        roundTrip(9, 0);
        QVERIFY(!table->linkedPic());
        QTest::ignoreMessage(QtWarningMsg, "pRadioMetricCellItem is nullptr");
        // Row 0, index 0 holds a text cell. A cell is found, but it is no picture, hence the other
        // warning.
        roundTrip(0, 0);
        QVERIFY(!table->linkedPic());
        roundTrip(-1, -1);
        QVERIFY(!table->linkedPic());
        QVERIFY(!page->currentRadiometricCell());
        roundTrip(1, 1);
        QCOMPARE(table->linkedPic(), radiometric);
        // Linking makes the picture the page's current one.
        QCOMPARE(page->currentRadiometricCell(), radiometric);

        QByteArray saved;
        QDataStream out(&saved, QIODevice::WriteOnly);
        table->save(out);
        QDataStream in(saved);
        // Start at 0 so that the 1 and 1 checked below can only come from the stream.
        qint32 row = 0, index = 0;
        in >> row >> index;
        QCOMPARE(row, 1);
        QCOMPARE(index, 1);

        // A cut payload changes nothing.
        table->setLinkedPic(nullptr);
        // 5 bytes hold the whole row but only one byte of the index, so the second read fails and
        // load() leaves the table unlinked.
        QDataStream cut(saved.left(5));
        table->load(cut);
        QVERIFY(!table->linkedPic());
    }

    void radiometricPayloadRoundTrip()
    {
        Page page(2);
        auto *source = new RadiometricCellItem(32, 9);
        page.lines[0]->appendCell(source);
        source->setHeatMapKind(1);
        source->setColorBarVisible(false);
        QVERIFY(source->setMaximumGridSize(50, 40));
        QRectF rect = source->entityGeometry();
        rect.setSize(QSizeF(600, 400));
        source->setItemRect(rect, true);

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Writer and reader must use the same stream version, since it decides how Qt's types
            // are laid out in the bytes.
            out.setVersion(0);
            source->save(out);
        }
        // bool, bool, qint32, two QSize and a QRectF.
        QCOMPARE(bytes.size(), 1 + 1 + 4 + 16 + 32);

        auto *copy = new RadiometricCellItem(32, 9);
        page.lines[1]->appendCell(copy);
        QDataStream in(bytes);
        in.setVersion(0);
        copy->load(in);
        QCOMPARE(copy->heatMapKind(), 1);
        QVERIFY(!copy->isColorBarVisible());
        QCOMPARE(copy->maximumGridSize(), QSize(50, 40));
        QCOMPARE(copy->entityGeometry().size(), QSizeF(600, 400));
        // 600 / 26 is about 23.1 and takes 24 columns, to which the colour bar adds 3; 400 / 58 is
        // about 6.9 and takes 7 rows.
        QCOMPARE(copy->gridSize(), QSize(24 + 3, 7));
        // Not on a content page: the main flag is not applied.
        QVERIFY(!copy->isMain());

        auto *untouched = new RadiometricCellItem(32, 9);
        page.lines[1]->appendCell(untouched);
        // Only the end of the rectangle is missing, yet the values in front of it, heat map kind 1
        // and maximum 50 by 40, must not be applied either.
        QDataStream cut(bytes.left(bytes.size() - 3));
        untouched->load(cut);
        QCOMPARE(untouched->heatMapKind(), 0);
        QCOMPARE(untouched->maximumGridSize(), QSize(61, 61));
    }

    void radiometricCellPaintsThroughThePicturePainter()
    {
        RadiometricCellItem cell(32, 9);
        // The cast checks that the cell was given the painter for pictures. The main flag must
        // reach it both when set and when cleared.
        auto *painter = dynamic_cast<RadioMetricItemEntity *>(cell.shapeEntity());
        QVERIFY(painter);
        QVERIFY(!painter->isMainCell());
        cell.setMain(true);
        QVERIFY(painter->isMainCell());
        cell.setMain(false);
        QVERIFY(!painter->isMainCell());
    }

    void radiometricLoadKeepsSizesInTheGrid()
    {
        RadiometricCellItem cell(32, 9);
        QByteArray bytes;
        {
            // Two payloads stand one after the other in a single stream. The first load() must
            // read its own to the end even though it refuses the values, or the second would start
            // in the wrong place.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << true << true << qint32(0) << QSize(99, 99) << QSize(-4, 0)
                << QRectF(0, 0, 1e9, std::nan(""));
            out << true << true << qint32(0) << QSize(40, 40) << QSize(6, 6) << QRectF(0, 0, 1e9, 10);
        }
        QDataStream in(bytes);
        cell.load(in);
        QCOMPARE(cell.maximumGridSize(), QSize(61, 61));
        QCOMPARE(cell.minimumGridSize(), QSize(6, 6));
        // A rectangle whose height is not a number is dropped whole, and the cell keeps its first
        // size of 754 by 522.
        QCOMPARE(cell.entityGeometry().size(), QSizeF(29 * 26, 9 * 58));
        cell.load(in);
        // Here the numbers are valid but out of range: the width is held to the maximum of 40
        // columns, 1040, and the height of 10 is raised to the minimum of 6 rows, 348.
        QCOMPARE(cell.entityGeometry().size(), QSizeF(40 * 26, 6 * 58));
    }

    void tableInARowReservesWholeGridRows()
    {
        Page page(2);
        auto *table = new TestTable(2, 2);
        QVERIFY(page.lines[0]->appendCell(table));
        table->setTitleText(QStringLiteral("Device"));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                table->setCellData(r, c, QStringLiteral("v%1%2").arg(r).arg(c), TableUnitItem::DisplayTextRole);
        const double height = tableHeight(*table);
        QCOMPARE(height, table->grid()->totalHeight());
        // The table keeps its exact height while the row reserves whole grid rows: a height of
        // 150, for example, would take 3 rows, or 174.
        QCOMPARE(table->gridSize(), QSize(32, int(std::ceil(height / 58))));
        QCOMPARE(table->layoutGeometry().height(), table->gridSize().height() * 58.0);
        table->appendRow();
        QCOMPARE(tableHeight(*table), height + 58);
        QCOMPARE(table->layoutGeometry().height(), table->gridSize().height() * 58.0);
    }
};

// Creates the QApplication that fonts, graphics widgets and the events sent by the tests need.
QTEST_MAIN(TestReportTables)
#include "tst_report_tables.moc"
