#ifndef OVRANA_REPORTWRITER_H
#define OVRANA_REPORTWRITER_H

#include "app/report/output/QTextOdfWriter.h"
#include "app/report/output/ResourceManager.h"
#include "platform/atomicfile/AtomicFileWriter.h"

#include <QFont>
#include <QFuture>
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class QTextCodec;
class QTextCursor;
class QTextDocument;
class QTextTable;

namespace Ovrana {

// The document of one report export: pages of lines of text, table and
// image cells, filled on the GUI thread, laid out on A4 and written as PDF
// or ODT on a thread of its own. ODT pictures are encoded and deflated on the
// pool while the model grows. PDF pictures stay in memory until their pages
// are printed: once the finished pages hold a run's worth of pictures, the
// pool prints them into a part of their own and lets their pictures go; the
// write prints the rest in parts at once and joins all parts. The output
// goes to a temporary file beside the target, which close() syncs and puts
// in place only when everything was written.
class ReportWriter : public ResourceManager
{
public:
    enum DocumentFormat { Odt = 0, Pdf = 1 };
    enum ContentType { Text = 0, Table = 1, Image = 2 };

    struct Format
    {
        Format();
        int alignment;
        QFont font;
        QSizeF size;     // cm
        QSizeF gridSize; // cm
    };

    struct LineFormat
    {
        double height = 0; // cm; above 0 fixes the line's height
        // The line begins a new sheet: its page decided where its rows go
        // onto sheets.
        bool startsSheet = false;
        // The line is a sheet's share of a row that began on the sheet
        // before / goes on on the next: no row margin above / below it.
        bool continuesRow = false;
        bool continuedBelow = false;
    };

    struct Content
    {
        int type;

    protected:
        explicit Content(int contentType) : type(contentType) {}
    };

    struct TextContent : Content
    {
        TextContent() : Content(Text) {}
        QString text;
        // The editor's distance between the text's lines and the margin it
        // keeps from the cell's edges, in cm: the lines stand that far
        // apart, wrapped in the cell's width less the margins, the first a
        // margin below the cell's top. A pitch of 0 leaves the lines at
        // their font's height.
        double linePitch = 0;
        double margin = 0;
        // The text as the editor breaks it into lines; the document keeps
        // them, whatever its own font's widths. Without them the document
        // wraps the text itself.
        QStringList lines;
        // How far right of where its column starts the editor sets the
        // cell, in cm (a row may centre its cells).
        double indent = 0;
    };

    struct TableContent : Content
    {
        TableContent() : Content(Table) {}
        int rows = 0;
        int columns = 0;
        QString title;
        QStringList cells;
        QList<int> alignments;
        // The editor's row heights (the title's first when there is a title)
        // and column widths, in cm; when given, the document's rows and
        // columns take them, so that the table covers what it covers there.
        QList<double> rowHeights;
        QList<double> columnWidths;
        // Each cell's text as the editor breaks it into lines, and the
        // editor's distance between lines in cm; when given, the document
        // keeps those lines, none broken again.
        QList<QStringList> cellLines;
        double linePitch = 0;
    };

    struct ImageContent : Content
    {
        ImageContent() : Content(Image) {}
        QUrl url;
    };

    struct Cell
    {
        std::shared_ptr<Content> content;
        std::shared_ptr<Format> format;
    };

    struct Line
    {
        QList<Cell> cells;
        std::shared_ptr<LineFormat> format;
    };

    explicit ReportWriter(const QString &path);
    ~ReportWriter() override;

    static int formatFromSuffix(const QString &path);

    int documentFormat() const;
    QString targetPath() const;

    bool write();
    void startPackage();
    bool newPage();
    bool newLine(const LineFormat &lineFormat);
    bool addText(const TextContent &content, const Format &cellFormat);
    bool addTable(const TableContent &content, const Format &cellFormat);
    bool addImage(const ImageContent &content, const Format &cellFormat);
    QUrl addResource(const QSizeF &sizeCm, const QImage &image) override;
    // As addResource, but the picture is made by `render` on the pool (it
    // must touch nothing of the GUI thread); the document waits for it.
    QUrl addRenderedResource(const QSizeF &sizeCm, std::function<QImage()> render);
    void waitForGenerateFinished();
    bool writeDocument();
    // Told on the writing thread how far writeDocument is: pages printed of
    // the PDF's pages; for an ODT once, when its content is written.
    void setWriteProgress(std::function<void(int done, int total)> report);
    // Puts the written file in place when the export succeeded and every
    // part of it was written; otherwise removes it and answers false.
    bool close(bool exportSucceeded);

    // Why the file could not be written, in the system's words; empty when
    // nothing failed or no reason is known.
    QString errorString() const;
    // Pictures whose cells the document holds empty: their data could not
    // be had. GUI thread.
    void noteUnprinted(const QString &pictureName);
    QStringList unprinted() const { return m_unprinted; }

    int pendingWriteCount() const;
    // More pictures than the pool keeps busy wait for writing, or a PDF
    // holds as many pictures as it may while its printed runs free some:
    // the next picture would hold the caller back.
    bool isBacklogFull() const;
    static int maxPendingWrites();
    // The pictures a PDF's finished pages hold before they are printed.
    static int picturesPerRun();
    // The pictures a PDF holds at most, rendered or being rendered, while
    // runs of its pages are being printed.
    static int maxHeldPictures();
    int heldPictureCount() const;
    const std::map<int, QList<Line>> &documentPages() const;
    // The laid-out document, as writeDocument builds it (owned by the caller).
    QTextDocument *layoutDocument();
    // How many parts a PDF of `pages` pages is printed in at once, before
    // they are joined into one file.
    static int pdfPartCount(int pages);

private:
    QStringList m_unprinted;
    // What a line needs to end where its editor row ends: the height missing
    // under it, and (PDF) how many whole pixels higher its cells start.
    struct LineFill
    {
        double below = 0;
        double raised = 0;
    };
    class PrintProgress;
    // A sheet of a page as its sheet plan gives it: its lines, and what
    // each of them with a held height needs.
    struct SheetLines
    {
        QList<Line> lines;
        QList<LineFill> missing;
    };
    static QList<SheetLines> sheetsOf(const QList<Line> &lines, const QList<LineFill> &missing);
    struct PrintedRun
    {
        QByteArray pdf;
        int pages = 0;
        int sheets = 0;
    };

