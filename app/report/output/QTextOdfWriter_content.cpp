// content.xml of a report package: automatic styles and the body.
#include "app/report/output/QTextOdfWriter.h"

#include "app/report/output/QZipStreamStrategy.h"
#include "app/report/output/ResourceManager.h"
#include "senv/svc/util/WrappedText.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QVector>
#include <QXmlStreamWriter>

namespace Ovrana {

namespace {

// One value for each border side written in writeTableStyles, so neighbouring cells draw the same
// line.
const QString kBlackLine = QStringLiteral("0.002cm solid #000000");

// XML 1.0 allows tab, CR, LF and everything from U+0020 except lone
// surrogates, U+FFFE and U+FFFF.
QString xmlSafe(const QString &text)
{
    // Text is checked by UTF-16 unit, but a surrogate pair is kept or dropped as a whole. Refused
    // characters vanish without a placeholder: "A", U+0001, "B" gives "AB", so the result can be
    // shorter than the input and positions in the input don't carry over to it.
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate()) {
            // A high surrogate followed by its low half is copied as two units, and the inner ++i
            // steps over the low half so that the next turn doesn't take it for a lone one. A high
            // surrogate at the end of the text or before another character is dropped.
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out.append(c);
                out.append(text.at(++i));
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        if (u < 0x20 && u != 0x09 && u != 0x0a && u != 0x0d)
            continue;
        if (u == 0xfffe || u == 0xffff)
            continue;
        out.append(c);
    }
    return out;
}

// Column 0 gives A, column 2 gives C, column 25 gives Z. The letter is part of the column and cell
// style names, and both the styles and the body build them through this function, so the two sides
// agree.
QString columnLetter(int column)
{
    return QString(QChar(ushort('A' + column)));
}

// Tables of the same look share one format index, yet not their row count:
// each table gets styles of its own, named by its place in the document.
QString tableStyleName(int tableNumber)
{
    // Table 3 gets the name T3; its first column adds a letter (T3.A), its first row a number
    // (T3.0) and its first cell both (T3.A.0). The body repeats these patterns, so a change of
    // naming must be made in writeTableStyles and writeFrame together.
    return QStringLiteral("T%1").arg(tableNumber);
}

// The border style alone decides, not the border's width. The answer picks how a table's rows get
// their height and whether the table can take part in the carrying of space between lines.
bool hasBorder(const QTextTableFormat &format)
{
    return format.borderStyle() != QTextFrameFormat::BorderStyle_None;
}

// One child of a frame: a block or a nested frame.
struct Position
{
    QTextBlock block;
    // Null means that the entry is a paragraph and block holds it; when a frame is set, block
    // stays invalid. Callers test frame first.
    QTextFrame *frame = nullptr;
};

// Lists direct children only; callers go down into nested frames themselves. For a table the
// iterator runs through the paragraphs of its cells one after the other, since a cell is not a
// frame of its own, so one list covers the whole table.
QVector<Position> positionsOf(QTextFrame *frame)
{
    QVector<Position> positions;
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        Position position;
        position.frame = it.currentFrame();
        if (!position.frame)
            position.block = it.currentBlock();
        positions.append(position);
    }
    return positions;
}

// What the body holds of a frame, in order: the root frame without the
// document's first paragraph, a table without the empty paragraphs that
// surround a table nested in one of its cells.
QVector<Position> writtenPositions(QTextFrame *frame)
{
    const QVector<Position> all = positionsOf(frame);
    // The first entry is dropped from a plain frame whatever it holds; mid(1) of a single entry
    // gives an empty list.
    if (!qobject_cast<QTextTable *>(frame))
        return all.mid(1);
    QVector<Position> positions;
    for (int i = 0; i < all.size(); ++i) {
        const Position &position = all.at(i);
        if (!position.frame) {
            // A paragraph is left out because of its neighbours, and its text is not looked at. In
            // a cell holding paragraph, table, paragraph at indices 0, 1 and 2, index 0 goes
            // because a frame follows it, index 1 stays, and index 2 goes because a frame precedes
            // it.
            if (i + 1 < all.size() && all.at(i + 1).frame)
                continue;
            if (i >= 2 && all.at(i - 1).frame)
                continue;
        }
        positions.append(position);
    }
    return positions;
}

// The paragraphs the body holds, at any depth.
void collectWrittenBlocks(QVector<QTextBlock> &blocks, QTextFrame *frame)
{
    // Uses the same filter as writeFrame, so the paragraphs gathered for styles are the ones the
    // body will ask a style for.
    for (const Position &position : writtenPositions(frame)) {
        if (position.frame)
            collectWrittenBlocks(blocks, position.frame);
        else
            blocks.append(position.block);
    }
}

// The cell of a table that starts at (row, column); a cell covered by a
// merged one gives an invalid cell.
QTextTableCell startingCell(QTextTable *table, int row, int column)
{
    // For a place covered by a merged cell, cellAt answers with the merged cell itself, whose row
    // and column are those of its start. With a cell merged over rows 2 and 3 of column 1, asking
    // for (3, 1) returns row 2, which differs, so the result is invalid.
    const QTextTableCell cell = table->cellAt(row, column);
    return cell.row() == row && cell.column() == column ? cell : QTextTableCell();
}

// Both paddings must be set on the format. A padding set to zero counts as set, while one that was
// left at its default does not, which is why the properties are tested and not the values.
bool hasVerticalPaddings(const QTextTableCellFormat &format)
{
    return format.hasProperty(QTextFormat::TableCellTopPadding)
        && format.hasProperty(QTextFormat::TableCellBottomPadding);
}

