/*
 * Tests ReportWriter from the page model down to the finished ODT or PDF file. A report takes a
 * fixed path: write() opens the target, pages, lines and cells are added, pictures come in through
 * addResource() or addRenderedResource(), writeDocument() produces the content and close() puts
 * the file in place. The tests cover the rules of the model, the limits on pending writes and held
 * pictures, and failed exports; the long PDF reports are read back with the poppler tools and
 * checked sheet by sheet. One environment and one temporary folder are shared, so tests use file
 * names of their own.
 */
#include "app/report/output/ReportWriter.h"

#include "senv/svc/util/ReportFont.h"

#include "MessageLog.h"
#include "ReportTestEnvironment.h"

#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using Ovrana::ReportWriter;

namespace {

QImage testImage()
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    return image;
}

ReportWriter::Format cellFormat(double widthCm = 8.5, double heightCm = 6.4)
{
    ReportWriter::Format format;
    format.size = QSizeF(widthCm, heightCm);
    return format;
}

} // namespace

class ReportWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void formatFromSuffix_data();
    void formatFromSuffix();
    void recordDefaults();
    void modelRules_data();
    void modelRules();
    void cellsAreCopies();
    void throttleHoldsThePictureOverTheLimit();
    void waitLogsEveryPass();
    void writeOnMissingFolder_data();
    void writeOnMissingFolder();
    void closePutsTheFileInPlace_data();
    void closePutsTheFileInPlace();
    void pdfPicturesStayInMemory();
    void pdfInPartsLooksAsOneDocument();
    void pdfPrintsRunsAndLetsTheirPicturesGo();
    void pdfRunsPrintWhileQtsPoolIsHeld();
    void nullPictureReleasesItsWrite();

private:
    int addNumberedPages(ReportWriter &writer, int pages);
    void compareNumberedPages(const QString &target, int pages);

    ReportTestEnvironment *m_env = nullptr;
    // Shared by the tests and removed with the test object; closePutsTheFileInPlace() uses a
    // folder of its own because it lists what is left there.
    QTemporaryDir m_dir;
};

void ReportWriterTest::initTestCase()
{
    m_env = new ReportTestEnvironment;
    QVERIFY(m_dir.isValid());
}

void ReportWriterTest::cleanupTestCase()
{
    delete m_env;
}

void ReportWriterTest::formatFromSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    QTest::newRow("upper-case pdf") << "x.PDF" << int(ReportWriter::Pdf);
    QTest::newRow("odt") << "x.odt" << int(ReportWriter::Odt);
    // The dot in the folder name must not be taken for the start of the suffix.
    QTest::newRow("mixed case in a folder") << "/a.b/report.Pdf" << int(ReportWriter::Pdf);
    QTest::newRow("upper-case odt") << "r.ODT" << int(ReportWriter::Odt);
}

void ReportWriterTest::formatFromSuffix()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    QCOMPARE(ReportWriter::formatFromSuffix(path), format);
    ReportWriter writer(path);
    QCOMPARE(writer.documentFormat(), format);
    // Pictures keep their full resolution in both formats.
    QVERIFY(!writer.scaleToCellSize());
}

