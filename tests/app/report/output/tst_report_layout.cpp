#include "app/report/output/QTextOdfWriter.h"
#include "app/report/output/ReportWriter.h"

#include "ReportCells.h"
#include "ReportTestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <memory>

using Ovrana::ReportWriter;

namespace {

const double kContentWidth = 642.5184;

// The children of the root frame: a table, or null for a block.
struct RootChild
{
    QTextTable *table = nullptr;
    QTextBlock block;
};

QList<RootChild> rootChildren(QTextDocument *document)
{
    QList<RootChild> children;
    for (QTextFrame::iterator it = document->rootFrame()->begin(); !it.atEnd(); ++it) {
        RootChild child;
        child.table = qobject_cast<QTextTable *>(it.currentFrame());
        if (!it.currentFrame())
            child.block = it.currentBlock();
        children << child;
    }
    return children;
}

QList<QTextTable *> lineTables(QTextDocument *document)
{
    QList<QTextTable *> tables;
    for (const RootChild &child : rootChildren(document)) {
        if (child.table)
            tables << child.table;
    }
    return tables;
}

QTextTable *nestedTable(QTextTable *line, int column)
{
    const QTextTableCell cell = line->cellAt(0, column);
    for (QTextFrame *frame : line->childFrames()) {
        if (line->cellAt(frame->firstPosition()) == cell)
            return qobject_cast<QTextTable *>(frame);
    }
    return nullptr;
}

QList<double> widthsOf(QTextTable *table)
{
    QList<double> widths;
    for (const QTextLength &length : table->format().columnWidthConstraints()) {
        if (length.type() != QTextLength::FixedLength)
            return {};
        widths << length.rawValue();
    }
    return widths;
}

bool fuzzyEqual(const QList<double> &a, const QList<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (qAbs(a.at(i) - b.at(i)) > 1e-6)
            return false;
    }
    return true;
}

// A one-line row of text under the others: its top shows where the line
// above it ends.
bool addClosingLine(ReportWriter &writer)
{
    ReportWriter::LineFormat closing;
    closing.height = 0.58;
    return writer.newLine(closing) && writer.addText(text(QStringLiteral("End")), sized(16, 0.58));
}

QImage picture(int width, int height)
{
    return filledImage(width, height, Qt::darkGreen);
}

// A titled table of `rows` rows of two columns, a parameter and its value,
// at the editor's row heights.
ReportWriter::TableContent parameterTable(int rows)
{
    ReportWriter::TableContent table;
    table.rows = rows;
    table.columns = 2;
    table.title = QStringLiteral("Parameters");
    table.rowHeights << 0.58;
    for (int r = 0; r < rows; ++r) {
        table.cells << QStringLiteral("Emissivity %1").arg(r) << QStringLiteral("0.9%1").arg(r);
        table.rowHeights << 0.52;
    }
    table.columnWidths = {8.5, 8.5};
    return table;
}

} // namespace

class ReportLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void columnWidths_data();
    void columnWidths();
    void emptyLinesAndPageBreaks();
    void textCellFormat();
    void wrappedTextKeepsTheEditorsLines();
    void tableTitleAndAlignments_data();
    void tableTitleAndAlignments();
    void emptyTables_data();
    void emptyTables();
    void imageSizes();
    void rowsSitWhereTheEditorHasThem();
    void longTableKeepsTheEditorsRows();
    void stackedLinesKeepTheEditorsBottoms();
    void rowsInTheBottomMarginStayOnTheirSheet();
    void tableOverASheetEndPushesTheNextLine();
    void linesHoldingTablesKeepTheirRowHeights();
    void lineStartingASheetBeginsIt();
    void rowsEndingNearTheFootTakeNoBlankSheet_data();
    void rowsEndingNearTheFootTakeNoBlankSheet();

private:
    ReportTestEnvironment *m_env = nullptr;
    QTemporaryDir m_dir;
};

void ReportLayoutTest::initTestCase()
{
    m_env = new ReportTestEnvironment;
}

void ReportLayoutTest::cleanupTestCase()
{
    delete m_env;
}

void ReportLayoutTest::columnWidths_data()
{
    QTest::addColumn<QList<double>>("cellWidthsCm");
    QTest::addColumn<QList<double>>("columnPixels");

    const double cm = 37.79520;
    QTest::newRow("one cell takes the whole width") << QList<double>({5}) << QList<double>({kContentWidth});
    QTest::newRow("last cell takes the rest") << QList<double>({5, 4, 2})
                                              << QList<double>({5 * cm, 4 * cm, kContentWidth - 9 * cm});
    QTest::newRow("negative width counts as 0") << QList<double>({-3, 2}) << QList<double>({0, kContentWidth});
    QTest::newRow("wider than the page") << QList<double>({12, 9, 3}) << QList<double>({12 * cm, 9 * cm, 0});
}