// How high the document sets a cell of a bordered table whose paddings hold
// its row's height: the paddings, the lines of each paragraph (wrapped to
// the cell's width as the document's text engine wraps them) and the rule
// between rows.
double cellHeight(const QTextTableCell &cell, const QVector<QTextLength> &widths, double border)
{
    // The width left for text is the sum of the spanned columns less the side paddings and the
    // border. The height starts with the vertical paddings and the border, then grows by each
    // paragraph's lines: paddings of 3 and 3, a border of 1 and two lines of 12 give 31.
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    double width = 0;
    for (int c = cell.column(); c < cell.column() + cell.columnSpan() && c < widths.size(); ++c)
        width += widths.at(c).rawValue();
    width -= format.leftPadding() + format.rightPadding() + border;
    double height = format.topPadding() + format.bottomPadding() + border;
    // Kept as the end mark of the loop: block.next() walks the whole document, so without the
    // break at this block the sum would run on into the following cells.
    const QTextBlock last = cell.lastCursorPosition().block();
    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
        // Each format makes a font of its own: nothing shared with the
        // threads that use the report's fonts.
        QFont font = block.charFormat().font();
        // The text is wrapped with the font of its first fragment, which can differ from the
        // paragraph's own. An empty paragraph has no fragment and keeps the font of its block
        // format.
        QTextBlock::iterator first = block.begin();
        if (!first.atEnd())
            font = first.fragment().charFormat().font();
        const QTextBlockFormat blockFormat = block.blockFormat();
        // A paragraph that keeps the editor's lines has one more line than
        // line separators.
        int lines = block.text().count(QChar::LineSeparator) + 1;
        // Only paragraphs that may break are laid out against the cell's width, and this count
        // replaces the one from the line separators. An empty text can lay out to no line at all,
        // but still takes one line of height, hence the qMax.
        if (!blockFormat.nonBreakableLines()) {
            QTextLayout layout;
            layOutWrapped(layout, block.text(), font, width);
            lines = qMax(1, layout.lineCount());
        }
        // A fixed line height wins over the font. Otherwise the height comes from the block's own
        // character format, not from the fragment font used for wrapping.
        const double lineHeight = blockFormat.lineHeightType() == QTextBlockFormat::FixedHeight
            ? blockFormat.lineHeight()
            : QFontMetricsF(block.charFormat().font()).height();
        height += lines * lineHeight;
        if (block == last)
            break;
    }
    return height;
}

// The font size a paragraph has of its own, -1 for none.
double ownFontSize(const QTextBlock &block)
{
    // The result is half of the key to a paragraph style. The style pass and writeBlock both get
    // it here, so the same paragraph gives exactly the same number in both places, which a lookup
    // by a floating-point value needs.
    const QTextCharFormat chars = block.charFormat();
    return chars.hasProperty(QTextFormat::FontPointSize) ? chars.fontPointSize() : -1;
}

} // namespace

// Writes the XML to the strategy's contentDevice, not to device, which is merely made ready. It
// returns false before writing anything if device can't be opened, or if the strategy, its content
// device or the document is missing; a null device by itself is no failure.
bool QTextOdfWriter::writeAll(const QTextDocument *textDocument)
{
    if (device && !device->isWritable() && !device->open(QIODevice::WriteOnly)) {
        qWarning() << "QTextOdfWriter::writeAll: the device can not be opened for writing";
        return false;
    }
    if (!strategy || !strategy->contentDevice || !textDocument)
        return false;
    document = textDocument;

    QXmlStreamWriter writer(strategy->contentDevice);
    // With no codec set, QXmlStreamWriter keeps its default of UTF-8.
    if (codec)
        writer.setCodec(codec);
    // Automatic formatting puts line breaks and indentation between elements. That is harmless
    // between tables and rows, but inside a paragraph it would count as text, so writeBlock has to
    // suppress it there.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);

    // No element is open yet, so the writer holds these declarations back and puts them on the
    // root element, where they cover the whole document.
    writer.writeNamespace(officeNamespace, QStringLiteral("office"));
    writer.writeNamespace(textNamespace, QStringLiteral("text"));
    writer.writeNamespace(styleNamespace, QStringLiteral("style"));
    writer.writeNamespace(foNamespace, QStringLiteral("fo"));
    writer.writeNamespace(tableNamespace, QStringLiteral("table"));
    writer.writeNamespace(drawNamespace, QStringLiteral("draw"));
    writer.writeNamespace(xlinkNamespace, QStringLiteral("xlink"));
    writer.writeNamespace(svgNamespace, QStringLiteral("svg"));
    writer.writeStartDocument();
    writer.writeStartElement(officeNamespace, QStringLiteral("document-content"));
    writer.writeAttribute(officeNamespace, QStringLiteral("version"), QStringLiteral("1.2"));

    // Carries what the style pass decides over to the body: table numbers, paragraph style names,
    // and which rows and cells have a style. The styles must therefore be written before
    // writeFrame runs, which is also the order the format asks for.
    StylePass pass;
    writeAutomaticStyles(writer, textDocument, pass);

    writer.writeStartElement(officeNamespace, QStringLiteral("body"));
    writer.writeStartElement(officeNamespace, QStringLiteral("text"));
    writeFrame(writer, textDocument->rootFrame(), pass);
    writer.writeEndElement(); // text
    writer.writeEndElement(); // body
    writer.writeEndElement(); // document-content
    writer.writeEndDocument();
    // Deflated here, on the writing thread, rather than where the package
    // is finished (the GUI thread).
    if (!writer.hasError())
        strategy->prepareContent();
    // The writer stops at its first failed write (or text its codec cannot
    // encode): the member is cut, so the package must not be put in place.
    return !writer.hasError();
}

// A table is added before the tables nested in it, and siblings follow in document order. That
// order gives the tables their numbers. Frames that are not tables are not added, but their
// children are still searched.
void QTextOdfWriter::collectTables(QList<QTextTable *> &tables, QTextFrame *frame) const
{
    if (QTextTable *table = qobject_cast<QTextTable *>(frame))
        tables.append(table);
    const QList<QTextFrame *> children = frame->childFrames();
    for (QTextFrame *child : children)
        collectTables(tables, child);
}