    template<class Record>
    bool addCell(const Record &content, const Format &cellFormat);
    void postToThreadA(std::function<void()> task);
    void postToPool(std::function<void()> task);
    void releasePendingWrite();
    // Holds the caller back while more pictures wait than the pool works on.
    void reservePendingWrite();
    void holdPicture(const QUrl &url, const QImage &image);
    void queuePngWrite(const QUrl &url, std::function<QImage()> render);
    // Processes events and waits until at most `limit` writes are pending,
    // logging `what` and the count at each pass.
    void waitForPendingAtMost(int limit, const char *what);
    // The caller's wait: each pass handles its events, runs `eachPass`, and
    // returns once `done` (checked under `mutex`) or waits a slice for it.
    static void waitHandlingEvents(std::mutex &mutex, std::condition_variable &changed,
                                   const std::function<bool()> &done, const std::function<void()> &eachPass);
    QImage heldPicture(const QUrl &url) const;
    bool holdsTooManyLocked() const;
    // Holds the caller back, handling its events, while the PDF holds
    // maxHeldPictures and a run being printed will free some.
    void waitForHeldPictures();
    // On the GUI thread as a page begins: the finished pages not yet printed
    // go to the pool as one run once they hold picturesPerRun pictures.
    void printFinishedPages();
    PrintedRun printRun(const std::vector<QList<Line>> &lines, const std::vector<QFuture<QList<LineFill>>> &measured,
                        const std::vector<QUrl> &pictures);
    // Lays pages [first, last) out, each sheet in a document of its own, and
    // prints them as one PDF; `sheets` gets its sheet count.
    QByteArray printPages(const std::vector<const QList<Line> *> &lines, const std::vector<QList<LineFill>> &missing,
                          size_t first, size_t last, PrintProgress *progress, int *sheets);

    // What each line with a held height needs, in order, to end where its
    // editor row ends when the page's lines are laid out on a sheet.
    QList<LineFill> missingLineHeights(const QList<Line> &lines);
    // Starts missingLineHeights of a finished page on the pool, so that the
    // write finds it done.
    void measureFinishedPage(int page);
    std::vector<const QList<Line> *> pageLines() const;
    // A page's rough cost to lay out and print, to give the PDF's parts
    // equal work.
    double printWeight(const QList<Line> &lines) const;
    // missingLineHeights of every page, those measured while the model grew
    // taken as they are.
    std::vector<QList<LineFill>> missingLineHeightsOfPages(const std::vector<const QList<Line> *> &lines);
    // Sets up the sheet and adds pages [first, last), each on a sheet of its
    // own.
    void insertPages(QTextDocument *document, const std::vector<const QList<Line> *> &lines,
                     const std::vector<QList<LineFill>> &missing, size_t first, size_t last);
    // Adds a page's lines at the cursor; the i-th line with a held height
    // gets missing[i] under it and goes into heldLines when given.
    void insertLines(QTextDocument *document, QTextCursor &cursor, const QList<Line> &lines,
                     const QList<LineFill> &missing, QList<QPair<QTextTable *, double>> *heldLines);
    // `column` is the cell's column of the line's table `line`.
    void insertTextCell(const Cell &cell, QTextCursor &cursor, int position, QTextTable *line, int column);
    void insertTableCell(const Cell &cell, QTextCursor &cursor, int position);
    void insertImageCell(const Cell &cell, QTextDocument *document, QTextCursor &cursor);
    bool printPdf();
    // Puts the finished bytes into the temporary file; false on any short
    // or failed write.
    bool writeTemporaryFile(const QByteArray &bytes);
    void setError(const QString &text);

    QTextCodec *codec = nullptr;
    int format = Odt;
    QString target;
    atomicfile::AtomicFileWriter file;
    bool finished = false;
    QTextOdfWriter odtWriter;
    std::map<int, QList<Line>> pages;
    // missingLineHeights of the pages measured while the model grew.
    std::map<int, QFuture<QList<LineFill>>> measuredPages;
    std::atomic<int> pendingWrites{0};
    std::mutex pendingMutex;
    std::condition_variable pendingChanged;
    // PDF pictures, full size, from addResource to the print of their
    // page's run or part; filled from the pool as rendered pictures arrive.
    std::map<QUrl, QImage> heldPictures;
    // Pictures queued for rendering, not yet held.
    std::set<QUrl> renderingPictures;
    int runsInPrint = 0;
    mutable std::mutex heldMutex;
    std::condition_variable heldChanged;
    // The runs printed while the model grew, in page order, and how many
    // pages from the first they took; the GUI thread adds to them.
    std::vector<QFuture<PrintedRun>> printedRuns;
    size_t printedPages = 0;
    std::function<void(int, int)> writeProgress;
    std::atomic<bool> printFailed{false};
    mutable std::mutex errorMutex;
    QString error;
};

} // namespace Ovrana

#endif // OVRANA_REPORTWRITER_H