void ReportLayoutTest::columnWidths()
{
    QFETCH(QList<double>, cellWidthsCm);
    QFETCH(QList<double>, columnPixels);

    ReportWriter writer(m_dir.filePath(QStringLiteral("widths.odt")));
    writer.newPage();
    writer.newLine(ReportWriter::LineFormat());
    for (double width : cellWidthsCm)
        QVERIFY(writer.addText(text(QStringLiteral("x")), sized(width)));
    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QCOMPARE(document->pageSize(), QSizeF(793.6992, 1122.51744));
    QCOMPARE(document->documentMargin(), 75.5904);
    const QList<QTextTable *> tables = lineTables(document.get());
    QCOMPARE(tables.size(), 1);
    QVERIFY2(fuzzyEqual(widthsOf(tables.first()), columnPixels), qPrintable(QString::number(widthsOf(tables.first()).value(0))));
    QCOMPARE(tables.first()->format().borderStyle(), QTextFrameFormat::BorderStyle_None);
    QVERIFY(!tables.first()->format().hasProperty(QTextFormat::FrameHeight));
}

void ReportLayoutTest::emptyLinesAndPageBreaks()
{
    ReportWriter writer(m_dir.filePath(QStringLiteral("pages.odt")));
    for (int page = 0; page < 3; ++page) {
        writer.newPage();
        writer.newLine(ReportWriter::LineFormat());
        writer.addText(text(QStringLiteral("page %1").arg(page)), sized(17));
        writer.newLine(ReportWriter::LineFormat()); // stays without cells
        writer.newLine(ReportWriter::LineFormat());
        writer.addText(text(QStringLiteral("end %1").arg(page)), sized(17));
    }
    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    const QList<RootChild> children = rootChildren(document.get());
    QCOMPARE(lineTables(document.get()).size(), 6);

    // Per page: table, block after it, the empty line, table, block after it;
    // the block that breaks the page carries the next page's first table.
    QString shape;
    for (const RootChild &child : children) {
        if (child.table)
            shape += QLatin1Char('T');
        else if (child.block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            shape += QLatin1Char('B');
        else
            shape += QLatin1Char(child.block.length() == 1 ? 'e' : 'x');
    }
    QCOMPARE(shape, QStringLiteral("eTeeTeBTeeTeBTeeTe"));
}

void ReportLayoutTest::textCellFormat()
{
    const double cm = 37.7952;
    ReportWriter writer(m_dir.filePath(QStringLiteral("text.odt")));
    writer.newPage();
    ReportWriter::LineFormat tall;
    tall.height = 1;
    writer.newLine(tall);
    ReportWriter::Format format = sized(6);
    format.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    format.font.setItalic(true);
    writer.addText(text(QStringLiteral("left")), sized(6));
    // The editor's lines 5.3 mm apart, 0.4 mm in from the cell's edges.
    ReportWriter::TextContent centred = text(QStringLiteral("centred"));
    centred.linePitch = 0.53;
    centred.margin = 0.04;
    writer.addText(centred, format);
    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QTextTable *table = lineTables(document.get()).value(0);
    QVERIFY(table);
    // The 1 cm line and its two 0.9 mm row margins.
    QVERIFY(qAbs(table->format().height().rawValue() - cm * 1.18) < 1e-3);
    const QTextBlock block = table->cellAt(0, 1).firstCursorPosition().block();
    QCOMPARE(block.text(), QStringLiteral("centred"));
    QCOMPARE(int(block.blockFormat().alignment()), int(Qt::AlignHCenter | Qt::AlignVCenter));
    // Lines at the editor's distance, whatever the row's height.
    QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    QVERIFY(qAbs(block.blockFormat().lineHeight() - 0.53 * cm) < 1e-6);
    // Within its own 6 cm of the 11 cm its last column has, a margin in.
    const QTextTableCellFormat padded = table->cellAt(0, 1).format().toTableCellFormat();
    QVERIFY(qAbs(padded.leftPadding() - 0.04 * cm) < 1e-6);
    QVERIFY(qAbs(padded.rightPadding() - 5.04 * cm) < 1e-6);
    QVERIFY(qAbs(padded.topPadding() - 0.13 * cm) < 1e-6);
    // Without the editor's lines, a text keeps its font's own line height.
    const QTextBlock left = table->cellAt(0, 0).firstCursorPosition().block();
    QCOMPARE(left.blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight));
    const QTextCharFormat charFormat = block.begin().fragment().charFormat();
    QVERIFY(charFormat.fontItalic());
    QCOMPARE(charFormat.fontPointSize(), 9.0);
}