// Works in three steps: it decides how space moves between the line tables, then numbers the
// tables and writes their styles, and last writes the styles for paragraphs, pictures and text.
// The table step relies on carriedAbove from the first, and the last step leaves out the formats
// the table step has marked as handled.
void QTextOdfWriter::writeAutomaticStyles(QXmlStreamWriter &writer, const QTextDocument *textDocument,
                                          StylePass &pass)
{
    writer.writeStartElement(officeNamespace, QStringLiteral("automatic-styles"));

    // The space the editor leaves under a line's cells goes over the next
    // line's cells on the same sheet: the office suite moves a line to the
    // next sheet when that space does not fit, the editor's page holds
    // cells down to its bottom margin.
    double carry = 0;
    // With lines whose bottom paddings are 4, 2 and 3, the first gets 0 above it, the second 4 and
    // the third 2. Only the top level is walked, so nested tables neither take nor give space.
    for (const Position &position : writtenPositions(textDocument->rootFrame())) {
        // A paragraph that starts a new page clears the space, since the line above it is then on
        // another sheet. Other paragraphs leave it standing for the next line.
        if (!position.frame) {
            if (position.block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                carry = 0;
            continue;
        }
        // Bordered tables and other frames are passed over without changing the carried space.
        auto *line = qobject_cast<QTextTable *>(position.frame);
        if (!line || hasBorder(line->format()))
            continue;
        double below = 0;
        bool padded = false;
        for (int c = 0; c < line->columns(); ++c) {
            const QTextTableCellFormat cellFormat = line->cellAt(0, c).format().toTableCellFormat();
            padded = padded || hasVerticalPaddings(cellFormat);
            below = qMax(below, cellFormat.bottomPadding());
        }
        // A line is a table of one row with at least one cell that has both vertical paddings.
        // Other borderless tables keep their own spacing, and the carried space waits for the next
        // line.
        if (line->rows() != 1 || !padded)
            continue;
        // The entry is made even when the space is 0: its presence alone tells writeTableStyles
        // that this table's bottom padding moves to the next line.
        pass.carriedAbove.insert(line, carry);
        carry = below;
    }

    QList<QTextTable *> tables;
    collectTables(tables, textDocument->rootFrame());
    for (QTextTable *table : qAsConst(tables)) {
        // Numbers start at 1. The number must be in the map before the next call, because
        // writeTableStyles reads it to name everything it writes.
        pass.tableNumbers.insert(table, pass.tableNumbers.size() + 1);
        writeTableStyles(writer, table, pass);
    }

    // Indices of the formats that get a style named after the index. A set, because many
    // paragraphs and fragments share a format, and one style name may be written just once.
    QSet<int> otherFormats;
    // Each paragraph style holds the font size its blocks have of their
    // own: blocks of one format but other sizes (a picture's, and an empty
    // cell beside a row that goes on over sheets) get a style each, or the
    // picture's line took the office suite's default font and its row grew.
    QVector<QTextBlock> written;
    collectWrittenBlocks(written, textDocument->rootFrame());
    QHash<int, QList<double>> blockFontSizes;
    for (const QTextBlock &block : qAsConst(written)) {
        // The first size met for format 5 is named p5, the next different one p5.1, then p5.2. The
        // size -1, for a paragraph without a size of its own, counts as a size like the others.
        const int index = block.blockFormatIndex();
        const double size = ownFontSize(block);
        QList<double> &sizes = blockFontSizes[index];
        if (!sizes.contains(size)) {
            pass.paragraphStyles.insert(qMakePair(index, size),
                                        sizes.isEmpty() ? QStringLiteral("p%1").arg(index)
                                                        : QStringLiteral("p%1.%2").arg(index).arg(sizes.size()));
            sizes.append(size);
        }
    }
    // This walk takes in every block of the document, also those the body leaves out, along with
    // the character format of each block and of each fragment in it.
    for (QTextBlock block = textDocument->begin(); block.isValid(); block = block.next()) {
        otherFormats.insert(block.blockFormatIndex());
        otherFormats.insert(block.charFormatIndex());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            otherFormats.insert(it.fragment().charFormatIndex());
    }
    // The formats of tables and their cells already went into the styles written by
    // writeTableStyles.
    otherFormats.subtract(pass.handledFormats);

    // The position in this list is the format index. An index outside it gives an invalid format,
    // which fits none of the branches below and so writes nothing.
    const QVector<QTextFormat> formats = textDocument->allFormats();
    // A set has no fixed order, so the order of these styles can differ between runs; nothing
    // depends on it, as the body refers to styles by name.
    for (int index : qAsConst(otherFormats)) {
        // Cell formats and image formats are character formats too in Qt. They have to be tested
        // before isCharFormat, or a picture would get a text style in place of its graphic style.
        const QTextFormat format = formats.value(index);
        if (format.isBlockFormat()) {
            // A format of no written block still gets its plain style.
            const QList<double> sizes = blockFontSizes.value(index, {-1.0});
            // One style for each font size found with this format, under the name that writeBlock
            // will look up with the same index and size.
            for (double size : sizes)
                writeParagraphStyle(writer, format.toBlockFormat(), index, size, pass.paragraphStyle(index, size));
        } else if (format.isTableCellFormat())
            continue;
        else if (format.isImageFormat())
            writeGraphicStyle(writer, format.toImageFormat(), index);
        else if (format.isCharFormat())
            writeTextStyle(writer, format.toCharFormat(), index);
    }

    writer.writeEndElement(); // automatic-styles
}

// Writes one style for the table, one for each column, and then, row by row, the row's style if it
// has a height and the styles of its cells. What it leaves in the pass (cellStyledTables and
// rowStyles) tells writeFrame which style names exist.
void QTextOdfWriter::writeTableStyles(QXmlStreamWriter &writer, QTextTable *table, StylePass &pass)
{
    const int rows = table->rows();
    const int columns = table->columns();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            pass.handledFormats.insert(table->cellAt(r, c).tableCellFormatIndex());
    }
    pass.handledFormats.insert(table->formatIndex());
    const int n = pass.tableNumbers.value(table);

    const QTextTableFormat format = table->format();
    // The list can be shorter than the number of columns, so each use of it below is checked
    // against its size.
    const QVector<QTextLength> widths = format.columnWidthConstraints();

    writer.writeStartElement(styleNamespace, QStringLiteral("style"));
    writer.writeAttribute(styleNamespace, QStringLiteral("name"), tableStyleName(n));
    writer.writeAttribute(styleNamespace, QStringLiteral("family"), QStringLiteral("table"));
    // Attributes written after writeEmptyElement belong to that empty element, which needs no
    // closing call. The single writeEndElement further down closes the surrounding style. The
    // other style writers use the same pattern.
    writer.writeEmptyElement(styleNamespace, QStringLiteral("table-properties"));
    const Qt::Alignment alignment = format.alignment();
    // Stays at margins when none of the three horizontal flags is set.
    QString align = QStringLiteral("margins");
    if (alignment & Qt::AlignLeft)
        align = QStringLiteral("left");
    else if (alignment & Qt::AlignRight)
        align = QStringLiteral("right");
    else if (alignment & Qt::AlignHCenter)
        align = QStringLiteral("center");
    writer.writeAttribute(tableNamespace, QStringLiteral("align"), align);
    writer.writeAttribute(foNamespace, QStringLiteral("margin-bottom"), QStringLiteral("0cm"));
    // Only fixed widths add up; a percentage is not a length. Columns of 100 fixed, 30 percent and
    // 50 fixed give 150.
    double totalWidth = 0;
    for (const QTextLength &width : widths) {
        if (width.type() == QTextLength::FixedLength)
            totalWidth += width.rawValue();
    }
    writer.writeAttribute(styleNamespace, QStringLiteral("width"), pixelToCm(totalWidth));
    writer.writeEndElement(); // style

    for (int c = 0; c < columns; ++c) {
        writer.writeStartElement(styleNamespace, QStringLiteral("style"));
        writer.writeAttribute(styleNamespace, QStringLiteral("name"), tableStyleName(n) + QLatin1Char('.') + columnLetter(c));
        writer.writeAttribute(styleNamespace, QStringLiteral("family"), QStringLiteral("table-column"));
        writer.writeEmptyElement(styleNamespace, QStringLiteral("table-column-properties"));
        // A column without a fixed width, or without any entry in the list, is written with a
        // width of zero.
        const bool fixed = c < widths.size() && widths.at(c).type() == QTextLength::FixedLength;
        writer.writeAttribute(styleNamespace, QStringLiteral("column-width"),
                              fixed ? pixelToCm(widths.at(c).rawValue()) : QStringLiteral("0cm"));
        writer.writeEndElement();
    }

    const bool border = hasBorder(format);
    // Tests that a height was set at all; whether it is a fixed length is checked where the row
    // height is worked out.
    const bool frameHeight = format.hasProperty(QTextFormat::FrameHeight);
    // Cells whose paddings hold their row's height: the editor's rows.
    bool paddedCells = false;
    // One cell with both paddings is enough to mark the whole table, and the search stops there.
    for (int r = 0; r < rows && !paddedCells; ++r) {
        for (int c = 0; c < columns && !paddedCells; ++c)
            paddedCells = hasVerticalPaddings(table->cellAt(r, c).format().toTableCellFormat());
    }
    // Cells need styles for border lines, for vertical alignment or for paddings. With none of
    // these, no cell style is written and the body gives its cells no style name.
    const bool cellStyles = border || frameHeight || paddedCells;
    // A line whose space under its cells goes over the next line's.
    const bool moved = pass.carriedAbove.contains(table);
    // Looking at row 0 is enough: only tables of a single row are entered in carriedAbove.
    double movedBelow = 0;
    for (int c = 0; c < columns && moved; ++c)
        movedBelow = qMax(movedBelow, table->cellAt(0, c).format().toTableCellFormat().bottomPadding());
    if (cellStyles)
        pass.cellStyledTables.insert(n);
    // Creates the table's entry even if no row gets a style. The reference stays good because no
    // other table's entry is added while this function runs.
    QSet<int> &rowStyles = pass.rowStyles[n];
    for (int r = 0; r < rows; ++r) {
        // A line is as high as its row in the editor: the office suite
        // keeps a row's least height, where the text engine needed the
        // frame's height to be made up.
        double rowHeight = -1;
        // A bordered row held at the editor's height by its cells' paddings.
        bool heldRow = false;
        // A borderless line takes its height from the table's fixed height. If its space moves,
        // what it gets from the line above is added and its own is taken off: a height of 20 with
        // 4 carried in and 3 passed on gives 21, so the total over the lines stays the same.
        if (!border && frameHeight && format.height().type() == QTextLength::FixedLength) {
            rowHeight = format.height().rawValue();
            if (moved)
                rowHeight += pass.carriedAbove.value(table) - movedBelow;
        } else if (border && paddedCells) {
            // A bordered row as high as the tallest of its cells.
            for (int c = 0; c < columns; ++c) {
                // Places covered by a merged cell are skipped, and so is a cell that spans several
                // rows, since its height does not belong to one row. A row made up of nothing but
                // such cells keeps -1 and is not held.
                const QTextTableCell cell = startingCell(table, r, c);
                if (cell.isValid() && cell.rowSpan() == 1)
                    rowHeight = qMax(rowHeight, cellHeight(cell, widths, format.border()));
            }
            heldRow = rowHeight > 0;
        } else {
            // In the remaining tables, the first cell from the left whose opening paragraph has a
            // minimum line height sets the row's height. If no cell has one, the row gets no
            // style.
            for (int c = 0; c < columns && rowHeight < 0; ++c) {
                const QTextBlockFormat blockFormat = table->cellAt(r, c).firstCursorPosition().blockFormat();
                if (blockFormat.lineHeightType() == QTextBlockFormat::MinimumHeight)
                    rowHeight = blockFormat.lineHeight();
            }
        }
        // A height of 0 is still a height and gets a style; -1 means none. The row is noted in
        // rowStyles at the same time, so the body names a row style only where one was written.
        if (rowHeight >= 0) {
            rowStyles.insert(r);
            writer.writeStartElement(styleNamespace, QStringLiteral("style"));
            writer.writeAttribute(styleNamespace, QStringLiteral("name"), QStringLiteral("T%1.%2").arg(n).arg(r));
            writer.writeAttribute(styleNamespace, QStringLiteral("family"), QStringLiteral("table-row"));
            writer.writeEmptyElement(styleNamespace, QStringLiteral("table-row-properties"));
            writer.writeAttribute(styleNamespace, QStringLiteral("min-row-height"), pixelToCm(rowHeight));
            writer.writeEndElement();
        }
        if (!cellStyles)
            continue;
        // Each place in the grid gets a style, also those covered by a merged cell. The body uses
        // the one at the place where the merged cell starts.
        for (int c = 0; c < columns; ++c) {
            writer.writeStartElement(styleNamespace, QStringLiteral("style"));
            writer.writeAttribute(styleNamespace, QStringLiteral("name"),
                                  QStringLiteral("T%1.%2.%3").arg(n).arg(columnLetter(c)).arg(r));
            writer.writeAttribute(styleNamespace, QStringLiteral("family"), QStringLiteral("table-cell"));
            writer.writeEmptyElement(styleNamespace, QStringLiteral("table-cell-properties"));
            const QTextTableCellFormat cellFormat = table->cellAt(r, c).format().toTableCellFormat();
            // In a held row a text stands at the top, the middle or the
            // foot of the row, as the cell's alignment says; the office suite
            // gives a row its cells' largest top and largest bottom padding
            // together, so a cell keeps only the padding on its text's side.
            const QTextCharFormat::VerticalAlignment standing = cellFormat.verticalAlignment();
            if (hasVerticalPaddings(cellFormat)) {
                writer.writeAttribute(foNamespace, QStringLiteral("padding-left"), pixelToCm(cellFormat.leftPadding()));
                writer.writeAttribute(foNamespace, QStringLiteral("padding-right"),
                                      pixelToCm(cellFormat.rightPadding()));
                double top = cellFormat.topPadding();
                double bottom = cellFormat.bottomPadding();
                // With paddings of 10 above and 30 below, a cell aligned to the top keeps 10 and
                // 0, one aligned to the bottom 0 and 30, and any other alignment 0 and 0. The
                // row's least height, written above, makes up for the room taken away.
                if (heldRow) {
                    top = standing == QTextCharFormat::AlignTop ? top : 0.0;
                    bottom = standing == QTextCharFormat::AlignBottom ? bottom : 0.0;
                }
                // Such a line puts the carried space on top of its own top padding and gives up
                // its bottom padding, which the next line receives: 2 of its own and 4 carried
                // give 6 above and 0 below. This can't meet the held case, as held rows need a
                // border and these tables have none.
                if (moved) {
                    top += pass.carriedAbove.value(table);
                    bottom = 0;
                }
                writer.writeAttribute(foNamespace, QStringLiteral("padding-top"), pixelToCm(top));
                writer.writeAttribute(foNamespace, QStringLiteral("padding-bottom"), pixelToCm(bottom));
            } else if (border) {
                // Cells of a bordered table that lack either vertical padding get this padding on
                // all four sides.
                writer.writeAttribute(foNamespace, QStringLiteral("padding"), QStringLiteral("0.097cm"));
            }
            if (border) {
                // Each line between two cells is written once: every cell draws its top and right
                // side, the left side is added in the first column and the bottom side in the last
                // row. Otherwise neighbours would both draw the line they share.
                if (c == 0)
                    writer.writeAttribute(foNamespace, QStringLiteral("border-left"), kBlackLine);
                writer.writeAttribute(foNamespace, QStringLiteral("border-top"), kBlackLine);
                writer.writeAttribute(foNamespace, QStringLiteral("border-right"), kBlackLine);
                if (r == rows - 1)
                    writer.writeAttribute(foNamespace, QStringLiteral("border-bottom"), kBlackLine);
            }
            if (heldRow) {
                // Any alignment other than top or bottom ends up in the middle, in step with the
                // paddings above, where such a cell keeps neither.
                QString place = QStringLiteral("middle");
                if (standing == QTextCharFormat::AlignTop)
                    place = QStringLiteral("top");
                else if (standing == QTextCharFormat::AlignBottom)
                    place = QStringLiteral("bottom");
                writer.writeAttribute(styleNamespace, QStringLiteral("vertical-align"), place);
            } else if (frameHeight) {
                // A text stands at the foot of its line's least height; a
                // table or a picture lower than its row at the row's top, as
                // the document sets them.
                const bool text = table->cellAt(r, c).firstCursorPosition().blockFormat().lineHeightType()
                    == QTextBlockFormat::MinimumHeight;
                writer.writeAttribute(styleNamespace, QStringLiteral("vertical-align"),
                                      text ? QStringLiteral("bottom") : QStringLiteral("top"));
            }
            writer.writeEndElement();
        }
    }
}

