/*
 * Joins PDFs that makePdf prints in memory and checks the result with the joiner's own counts and
 * with poppler's command line tools. Those tools read from a path, so the files they look at are
 * first saved to a temporary folder. The refusal tests feed append bytes that are no PDF, a
 * damaged copy of a good file or a cut one, and expect false together with an error text. Only the
 * tests that start poppler skip when it is missing; the refusal tests need nothing but Qt.
 */
#include "app/report/output/PdfJoiner.h"

#include "ReportTestEnvironment.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using Ovrana::PdfJoiner;

namespace {

// A file the way the report prints its parts: text, an opaque picture, a
// picture with transparency (drawn with a soft mask) and a link per page.
QByteArray makePdf(const QStringList &pageTexts, const QString &creator = QString())
{
    QTextDocument document;
    // A document with a page size of its own is already divided into pages, so print keeps these
    // pages instead of laying the text out anew for the writer.
    document.setPageSize(QSizeF(794, 1123));
    QTextCursor cursor(&document);
    for (int i = 0; i < pageTexts.size(); ++i) {
        if (i > 0) {
            QTextBlockFormat pageBreak;
            pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(pageBreak);
        }
        cursor.insertText(pageTexts.at(i));
        QImage opaque(60, 40, QImage::Format_RGB32);
        // The hue moves on by 47 per page, so neighbouring pages differ: page 1 gets 47, page 7
        // gets 329, and page 8 wraps from 376 to 16.
        opaque.fill(QColor::fromHsv((i * 47) % 360, 200, 220));
        QImage clear(30, 30, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        QPainter painter(&clear);
        painter.setBrush(QColor(200, 30, 30));
        painter.drawEllipse(2, 2, 26, 26);
        painter.end();
        const QString opaqueName = QStringLiteral("opaque%1.png").arg(i);
        const QString clearName = QStringLiteral("clear%1.png").arg(i);
        // The page index in the names keeps the resources apart; under one shared name a later
        // page's picture would replace the earlier one.
        document.addResource(QTextDocument::ImageResource, QUrl(opaqueName), opaque);
        document.addResource(QTextDocument::ImageResource, QUrl(clearName), clear);
        cursor.insertImage(opaqueName);
        cursor.insertImage(clearName);
        QTextCharFormat link;
        link.setAnchor(true);
        // Round brackets also delimit strings in PDF syntax, so this target tests that a bracket
        // inside a string does not end it.
        link.setAnchorHref(QStringLiteral("https://example.org/(%1)").arg(i));
        cursor.insertText(QStringLiteral(" link"), link);
        // Without this reset the next page's text would inherit the anchor and become part of the
        // link.
        cursor.setCharFormat(QTextCharFormat());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(creator);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    document.print(&writer);
    // print ends its own painter before it returns, and that completes the PDF, so the bytes are
    // whole although the writer still exists.
    return bytes;
}

// Answers an empty string if the file cannot be opened or fully written. The local QFile closes on
// return, so the bytes are on disk before a tool is started on the path.
QString saved(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QString info(const QString &pdf, const QString &field)
{
    // Multiline mode lets ^ match at the start of each line; without it only the first line of the
    // output could be found. The field goes into the pattern unescaped, so it must hold no special
    // characters. A field that is not there gives an empty string.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}))).captured(1).trimmed();
}

QImage renderedPage(const QString &pdf, int page)
{
    // The page, counted from 1, is both first and last, so just one is rendered. With no output
    // name after the PDF, the tool writes the PNG to its standard output.
    const QByteArray png = runTool(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                                    QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                    QString::number(page), QStringLiteral("-singlefile"), pdf});
    return QImage::fromData(png, "PNG");
}

int imageCount(const QString &pdf)
{
    // Two heading lines, then one per picture and per soft mask.
    return QString::fromUtf8(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
               .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
               .size()
           - 2;
}

bool havePoppler()
{
    for (const char *tool : {"pdfinfo", "pdftoppm", "pdftotext", "pdfimages"}) {
        if (!haveTool(QString::fromLatin1(tool)))
            return false;
    }
    return true;
}

} // namespace

class PdfJoinerTest : public QObject
{
    Q_OBJECT

private slots:
    void joinsPagesInOrder_data();
    void joinsPagesInOrder();
    void keepsTheFirstFilesInformation();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void cutFilesAreRefused();
};

void PdfJoinerTest::joinsPagesInOrder_data()
{
    QTest::addColumn<QList<int>>("pagesPerFile");
    QTest::newRow("one file of one page") << QList<int>{1};
    QTest::newRow("two files") << QList<int>{1, 1};
    // Six pages in three files: page 4 of the joined file is the first page of the last one.
    QTest::newRow("files of several pages") << QList<int>{2, 1, 3};
}

void PdfJoinerTest::joinsPagesInOrder()
{
    QFETCH(QList<int>, pagesPerFile);
    if (!havePoppler())
        QSKIP("poppler-utils is not installed");
    QTemporaryDir dir;
    PdfJoiner joiner;
    QStringList sources;
    QStringList texts;
    int sourceImages = 0;
    for (int f = 0; f < pagesPerFile.size(); ++f) {
        QStringList pages;
        // Each text is unique over all files, for example File1Page0, so a page in the wrong place
        // fails the text check below.
        for (int p = 0; p < pagesPerFile.at(f); ++p)
            pages << QStringLiteral("File%1Page%2").arg(f).arg(p);
        const QByteArray pdf = makePdf(pages);
        QVERIFY(joiner.append(pdf));
        sources << saved(dir, QStringLiteral("source%1.pdf").arg(f), pdf);
        sourceImages += imageCount(sources.last());
        texts << pages;
    }
    QCOMPARE(joiner.fileCount(), pagesPerFile.size());
    QCOMPARE(joiner.pageCount(), texts.size());
    const QString joined = saved(dir, QStringLiteral("joined.pdf"), joiner.joined());
    QVERIFY(!joined.isEmpty());

    QCOMPARE(pdfPageCount(joined), texts.size());
    // Every picture and mask is there once, as in the files joined.
    QCOMPARE(imageCount(joined), sourceImages);
    // This number runs on through the joined file while p starts again with each file. For {2, 1,
    // 3}, f = 2 and p = 1 meet page 4, whose text is texts.at(3), File2Page0.
    int page = 1;
    for (int f = 0; f < pagesPerFile.size(); ++f) {
        for (int p = 1; p <= pagesPerFile.at(f); ++p, ++page) {
            const QString text = QString::fromUtf8(runTool(
                QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                              QString::number(page), joined, QStringLiteral("-")}));
            QVERIFY2(text.contains(texts.at(page - 1)), qPrintable(text));
            // Each page looks exactly as it did in its own file.
            const QImage expected = renderedPage(sources.at(f), p);
            // Two null images compare equal, so without this check a rendering that failed on both
            // sides would pass.
            QVERIFY(!expected.isNull());
            QCOMPARE(renderedPage(joined, page), expected);
        }
    }
}

void PdfJoinerTest::keepsTheFirstFilesInformation()
{
    if (!havePoppler())
        QSKIP("poppler-utils is not installed");
    QTemporaryDir dir;
    PdfJoiner joiner;
    QVERIFY(joiner.append(makePdf({QStringLiteral("One")}, QStringLiteral("First writer"))));
    QVERIFY(joiner.append(makePdf({QStringLiteral("Two")}, QStringLiteral("Second writer"))));
    const QByteArray bytes = joiner.joined();
    QVERIFY(bytes.startsWith("%PDF-1."));
    QVERIFY(bytes.endsWith("%%EOF\n"));
    const QString joined = saved(dir, QStringLiteral("joined.pdf"), bytes);
    QCOMPARE(info(joined, QStringLiteral("Creator")), QStringLiteral("First writer"));
    // Both files' links keep their targets, brackets in them included.
    QCOMPARE(bytes.count("/URI (https://example.org/(0))"), 2);
    // A joined file can be joined again.
    PdfJoiner again;
    QVERIFY(again.append(bytes));
    // The same bytes count as a second file: two appends of two pages give 4.
    QVERIFY(again.append(bytes));
    QCOMPARE(again.pageCount(), 4);
    QCOMPARE(pdfPageCount(saved(dir, QStringLiteral("again.pdf"), again.joined())), 4);
}

// Each damaged copy starts from the same good bytes. The searches rely on how Qt lays out its
// PDFs; if one found nothing, the copy would stay good, append would accept it and the row would
// fail.
void PdfJoinerTest::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = makePdf({QStringLiteral("Good")});
    QByteArray prev = good;
    // The trailer comes after the objects and the table, so inserting here shifts none of the
    // recorded offsets.
    prev.replace("trailer\n<<\n", "trailer\n<<\n/Prev 10\n");
    QByteArray encrypted = good;
    encrypted.replace("trailer\n<<\n", "trailer\n<<\n/Encrypt 1 0 R\n");
    QByteArray wrongObject = good;
    // The new number is as long as the old one, so the offset in the table still leads to an
    // object, but to one numbered 9. The leading line break keeps 12 0 obj from matching.
    wrongObject.replace("\n2 0 obj", "\n9 0 obj");
    QByteArray wrongXref = good;
    // The 10 is the length of the search text, so this is the first digit of the offset; the
    // replacement covers the digits up to the line's end.
    const int at = wrongXref.lastIndexOf("startxref\n") + 10;
    wrongXref.replace(at, wrongXref.indexOf('\n', at) - at, "20");
    QByteArray longStream = good;
    // A stream whose length runs past its end.
    const int stream = longStream.indexOf("stream\n");
    // Searches backwards from the first stream to the /Length before it. The 8 below skips the key
    // and its space, so the 9 lands before the number: 120 would read 9120.
    const int lengthAt = longStream.lastIndexOf("/Length ", stream);
    QVERIFY(lengthAt > 0);
    longStream.insert(lengthAt + 8, "9");
    QByteArray noRoot = good;
    // The changed key has the same length, so no offset moves and only the way to the catalog is
    // lost.
    noRoot.replace("/Root", "/Roo_");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a PDF") << QByteArray("PK\x03\x04 not a pdf at all");
    QTest::newRow("header only") << QByteArray("%PDF-1.4\n");
    QTest::newRow("updated after writing") << prev;
    QTest::newRow("encrypted") << encrypted;
    QTest::newRow("object not where the table says") << wrongObject;
    QTest::newRow("table offset wrong") << wrongXref;
    QTest::newRow("stream length wrong") << longStream;
    QTest::newRow("no catalog") << noRoot;
}

void PdfJoinerTest::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, bytes);
    PdfJoiner joiner;
    QVERIFY(joiner.append(makePdf({QStringLiteral("Kept")})));
    QVERIFY(!joiner.append(bytes));
    QVERIFY(!joiner.errorString().isEmpty());
    // What was appended before stays as it was.
    QCOMPARE(joiner.fileCount(), 1);
    QCOMPARE(joiner.pageCount(), 1);
    QVERIFY(joiner.joined().contains("/Count 1"));
}

void PdfJoinerTest::cutFilesAreRefused()
{
    const QByteArray good = makePdf({QStringLiteral("One"), QStringLiteral("Two")});
    const int tableAt = good.lastIndexOf("\nxref\n");
    QVERIFY(tableAt > 0);
    // Cut anywhere before its last lines, a file is refused without a crash.
    for (int length = 0; length < good.size() - 12; length += qMax(1, length < tableAt ? 97 : 1)) {
        // A new joiner for each length, so that the empty result below speaks for this cut alone.
        PdfJoiner joiner;
        QVERIFY2(!joiner.append(good.left(length)), qPrintable(QString::number(length)));
        QVERIFY(!joiner.errorString().isEmpty());
        QVERIFY(joiner.joined().isEmpty());
    }
}

// Laying out text needs fonts and with them a GUI application object, which this macro creates.
QTEST_MAIN(PdfJoinerTest)
#include "tst_pdf_joiner.moc"
