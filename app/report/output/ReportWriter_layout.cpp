// Lays the report model out as an A4 rich-text document and writes it.
#include "app/report/output/ReportWriter.h"

#include "app/report/output/PdfJoiner.h"
#include "app/report/output/ReportWorkPool.h"
#include "senv/svc/util/WrappedText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDataStream>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>
#include <QtConcurrent>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace Ovrana {

namespace {

constexpr double kInchesPerCm = 0.3937;
constexpr double kPixelsPerInch = 96.0;
constexpr double kPageWidth = 21.0 * kInchesPerCm * kPixelsPerInch;
constexpr double kPageHeight = 29.7 * kInchesPerCm * kPixelsPerInch;
constexpr double kMargin = 2.0 * kInchesPerCm * kPixelsPerInch;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr int kLeftVCenter = Qt::AlignLeft | Qt::AlignVCenter;
// The editor sets each row's cells 0.9 mm below the row's top and leaves as
// much under them.
constexpr double kRowMarginCm = 0.09;
// A PDF part of fewer pages costs more to start and join than it saves.
constexpr int kPagesPerPdfPart = 4;
// Lines of the tables inside cells: one screen pixel, as the editor draws them.
constexpr double kTableBorder = 1.0;

double cmToPixels(double cm)
{
    return cm * kInchesPerCm * kPixelsPerInch;
}

double pixelsToCm(double pixels)
{
    return pixels / kPixelsPerInch / kInchesPerCm;
}

void setCellParagraph(QTextCursor &cursor, int alignment)
{
    QTextBlockFormat block = cursor.blockFormat();
    block.setTopMargin(0);
    block.setBottomMargin(0);
    block.setLeftMargin(0);
    block.setRightMargin(0);
    block.setAlignment(Qt::Alignment(alignment));
    cursor.setBlockFormat(block);
}

void setBlockAlignment(QTextCursor &cursor, int alignment)
{
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(Qt::Alignment(alignment));
    cursor.setBlockFormat(block);
}

// A font sized for the document's 96-dpi pixels: a table text is as wide
// beside its cell as in the editor whatever the screen's resolution (at
// 100 dpi every text came out 4 % larger than its table).
QFont layoutFont(const QFont &font)
{
    QFont scaled = font;
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * QTextOdfWriter::fontPointScale());
    return scaled;
}

QTextCharFormat fontFormat(const QFont &font)
{
    QTextCharFormat format;
    format.setFont(layoutFont(font));
    return format;
}

// The blocks Qt keeps before, between and after the line tables take no
// height: rows follow each other as in the editor.
void flattenBlock(QTextCursor &cursor)
{
    QTextBlockFormat block = cursor.blockFormat();
    block.setTopMargin(0);
    block.setBottomMargin(0);
    block.setLineHeight(0, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(block);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    cursor.setBlockCharFormat(tiny);
}

// The editor's margin left and right of a table text, so that a text wraps
// where the editor wraps it.
constexpr double kTableTextMarginCm = 0.04;

// A row's cell at the editor's row height, its text where the editor sets
// it: at the top, the middle or the foot of the row by its alignment, the
// editor's text margin from the rule it stands at.
// `lead` and `trail` are what the table's outer rules take of the row's
// height above and below its cell.
// `lines` and `pitchPx` are the editor's line count and distance when the
// cell keeps the editor's lines.
void setRowCell(QTextTable *table, int row, int column, double heightPx, double widthPx, const QFont &font,
                double border, int alignment, double lead = 0, double trail = 0, int editorLines = 0,
                double pitchPx = 0)
{
    const QFont laid = layoutFont(font);
    const double lineHeight = editorLines > 0 && pitchPx > 0 ? pitchPx : QFontMetricsF(laid).height();
    QTextTableCell cell = table->cellAt(row, column);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    const double margin = cmToPixels(kTableTextMarginCm);
    format.setLeftPadding(margin);
    format.setRightPadding(margin);
    QTextCursor cursor = cell.firstCursorPosition();
    // The lines as the document sets them: its font, its width.
    int lines = editorLines;
    if (lines <= 0) {
        QTextLayout layout;
        layOutWrapped(layout, cursor.block().text(), laid, widthPx - 2 * margin - border);
        lines = qMax(1, layout.lineCount());
    }
    const double free = qMax(0.0, heightPx - lines * lineHeight - border);
    double top = free / 2;
    if (alignment & Qt::AlignBottom) {
        top = free - qMin(free, margin);
        format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    } else if (alignment & Qt::AlignVCenter) {
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    } else {
        top = qMin(free, margin);
        format.setVerticalAlignment(QTextCharFormat::AlignTop);
    }
    format.setTopPadding(qMax(0.0, top - lead));
    format.setBottomPadding(qMax(0.0, free - top - trail));
    cell.setFormat(format);
    QTextBlockFormat block = cursor.blockFormat();
    block.setLineHeight(qMin(lineHeight, heightPx), QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(block);
}

} // namespace

// Pages printed of all parts' pages, told in order from whichever thread
// prints: the print itself gives no progress.
class ReportWriter::PrintProgress
{
public:
    PrintProgress(int sheets, const std::function<void(int, int)> &report) : m_total(sheets), m_report(report) {}

    // A part's pages may run over onto more sheets than it has pages.
    void addSheets(int more)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_total += more;
    }

    void pageStarted()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_done;
        if (m_report)
            m_report(qMin(m_done, m_total), m_total);
    }

    // Sheets printed before the write, in runs.
    void sheetsDone(int sheets)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done += sheets;
        if (m_report && sheets > 0)
            m_report(qMin(m_done, m_total), m_total);
    }

    // The last page of each part ends without a newPage.
    void finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_report)
            m_report(m_total, m_total);
    }