// The style is written under the given name, which can stand for one of several font sizes of the
// same format. The format index itself serves only to recognise the default block format.
void QTextOdfWriter::writeParagraphStyle(QXmlStreamWriter &writer, const QTextBlockFormat &format, int formatIndex,
                                         double fontPointSize, const QString &name) const
{
    writer.writeStartElement(styleNamespace, QStringLiteral("style"));
    writer.writeAttribute(styleNamespace, QStringLiteral("name"), name);
    writer.writeAttribute(styleNamespace, QStringLiteral("family"), QStringLiteral("paragraph"));

    if (formatIndex == 1) {
        // The document's default block format: the empty paragraphs between
        // the line tables, kept low.
        writer.writeEmptyElement(styleNamespace, QStringLiteral("text-properties"));
        writer.writeAttribute(foNamespace, QStringLiteral("font-size"), QStringLiteral("4pt"));
        writer.writeEndElement();
        return;
    }

    writer.writeEmptyElement(styleNamespace, QStringLiteral("paragraph-properties"));
    // In Qt's flags 0x10 means absolute: left without it becomes start and follows the text's
    // direction, while left with it (0x11) stays left in every case. The mask 0x1f removes the
    // vertical flags first. An unknown combination is logged and writes no attribute.
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        const int flags = int(format.alignment());
        QString value;
        switch (flags & 0x1f) {
        case 0x01: value = QStringLiteral("start"); break;
        case 0x02: value = QStringLiteral("end"); break;
        case 0x11: value = QStringLiteral("left"); break;
        case 0x12: value = QStringLiteral("right"); break;
        case 0x04: value = QStringLiteral("center"); break;
        case 0x08: value = QStringLiteral("justify"); break;
        default:
            qWarning() << "QTextOdfWriter: unsupported paragraph alignment; " << format.alignment();
            break;
        }
        if (!value.isEmpty())
            writer.writeAttribute(foNamespace, QStringLiteral("text-align"), value);
    }
    // Margins are written only when the format sets them, and negative ones are cut to zero: a top
    // margin of -3 comes out as 0.
    if (format.hasProperty(QTextFormat::BlockTopMargin))
        writer.writeAttribute(foNamespace, QStringLiteral("margin-top"), pixelToPoint(qMax(0.0, format.topMargin())));
    if (format.hasProperty(QTextFormat::BlockBottomMargin))
        writer.writeAttribute(foNamespace, QStringLiteral("margin-bottom"),
                              pixelToPoint(qMax(0.0, format.bottomMargin())));
    if (format.hasProperty(QTextFormat::BlockLeftMargin) || format.hasProperty(QTextFormat::BlockIndent))
        writer.writeAttribute(foNamespace, QStringLiteral("margin-left"),
                              pixelToPoint(qMax(0.0, format.leftMargin() + format.indent())));
    if (format.hasProperty(QTextFormat::BlockRightMargin))
        writer.writeAttribute(foNamespace, QStringLiteral("margin-right"),
                              pixelToPoint(qMax(0.0, format.rightMargin())));
    // The same policy flag clears the carried space in writeAutomaticStyles; the two have to agree
    // on what starts a new sheet.
    if (format.hasProperty(QTextFormat::PageBreakPolicy)
        && (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        writer.writeAttribute(foNamespace, QStringLiteral("break-before"), QStringLiteral("page"));
    if (format.hasProperty(QTextFormat::BlockNonBreakableLines))
        writer.writeAttribute(foNamespace, QStringLiteral("keep-together"),
                              format.nonBreakableLines() ? QStringLiteral("true") : QStringLiteral("false"));
    // Lines keep the document's fixed height in the office suite: the
    // paragraphs between the line tables take no room, so a page fills its
    // sheet as in the editor, and a table text's lines are as high as the
    // rows were made for (the suite's own line of the font differs).
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
        writer.writeAttribute(foNamespace, QStringLiteral("line-height"), pixelToCm(qMax(0.0, format.lineHeight())));
    // The paragraph's own font sets the descent under a picture on its
    // line: the document keeps it tiny, the office suite's default font
    // made each picture's row a millimetre higher.
    if (fontPointSize > 0) {
        // Opening this element ends paragraph-properties, so every attribute meant for that one
        // must be written before this point. The size is divided by the font scale as in
        // writeTextStyle: 12 at a scale of 1.5 becomes 8pt.
        writer.writeEmptyElement(styleNamespace, QStringLiteral("text-properties"));
        writer.writeAttribute(foNamespace, QStringLiteral("font-size"),
                              QStringLiteral("%1pt").arg(fontPointSize / fontPointScale()));
    }
    writer.writeEndElement();
}

// The name is c and the format index, the same that writeBlock gives to a span. Most attributes
// are written only if the format sets the property, so what the format leaves open stays with the
// paragraph; the font family is always written.
void QTextOdfWriter::writeTextStyle(QXmlStreamWriter &writer, const QTextCharFormat &format, int formatIndex) const
{
    writer.writeStartElement(styleNamespace, QStringLiteral("style"));
    writer.writeAttribute(styleNamespace, QStringLiteral("name"), QStringLiteral("c%1").arg(formatIndex));
    writer.writeAttribute(styleNamespace, QStringLiteral("family"), QStringLiteral("text"));
    writer.writeEmptyElement(styleNamespace, QStringLiteral("text-properties"));

    if (format.fontItalic())
        writer.writeAttribute(foNamespace, QStringLiteral("font-style"), QStringLiteral("italic"));
    // The normal weight gets no attribute, even when the format sets it.
    if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() != QFont::Normal) {
        const QString weight = format.fontWeight() == QFont::Bold ? QStringLiteral("bold")
                                                                  : QString::number(format.fontWeight() * 10);
        writer.writeAttribute(foNamespace, QStringLiteral("font-weight"), weight);
    }
    // The family name comes from the document and is cleaned like other text before it goes into
    // the XML. If nothing is left of it, Sans is used.
    const QString family = xmlSafe(format.fontFamily());
    writer.writeAttribute(foNamespace, QStringLiteral("font-family"), family.isEmpty() ? QStringLiteral("Sans") : family);
    if (format.hasProperty(QTextFormat::FontPointSize))
        writer.writeAttribute(foNamespace, QStringLiteral("font-size"),
                              QStringLiteral("%1pt").arg(format.fontPointSize() / fontPointScale()));
    if (format.hasProperty(QTextFormat::FontCapitalization)) {
        // Small capitals are a variant of the font in this format, not a change of the text's
        // case, so that value goes to font-variant while the other four go to text-transform.
        switch (format.fontCapitalization()) {
        case QFont::MixedCase:
            writer.writeAttribute(foNamespace, QStringLiteral("text-transform"), QStringLiteral("none"));
            break;
        case QFont::AllUppercase:
            writer.writeAttribute(foNamespace, QStringLiteral("text-transform"), QStringLiteral("uppercase"));
            break;
        case QFont::AllLowercase:
            writer.writeAttribute(foNamespace, QStringLiteral("text-transform"), QStringLiteral("lowercase"));
            break;
        case QFont::Capitalize:
            writer.writeAttribute(foNamespace, QStringLiteral("text-transform"), QStringLiteral("capitalize"));
            break;
        case QFont::SmallCaps:
            writer.writeAttribute(foNamespace, QStringLiteral("font-variant"), QStringLiteral("small-caps"));
            break;
        }
    }
    if (format.hasProperty(QTextFormat::FontLetterSpacing))
        writer.writeAttribute(foNamespace, QStringLiteral("letter-spacing"), pixelToPoint(format.fontLetterSpacing()));
    if (format.hasProperty(QTextFormat::FontWordSpacing) && format.fontWordSpacing() != 0)
        writer.writeAttribute(foNamespace, QStringLiteral("word-spacing"), pixelToPoint(format.fontWordSpacing()));
    // The stored flag says whether there is an underline; the shape of the line is a property of
    // its own and is written further down as text-underline-style.
    if (format.hasProperty(QTextFormat::FontUnderline))
        writer.writeAttribute(styleNamespace, QStringLiteral("text-underline-type"),
                              format.boolProperty(QTextFormat::FontUnderline) ? QStringLiteral("single")
                                                                              : QStringLiteral("none"));
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        writer.writeAttribute(styleNamespace, QStringLiteral("text-line-through-type"),
                              format.fontStrikeOut() ? QStringLiteral("single") : QStringLiteral("none"));
    if (format.hasProperty(QTextFormat::TextUnderlineStyle)) {
        QString style;
        // The marks of a spelling check are written as none, so they don't show up in the report
        // as underlines.
        switch (format.underlineStyle()) {
        case QTextCharFormat::NoUnderline: style = QStringLiteral("none"); break;
        case QTextCharFormat::SingleUnderline: style = QStringLiteral("solid"); break;
        case QTextCharFormat::DashUnderline: style = QStringLiteral("dash"); break;
        case QTextCharFormat::DotLine: style = QStringLiteral("dotted"); break;
        case QTextCharFormat::DashDotLine: style = QStringLiteral("dash-dot"); break;
        case QTextCharFormat::DashDotDotLine: style = QStringLiteral("dot-dot-dash"); break;
        case QTextCharFormat::WaveUnderline: style = QStringLiteral("wave"); break;
        case QTextCharFormat::SpellCheckUnderline: style = QStringLiteral("none"); break;
        }
        writer.writeAttribute(styleNamespace, QStringLiteral("text-underline-style"), style);
    }
    writer.writeEndElement();
}