// A title of three lines, as the editor sets it: 34 points in a 16.64 cm
// cell, lines 1.41 cm apart, 0.4 mm in from the cell's edges, in a row of
// eight grid units. The lines stand as far apart as the editor's, and the
// next row starts where the editor's does, not a row's height per line.
void ReportLayoutTest::wrappedTextKeepsTheEditorsLines()
{
    const double cm = 37.7952;
    const double rowMargin = 0.09 * cm;
    const double pitch = 1.41;
    ReportWriter writer(m_dir.filePath(QStringLiteral("wrapped.pdf")));
    QVERIFY(writer.write());
    writer.newPage();
    ReportWriter::LineFormat titleLine;
    titleLine.height = 8 * 0.58;
    writer.newLine(titleLine);
    ReportWriter::TextContent title = text(QStringLiteral("Window frame, office 1.07 - thermal bridge at the lower corner"));
    title.linePitch = pitch;
    title.margin = 0.04;
    ReportWriter::Format format = sized(16.64, 3 * pitch + 0.08);
    format.font.setPointSizeF(34);
    format.alignment = Qt::AlignHCenter;
    QVERIFY(writer.addText(title, format));
    QVERIFY(addClosingLine(writer));

    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QList<QTextTable *> lines = lineTables(document.get());
    QCOMPARE(lines.size(), 2);
    const double top = layout->frameBoundingRect(lines.at(0)).top();
    const QTextBlock block = lines.at(0)->cellAt(0, 0).firstCursorPosition().block();
    QCOMPARE(block.layout()->lineCount(), 3);
    for (int i = 1; i < 3; ++i) {
        const double apart = block.layout()->lineAt(i).y() - block.layout()->lineAt(0).y();
        QVERIFY2(qAbs(apart - i * pitch * cm) <= 0.5,
                 qPrintable(QStringLiteral("line %1 stands %2 px below the first, the editor's %3 px")
                                .arg(i + 1).arg(apart).arg(i * pitch * cm)));
    }
    // The text engine's frame of a line of text is up to a pixel and a half
    // higher than its lines, and the next line follows the frame.
    const double next = layout->frameBoundingRect(lines.at(1)).top() - top;
    const double editorNext = titleLine.height * cm + 2 * rowMargin;
    QVERIFY2(qAbs(next - editorNext) <= 2.0,
             qPrintable(QStringLiteral("the next row at %1 px, the editor's at %2 px").arg(next).arg(editorNext)));
    writer.close(false);
}

void ReportLayoutTest::tableTitleAndAlignments_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<int>>("alignments");
    QTest::addColumn<QList<int>>("cellAlignments"); // of the four body cells

    const int center = Qt::AlignHCenter | Qt::AlignVCenter;
    QTest::newRow("titled, complete") << "Results" << QList<int>({4, 1, 2, 4, 1}) << QList<int>({1, 2, 4, 1});
    QTest::newRow("titled, entries missing") << "Results" << QList<int>({center, 2}) << QList<int>({2, center, center, center});
    QTest::newRow("untitled, entries missing") << "" << QList<int>({2}) << QList<int>({2, 0x81, 0x81, 0x81});
    QTest::newRow("untitled, no entries") << "" << QList<int>() << QList<int>({0x81, 0x81, 0x81, 0x81});
}

void ReportLayoutTest::tableTitleAndAlignments()
{
    QFETCH(QString, title);
    QFETCH(QList<int>, alignments);
    QFETCH(QList<int>, cellAlignments);

    ReportWriter writer(m_dir.filePath(QStringLiteral("table.odt")));
    writer.newPage();
    writer.newLine(ReportWriter::LineFormat());
    writer.addText(text(QStringLiteral("before")), sized(4));
    ReportWriter::TableContent table;
    table.rows = 2;
    table.columns = 2;
    table.title = title;
    table.cells = QStringList({"a", "b", "c", "d"});
    table.alignments = alignments;
    ReportWriter::Format format = sized(10);
    format.alignment = Qt::AlignHCenter;
    QVERIFY(writer.addTable(table, format));
    std::unique_ptr<QTextDocument> document(writer.layoutDocument());

    QTextTable *line = lineTables(document.get()).value(0);
    QVERIFY(line);
    QTextTable *nested = nestedTable(line, 1);
    QVERIFY(nested);
    QVERIFY(!nestedTable(line, 0));
    const bool titled = !title.isEmpty();
    QCOMPARE(nested->rows(), titled ? 3 : 2);
    QCOMPARE(nested->columns(), 2);
    QCOMPARE(nested->format().borderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(int(nested->format().alignment()), int(Qt::AlignHCenter));
    QVERIFY(fuzzyEqual(widthsOf(nested), {5 * 37.7952, 5 * 37.7952}));
    if (titled) {
        const QTextTableCell titleCell = nested->cellAt(0, 0);
        QCOMPARE(titleCell.columnSpan(), 2);
        const QTextBlock block = titleCell.firstCursorPosition().block();
        QCOMPARE(block.text(), title);
        QCOMPARE(int(block.blockFormat().alignment()), alignments.value(0));
        const QTextCharFormat titleFormat = block.begin().fragment().charFormat();
        QCOMPARE(titleFormat.fontWeight(), int(QFont::Bold));
        QCOMPARE(titleFormat.fontPointSize(), 9.0); // the cells' size, as the editor paints it
    }
    const int firstBodyRow = titled ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        const QTextBlock block = nested->cellAt(firstBodyRow + k / 2, k % 2).firstCursorPosition().block();
        QCOMPARE(block.text(), table.cells.at(k));
        QCOMPARE(int(block.blockFormat().alignment()), cellAlignments.at(k));
        // A long text wraps inside its cell rather than running out of it.
        QVERIFY(!block.blockFormat().nonBreakableLines());
        QCOMPARE(block.blockFormat().leftMargin(), 0.0);
        QCOMPARE(block.begin().fragment().charFormat().fontWeight(), int(QFont::Normal));
    }
}