void ReportWriterTest::recordDefaults()
{
    const ReportWriter::Format format;
    QCOMPARE(format.alignment, int(Qt::AlignLeft));
    QCOMPARE(format.font.family(), Ovrana::reportFontFamily());
    QCOMPARE(format.font.pointSize(), 9);
    QVERIFY(!format.font.bold());
    // A negative size marks a cell without one; an image cell then takes the size recorded for its
    // picture, as pdfPicturesStayInMemory() checks.
    QCOMPARE(format.size, QSizeF(-1, -1));
    QCOMPARE(format.gridSize, QSizeF(-1, -1));
    QCOMPARE(ReportWriter::TextContent().type, int(ReportWriter::Text));
    QCOMPARE(ReportWriter::TableContent().type, int(ReportWriter::Table));
    QCOMPARE(ReportWriter::ImageContent().type, int(ReportWriter::Image));
    QVERIFY(QStringList({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")})
                .contains(Ovrana::reportFontFamily()));
}

// Steps: P newPage, L newLine, t/b/i add text/table/image, T a text record
// whose type says table. Expected results as 1/0 per step.
void ReportWriterTest::modelRules_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QList<int>>("cellsPerPage");

    QTest::newRow("line before page") << "L" << "0" << QList<int>();
    QTest::newRow("adds before page") << "tbi" << "000" << QList<int>();
    // {0} is one page with no cells, where the empty lists above mean that no page was made at
    // all.
    QTest::newRow("add before line") << "Pt" << "10" << QList<int>({0});
    // The second P opens a page without lines, so t and b fail although page one has a line; L
    // then makes room for the last t, which leaves one cell on each page.
    QTest::newRow("earlier page has lines") << "PLtPtbLt" << "11110011" << QList<int>({1, 1});
    QTest::newRow("wrong type") << "PLTt" << "1101" << QList<int>({1});
    QTest::newRow("all kinds") << "PLtbiLt" << "1111111" << QList<int>({4});
}

void ReportWriterTest::modelRules()
{
    QFETCH(QString, steps);
    QFETCH(QString, results);
    QFETCH(QList<int>, cellsPerPage);

    ReportWriter writer(m_dir.filePath(QStringLiteral("rules.odt")));
    QString got;
    for (const QChar step : steps) {
        bool result = false;
        switch (step.toLatin1()) {
        case 'P': result = writer.newPage(); break;
        case 'L': result = writer.newLine(ReportWriter::LineFormat()); break;
        case 't': result = writer.addText(ReportWriter::TextContent(), ReportWriter::Format()); break;
        case 'b': result = writer.addTable(ReportWriter::TableContent(), ReportWriter::Format()); break;
        case 'i': result = writer.addImage(ReportWriter::ImageContent(), ReportWriter::Format()); break;
        case 'T': {
            // addText() must go by the type field as well as the C++ type, so this record is
            // refused and adds no cell.
            ReportWriter::TextContent wrong;
            wrong.type = ReportWriter::Table;
            result = writer.addText(wrong, ReportWriter::Format());
            break;
        }
        }
        got += result ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(got, results);

    QList<int> cells;
    // Counting the stored cells shows that a refused step left nothing behind and an accepted one
    // landed on the latest page.
    for (const auto &page : writer.documentPages()) {
        int count = 0;
        for (const ReportWriter::Line &line : page.second)
            count += line.cells.size();
        cells << count;
    }
    QCOMPARE(cells, cellsPerPage);
}

void ReportWriterTest::cellsAreCopies()
{
    ReportWriter writer(m_dir.filePath(QStringLiteral("copies.odt")));
    QVERIFY(writer.newPage());
    ReportWriter::LineFormat lineFormat;
    lineFormat.height = 1.5;
    QVERIFY(writer.newLine(lineFormat));
    ReportWriter::TableContent table;
    table.rows = 1;
    table.columns = 2;
    table.title = QStringLiteral("Title");
    table.cells = QStringList({QStringLiteral("a"), QStringLiteral("b")});
    table.alignments = QList<int>({4, 1});
    ReportWriter::Format format = cellFormat(5, 2);
    format.alignment = Qt::AlignRight;
    QVERIFY(writer.addTable(table, format));
    // Changing the caller's records after the add must not reach the model; a stored pointer or
    // reference to them would show these values below.
    table.cells[0] = QStringLiteral("changed");
    format.size = QSizeF(1, 1);
    lineFormat.height = 9;

    const ReportWriter::Line &line = writer.documentPages().at(0).at(0);
    QCOMPARE(line.format->height, 1.5);
    const auto *stored = static_cast<const ReportWriter::TableContent *>(line.cells.at(0).content.get());
    QCOMPARE(stored->cells, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(stored->title, QStringLiteral("Title"));
    QCOMPARE(stored->alignments, QList<int>({4, 1}));
    QCOMPARE(line.cells.at(0).format->size, QSizeF(5, 2));
    QCOMPARE(line.cells.at(0).format->alignment, int(Qt::AlignRight));
}

void ReportWriterTest::throttleHoldsThePictureOverTheLimit()
{
    // Two pool workers: the floor of eight pending pictures holds.
    QCOMPARE(ReportWriter::maxPendingWrites(), 8);
    ReportWriter writer(m_dir.filePath(QStringLiteral("throttle.odt")));
    MessageLog log;
    // While thread A is held the pending count rises by one per picture: seven leave room, and the
    // eighth reaches the limit.
    std::function<void()> release = m_env->holdThreadA();
    for (int i = 0; i < 7; ++i)
        writer.addResource(QSizeF(2, 2), testImage());
    QVERIFY(!writer.isBacklogFull());
    writer.addResource(QSizeF(2, 2), testImage());
    QCOMPARE(writer.pendingWriteCount(), 8);
    QVERIFY(writer.isBacklogFull());
    QVERIFY(log.matching(QStringLiteral("addResource reserve NUM:")).isEmpty());

    // Thread A is let go only from inside the ninth call's wait.
    bool released = false;
    // A zero timer fires only when events are processed. The ninth call therefore has to run the
    // event loop while it waits; a plain block would never reach release() and the test would
    // hang.
    QTimer::singleShot(0, [&] {
        released = true;
        release();
    });
    writer.addResource(QSizeF(2, 2), testImage());
    QVERIFY(released);
    QVERIFY(writer.pendingWriteCount() <= 8);
    const QStringList reserve = log.matching(QStringLiteral("addResource reserve NUM:"));
    QVERIFY(!reserve.isEmpty());
    // The single digit in the pattern fits a wait that starts close to the limit of 8: a two-digit
    // count would mean that the writer had let more than nine writes pile up.
    QVERIFY2(QRegularExpression(QStringLiteral("^addResource reserve NUM: \\d$")).match(reserve.first()).hasMatch(),
             qPrintable(reserve.first()));
    writer.waitForGenerateFinished();
    QCOMPARE(writer.pendingWriteCount(), 0);
    QVERIFY(!writer.isBacklogFull());
}

void ReportWriterTest::waitLogsEveryPass()
{
    ReportWriter writer(m_dir.filePath(QStringLiteral("wait.odt")));
    {
        MessageLog quiet;
        writer.waitForGenerateFinished();
        QVERIFY(quiet.matching(QStringLiteral("waitForGenerateFinished")).isEmpty());
    }

    MessageLog log;
    std::function<void()> release = m_env->holdThreadA();
    for (int i = 0; i < 3; ++i)
        writer.addResource(QSizeF(1, 1), testImage());
    // Let go after the wait's first passes have looked at the count.
    QTimer::singleShot(20, [&] { release(); });
    writer.waitForGenerateFinished();
    QCOMPARE(writer.pendingWriteCount(), 0);
    const QStringList passes = log.matching(QStringLiteral("waitForGenerateFinished NUM:"));
    // At least two passes are needed: one sees all 3 writes pending, and the final one logs 0
    // before the wait returns.
    QVERIFY(passes.size() >= 2);
    QCOMPARE(passes.first(), QStringLiteral("waitForGenerateFinished NUM: 3"));
    QCOMPARE(passes.last(), QStringLiteral("waitForGenerateFinished NUM: 0"));
}

// A target that cannot be opened: nothing is made, and the reason is kept
// for the editor.
void ReportWriterTest::writeOnMissingFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folderInPlace");
    QTest::newRow("missing folder") << "missing/report.pdf" << false;
    QTest::newRow("folder in the file's place") << "taken.odt" << true;
}

void ReportWriterTest::writeOnMissingFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, folderInPlace);
    const QString target = m_dir.filePath(name);
    if (folderInPlace)
        QVERIFY(QDir().mkpath(target));
    ReportWriter writer(target);
    // ignoreMessage() also fails the test when the warning does not appear, so this checks the
    // message as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, "ReportWriter::write: the device can not be opened for writing");
    QVERIFY(!writer.write());
    QVERIFY(!writer.errorString().isEmpty());
    // close(true) cannot turn a failed write() into a success, and neither call may create the
    // missing folder.
    QVERIFY(!writer.close(true));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing"))));
    QCOMPARE(QFileInfo(target).isDir(), folderInPlace);
}