// The name is g and the format index, which writeImageFrame puts on the picture's frame.
void QTextOdfWriter::writeGraphicStyle(QXmlStreamWriter &writer, const QTextImageFormat &format,
                                       int formatIndex) const
{
    writer.writeStartElement(styleNamespace, QStringLiteral("style"));
    writer.writeAttribute(styleNamespace, QStringLiteral("name"), QStringLiteral("g%1").arg(formatIndex));
    writer.writeAttribute(styleNamespace, QStringLiteral("family"), QStringLiteral("graphic"));
    writer.writeAttribute(styleNamespace, QStringLiteral("parent-style-name"), QStringLiteral("Graphics"));
    writer.writeEmptyElement(styleNamespace, QStringLiteral("graphic-properties"));
    writer.writeAttribute(styleNamespace, QStringLiteral("horizontal-rel"), QStringLiteral("paragraph"));
    // A format without this property gets no horizontal position at all; one that has it, but none
    // of the three flags, gets margins.
    if (format.hasProperty(imageAlignmentProperty)) {
        const int flags = format.intProperty(imageAlignmentProperty);
        QString position = QStringLiteral("margins");
        if (flags & Qt::AlignLeft)
            position = QStringLiteral("left");
        else if (flags & Qt::AlignRight)
            position = QStringLiteral("right");
        else if (flags & Qt::AlignHCenter)
            position = QStringLiteral("center");
        writer.writeAttribute(styleNamespace, QStringLiteral("horizontal-pos"), position);
    }
    writer.writeEndElement();
}