void ReportLayoutTest::emptyTables_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("nestedRows"); // -1: no nested table

    QTest::newRow("no rows, no title") << "" << 0 << 3 << -1;
    QTest::newRow("no columns, no title") << "" << 2 << 0 << -1;
    QTest::newRow("no columns, title") << "T" << 2 << 0 << 1;
    QTest::newRow("no rows, title") << "T" << 0 << 2 << 1;
}

void ReportLayoutTest::emptyTables()
{
    QFETCH(QString, title);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, nestedRows);

    ReportWriter writer(m_dir.filePath(QStringLiteral("empty.odt")));
    writer.newPage();
    writer.newLine(ReportWriter::LineFormat());
    ReportWriter::TableContent table;
    table.rows = rows;
    table.columns = columns;
    table.title = title;
    table.cells = QStringList({"lost"});
    QVERIFY(writer.addTable(table, sized(8)));
    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QTextTable *line = lineTables(document.get()).value(0);
    QVERIFY(line);
    QTextTable *nested = nestedTable(line, 0);
    if (nestedRows < 0) {
        QVERIFY(!nested);
        QVERIFY(!document->toPlainText().contains(QStringLiteral("lost")));
        return;
    }
    QVERIFY(nested);
    QCOMPARE(nested->rows(), nestedRows);
    QCOMPARE(nested->columns(), 1);
    QVERIFY(fuzzyEqual(widthsOf(nested), {8 * 37.7952}));
    QCOMPARE(nested->cellAt(0, 0).firstCursorPosition().block().text(), title);
}

void ReportLayoutTest::imageSizes()
{
    ReportWriter writer(m_dir.filePath(QStringLiteral("images.pdf")));
    QVERIFY(writer.write());
    const QUrl sizedUrl = writer.addResource(QSizeF(8, 6), picture(640, 480));
    const QUrl freeUrl = writer.addResource(QSizeF(4, 3), picture(640, 480));
    writer.newPage();
    writer.newLine(ReportWriter::LineFormat());
    ReportWriter::ImageContent image;
    image.url = sizedUrl;
    ReportWriter::Format format = sized(8, 6);
    format.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    QVERIFY(writer.addImage(image, format));
    image.url = freeUrl;
    QVERIFY(writer.addImage(image, sized(-1, -1)));
    writer.waitForGenerateFinished();
    std::unique_ptr<QTextDocument> document(writer.layoutDocument());

    QTextTable *line = lineTables(document.get()).value(0);
    QVERIFY(line);
    QList<QTextImageFormat> images;
    for (int c = 0; c < 2; ++c) {
        const QTextBlock block = line->cellAt(0, c).firstCursorPosition().block();
        const QTextCharFormat charFormat = block.begin().fragment().charFormat();
        QVERIFY(charFormat.isImageFormat());
        images << charFormat.toImageFormat();
    }
    QCOMPARE(images.at(0).name(), sizedUrl.toLocalFile());
    QCOMPARE(images.at(0).width(), 8 * 37.7952);
    QCOMPARE(images.at(0).height(), 6 * 37.7952);
    QCOMPARE(images.at(0).intProperty(Ovrana::QTextOdfWriter::imageAlignmentProperty),
             int(Qt::AlignHCenter | Qt::AlignVCenter));
    // Sized from its file: written at 4 x 3 cm = 151 x 113 px.
    QVERIFY(qAbs(images.at(1).width() - 151) < 1e-6);
    QVERIFY(qAbs(images.at(1).height() - 113) < 1e-6);
    writer.close(false);
}