void ReportWriterTest::closePutsTheFileInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("succeeded");
    QTest::newRow("odt written") << "placed.odt" << true;
    QTest::newRow("odt failed") << "failed.odt" << false;
    QTest::newRow("pdf written") << "placed.pdf" << true;
    QTest::newRow("pdf failed") << "failed.pdf" << false;
}

void ReportWriterTest::closePutsTheFileInPlace()
{
    QFETCH(QString, name);
    QFETCH(bool, succeeded);

    // A fresh folder for each row, so the listing at the end shows every file the export left.
    QTemporaryDir dir;
    const QString target = dir.filePath(name);
    // An earlier export of the same name stays untouched by a failed one.
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    {
        ReportWriter writer(target);
        QVERIFY(writer.write());
        writer.startPackage();
        QVERIFY(writer.newPage());
        QVERIFY(writer.newLine(ReportWriter::LineFormat()));
        ReportWriter::TextContent text;
        text.text = QStringLiteral("Hello");
        QVERIFY(writer.addText(text, cellFormat()));
        QVERIFY(writer.writeDocument());
        // writeDocument() has run, yet the target must still hold the old bytes: only close(true)
        // may replace it.
        QFile current(target);
        QVERIFY(current.open(QIODevice::ReadOnly));
        QCOMPARE(current.readAll(), QByteArray("earlier"));
        current.close();
        QCOMPARE(writer.close(succeeded), succeeded);
        QVERIFY(!writer.close(true)); // once only
    }
    QFile result(target);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QByteArray bytes = result.readAll();
    // PK opens a zip package, which is what an ODT file is, and %PDF opens a PDF.
    if (succeeded)
        QVERIFY(bytes.startsWith(name.endsWith(QLatin1String(".pdf")) ? QByteArray("%PDF") : QByteArray("PK")));
    else
        QCOMPARE(bytes, QByteArray("earlier"));
    // Hidden files are listed too, so a temporary file left next to the target fails the test in
    // the written and the failed rows alike.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({name}));
}