// Calls itself for nested frames. A table becomes a table element whose rows and cells are opened
// and closed as the list of paragraphs moves through the grid; a frame that is not a table leaves
// no element of its own, just its content.
void QTextOdfWriter::writeFrame(QXmlStreamWriter &writer, QTextFrame *frame, const StylePass &pass)
{
    QTextTable *table = qobject_cast<QTextTable *>(frame);
    const QVector<Position> positions = writtenPositions(frame);

    if (!table) {
        for (const Position &position : positions) {
            if (position.frame)
                writeFrame(writer, position.frame, pass);
            else
                writeBlock(writer, position.block, pass);
        }
        return;
    }

    // Number and style sets come from the style pass; the names built from them below must match
    // those in writeTableStyles letter for letter.
    const int n = pass.tableNumbers.value(table);
    const QTextTableFormat format = table->format();
    const bool cellStyles = pass.cellStyledTables.contains(n);
    const QSet<int> rowStyles = pass.rowStyles.value(n);

    writer.writeStartElement(tableNamespace, QStringLiteral("table"));
    writer.writeAttribute(tableNamespace, QStringLiteral("name"), tableStyleName(n));
    writer.writeAttribute(tableNamespace, QStringLiteral("style-name"), tableStyleName(n));
    for (int c = 0; c < table->columns(); ++c) {
        writer.writeEmptyElement(tableNamespace, QStringLiteral("table-column"));
        writer.writeAttribute(tableNamespace, QStringLiteral("style-name"),
                              tableStyleName(n) + QLatin1Char('.') + columnLetter(c));
    }

    // -1 stands for nothing open yet, so that row 0 and column 0 already count as a step forward.
    int openRow = -1;
    int openColumn = -1;
    bool cellOpen = false;
    for (const Position &position : qAsConst(positions)) {
        // The position of a nested frame's first character is looked up in this outer table, which
        // gives the cell that holds the frame.
        const QTextTableCell cell = position.frame ? table->cellAt(position.frame->firstPosition())
                                                   : table->cellAt(position.block.position());
        const int row = cell.row();
        const int column = cell.column();
        // Entries come in document order, so a later row, or a later column in the same row, means
        // the open cell is done. For entries in (0,0), (0,0), (0,1) and (1,0), the second stays in
        // the first cell, the third closes it and opens the next, and the fourth closes cell and
        // row.
        if (cellOpen && (row > openRow || (row == openRow && column > openColumn))) {
            writer.writeEndElement(); // table-cell
            cellOpen = false;
        }
        if (row > openRow) {
            if (openRow >= 0)
                writer.writeEndElement(); // table-row
            writer.writeStartElement(tableNamespace, QStringLiteral("table-row"));
            if (rowStyles.contains(row))
                writer.writeAttribute(tableNamespace, QStringLiteral("style-name"),
                                      QStringLiteral("T%1.%2").arg(n).arg(row));
            openRow = row;
            // Without this reset, column 0 of the new row would not be greater than the last
            // column of the row before, and its cell would not be opened.
            openColumn = -1;
        }
        if (column > openColumn) {
            writer.writeStartElement(tableNamespace, QStringLiteral("table-cell"));
            if (cellStyles)
                writer.writeAttribute(tableNamespace, QStringLiteral("style-name"),
                                      QStringLiteral("T%1.%2.%3").arg(n).arg(columnLetter(column)).arg(row));
            // Row and column are those of a merged cell's start, so it is written once, there,
            // with its spans. A span of 1 is the format's default and is left out.
            if (cell.columnSpan() > 1)
                writer.writeAttribute(tableNamespace, QStringLiteral("number-columns-spanned"),
                                      QString::number(cell.columnSpan()));
            if (cell.rowSpan() > 1)
                writer.writeAttribute(tableNamespace, QStringLiteral("number-rows-spanned"),
                                      QString::number(cell.rowSpan()));
            openColumn = column;
            cellOpen = true;
        }
        if (position.frame)
            writeFrame(writer, position.frame, pass);
        else
            writeBlock(writer, position.block, pass);
    }
    // The loop closes a cell or a row only when the next one begins, so the last of each is still
    // open here. A table without entries has neither.
    if (cellOpen)
        writer.writeEndElement(); // table-cell
    if (openRow >= 0)
        writer.writeEndElement(); // table-row
    writer.writeEndElement(); // table
}