// Rows follow each other without gaps, each with the editor's 0.9 mm
// above and below its cells; tables take the editor's column widths.
void ReportLayoutTest::rowsSitWhereTheEditorHasThem()
{
    const double cm = 37.7952;
    ReportWriter writer(m_dir.filePath(QStringLiteral("rows.pdf")));
    QVERIFY(writer.write());
    const QUrl first = writer.addResource(QSizeF(8, 6), picture(640, 480));
    const QUrl second = writer.addResource(QSizeF(8, 4), picture(640, 480));
    writer.waitForGenerateFinished();
    writer.newPage();
    writer.newLine(ReportWriter::LineFormat());
    ReportWriter::Format title = sized(17, 1.16);
    title.font.setPointSize(34);
    QVERIFY(writer.addText(text(QStringLiteral("Inspection")), title));
    writer.newLine(ReportWriter::LineFormat());
    ReportWriter::ImageContent image;
    image.url = first;
    QVERIFY(writer.addImage(image, sized(8, 6)));
    image.url = second;
    QVERIFY(writer.addImage(image, sized(8, 4)));
    writer.newLine(ReportWriter::LineFormat());
    ReportWriter::TableContent table;
    table.rows = 3;
    table.columns = 2;
    table.title = QStringLiteral("Measurement");
    table.cells = QStringList({"a", "b", "c", "d", "e", "f"});
    table.rowHeights = {0.58, 0.58, 0.62, 0.7};
    table.columnWidths = {10, 7};
    QVERIFY(writer.addTable(table, sized(17, 2.48)));
    writer.newPage();
    writer.newLine(ReportWriter::LineFormat());
    image.url = first;
    QVERIFY(writer.addImage(image, sized(8, 6)));

    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QList<QTextTable *> lines = lineTables(document.get());
    QCOMPARE(lines.size(), 4);
    // The blocks around the line tables take (next to) no height.
    for (const RootChild &child : rootChildren(document.get())) {
        if (!child.table)
            QVERIFY(layout->blockBoundingRect(child.block).height() <= 2.0);
    }
    // The rows of the lines keep the editor's 0.9 mm above and below, as
    // padding inside the line (margins of neighbouring tables fall together).
    const double rowMargin = 0.09 * cm;
    for (QTextTable *line : lines) {
        const QTextTableCellFormat cell = line->cellAt(0, 0).format().toTableCellFormat();
        QVERIFY(qAbs(cell.topPadding() - rowMargin) < 1e-6);
        QVERIFY(qAbs(cell.bottomPadding() - rowMargin) < 1e-6);
        QCOMPARE(line->format().border(), 0.0);
    }
    QTextTable *nested = nestedTable(lines.at(2), 0);
    QVERIFY(nested);
    QVERIFY(fuzzyEqual(widthsOf(nested), {10 * cm, 7 * cm}));
    writer.close(false);
}

// A table of many rows whose editor heights are no whole pixels (52 page
// units are 19.65 px): the text engine sets rows in whole pixels, and each
// row's top must stay where the editor's is, not drift down the table.
void ReportLayoutTest::longTableKeepsTheEditorsRows()
{
    const double cm = 37.7952;
    ReportWriter writer(m_dir.filePath(QStringLiteral("long.pdf")));
    QVERIFY(writer.write());
    writer.newPage();
    ReportWriter::LineFormat lineFormat;
    ReportWriter::TableContent table;
    table.rows = 14;
    table.columns = 2;
    table.title = QStringLiteral("Expert temperature measurement");
    table.rowHeights << 0.58;
    for (int r = 0; r < table.rows; ++r) {
        table.cells << QStringLiteral("Rule %1:Emissivity").arg(r) << QStringLiteral("0.95");
        // Now and then a row of two lines, as a wrapped label makes it.
        table.rowHeights << (r % 4 == 1 ? 0.96 : 0.52);
    }
    table.columnWidths = {4.16, 4.16};
    double total = 0;
    for (double height : qAsConst(table.rowHeights))
        total += height;
    lineFormat.height = total;
    writer.newLine(lineFormat);
    QVERIFY(writer.addTable(table, sized(8.32, total)));

    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QTextTable *nested = nestedTable(lineTables(document.get()).at(0), 0);
    QVERIFY(nested);
    QCOMPARE(nested->rows(), table.rows + 1);
    auto rowTop = [&](int row) {
        const QTextTableCell cell = nested->cellAt(row, 0);
        return layout->blockBoundingRect(cell.firstCursorPosition().block()).top()
               - cell.format().toTableCellFormat().topPadding();
    };
    // From the table's top: its frame's and its first cell's borders are
    // drawn above the first cell, within the first row's height.
    const double first = rowTop(0) - 2 * nested->format().border();
    double editorTop = 0;
    for (int r = 1; r < nested->rows(); ++r) {
        editorTop += table.rowHeights.at(r - 1) * cm;
        const double off = rowTop(r) - first - editorTop;
        QVERIFY2(qAbs(off) <= 0.51, qPrintable(QStringLiteral("row %1 is %2 px off").arg(r).arg(off)));
    }
    writer.close(false);
}