void ReportWriterTest::pdfPicturesStayInMemory()
{
    ReportWriter writer(m_dir.filePath(QStringLiteral("pictures.pdf")));
    QVERIFY(writer.write());
    QVERIFY(writer.newPage());
    QVERIFY(writer.newLine(ReportWriter::LineFormat()));
    ReportWriter::ImageContent sized;
    sized.url = writer.addResource(QSizeF(8.5, 6.4), testImage());
    QVERIFY(writer.addImage(sized, cellFormat()));
    // A cell without a size takes the size recorded for its picture.
    ReportWriter::ImageContent unsized;
    unsized.url = writer.addResource(QSizeF(10, 7.5), testImage());
    QVERIFY(writer.addImage(unsized, ReportWriter::Format()));
    // Nothing is written before the print.
    QCOMPARE(writer.pendingWriteCount(), 0);
    QVERIFY(!QFile::exists(sized.url.toLocalFile()));
    QVERIFY(!QFile::exists(unsized.url.toLocalFile()));

    // The layout is the caller's to delete. Pictures stand in it as character formats of text
    // fragments, so finding them takes a walk over each block's fragments.
    std::unique_ptr<QTextDocument> document(writer.layoutDocument());
    QList<QTextImageFormat> images;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                images << it.fragment().charFormat().toImageFormat();
        }
    }
    QCOMPARE(images.size(), 2);
    for (const QTextImageFormat &image : qAsConst(images)) {
        // The print gets every picture at full resolution from memory.
        const QImage held = document->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        QCOMPARE(held.size(), testImage().size());
    }
    // The image's name is the local path of its URL, and that same name is the key under which the
    // document holds the picture.
    QCOMPARE(images.at(1).name(), unsized.url.toLocalFile());
    // The format carries the size in pixels worked out from 10 x 7.5 cm, while the held picture
    // stays 120 x 90, so the scaling is left to the print.
    const QSize unsizedPixels = ReportWriter::pixelSizeOfCm(QSizeF(10, 7.5));
    QCOMPARE(qRound(images.at(1).width()), unsizedPixels.width());
    QCOMPARE(qRound(images.at(1).height()), unsizedPixels.height());
    QVERIFY(!writer.close(false));
}