private:
    std::mutex m_mutex;
    int m_total;
    int m_done = 0;
    const std::function<void(int, int)> &m_report;
};

namespace {

class PageCountingPdfWriter : public QPdfWriter
{
public:
    PageCountingPdfWriter(QIODevice *device, std::function<void()> pageStarted)
        : QPdfWriter(device), m_pageStarted(std::move(pageStarted))
    {
    }

    bool newPage() override
    {
        if (m_pageStarted)
            m_pageStarted();
        return QPdfWriter::newPage();
    }

private:
    std::function<void()> m_pageStarted;
};

// A copy that shares no data with `font`: pages are laid out on several
// threads at once, and the copies of a font share its engine cache.
QFont unsharedFont(const QFont &font)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << font;
    QDataStream in(bytes);
    QFont copy;
    in >> copy;
    return copy;
}

// A page's lines with fonts of their own: the copies of a font share its
// engine cache, and pages are laid out on several threads at once.
QList<ReportWriter::Line> unsharedLines(const QList<ReportWriter::Line> &lines)
{
    QList<ReportWriter::Line> unshared;
    for (const ReportWriter::Line &line : lines) {
        ReportWriter::Line copy = line;
        for (ReportWriter::Cell &cell : copy.cells) {
            auto format = std::make_shared<ReportWriter::Format>(*cell.format);
            format->font = unsharedFont(format->font);
            cell.format = format;
        }
        unshared.append(copy);
    }
    return unshared;
}

// Where each of `parts` runs of pages starts, the runs about equally heavy
// and none empty; the last entry is the page count.
std::vector<size_t> balancedStarts(const std::vector<double> &weights, int parts)
{
    const size_t pages = weights.size();
    const size_t count = size_t(qBound(1, parts, int(qMax<size_t>(pages, 1))));
    double total = 0;
    for (double weight : weights)
        total += weight;
    std::vector<size_t> starts(1, 0);
    double sum = 0;
    size_t page = 0;
    for (size_t part = 1; part < count; ++part) {
        const double goal = total * double(part) / double(count);
        while (page < pages && sum + weights[page] / 2 < goal)
            sum += weights[page++];
        // Every run keeps at least one page.
        const size_t start = qBound(starts.back() + 1, page, pages - (count - part));
        while (page < start)
            sum += weights[page++];
        while (page > start)
            sum -= weights[--page];
        starts.push_back(start);
    }
    starts.push_back(pages);
    return starts;
}

// The page and resolution of the PDF printer, asked once: parts and runs
// print on several threads.
struct PdfSheet
{
    QPageLayout layout;
    int resolution = 0;
    QString creator;
};

const PdfSheet &pdfSheet()
{
    static const PdfSheet sheet = [] {
        PdfSheet made;
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        made.layout = printer.pageLayout();
        made.resolution = printer.resolution();
        made.creator = printer.creator();
        return made;
    }();
    return sheet;
}

// A zero-width non-joiner after an "f" that meets "f", "i" or "l": the text
// engine would set the pair as one ligature glyph, which the PDF's text gives
// back as U+FB00 and the like, so that copying or searching the PDF no longer
// finds what the user typed. The pair keeps its kerning and all but its width.
void keepLigatureLettersApart(QTextDocument *document)
{
    static const QRegularExpression joined(QStringLiteral("f(?=[fil])"));
    const QString nonJoiner(QChar(0x200C));
    QTextCursor edit(document);
    edit.beginEditBlock();
    QTextCursor found = document->find(joined, 0);
    while (!found.isNull()) {
        QTextCursor after(document);
        after.setPosition(found.selectionEnd());
        after.insertText(nonJoiner, found.charFormat());
        found = document->find(joined, after.position());
    }
    edit.endEditBlock();
}