// Writes a paragraph with one span for each fragment, so each piece of text keeps its character
// format. Spaces, tabs and line separators need elements of their own, as a reader of the format
// folds white space in the XML into single spaces.
void QTextOdfWriter::writeBlock(QXmlStreamWriter &writer, const QTextBlock &block, const StylePass &pass)
{
    const QString paragraphStyle = pass.paragraphStyle(block.blockFormatIndex(), ownFontSize(block));
    // A block's length includes its paragraph separator, so 1 means no text. The element is still
    // written with its style, since an empty paragraph can take up height.
    if (block.length() == 1) {
        writer.writeEmptyElement(textNamespace, QStringLiteral("p"));
        writer.writeAttribute(textNamespace, QStringLiteral("style-name"), paragraphStyle);
        return;
    }
    writer.writeStartElement(textNamespace, QStringLiteral("p"));
    writer.writeAttribute(textNamespace, QStringLiteral("style-name"), paragraphStyle);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Empty characters keep the spans on the paragraph's line.
        writer.writeCharacters(QString());
        writer.writeStartElement(textNamespace, QStringLiteral("span"));

        // Qt stores a picture as one object replacement character with an image format. Both are
        // tested, so the character without an image format is handled as text. The span around a
        // picture gets no text style; the picture's style sits on its frame.
        const QString raw = fragment.text();
        if (raw.length() == 1 && raw.at(0) == QChar::ObjectReplacementCharacter
            && fragment.charFormat().isImageFormat()) {
            writeImageFrame(writer, fragment);
            writer.writeEndElement(); // span
            continue;
        }

        writer.writeAttribute(textNamespace, QStringLiteral("style-name"),
                              QStringLiteral("c%1").arg(fragment.charFormatIndex()));
        // Cleaned before the loop, so all the indices below refer to the cleaned text, not to the
        // fragment's.
        const QString text = xmlSafe(raw);
        int precedingSpaces = 0;
        // Everything before this index is already written or replaced by an element. Each branch
        // that writes something moves it on, or characters would come out twice.
        int exportedIndex = 0;
        for (int i = 0; i <= text.length(); ++i) {
            const QChar character = i < text.length() ? text.at(i) : QChar(QLatin1Char('x'));
            if (character != QLatin1Char(' ') && precedingSpaces >= 2) {
                const int runStart = i - precedingSpaces;
                // A run at the very start of the span becomes elements as a whole, because a plain
                // space there could be folded away: two leading spaces give one element with a
                // count of 2.
                if (runStart == 0 && exportedIndex == 0) {
                    writer.writeEmptyElement(textNamespace, QStringLiteral("s"));
                    writer.writeAttribute(textNamespace, QStringLiteral("c"), QString::number(precedingSpaces));
                } else {
                    // Elsewhere the first space of the run goes out as plain text and the element
                    // stands for the rest: "a", three spaces, "b" gives "a ", an element with a
                    // count of 2, then "b". A single remaining space needs no count, as 1 is the
                    // default.
                    writer.writeCharacters(text.mid(exportedIndex, runStart + 1 - exportedIndex));
                    writer.writeEmptyElement(textNamespace, QStringLiteral("s"));
                    if (precedingSpaces - 1 > 1)
                        writer.writeAttribute(textNamespace, QStringLiteral("c"), QString::number(precedingSpaces - 1));
                }
                precedingSpaces = 0;
                exportedIndex = i;
            }
            if (i == text.length())
                break;
            if (character == QChar::LineSeparator) {
                writer.writeCharacters(text.mid(exportedIndex, i - exportedIndex));
                writer.writeEmptyElement(textNamespace, QStringLiteral("line-break"));
                exportedIndex = i + 1;
            } else if (character == QLatin1Char('\t')) {
                // The text before the tab goes out first, then the index moves past the tab, so
                // that the character itself isn't written along with its element.
                writer.writeCharacters(text.mid(exportedIndex, i - exportedIndex));
                writer.writeEmptyElement(textNamespace, QStringLiteral("tab"));
                exportedIndex = i + 1;
                precedingSpaces = 0;
            } else if (character == QLatin1Char(' ')) {
                ++precedingSpaces;
            } else {
                precedingSpaces = 0;
            }
        }
        // Writes what follows the last element; for a text without tabs, line separators or runs
        // of spaces this is the whole text.
        writer.writeCharacters(text.mid(exportedIndex));
        writer.writeEndElement(); // span
        writer.writeCharacters(QString());
    }
    // Keeps the closing tag on the same line too; the indentation before it would otherwise become
    // part of the paragraph, also after a picture, whose branch skips the call at the end of the
    // loop.
    writer.writeCharacters(QString());
    writer.writeEndElement(); // p
}