// The print of a long report runs in parts joined into one file: every
// sheet must come out as the whole document prints it, a page that runs
// over onto a second sheet included, and the progress must count them all.
void ReportWriterTest::pdfInPartsLooksAsOneDocument()
{
    for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages"}) {
        if (!haveTool(QString::fromLatin1(tool)))
            QSKIP("poppler-utils is not installed");
    }
    constexpr int pages = 12;
    // Twelve pages split only where pdfPartCount() gives at least two parts; with one part the
    // comparison would prove nothing about the joins.
    if (ReportWriter::pdfPartCount(pages) < 2)
        QSKIP("one processor: the report prints in one part");
    const QString target = m_dir.filePath(QStringLiteral("parts.pdf"));
    ReportWriter writer(target);
    QVERIFY(writer.write());
    QList<QPair<int, int>> progress;
    std::mutex progressMutex;
    // The lock lets the callback come from any printing thread while the list stays in one piece.
    writer.setWriteProgress([&](int done, int total) {
        std::lock_guard<std::mutex> lock(progressMutex);
        progress.append({done, total});
    });
    for (int page = 0; page < pages; ++page) {
        QVERIFY(writer.newPage());
        QVERIFY(writer.newLine(ReportWriter::LineFormat()));
        ReportWriter::TextContent text;
        text.text = QStringLiteral("Page %1").arg(page + 1);
        QVERIFY(writer.addText(text, cellFormat(8, 1)));
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(page * 30, 180, 200));
        ReportWriter::ImageContent image;
        image.url = writer.addResource(QSizeF(6, 4.5), picture);
        QVERIFY(writer.addImage(image, cellFormat(6, 4.5)));
        QVERIFY(writer.newLine(ReportWriter::LineFormat()));
        ReportWriter::TableContent table;
        table.title = QStringLiteral("Rules");
        table.columns = 2;
        // The fourth page's table runs over onto a second sheet.
        table.rows = page == 3 ? 60 : 3;
        for (int r = 0; r < table.rows; ++r)
            table.cells << QStringLiteral("R%1").arg(r) << QString::number(20.5 + r, 'f', 1);
        // With one row added for the title, 60 rows ask for 0.6 * 61 = 36.6 cm, more than the 29.7
        // cm of an A4 sheet; 3 rows ask for 2.4 cm.
        QVERIFY(writer.addTable(table, cellFormat(12, 0.6 * (table.rows + 1))));
    }

    // The whole document printed at once, as a reference.
    const QString whole = m_dir.filePath(QStringLiteral("whole.pdf"));
    {
        std::unique_ptr<QTextDocument> document(writer.layoutDocument());
        // The block ends before pdfPageCount() reads the file, which closes it and writes out all
        // of its bytes.
        QFile file(whole);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The printer prints nothing: it supplies the resolution and the A4 page layout for the
        // PDF writer, whose margins are then set to zero.
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QPdfWriter pdf(&file);
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        document->print(&pdf);
    }
    QVERIFY(writer.writeDocument());
    QVERIFY(writer.close(true));

    const int sheetCount = pdfPageCount(whole);
    // Twelve pages give 13 sheets because the long table takes a second one. This also guards the
    // test itself: without the overflow the hard case would go untested.
    QCOMPARE(sheetCount, pages + 1);
    QCOMPARE(pdfPageCount(target), sheetCount);
    // A part lays its pages out from its own first sheet, where the whole
    // document places a sheet at a fraction of a pixel from where its page
    // size falls: every word must stand within a pixel (0.75 pt) of its place.
    for (int sheet = 1; sheet <= sheetCount; ++sheet) {
        const QList<PdfWord> expected = pdfPageWords(whole, sheet);
        const QList<PdfWord> got = pdfPageWords(target, sheet);
        // Two empty word lists would compare equal, so the reference must have words on each
        // sheet.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got.at(i).text, expected.at(i).text);
            const QRectF a = got.at(i).box;
            const QRectF b = expected.at(i).box;
            QVERIFY2(qAbs(a.left() - b.left()) <= 0.75 && qAbs(a.top() - b.top()) <= 0.75
                         && qAbs(a.right() - b.right()) <= 0.75 && qAbs(a.bottom() - b.bottom()) <= 0.75,
                     qPrintable(QStringLiteral("sheet %1, %2").arg(sheet).arg(got.at(i).text)));
        }
    }
    // Every picture on the sheet it was on, at its size.
    QCOMPARE(pdfImagesPerPage(target), pdfImagesPerPage(whole));
    QCOMPARE(int(pdfImagesPerPage(target).size()), pages);

    QVERIFY(!progress.isEmpty());
    // The last report must count all 13 sheets, the overflow included, and the number done may
    // neither fall back nor pass the total.
    QCOMPARE(progress.last(), qMakePair(sheetCount, sheetCount));
    for (int i = 1; i < progress.size(); ++i) {
        QVERIFY(progress.at(i).first >= progress.at(i - 1).first);
        QVERIFY(progress.at(i).first <= progress.at(i).second);
    }
}