// Line under line of tables, as a content page stacks its conditions,
// results and note: the text engine sets a bordered table a few pixels
// higher than the editor's row, and a table whose rows are lower than
// their texts higher still. Every third line has room under its table: it
// must end where the editor's row ends, not the excess added up down the
// page.
void ReportLayoutTest::stackedLinesKeepTheEditorsBottoms()
{
    const double cm = 37.7952;
    const double rowMargin = 0.09 * cm;
    ReportWriter writer(m_dir.filePath(QStringLiteral("stacked.pdf")));
    QVERIFY(writer.write());
    writer.newPage();
    QList<double> editorHeights;
    for (int n = 0; n < 12; ++n) {
        ReportWriter::TableContent table;
        table.rows = 2;
        table.columns = 2;
        table.title = QStringLiteral("Table %1").arg(n);
        table.cells = QStringList({"a", "b", "c", "d"});
        // Every third table has a row lower than its text needs, and
        // every third line room under its table.
        const double row = n % 3 == 1 ? 0.40 : 0.58;
        table.rowHeights = {0.58, row, 0.58};
        table.columnWidths = {8, 8};
        ReportWriter::LineFormat lineFormat;
        lineFormat.height = 0.58 + row + 0.58 + (n % 3 == 2 ? 0.5 : 0.0);
        writer.newLine(lineFormat);
        QVERIFY(writer.addTable(table, sized(16, lineFormat.height)));
        editorHeights << lineFormat.height * cm + 2 * rowMargin;
    }
    // A last line whose top shows where the one above it ends.
    QVERIFY(addClosingLine(writer));

    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QList<QTextTable *> lines = lineTables(document.get());
    QCOMPARE(lines.size(), editorHeights.size() + 1);
    const double first = layout->frameBoundingRect(lines.first()).top();
    double editorBottom = 0;
    double worst = 0;
    for (int n = 0; n < editorHeights.size(); ++n) {
        editorBottom += editorHeights.at(n);
        const double off = layout->frameBoundingRect(lines.at(n + 1)).top() - first - editorBottom;
        worst = qMax(worst, qAbs(off));
        // Tables come out higher than their rows (their rules, the whole
        // pixels): a line with room under its table takes that up, and
        // ends where the editor's row ends.
        if (n % 3 == 2)
            QVERIFY2(qAbs(off) <= 1.0, qPrintable(QStringLiteral("line %1 ends %2 px off").arg(n).arg(off)));
    }
    qInfo("a line ended at most %.2f px from the editor's row before a line with room", worst);
    writer.close(false);
}

// The editor's page shows its rows down to the page's bottom edge: rows
// that grew into the bottom margin stay on the page's sheet.
void ReportLayoutTest::rowsInTheBottomMarginStayOnTheirSheet()
{
    for (double picture : {20.0, 26.5}) {
        ReportWriter writer(m_dir.filePath(QStringLiteral("bottom.pdf")));
        QVERIFY(writer.write());
        const QUrl url = writer.addResource(QSizeF(8, picture), QImage(80, 100, QImage::Format_RGB32));
        writer.waitForGenerateFinished();
        for (int page = 0; page < 2; ++page) {
            writer.newPage();
            // Rows from the top margin down to 2.0 + 0.18 + picture cm.
            ReportWriter::LineFormat lineFormat;
            lineFormat.height = picture;
            writer.newLine(lineFormat);
            ReportWriter::ImageContent image;
            image.url = url;
            QVERIFY(writer.addImage(image, sized(8, picture)));
        }
        std::unique_ptr<QTextDocument> document(writer.layoutDocument());
        // One sheet per page: 26.5 cm end 0.5 cm above the page's edge.
        QCOMPARE(document->pageCount(), 2);
        writer.close(false);
    }
}