void setUpPage(QTextDocument *document)
{
    // Built once and never edited: an undo history would only cost memory.
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(kMargin);
    // A sheet holds what the editor shows on its page, down to the page's
    // bottom edge: rows that grew into the bottom margin (a table whose
    // texts wrap) stay on their page there, as in the editor, instead of
    // going to a sheet of their own.
    QTextFrameFormat root = document->rootFrame()->frameFormat();
    root.setBottomMargin(0);
    document->rootFrame()->setFrameFormat(root);
    document->setPageSize(QSizeF(kPageWidth, kPageHeight));
}

// A sheet's document lays its rows out this far past the sheet's foot: the
// PDF sets a sheet's rows a little lower than the editor, so a row that ends
// at the foot in the editor reaches that much past it, its blank margin
// under the cells. Its margin runs off the sheet instead of the row moving
// onto a sheet of its own.
constexpr double kSheetFootSlack = 2 * kRowMarginCm * kInchesPerCm * kPixelsPerInch;

// A document of one sheet's rows, laid out with the slack at its foot.
void setUpSheet(QTextDocument *document)
{
    setUpPage(document);
    document->setPageSize(QSizeF(kPageWidth, kPageHeight + kSheetFootSlack));
}

// Page `index` of a sheet's document drawn on the painter's page, as the
// document's own print draws a page: the sheet scaled to the page.
void printSheet(QPainter *painter, QTextDocument *document, int index)
{
    const QSizeF sheet(kPageWidth, kPageHeight);
    const double laidHeight = document->pageSize().height();
    const QPaintDevice *device = painter->device();
    painter->save();
    painter->scale(device->width() / sheet.width(), device->height() / sheet.height());
    painter->translate(0, -index * laidHeight);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, index * laidHeight, sheet.width(), sheet.height());
    context.palette.setColor(QPalette::Text, Qt::black);
    painter->setClipRect(context.clip);
    document->documentLayout()->draw(painter, context);
    painter->restore();
}

} // namespace

QList<ReportWriter::SheetLines> ReportWriter::sheetsOf(const QList<Line> &lines, const QList<LineFill> &missing)
{
    QList<SheetLines> sheets{SheetLines()};
    int held = 0;
    for (const Line &line : lines) {
        const bool starts = line.format && line.format->startsSheet;
        if (starts && !sheets.last().lines.isEmpty())
            sheets.append(SheetLines());
        Line copy = line;
        // The sheet's own document begins with it: no break before it.
        if (starts) {
            auto format = std::make_shared<LineFormat>(*line.format);
            format->startsSheet = false;
            copy.format = format;
        }
        sheets.last().lines.append(copy);
        if (!line.cells.isEmpty() && line.format && line.format->height > 0)
            sheets.last().missing.append(missing.value(held++));
    }
    return sheets;
}

void ReportWriter::setWriteProgress(std::function<void(int done, int total)> report)
{
    writeProgress = std::move(report);
}

// A table's height format does not hold its rows (the text engine sizes
// tables by their content): each line lower than its editor row gets the
// missing height under it, so the next row starts where the editor's does.
// Every page starts on a sheet of its own, so each page's lines are laid out
// alone to find what their lines lack, on the pool as soon as the next page
// begins (the rest in parallel here); the document is then built with those
// heights and laid out once.
QTextDocument *ReportWriter::layoutDocument()
{
    const std::vector<const QList<Line> *> lines = pageLines();
    auto *document = new QTextDocument;
    insertPages(document, lines, missingLineHeightsOfPages(lines), 0, lines.size());
    return document;
}

std::vector<const QList<ReportWriter::Line> *> ReportWriter::pageLines() const
{
    std::vector<const QList<Line> *> lines;
    for (const auto &page : pages)
        lines.push_back(&page.second);
    return lines;
}

std::vector<QList<ReportWriter::LineFill>> ReportWriter::missingLineHeightsOfPages(const std::vector<const QList<Line> *> &lines)
{
    std::vector<QList<LineFill>> missing(lines.size());
    QVector<int> order;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (measuredPages.find(i) == measuredPages.end())
            order.append(i);
    }
    ReportWorkPool::runEach(order.size(), [this, &lines, &missing, &order](int i) {
        const int page = order.at(i);
        missing[size_t(page)] = missingLineHeights(*lines[size_t(page)]);
    });
    for (auto &measured : measuredPages) {
        if (measured.first < int(missing.size()))
            missing[size_t(measured.first)] = measured.second.result();
    }
    return missing;
}