// Expects a fragment with an image format and a strategy that is set: writeBlock tests the first
// and writeAll the second.
void QTextOdfWriter::writeImageFrame(QXmlStreamWriter &writer, const QTextFragment &fragment)
{
    const QTextImageFormat format = fragment.charFormat().toImageFormat();
    writer.writeStartElement(drawNamespace, QStringLiteral("frame"));
    writer.writeAttribute(drawNamespace, QStringLiteral("name"), xmlSafe(format.name()));

    // The image's name is taken as a path on the local disk. The same URL asks the strategy for
    // the picture's name and the resource manager for its size.
    const QUrl url = QUrl::fromLocalFile(format.name());
    const QString pictureName = strategy->pictureNameForUrl(url);
    // The manifest entry and the href below use the same name, so the reference in the body points
    // to the member the manifest lists.
    strategy->addManifestEntry(pictureName, QStringLiteral("image/png"));
    const QSize size = resourceManager ? resourceManager->pixelSize(url) : QSize();

    writer.writeAttribute(svgNamespace, QStringLiteral("width"), pixelToPoint(size.width()));
    writer.writeAttribute(svgNamespace, QStringLiteral("height"), pixelToPoint(size.height()));
    writer.writeAttribute(drawNamespace, QStringLiteral("style-name"),
                          QStringLiteral("g%1").arg(fragment.charFormatIndex()));
    // Anchored as a character, the picture stands in the line of text like a letter. That is why
    // the paragraph's own font size has an effect on the height of its line.
    writer.writeAttribute(textNamespace, QStringLiteral("anchor-type"), QStringLiteral("as-char"));
    writer.writeEmptyElement(drawNamespace, QStringLiteral("image"));
    writer.writeAttribute(xlinkNamespace, QStringLiteral("href"), pictureName);
    writer.writeEndElement(); // frame
}

} // namespace Ovrana