// A page taller than a sheet (its table's texts wrapped over many lines):
// the table runs on over the sheet's end, and the line after it starts
// below its last row, not over it.
void ReportLayoutTest::tableOverASheetEndPushesTheNextLine()
{
    ReportWriter writer(m_dir.filePath(QStringLiteral("over.pdf")));
    QVERIFY(writer.write());
    writer.newPage();
    ReportWriter::TableContent table;
    table.rows = 60;
    table.columns = 2;
    for (int r = 0; r < table.rows; ++r) {
        table.cells << QStringLiteral("Rule %1:Maximum temperature").arg(r) << QStringLiteral("61.5");
        table.rowHeights << 0.52;
    }
    table.columnWidths = {4.16, 4.16};
    ReportWriter::LineFormat lineFormat;
    lineFormat.height = 0.52 * table.rows;
    writer.newLine(lineFormat);
    QVERIFY(writer.addTable(table, sized(8.32, lineFormat.height)));
    ReportWriter::TableContent note;
    note.rows = 1;
    note.columns = 1;
    note.title = QStringLiteral("Note");
    note.cells << QString();
    note.rowHeights = {0.58, 0.52};
    lineFormat.height = 1.1;
    writer.newLine(lineFormat);
    QVERIFY(writer.addTable(note, sized(8.32, 1.1)));

    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QVERIFY(document->pageCount() >= 2);
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QList<QTextTable *> lines = lineTables(document.get());
    QCOMPARE(lines.size(), 2);
    QTextTable *rows = nestedTable(lines.at(0), 0);
    QTextTable *next = nestedTable(lines.at(1), 0);
    QVERIFY(rows && next);
    const QTextTableCell last = rows->cellAt(rows->rows() - 1, 0);
    const double lastBottom = layout->blockBoundingRect(last.firstCursorPosition().block()).bottom();
    const QTextTableCell title = next->cellAt(0, 0);
    const double nextTop = layout->blockBoundingRect(title.firstCursorPosition().block()).top();
    QVERIFY2(nextTop >= lastBottom, qPrintable(QStringLiteral("the next line's text at %1, the last row's at %2")
                                                    .arg(nextTop)
                                                    .arg(lastBottom)));
    writer.close(false);
}

// Lines whose tables fill their rows, as a content page stacks its
// conditions, results and note: every line as high as its editor row, so
// that each starts where the editor's row starts (within 0.3 mm), not the
// excess of the lines above added up.
void ReportLayoutTest::linesHoldingTablesKeepTheirRowHeights()
{
    const double cm = 37.7952;
    const double rowMargin = 0.09 * cm;
    ReportWriter writer(m_dir.filePath(QStringLiteral("held.pdf")));
    QVERIFY(writer.write());
    writer.newPage();
    QList<double> editorHeights;
    for (int n = 0; n < 8; ++n) {
        ReportWriter::TableContent table;
        table.rows = 1 + n % 3;
        table.columns = 2;
        table.title = QStringLiteral("Table %1").arg(n);
        table.rowHeights << 0.58;
        for (int r = 0; r < table.rows; ++r) {
            table.cells << QStringLiteral("Label %1").arg(r) << QStringLiteral("Value %1").arg(r);
            table.rowHeights << 0.52;
        }
        table.columnWidths = {8.5, 8.5};
        ReportWriter::LineFormat lineFormat;
        lineFormat.height = 0.58 + 0.52 * table.rows;
        writer.newLine(lineFormat);
        QVERIFY(writer.addTable(table, sized(17, lineFormat.height)));
        editorHeights << lineFormat.height * cm + 2 * rowMargin;
    }
    QVERIFY(addClosingLine(writer));

    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QList<QTextTable *> lines = lineTables(document.get());
    QCOMPARE(lines.size(), editorHeights.size() + 1);
    const double first = layout->frameBoundingRect(lines.first()).top();
    double editorTop = 0;
    double worst = 0;
    for (int n = 0; n < editorHeights.size(); ++n) {
        editorTop += editorHeights.at(n);
        const double off = layout->frameBoundingRect(lines.at(n + 1)).top() - first - editorTop;
        worst = qMax(worst, qAbs(off));
        QVERIFY2(qAbs(off) <= 0.03 * cm,
                 qPrintable(QStringLiteral("line %1 starts %2 mm off").arg(n + 1).arg(off / cm * 10, 0, 'f', 2)));
    }
    qInfo("a line started at most %.2f mm from the editor's row", worst / cm * 10);
    writer.close(false);
}

// A line the page starts a sheet with begins the next sheet under its top
// margin, the lines before it staying on theirs.
void ReportLayoutTest::lineStartingASheetBeginsIt()
{
    const double cm = 37.7952;
    ReportWriter writer(m_dir.filePath(QStringLiteral("sheets.pdf")));
    QVERIFY(writer.write());
    writer.newPage();
    for (int n = 0; n < 3; ++n) {
        ReportWriter::LineFormat lineFormat;
        lineFormat.height = 0.58;
        lineFormat.startsSheet = n == 2;
        QVERIFY(writer.newLine(lineFormat));
        QVERIFY(writer.addText(text(QStringLiteral("Line %1").arg(n)), sized(17, 0.58)));
    }
    writer.newPage();
    QVERIFY(addClosingLine(writer));

    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QCOMPARE(document->pageCount(), 3);
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QList<QTextTable *> lines = lineTables(document.get());
    QCOMPARE(lines.size(), 4);
    const double sheet = document->pageSize().height();
    const QList<int> sheets{0, 0, 1, 2};
    for (int n = 0; n < lines.size(); ++n) {
        const double top = layout->frameBoundingRect(lines.at(n)).top();
        QCOMPARE(int(top / sheet), sheets.at(n));
    }
    // Under the sheet's top margin, as the page's first line.
    const double top = layout->frameBoundingRect(lines.at(2)).top() - sheet;
    QVERIFY2(qAbs(top - layout->frameBoundingRect(lines.at(0)).top()) <= 0.01 * cm, qPrintable(QString::number(top)));
    writer.close(false);
}