void ReportWriter::insertPages(QTextDocument *document, const std::vector<const QList<Line> *> &lines,
                               const std::vector<QList<LineFill>> &missing, size_t first, size_t last)
{
    setUpPage(document);
    QTextCursor cursor(document);
    // One edit for the whole build: Qt rescans every frame of the document
    // at the end of each edit, which made adding the lines quadratic.
    cursor.beginEditBlock();
    flattenBlock(cursor);
    for (size_t page = first; page < last; ++page) {
        insertLines(document, cursor, *lines[page], missing[page], nullptr);
        if (page + 1 < last) {
            QTextBlockFormat pageBreak;
            pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(pageBreak);
            flattenBlock(cursor);
        }
    }
    cursor.endEditBlock();
}

void ReportWriter::measureFinishedPage(int page)
{
    const auto found = pages.find(page);
    if (found == pages.end() || measuredPages.find(page) != measuredPages.end())
        return;
    // A picture without a size of its own is sized from the recorded sizes,
    // which the GUI thread still adds to: such a page is measured at the write.
    for (const Line &line : found->second) {
        for (const Cell &cell : line.cells) {
            if (cell.content->type == Image && (cell.format->size.width() < 0 || cell.format->size.height() < 0))
                return;
        }
    }
    const QList<Line> lines = found->second;
    measuredPages[page] = QtConcurrent::run(ReportWorkPool::instance(), [this, lines] { return missingLineHeights(lines); });
}

QList<ReportWriter::LineFill> ReportWriter::missingLineHeights(const QList<Line> &lines)
{
    const QList<Line> unshared = unsharedLines(lines);
    QTextDocument document;
    setUpPage(&document);
    QTextCursor cursor(&document);
    // The frames are rescanned once, not after every line (see layoutDocument).
    cursor.beginEditBlock();
    flattenBlock(cursor);
    QList<QPair<QTextTable *, double>> heldLines;
    insertLines(&document, cursor, unshared, QList<LineFill>(), &heldLines);
    cursor.endEditBlock();
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // A line that comes out higher than its row (the text engine rounds
    // each line up to whole pixels) is made up under the next line that
    // has room. In the PDF a line that would end half a pixel or more
    // below its row starts by whole pixels higher, inside the space the
    // editor leaves above its cells, instead of the excess adding up down
    // the page.
    // A line that starts a sheet owes nothing to the lines above it.
    QList<bool> startsSheet;
    for (const Line &line : lines) {
        if (!line.cells.isEmpty() && line.format && line.format->height > 0)
            startsSheet.append(line.format->startsSheet);
    }
    const double mostRaised = format == Pdf ? std::floor(cmToPixels(kRowMarginCm)) : 0.0;
    QList<LineFill> missing;
    double excess = 0;
    for (int i = 0; i < heldLines.size(); ++i) {
        const auto &line = heldLines.at(i);
        if (startsSheet.value(i))
            excess = 0;
        const double over = layout->frameBoundingRect(line.first).height() - line.second;
        LineFill fill;
        const double lacking = -over - excess;
        if (lacking >= 0) {
            fill.below = lacking;
            excess = 0;
        } else {
            // It would end half a pixel or more low: it starts by those
            // whole pixels higher.
            fill.raised = qMin(std::floor(-lacking + 0.5), mostRaised);
            excess = -lacking - fill.raised;
        }
        missing.append(fill);
    }
    return missing;
}