// A long PDF report's pages: each with its number as text and a picture
// of a width of its own, to find it in the file. Answers the most pictures
// the writer held while they came in.
int ReportWriterTest::addNumberedPages(ReportWriter &writer, int pages)
{
    // Failures come back as -1, since the QTest check macros return without a value and do not fit
    // a function that answers an int.
    int mostHeld = 0;
    for (int page = 0; page < pages; ++page) {
        if (!writer.newPage() || !writer.newLine(ReportWriter::LineFormat()))
            return -1;
        ReportWriter::TextContent text;
        // No space in the text, so pdftotext sees one word per page and compareNumberedPages() can
        // expect exactly one.
        text.text = QStringLiteral("Page%1").arg(page + 1);
        if (!writer.addText(text, cellFormat(8, 1)) || !writer.newLine(ReportWriter::LineFormat()))
            return -1;
        // The width identifies the page: index 0 gets 100 x 60, index 20 gets 120 x 60.
        const QSize size(100 + page, 60);
        ReportWriter::ImageContent image;
        // size and page are captured by value, so the picture can be rendered after this pass of
        // the loop has ended.
        image.url = writer.addRenderedResource(QSizeF(6, 3.6), [size, page] {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(page * 7 % 360, 180, 200));
            return picture;
        });
        if (!writer.addImage(image, cellFormat(6, 3.6)))
            return -1;
        // Measured after every page, since the count goes down again as runs are printed and the
        // final value would hide the peak.
        mostHeld = qMax(mostHeld, writer.heldPictureCount());
    }
    return mostHeld;
}

// Every page of the file holds the text and the picture it was given.
void ReportWriterTest::compareNumberedPages(const QString &target, int pages)
{
    // A failed check here returns only from this helper, so callers run it as their last step.
    QCOMPARE(pdfPageCount(target), pages);
    const std::multimap<int, QSize> images = pdfImagesPerPage(target);
    QCOMPARE(int(images.size()), pages);
    for (int page = 0; page < pages; ++page) {
        const QList<PdfWord> words = pdfPageWords(target, page + 1);
        QCOMPARE(words.size(), 1);
        QCOMPARE(words.first().text, QStringLiteral("Page%1").arg(page + 1));
        // Checked before the lookup: find() on a page without a picture would give end(), which
        // must not be dereferenced.
        QCOMPARE(int(images.count(page + 1)), 1);
        QCOMPARE(images.find(page + 1)->second, QSize(100 + page, 60));
    }
}

// A long PDF report is printed in runs of pages while its pages come in:
// the writer never holds more than its limit of pictures, and every page
// still comes out with its own text and its own picture at full size.
void ReportWriterTest::pdfPrintsRunsAndLetsTheirPicturesGo()
{
    for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages"}) {
        if (!haveTool(QString::fromLatin1(tool)))
            QSKIP("poppler-utils is not installed");
    }
    // Three full runs and five pages more, so that some pages are left that do not fill a run: if
    // a run took 20 pictures, this would be 65 pages.
    const int pages = 3 * ReportWriter::picturesPerRun() + 5;
    // With no more pages than the limit, mostHeld could not exceed it and the check below would
    // prove nothing.
    QVERIFY(pages > ReportWriter::maxHeldPictures());
    const QString target = m_dir.filePath(QStringLiteral("runs.pdf"));
    ReportWriter writer(target);
    QVERIFY(writer.write());
    const int mostHeld = addNumberedPages(writer, pages);
    QVERIFY(mostHeld >= 0);
    QVERIFY2(mostHeld <= ReportWriter::maxHeldPictures(), qPrintable(QString::number(mostHeld)));
    // The runs printed so far let their pictures go: what is left is the
    // pages no run has taken yet.
    writer.waitForGenerateFinished();
    // Polled for up to a minute, because a run may still be letting its pictures go when the wait
    // returns.
    QTRY_VERIFY_WITH_TIMEOUT(writer.heldPictureCount() <= ReportWriter::picturesPerRun(), 60000);
    QVERIFY(writer.writeDocument());
    QVERIFY(writer.close(true));
    compareNumberedPages(target, pages);
}