void ReportLayoutTest::rowsEndingNearTheFootTakeNoBlankSheet_data()
{
    QTest::addColumn<double>("above"); // mm the page's last row ends above the sheet's foot
    QTest::addColumn<int>("kind");     // what that row holds: 0 a bordered table, 1 a text, 2 a picture
    QTest::addColumn<bool>("sheetEnd"); // the next row starts a sheet of the same page, else the next page

    for (double above : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0}) {
        QTest::newRow(qPrintable(QStringLiteral("table %1 mm above, page end").arg(above))) << above << 0 << false;
        QTest::newRow(qPrintable(QStringLiteral("table %1 mm above, sheet end").arg(above))) << above << 0 << true;
    }
    for (double above : {1.0, 4.0})
        QTest::newRow(qPrintable(QStringLiteral("text %1 mm above").arg(above))) << above << 1 << false;
    for (double above : {1.0, 4.0})
        QTest::newRow(qPrintable(QStringLiteral("picture %1 mm above").arg(above))) << above << 2 << false;
}

// A row that ends a few millimetres above its sheet's foot, the next row
// on the next sheet (a page's first, or a sheet the page's plan starts):
// the PDF has as many sheets as the plan, no blank one between, and the
// next row opens the second sheet.
void ReportLayoutTest::rowsEndingNearTheFootTakeNoBlankSheet()
{
    QFETCH(double, above);
    QFETCH(int, kind);
    QFETCH(bool, sheetEnd);
    if (!haveTool(QStringLiteral("pdfinfo")) || !haveTool(QStringLiteral("pdftotext")))
        QSKIP("pdfinfo or pdftotext is not installed (poppler-utils)");
    const QString path = m_dir.filePath(QStringLiteral("foot.pdf"));
    ReportWriter writer(path);
    QVERIFY(writer.write());
    // From the top margin (2 cm) two rows, each 0.18 cm of margins more
    // than its cells, down to 29.7 cm less `above`.
    const double lower = 0.58 + 0.52 * 4;
    const double upper = 29.7 - 2 - 2 * 0.18 - lower - above / 10;
    writer.newPage();
    ReportWriter::LineFormat lineFormat;
    lineFormat.height = upper;
    writer.newLine(lineFormat);
    ReportWriter::ImageContent image;
    image.url = writer.addResource(QSizeF(8, upper), picture(80, 100));
    QVERIFY(writer.addImage(image, sized(8, upper)));
    lineFormat.height = lower;
    writer.newLine(lineFormat);
    if (kind == 0) {
        QVERIFY(writer.addTable(parameterTable(4), sized(17, lower)));
    } else if (kind == 1) {
        QVERIFY(writer.addText(text(QStringLiteral("Closing remark")), sized(17, lower)));
    } else {
        ReportWriter::ImageContent low;
        low.url = writer.addResource(QSizeF(8, lower), picture(80, 30));
        QVERIFY(writer.addImage(low, sized(8, lower)));
    }
    if (sheetEnd) {
        ReportWriter::LineFormat next;
        next.height = 0.58;
        next.startsSheet = true;
        QVERIFY(writer.newLine(next));
        QVERIFY(writer.addText(text(QStringLiteral("Continued")), sized(16, 0.58)));
    }
    writer.newPage();
    QVERIFY(addClosingLine(writer));
    writer.waitForGenerateFinished();
    QVERIFY(writer.writeDocument());
    QVERIFY(writer.close(true));

    const int sheets = sheetEnd ? 3 : 2;
    QCOMPARE(pdfPageCount(path), sheets);
    auto wordsOf = [&path](int sheet) {
        QStringList words;
        for (const PdfWord &word : pdfPageWords(path, sheet))
            words << word.text;
        return words;
    };
    if (kind == 0)
        QVERIFY(wordsOf(1).contains(QStringLiteral("Parameters")));
    if (kind == 1)
        QVERIFY(wordsOf(1).contains(QStringLiteral("Closing")));
    if (sheetEnd)
        QCOMPARE(wordsOf(2), QStringList{QStringLiteral("Continued")});
    QCOMPARE(wordsOf(sheets), QStringList{QStringLiteral("End")});
}

QTEST_MAIN(ReportLayoutTest)
#include "tst_report_layout.moc"