void ReportWriter::insertLines(QTextDocument *document, QTextCursor &cursor, const QList<Line> &lines,
                               const QList<LineFill> &missing, QList<QPair<QTextTable *, double>> *heldLines)
{
    int held = 0;
    for (const Line &line : lines) {
        if (line.cells.isEmpty()) {
            cursor.insertBlock();
            cursor.movePosition(QTextCursor::NextBlock);
            continue;
        }

        QVector<QTextLength> widths;
        double used = 0;
        for (int i = 0; i < line.cells.size(); ++i) {
            if (i + 1 < line.cells.size()) {
                const double width = cmToPixels(qMax(line.cells.at(i).format->size.width(), 0.0));
                used += width;
                widths.append(QTextLength(QTextLength::FixedLength, width));
            } else {
                // A line wider than the page gets an empty last column.
                widths.append(QTextLength(QTextLength::FixedLength, qMax(0.0, kContentWidth - used)));
            }
        }

        const double lineHeight = line.format ? line.format->height : 0.0;
        QTextTableFormat tableFormat;
        tableFormat.setHeaderRowCount(1);
        // No border and no padding around the cells: a line covers what
        // its row covers in the editor.
        tableFormat.setBorder(0);
        tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        tableFormat.setCellSpacing(0);
        tableFormat.setPadding(0);
        tableFormat.setCellPadding(0);
        // The row's margins are padding inside the line: the text engine
        // lets margins of neighbouring tables fall together.
        tableFormat.setMargin(0);
        tableFormat.setColumnWidthConstraints(widths);
        const double rowMargin = cmToPixels(kRowMarginCm);
        // A row's share on a sheet keeps no margin where the row goes on.
        const double marginAbove = line.format && line.format->continuesRow ? 0.0 : rowMargin;
        const double marginBelow = line.format && line.format->continuedBelow ? 0.0 : rowMargin;
        // How much higher than the editor's the line's cells start (PDF).
        double raised = 0;
        if (lineHeight > 0) {
            // The PDF's line grows with what it holds: a table that runs on
            // over a sheet's end pushes the next line down instead of being
            // drawn under it; the missing height below makes it as high as
            // its row. The office suite takes the row's height as it is.
            if (format == Odt)
                tableFormat.setHeight(cmToPixels(lineHeight) + marginAbove + marginBelow);
            const LineFill fill = held < missing.size() ? missing.at(held) : LineFill();
            ++held;
            if (fill.below > 0.01)
                tableFormat.setBottomMargin(fill.below);
            raised = fill.raised;
        }

        if (line.format && line.format->startsSheet) {
            QTextBlockFormat sheetBreak;
            sheetBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(sheetBreak);
            flattenBlock(cursor);
        }
        QTextTable *table = cursor.insertTable(1, line.cells.size(), tableFormat);
        for (int i = 0; i < line.cells.size(); ++i) {
            QTextTableCell padded = table->cellAt(0, i);
            QTextTableCellFormat cellFormat = padded.format().toTableCellFormat();
            cellFormat.setTopPadding(qMax(0.0, marginAbove - raised));
            cellFormat.setBottomPadding(marginBelow);
            padded.setFormat(cellFormat);
        }
        if (lineHeight > 0 && heldLines)
            heldLines->append({table, cmToPixels(lineHeight) + marginAbove + marginBelow});
        cursor = table->cellAt(0, 0).firstCursorPosition();
        for (int i = 0; i < line.cells.size(); ++i) {
            const Cell &cell = line.cells.at(i);
            const int position = cursor.position();
            switch (cell.content->type) {
            case Text:
                insertTextCell(cell, cursor, position, table, i);
                break;
            case Table:
                insertTableCell(cell, cursor, position);
                break;
            case Image:
                insertImageCell(cell, document, cursor);
                break;
            default:
                break;
            }
            if (i + 1 < line.cells.size())
                cursor = table->cellAt(0, i + 1).firstCursorPosition();
        }
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        flattenBlock(cursor);
    }
}

bool ReportWriter::writeDocument()
{
    if (!file.device()->isOpen())
        return false;
    if (format == Pdf) {
        // The print takes the pictures, some still being rendered.
        waitForGenerateFinished();
        const bool printed = printPdf();
        std::lock_guard<std::mutex> lock(heldMutex);
        heldPictures.clear();
        return printed;
    }
    std::unique_ptr<QTextDocument> document(layoutDocument());
    const bool written = odtWriter.writeAll(document.get());
    // The file's own reason first: a content written into it may fail there.
    if (!written)
        setError(file.errorString().isEmpty()
                     ? QCoreApplication::translate("Ovrana::ReportWriter", "ReportDocumentIncomplete")
                     : file.errorString());
    if (writeProgress)
        writeProgress(1, 1);
    return written;
}

// What a page costs to lay out and print, roughly in tenths of a
// millisecond: the text engine's work grows with the cells, faster than
// that for long tables, which it lays out again at every sheet they cross;
// the picture encoding grows with the pixels, several times faster for an
// opaque picture than for one whose transparency is deflated beside it.
double ReportWriter::printWeight(const QList<Line> &lines) const
{
    double weight = 30;
    for (const Line &line : lines) {
        weight += 0.5;
        for (const Cell &cell : line.cells) {
            if (cell.content->type == Table) {
                const auto &table = static_cast<const TableContent &>(*cell.content);
                weight += 0.3 * (table.cells.size() + 1) * qMax(1.0, table.rows / 20.0);
            } else if (cell.content->type == Image) {
                const QImage picture = heldPicture(static_cast<const ImageContent &>(*cell.content).url);
                const double pixels = double(picture.width()) * picture.height();
                weight += pixels / (picture.hasAlphaChannel() ? 3500.0 : 20000.0);
            } else {
                weight += 0.3;
            }
        }
    }
    return weight;
}