// The GUI thread waits on Qt's global pool for the slices of an image
// conversion while it paints: the writer's runs must not wait in that
// queue, nor hold it. With every thread of the global pool held, the runs
// are printed all the same and let their pictures go, and the file is whole.
void ReportWriterTest::pdfRunsPrintWhileQtsPoolIsHeld()
{
    for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages"}) {
        if (!haveTool(QString::fromLatin1(tool)))
            QSKIP("poppler-utils is not installed");
    }
    // State shared with the tasks that block the global pool; the mutex guards both flags.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        bool timedOut = false;
    };
    // Each task holds its own share of the gate, so the gate outlives this function if a failed
    // check returns while tasks still wait.
    auto gate = std::make_shared<Gate>();
    const auto openGate = [gate] {
        {
            // The flag is set under the mutex, so a task between testing it and going to sleep
            // cannot miss the wake-up.
            std::lock_guard<std::mutex> lock(gate->mutex);
            gate->open = true;
        }
        gate->opened.notify_all();
    };
    QThreadPool *global = QThreadPool::globalInstance();
    // Earlier work is drained first, so the active threads counted below are those of the blocking
    // tasks.
    global->waitForDone();
    for (int i = 0; i < global->maxThreadCount(); ++i) {
        global->start([gate] {
            std::unique_lock<std::mutex> lock(gate->mutex);
            // Opened by the test; a writer that waits for the pool would
            // otherwise wait for ever.
            if (!gate->opened.wait_for(lock, std::chrono::seconds(60), [&] { return gate->open; }))
                gate->timedOut = true;
        });
    }
    // start() does not wait for its task to begin; the test may go on once each thread really sits
    // in one.
    QTRY_COMPARE(global->activeThreadCount(), global->maxThreadCount());

    const int pages = 3 * ReportWriter::picturesPerRun() + 5;
    const QString target = m_dir.filePath(QStringLiteral("held.pdf"));
    ReportWriter writer(target);
    QVERIFY(writer.write());
    // mostHeld and written are stored now and checked after the gate opens, since a failed check
    // returns at once and would leave the pool held.
    const int mostHeld = addNumberedPages(writer, pages);
    writer.waitForGenerateFinished();
    QTRY_VERIFY_WITH_TIMEOUT(writer.heldPictureCount() <= ReportWriter::picturesPerRun(), 60000);
    const bool written = writer.writeDocument();
    bool timedOut = false;
    {
        // Read before the gate opens: a writer that needed the pool could go on only after a task
        // gave up at 60 seconds, and timedOut tells that apart from a normal run.
        std::lock_guard<std::mutex> lock(gate->mutex);
        timedOut = gate->timedOut;
    }
    openGate();
    global->waitForDone();
    QVERIFY2(!timedOut, "the writer waited for Qt's global pool");
    QVERIFY(mostHeld >= 0);
    QVERIFY2(mostHeld <= ReportWriter::maxHeldPictures(), qPrintable(QString::number(mostHeld)));
    QVERIFY(written);
    QVERIFY(writer.close(true));
    compareNumberedPages(target, pages);
}

void ReportWriterTest::nullPictureReleasesItsWrite()
{
    // Both formats are tried, because a PDF keeps its pictures in memory while an ODT counts them
    // as pending writes.
    for (const QString &name : {QStringLiteral("null.pdf"), QStringLiteral("null.odt")}) {
        ReportWriter writer(m_dir.filePath(name));
        QVERIFY(writer.write());
        writer.startPackage();
        const QUrl url = writer.addResource(QSizeF(2, 2), QImage());
        // Unlike ResourceManager::addResource(), the writer answers a URL even for a null image;
        // its write must still be counted off, or the wait would not see zero.
        QVERIFY(!url.isEmpty());
        writer.waitForGenerateFinished();
        QCOMPARE(writer.pendingWriteCount(), 0);
        QVERIFY(!QFile::exists(url.toLocalFile()));
        QVERIFY(!writer.close(false));
    }
}

QTEST_MAIN(ReportWriterTest)
#include "tst_report_writer.moc"