int ReportWriter::pdfPartCount(int pages)
{
    return qBound(1, pages / kPagesPerPdfPart, qMax(1, QThread::idealThreadCount()));
}

// Every page starts on a sheet of its own, so runs of pages are laid out and
// printed on the pool at once, each into a PDF of its own, and the parts are
// joined in order. A part draws its sheets as the whole document would, but
// from its own first sheet: where the whole document puts a sheet a fraction
// of a pixel off its page size, a part's content may sit up to a pixel away.
bool ReportWriter::printPdf()
{
    const std::vector<const QList<Line> *> lines = pageLines();
    const std::vector<QList<LineFill>> missing = missingLineHeightsOfPages(lines);

    // The pages printed in runs while the model grew come first; the rest
    // are printed here.
    const size_t rest = printedPages;
    const int parts = pdfPartCount(int(lines.size() - rest));
    PrintProgress progress(int(lines.size()), writeProgress);
    // The printer reports no failed write of its own: each part prints into
    // memory, and the bytes go to the file through checked writes.
    std::vector<QByteArray> printed;
    for (QFuture<PrintedRun> &run : printedRuns) {
        PrintedRun done = run.result();
        progress.addSheets(done.sheets - done.pages);
        progress.sheetsDone(done.sheets);
        printed.push_back(std::move(done.pdf));
        run = QFuture<PrintedRun>();
    }
    const size_t runs = printed.size();
    printed.resize(runs + size_t(parts));
    std::vector<double> weights;
    for (size_t page = rest; page < lines.size(); ++page)
        weights.push_back(printWeight(*lines[page]));
    const std::vector<size_t> starts = balancedStarts(weights, parts);
    ReportWorkPool::runEach(parts, [&](int part) {
        int sheets = 0;
        printed[runs + size_t(part)] = printPages(lines, missing, rest + starts[size_t(part)],
                                                  rest + starts[size_t(part) + 1], &progress, &sheets);
    });
    progress.finished();
    if (printed.size() == 1)
        return writeTemporaryFile(printed.front());

    PdfJoiner joiner;
    for (QByteArray &part : printed) {
        const bool read = joiner.append(part);
        part.clear();
        if (!read) {
            qWarning("The report's PDF parts could not be joined: %s", qPrintable(joiner.errorString()));
            setError(QCoreApplication::translate("Ovrana::ReportWriter", "ReportDocumentIncomplete"));
            return false;
        }
    }
    return writeTemporaryFile(joiner.joined());
}

QByteArray ReportWriter::printPages(const std::vector<const QList<Line> *> &lines,
                                      const std::vector<QList<LineFill>> &missing, size_t first, size_t last,
                                      PrintProgress *progress, int *sheets)
{
    const PdfSheet &sheet = pdfSheet();
    // Each sheet of the pages' sheet plans is laid out alone: the text engine
    // opened a blank sheet before a forced sheet end when a table ended a few
    // pixels above the foot, so the PDF had more sheets than the editor. A
    // sheet whose rows still run past its foot goes on on a sheet of its own.
    std::vector<std::unique_ptr<QTextDocument>> documents;
    *sheets = 0;
    for (size_t page = first; page < last; ++page) {
        for (const SheetLines &part : sheetsOf(unsharedLines(*lines[page]), missing[page])) {
            auto document = std::make_unique<QTextDocument>();
            setUpSheet(document.get());
            // Every format's font is resolved against the default font: a
            // copy of the application's would be shared by all the threads
            // laying out parts.
            document->setDefaultFont(unsharedFont(document->defaultFont()));
            QTextCursor cursor(document.get());
            cursor.beginEditBlock();
            flattenBlock(cursor);
            insertLines(document.get(), cursor, part.lines, part.missing, nullptr);
            cursor.endEditBlock();
            keepLigatureLettersApart(document.get());
            *sheets += document->pageCount();
            documents.push_back(std::move(document));
        }
    }
    if (progress)
        progress->addSheets(*sheets - int(last - first));
    QByteArray printed;
    QBuffer buffer(&printed);
    buffer.open(QIODevice::WriteOnly);
    std::function<void()> pageStarted;
    if (progress)
        pageStarted = [progress] { progress->pageStarted(); };
    PageCountingPdfWriter writer(&buffer, pageStarted);
    writer.setResolution(sheet.resolution);
    writer.setCreator(sheet.creator);
    writer.setPageLayout(sheet.layout);
    // The documents bring their own margins: the sheet is not shrunk into
    // the printer's.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    bool started = false;
    for (const std::unique_ptr<QTextDocument> &document : documents) {
        for (int index = 0; index < document->pageCount(); ++index) {
            if (started)
                writer.newPage();
            started = true;
            printSheet(&painter, document.get(), index);
        }
    }
    painter.end();
    return printed;
}

void ReportWriter::insertTextCell(const Cell &cell, QTextCursor &cursor, int position, QTextTable *line, int column)
{
    const auto &content = static_cast<const TextContent &>(*cell.content);
    const Format &cellFormat = *cell.format;
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(Qt::Alignment(cellFormat.alignment));
    // Each line as high as the editor's lines, not as the row: the row's
    // height is held by its line.
    if (content.linePitch > 0)
        block.setLineHeight(cmToPixels(content.linePitch), QTextBlockFormat::FixedHeight);
    // The editor's lines, none broken again: the text engine's widths of a
    // font differ a little from the editor's at its size.
    if (!content.lines.isEmpty())
        block.setNonBreakableLines(true);
    cursor.setBlockFormat(block);
    // The text wraps in the width the editor gives it, its cell's less the
    // margins (a line's last column may be wider than its cell), and
    // starts a margin below the cell's top.
    QTextTableCell lineCell = line->cellAt(0, column);
    QTextTableCellFormat padded = lineCell.format().toTableCellFormat();
    const double margin = cmToPixels(qMax(0.0, content.margin));
    const double left = cmToPixels(qMax(0.0, content.indent)) + margin;
    double right = margin;
    const QVector<QTextLength> widths = line->format().columnWidthConstraints();
    if (cellFormat.size.width() > 0 && column < widths.size())
        right = qMax(margin, widths.at(column).rawValue() - left - cmToPixels(cellFormat.size.width()) + 2 * margin);
    padded.setLeftPadding(left);
    padded.setRightPadding(right);
    padded.setTopPadding(padded.topPadding() + margin);
    lineCell.setFormat(padded);
    const QString text = content.lines.isEmpty() ? content.text : content.lines.join(QChar(QChar::LineSeparator));
    cursor.insertText(text, fontFormat(cellFormat.font));
    cursor.setPosition(position);
}

void ReportWriter::insertTableCell(const Cell &cell, QTextCursor &cursor, int position)
{
    const auto &content = static_cast<const TableContent &>(*cell.content);
    const Format &cellFormat = *cell.format;
    setBlockAlignment(cursor, cellFormat.alignment);

    const bool titled = !content.title.isEmpty();
    int rows = content.rows;
    int columns = content.columns;
    QList<int> alignments = content.alignments;
    if (!titled)
        alignments.prepend(kLeftVCenter);
    if (rows <= 0 || columns <= 0) {
        rows = 0;
        columns = 0;
    }
    const int rowCount = rows + (titled ? 1 : 0);
    if (rowCount == 0) {
        cursor.setPosition(position);
        return;
    }
    if (alignments.isEmpty())
        alignments.append(kLeftVCenter);

    QTextTableFormat tableFormat;
    // A table that runs on over a sheet's end goes on with its next row, as
    // the editor's rows and the office suite's file do, without its title
    // again.
    tableFormat.setHeaderRowCount(0);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tableFormat.setBorder(kTableBorder);
    tableFormat.setBorderCollapse(true);
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(5);
    tableFormat.setMargin(0);
    tableFormat.setAlignment(Qt::Alignment(cellFormat.alignment));
    QVector<QTextLength> widths;
    if (columns > 0 && content.columnWidths.size() == columns) {
        for (double width : content.columnWidths)
            widths.append(QTextLength(QTextLength::FixedLength, cmToPixels(width)));
    } else if (columns > 0) {
        for (int c = 0; c < columns; ++c)
            widths.append(QTextLength(QTextLength::FixedLength, cmToPixels(cellFormat.size.width() / columns)));
    } else {
        widths.append(QTextLength(QTextLength::FixedLength, cmToPixels(cellFormat.size.width())));
    }
    tableFormat.setColumnWidthConstraints(widths);

    const int tableColumns = qMax(columns, 1);
    QTextTable *table = cursor.insertTable(rowCount, tableColumns, tableFormat);
    int row = 0;
    if (titled) {
        table->mergeCells(0, 0, 1, tableColumns);
        QTextCursor titleCursor = table->cellAt(0, 0).firstCursorPosition();
        setCellParagraph(titleCursor, alignments.at(0));
        // Bold at the cells' size, as the editor paints the title.
        QFont titleFont = cellFormat.font;
        titleFont.setBold(true);
        titleCursor.insertText(content.title, fontFormat(titleFont));
        row = 1;
    }
    // Cell k's alignment; the first entry is the title's, and a cell
    // without one of its own takes it.
    auto alignmentOf = [&alignments](int k) {
        return k + 1 < alignments.size() ? alignments.at(k + 1) : alignments.at(0);
    };
    const bool keepsLines = content.cellLines.size() == content.cells.size() && content.linePitch > 0;
    for (int k = 0; k < content.cells.size(); ++k) {
        const int r = row + k / tableColumns;
        const int c = k % tableColumns;
        if (r >= rowCount)
            break;
        QTextCursor cellCursor = table->cellAt(r, c).firstCursorPosition();
        setCellParagraph(cellCursor, alignmentOf(k));
        if (keepsLines) {
            // The editor's lines in one paragraph, none broken again: the
            // text engine's widths of a font differ a little from the
            // editor's at its size.
            QTextBlockFormat block = cellCursor.blockFormat();
            block.setNonBreakableLines(true);
            cellCursor.setBlockFormat(block);
            cellCursor.insertText(content.cellLines.at(k).join(QChar(QChar::LineSeparator)), fontFormat(cellFormat.font));
        } else {
            cellCursor.insertText(content.cells.at(k), fontFormat(cellFormat.font));
        }
    }
    // The editor's row heights, when the table brings them. The text
    // engine rounds each row to whole pixels: each row gets the whole
    // pixels that keep its bottom rule within half a pixel of the editor's,
    // so that the rounding does not add up down a long table.
    if (content.rowHeights.size() == rowCount) {
        // The text engine draws a table's frame border and its cells' outer
        // border outside the rows, above the first and under the last: the
        // PDF's rows give that room back, so that the table covers its
        // editor row, no more (the office suite draws the rules inside).
        const double outer = format == Pdf ? 2 * kTableBorder : 0.0;
        double editorBottom = 0;
        double roundedBottom = 0;
        for (int r = 0; r < rowCount; ++r) {
            QFont font = cellFormat.font;
            if (titled && r == 0)
                font.setBold(true);
            editorBottom += cmToPixels(content.rowHeights.at(r));
            const double height = qMax(0.0, std::round(editorBottom) - roundedBottom);
            roundedBottom += height;
            const bool titleRow = titled && r == 0;
            const int cellsInRow = titleRow ? 1 : tableColumns;
            for (int c = 0; c < cellsInRow; ++c) {
                double width = 0;
                for (int k = titleRow ? 0 : c; k <= (titleRow ? widths.size() - 1 : c) && k < widths.size(); ++k)
                    width += widths.at(k).rawValue();
                const int k = (r - row) * tableColumns + c;
                const int alignment = titleRow ? alignments.at(0) : alignmentOf(k);
                const int lines = !titleRow && keepsLines && k < content.cellLines.size()
                                      ? qMax(1, int(content.cellLines.at(k).size()))
                                      : 0;
                setRowCell(table, r, c, height, width, font, kTableBorder, alignment, r == 0 ? outer : 0.0,
                           r == rowCount - 1 ? outer : 0.0, lines, cmToPixels(content.linePitch));
            }
        }
    }
    cursor.setPosition(position);
}

void ReportWriter::insertImageCell(const Cell &cell, QTextDocument *document, QTextCursor &cursor)
{
    const auto &content = static_cast<const ImageContent &>(*cell.content);
    const Format &cellFormat = *cell.format;
    setBlockAlignment(cursor, cellFormat.alignment);
    document->addResource(QTextDocument::ImageResource, content.url, QVariant());

    QTextImageFormat image;
    image.setName(content.url.toLocalFile());
    image.setProperty(QTextOdfWriter::imageAlignmentProperty, cellFormat.alignment);
    // The print draws the picture itself: no file is written and read back.
    const QImage picture = heldPicture(content.url);
    if (!picture.isNull())
        document->addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
    double width = cellFormat.size.width();
    double height = cellFormat.size.height();
    if (width < 0 || height < 0) {
        // The picture at its recorded cell size, as the layout shows it.
        const QSize cellPixels = pixelSize(content.url);
        const QSize pixels = picture.isNull() || cellPixels.isEmpty() ? QSize(0, 0) : cellPixels;
        width = pixelsToCm(pixels.width());
        height = pixelsToCm(pixels.height());
    }
    image.setWidth(cmToPixels(width));
    image.setHeight(cmToPixels(height));
    // The line is as high as the picture: a tiny font leaves next to no
    // descent under it.
    image.setFontPointSize(1);
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    cursor.mergeBlockCharFormat(tiny);
    cursor.insertImage(image);
}

} // namespace Ovrana
