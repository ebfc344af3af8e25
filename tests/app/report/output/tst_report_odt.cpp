/*
 * Tests of the ODT export, run by Qt Test. Most build a small report through ReportWriter with the
 * order the code needs: start the package, add pages, lines and cells, then write the document and
 * close. A few drive QTextOdfWriter directly to reach failing devices, codecs, pictures and a
 * dropped package. The finished file is then read back with the unzip tool, its XML parsed into an
 * XmlNode tree, and the checks follow style names from an element to the style that describes it.
 * The tests share a temporary directory and one report environment, and otherwise do not depend on
 * each other's results.
 */
#include "app/report/output/QTextOdfWriter.h"
#include "app/report/output/ReportWriter.h"

#include "MessageLog.h"
#include "OdtPackage.h"
#include "ReportCells.h"
#include "ReportTestEnvironment.h"
#include "XmlTree.h"

#include <QBuffer>
#include <QFile>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextTable>
#include <QtTest>

#include <cmath>
#include <memory>

using Ovrana::QTextOdfWriter;
using Ovrana::ReportWriter;

namespace {

// A plain orange picture of 160 x 120 pixels. packageWithPictures() compares this size with the
// stored PNG, so change both together.
QImage picture()
{
    return filledImage(160, 120, QColor(250, 120, 0));
}

// Exports a model as ODT through the whole writer and returns the path.
class OdtExport
{
public:
    // A constructor cannot return a result, so the outcome of write() is kept in `ok` and reported
    // by finish(). After this the writer is ready for newPage().
    explicit OdtExport(const QString &path) : writer(path), m_path(path)
    {
        ok = writer.write();
        writer.startPackage();
    }
    // Ends the export. Nothing may be added afterwards, and the file is complete for reading only
    // once this has returned.
    bool finish()
    {
        // The outcome of the document goes into close() instead of ending the function, so the
        // package is closed after a failed write too.
        const bool written = writer.writeDocument();
        // close() stands left of `ok` because && would otherwise skip it when the start had
        // failed. The result is true only when start, document and closing all succeeded.
        return writer.close(written) && ok;
    }
    XmlNode content() const
    {
        XmlNode root;
        parseXml(zipEntry(m_path, QStringLiteral("content.xml")), root);
        return root;
    }

    // Public, since the tests add their pages, lines and cells to it directly between the
    // constructor and finish().
    ReportWriter writer;
    // Holds what write() returned; finish() turns a false here into a failed export.
    bool ok = false;

private:
    QString m_path;
};

// The content of a package whose one page holds one line with `table`.
bool exportTable(const QString &path, const ReportWriter::TableContent &table, const ReportWriter::Format &format,
                 XmlNode &content)
{
    {
        // The inner scope destroys the export before the package is read back, so the reading does
        // not meet a writer that still holds the file.
        OdtExport odt(path);
        odt.writer.newPage();
        odt.writer.newLine(ReportWriter::LineFormat());
        // The first failing step ends the export, and finish() is not reached when the table was
        // refused. Callers wrap the whole function in QVERIFY, so both failures show as one.
        if (!odt.writer.addTable(table, format) || !odt.finish())
            return false;
    }
    // Content that is not well-formed makes the function false as well, so a caller that got true
    // can walk `content` without parsing again.
    return parseXml(zipEntry(path, QStringLiteral("content.xml")), content);
}

} // namespace

// The private slots are the tests. Qt Test runs them in the order declared, with initTestCase()
// first and cleanupTestCase() last, and calls a slot once for each row that the slot of the same
// name ending in _data has set up. A new test needs its declaration here to be run at all.
class ReportOdtTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void packageWithoutPictures();
    void packageWithPictures();
    void emptyDocument();
    void spacesTabsAndBreaks_data();
    void spacesTabsAndBreaks();
    void lineTablesAndParagraphStyles();
    void borderedTableCells();
    void sameLookTablesKeepTheirBorders_data();
    void sameLookTablesKeepTheirBorders();
    void nestedTableFillsItsCell();
    void lineHeightStyles();
    void editorRowHeightsHeld();
    void textStandsAsItsAlignmentSays_data();
    void textStandsAsItsAlignmentSays();
    void pictureFrames();
    void pictureLinesKeepTheirTinyFont_data();
    void pictureLinesKeepTheirTinyFont();
    void unwritableDevice();
    void contentWriteFails();
    void picturesOfBothForms();
    void packageLeftOpenWritesNothingMore();

private:
    // Null until initTestCase() has found unzip; owned by this object and deleted in
    // cleanupTestCase(). packageLeftOpenWritesNothingMore() reaches through it to post a task.
    ReportTestEnvironment *m_env = nullptr;
    // Removed with its files when the test object goes. Names repeat in it, such as spaces.odt for
    // each data row and pictures.odt in two tests, so a test must write its package before it
    // reads it.
    QTemporaryDir m_dir;
};

// Runs before the tests. A skip here skips them all, which is wanted, since nearly every check
// reads a package through unzip.
void ReportOdtTest::initTestCase()
{
    if (!haveTool(QStringLiteral("unzip")))
        QSKIP("unzip is not installed; the packages cannot be read back");
    // Created after the check for unzip, so a skipped run leaves the pointer null.
    m_env = new ReportTestEnvironment;
}

// Runs after a skipped initTestCase() too; deleting the null pointer does nothing then.
void ReportOdtTest::cleanupTestCase()
{
    delete m_env;
}

// Checks the fixed parts of a package whose report has no picture of its own: the order of the
// members, the raw bytes at the start, the copied styles, the logo and the manifest.
void ReportOdtTest::packageWithoutPictures()
{
    const QString path = m_dir.filePath(QStringLiteral("plain.odt"));
    {
        OdtExport odt(path);
        odt.writer.newPage();
        odt.writer.newLine(ReportWriter::LineFormat());
        odt.writer.addText(text(QStringLiteral("Inspection")), sized(17));
        QVERIFY(odt.finish());
    }
    // The lists are compared in order. ODF wants mimetype as the first member, so that the file
    // type can be told from the first bytes; the logo is there although the report shows no
    // picture.
    QCOMPARE(zipEntryNames(path), QStringList({"mimetype", "styles.xml", "Pictures/Logo.png",
                                               "META-INF/manifest.xml", "content.xml"}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    // A ZIP local header has 30 fixed bytes, then the member's name. With the 8 letters of
    // "mimetype" the data starts at 30 + 8 = 38, provided there is no extra field, and the media
    // type is 39 bytes long.
    QCOMPARE(raw.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
    // Bytes 8 and 9 of the header hold the compression method, and 0 means stored. The length 2 is
    // given because the literal would otherwise end at its first zero byte.
    QCOMPARE(raw.mid(8, 2), QByteArray("\0\0", 2)); // stored
    QCOMPARE(raw.mid(30, 8), QByteArray("mimetype"));

    QFile styles(QStringLiteral(":/Editor/File/styles.xml"));
    QVERIFY(styles.open(QIODevice::ReadOnly));
    // The style sheet must come out of the package byte for byte as it is in the program's
    // resources, so a change to the resource needs no change here.
    QCOMPARE(zipEntry(path, QStringLiteral("styles.xml")), styles.readAll());
    // Decoding from the stored bytes shows that the logo is a whole PNG, with its transparency
    // kept, and not just a member of the right name.
    const QImage logo = QImage::fromData(zipEntry(path, QStringLiteral("Pictures/Logo.png")), "png");
    QCOMPARE(logo.size(), QSize(512, 288));
    QVERIFY(logo.hasAlphaChannel());

    XmlNode manifest;
    QVERIFY(parseXml(zipEntry(path, QStringLiteral("META-INF/manifest.xml")), manifest));
    // value(0) gives null for an empty list where first() would be undefined, so a missing root
    // element fails the next check instead of crashing. The other tests use value() the same way.
    const XmlNode *root = manifest.elements().value(0);
    QVERIFY(root);
    QCOMPARE(root->name, QStringLiteral("manifest:manifest"));
    QCOMPARE(root->attribute(QStringLiteral("manifest:version")), QStringLiteral("1.2"));
    // Path and media type are joined by a space, so that one list comparison covers both
    // attributes and the order of the entries.
    QStringList entries;
    for (const XmlNode *entry : root->elements())
        entries << entry->attribute(QStringLiteral("manifest:full-path")) + QLatin1Char(' ')
                       + entry->attribute(QStringLiteral("manifest:media-type"));
    // The entry "/" stands for the package itself and carries its type. The order here is that of
    // the manifest, not of the archive: content.xml comes before the logo, though it is the last
    // member of the file.
    QCOMPARE(entries, QStringList({"/ application/vnd.oasis.opendocument.text", "styles.xml text/xml",
                                   "content.xml text/xml", "Pictures/Logo.png image/png"}));

    // By now the checks above have passed, so a machine without xmllint loses only the second
    // opinion on the XML.
    if (!haveTool(QStringLiteral("xmllint")))
        QSKIP("xmllint is not installed");
    QTemporaryDir unpacked;
    for (const QString &name : {QStringLiteral("content.xml"), QStringLiteral("META-INF/manifest.xml"),
                                QStringLiteral("styles.xml")}) {
        // The slash of META-INF/manifest.xml would name a directory that does not exist in
        // `unpacked`, so the file is called META-INF_manifest.xml. replace() changes the string in
        // place, hence the copy of the const name.
        const QString file = unpacked.filePath(QString(name).replace(QLatin1Char('/'), QLatin1Char('_')));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(zipEntry(path, name));
        // Closing flushes the data to disk; xmllint is a process of its own and would otherwise
        // see a short file.
        out.close();
        // With --noout xmllint prints nothing for a well-formed file, so empty output is the good
        // case and just a null result counts as failure.
        QVERIFY2(!runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}).isNull(), qPrintable(name));
    }
}

// Three pictures go in, the middle one a null image, and each must arrive as a PNG under the name
// its URL was given, in the archive as well as in the manifest.
void ReportOdtTest::packageWithPictures()
{
    const QString path = m_dir.filePath(QStringLiteral("pictures.odt"));
    QStringList pictureNames;
    {
        OdtExport odt(path);
        odt.writer.newPage();
        for (int i = 0; i < 3; ++i) {
            odt.writer.newLine(ReportWriter::LineFormat());
            ReportWriter::ImageContent image;
            // The second picture is a null QImage, which cannot be encoded as PNG. It still gets a
            // URL and a name, so the document's reference to it does not dangle.
            image.url = odt.writer.addResource(QSizeF(8, 6), i == 1 ? QImage() : picture());
            // The member's name is taken from the URL while the writer is alive; the checks after
            // the scope need it.
            pictureNames << QStringLiteral("Pictures/") + image.url.fileName();
            QVERIFY(odt.writer.addImage(image, sized(8, 6)));
        }
        QVERIFY(odt.finish());
    }
    const QStringList names = zipEntryNames(path);
    // Members 0 to 2 are fixed, 3 to 5 are the three pictures, and from 6 on come the manifest and
    // the content.
    QCOMPARE(names.mid(0, 3), QStringList({"mimetype", "styles.xml", "Pictures/Logo.png"}));
    QCOMPARE(names.mid(6), QStringList({"META-INF/manifest.xml", "content.xml"}));
    // Both lists are sorted before the comparison, so the test accepts the pictures in any order
    // within the archive.
    QStringList stored = names.mid(3, 3);
    stored.sort();
    QStringList expected = pictureNames;
    expected.sort();
    QCOMPARE(stored, expected);
    for (const QString &name : pictureNames)
        QVERIFY(QRegularExpression(QStringLiteral("^Pictures/ReportPNG_\\d+\\.png$")).match(name).hasMatch());

    // The picture that could not be encoded is a 1 x 1 transparent PNG.
    const QImage blank = QImage::fromData(zipEntry(path, pictureNames.at(1)), "png");
    QCOMPARE(blank.size(), QSize(1, 1));
    QCOMPARE(qAlpha(blank.pixel(0, 0)), 0);
    QCOMPARE(QImage::fromData(zipEntry(path, pictureNames.at(0)), "png").size(), QSize(160, 120));

    XmlNode manifest;
    QVERIFY(parseXml(zipEntry(path, QStringLiteral("META-INF/manifest.xml")), manifest));
    QStringList manifestPictures;
    for (const XmlNode *entry : manifest.findAll(QStringLiteral("manifest:file-entry"))) {
        const QString full = entry->attribute(QStringLiteral("manifest:full-path"));
        // The prefix leaves out Pictures/Logo.png, which the manifest lists too.
        if (full.startsWith(QLatin1String("Pictures/ReportPNG_"))) {
            QCOMPARE(entry->attribute(QStringLiteral("manifest:media-type")), QStringLiteral("image/png"));
            manifestPictures << full;
        }
    }
    // Unlike the archive, the manifest must name the pictures in the order they were added, so
    // nothing is sorted here.
    QCOMPARE(manifestPictures, pictureNames);
}

// A report closed without a page must still give a readable document: one office:text element,
// with no child at all, not even an empty paragraph.
void ReportOdtTest::emptyDocument()
{
    const QString path = m_dir.filePath(QStringLiteral("empty.odt"));
    {
        OdtExport odt(path);
        QVERIFY(odt.finish());
    }
    // The lambda is called at once, so that `content` can be const although parsing fills it step
    // by step.
    const XmlNode content = [&] {
        XmlNode root;
        parseXml(zipEntry(path, QStringLiteral("content.xml")), root);
        return root;
    }();
    const QList<const XmlNode *> text = content.findAll(QStringLiteral("office:text"));
    QCOMPARE(text.size(), 1);
    QVERIFY(text.first()->children.isEmpty());
}

// The expected side is in the notation of XmlNode::inner(): attributes stand without quotes, and
// escaped characters are back in their plain form.
void ReportOdtTest::spacesTabsAndBreaks_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("span");

    // XML readers of ODF fold a run of spaces into one, so the first space is written as it is and
    // the rest as text:s. Two spaces leave a rest of one, which needs no count.
    QTest::newRow("two spaces") << "a  b" << "a <text:s/>b";
    // Three spaces are one plain space and a text:s with the count 3 - 1 = 2.
    QTest::newRow("three spaces") << "a   b" << "a <text:s text:c=2/>b";
    // At the start of a paragraph even the first space would be dropped on reading, so all three
    // go into text:s and the count is 3, not 2.
    QTest::newRow("leading spaces") << "   x" << "<text:s text:c=3/>x";
    QTest::newRow("trailing spaces") << "x  " << "x <text:s/>";
    QTest::newRow("one space") << "a b" << "a b";
    QTest::newRow("tab") << "a\tb" << "a<text:tab/>b";
    QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << "a<text:line-break/>b";
    // U+0001, U+001B and a low surrogate without its high one are not allowed in XML 1.0; if one
    // got through, the whole content.xml would be unreadable.
    QTest::newRow("controls dropped") << QString("a\x01\x1b") + QChar(0xdc00) + "b" << "ab";
    // The raw file must hold this escaped, or parsing would fail; the tree then gives back the
    // text that was typed.
    QTest::newRow("markup escaped") << "<a & b>" << "<a & b>";
    // The two halves D83D and DE00 together are the one character U+1F600. This is the counterpart
    // of the row with the lone surrogate: dropping must not touch a proper pair.
    QTest::newRow("surrogate pair kept") << QString("x") + QChar(0xd83d) + QChar(0xde00) << QString("x") + QChar(0xd83d) + QChar(0xde00);
}

// Sends one input through a whole export and compares the inside of the span that comes out.
void ReportOdtTest::spacesTabsAndBreaks()
{
    QFETCH(QString, input);
    QFETCH(QString, span);

    const QString path = m_dir.filePath(QStringLiteral("spaces.odt"));
    {
        OdtExport odt(path);
        odt.writer.newPage();
        odt.writer.newLine(ReportWriter::LineFormat());
        odt.writer.addText(text(input), sized(17));
        QVERIFY(odt.finish());
    }
    const QByteArray raw = zipEntry(path, QStringLiteral("content.xml"));
    XmlNode content;
    // The raw content is the failure message, since a character that broke the XML can be found
    // only there.
    QVERIFY2(parseXml(raw, content), raw.constData());
    const QList<const XmlNode *> spans = content.findAll(QStringLiteral("text:span"));
    // The whole input stays in one span, with the spaces, tabs and breaks as elements inside it
    // and not between several spans.
    QCOMPARE(spans.size(), 1);
    QVERIFY(spans.first()->attribute(QStringLiteral("text:style-name")).startsWith(QLatin1Char('c')));
    QCOMPARE(spans.first()->inner(), span);
}

// Checks how report lines turn into tables: the sequence of body elements, the styles between
// them, the column widths, the space above the cells and the text style.
void ReportOdtTest::lineTablesAndParagraphStyles()
{
    const QString path = m_dir.filePath(QStringLiteral("lines.odt"));
    {
        OdtExport odt(path);
        // Two like pages of two lines each: the first line has two cells of 5 cm, the second a
        // single one of 3 cm. The column count differs on purpose; the check of the paddings
        // depends on it.
        for (int page = 0; page < 2; ++page) {
            odt.writer.newPage();
            odt.writer.newLine(ReportWriter::LineFormat());
            odt.writer.addText(text(QStringLiteral("one")), sized(5));
            odt.writer.addText(text(QStringLiteral("two")), sized(5));
            odt.writer.newLine(ReportWriter::LineFormat());
            odt.writer.addText(text(QStringLiteral("three")), sized(3));
        }
        QVERIFY(odt.finish());
    }
    XmlNode content;
    QVERIFY(parseXml(zipEntry(path, QStringLiteral("content.xml")), content));

    // Body: table, gap, table, gap, page break paragraph, table, gap, table, gap.
    const XmlNode *body = content.findAll(QStringLiteral("office:text")).value(0);
    QVERIFY(body);
    // The body as a list of short marks: T for a table, and for a paragraph the name of its style,
    // by which gaps and page breaks can be told apart.
    QStringList shape;
    for (const XmlNode *child : body->elements())
        shape << (child->name == QLatin1String("table:table") ? QStringLiteral("T")
                                                                : child->attribute(QStringLiteral("text:style-name")));
    // Two tables and two gaps a page make 2 x 4 = 8, and the page break paragraph between the
    // pages is the ninth.
    QCOMPARE(shape.size(), 9);
    QCOMPARE(shape.at(0), QStringLiteral("T"));
    QCOMPARE(shape.at(3), shape.at(1));
    // The paragraph Qt leaves after a line table adds no space: no margins
    // and a line of no height (the office suite gives an empty paragraph a
    // line of its default font, half a centimetre a row, otherwise), in the
    // document's tiny font.
    const XmlNode *gap = content.findStyle(shape.at(1));
    QVERIFY(gap);
    QCOMPARE(gap->elements().size(), 2);
    QCOMPARE(gap->elements().first()->name, QStringLiteral("style:paragraph-properties"));
    // The whole attribute map is compared, so an additional property that gave the gap some height
    // would fail as well.
    QCOMPARE(gap->elements().first()->attributes,
             (QMap<QString, QString>{{QStringLiteral("fo:margin-top"), QStringLiteral("0pt")},
                                     {QStringLiteral("fo:margin-bottom"), QStringLiteral("0pt")},
                                     {QStringLiteral("fo:line-height"), QStringLiteral("0cm")}}));
    QCOMPARE(gap->elements().at(1)->name, QStringLiteral("style:text-properties"));
    QString gapFont = gap->elements().at(1)->attribute(QStringLiteral("fo:font-size"));
    // chopped(2) takes off the unit "pt" before the number is read. The test sets just an upper
    // limit of 2 points, not the exact size.
    QVERIFY2(gapFont.endsWith(QStringLiteral("pt")) && gapFont.chopped(2).toDouble() < 2, qPrintable(gapFont));
    const XmlNode *breakStyle = content.findStyle(shape.at(4));
    QVERIFY(breakStyle);
    QCOMPARE(breakStyle->elements().value(0)->attribute(QStringLiteral("fo:break-before")), QStringLiteral("page"));
    QCOMPARE(shape.count(QStringLiteral("T")), 4);

    // The first line table: 17 cm wide, two columns, no cell styles.
    const XmlNode *table = body->elements().first();
    const QString tableStyle = table->attribute(QStringLiteral("table:style-name"));
    const XmlNode *style = content.findStyle(tableStyle);
    QVERIFY(style);
    const XmlNode *properties = style->elements().value(0);
    QCOMPARE(properties->attribute(QStringLiteral("style:width")), QStringLiteral("17cm"));
    QCOMPARE(properties->attribute(QStringLiteral("table:align")), QStringLiteral("margins"));
    QCOMPARE(properties->attribute(QStringLiteral("fo:margin-bottom")), QStringLiteral("0cm"));
    const XmlNode *columnA = content.findStyle(tableStyle + QStringLiteral(".A"));
    QVERIFY(columnA);
    // The first column keeps its cell's 5 cm. The last one takes what is left of the line, 17 - 5
    // = 12 cm, although its cell asked for 5 cm as well.
    QCOMPARE(columnA->elements().value(0)->attribute(QStringLiteral("style:column-width")), QStringLiteral("5cm"));
    QCOMPARE(content.findStyle(tableStyle + QStringLiteral(".B"))->elements().value(0)->attribute(
                 QStringLiteral("style:column-width")),
             QStringLiteral("12cm"));
    // No height, yet the editor's 0.9 mm above and under the row's cells:
    // the space under a line's cells stands over the next line's on the
    // sheet, so the last line of a sheet ends with its cells.
    QStringList tops;
    for (const XmlNode *line : body->elements()) {
        if (line->name != QLatin1String("table:table"))
            continue;
        const QString name = line->attribute(QStringLiteral("table:style-name"));
        for (const char *column : {".A.0", ".B.0"}) {
            const XmlNode *cellStyle = content.findStyle(name + QLatin1String(column));
            // The one-cell lines have no column B and so no such style; skipping them here makes
            // three entries a page instead of four.
            if (!cellStyle)
                continue;
            const QMap<QString, QString> padding = cellStyle->elements().value(0)->attributes;
            QCOMPARE(padding.value(QStringLiteral("fo:padding-bottom")), QStringLiteral("0cm"));
            QCOMPARE(padding.value(QStringLiteral("fo:padding-left")), QStringLiteral("0cm"));
            tops << padding.value(QStringLiteral("fo:padding-top"));
        }
    }
    // On each page the two cells of the first line have 0.09 cm above them, and the single cell of
    // the second has 0.09 for the line before plus 0.09 of its own, 0.18 cm. The second page
    // starts at 0.09 again, as nothing is carried over the page break.
    QCOMPARE(tops, QStringList({"0.09cm", "0.09cm", "0.18cm", "0.09cm", "0.09cm", "0.18cm"}));
    // A name that ends in just a row number belongs to a row style. A line without a height has
    // none; lineHeightStyles() checks the line that has one.
    QVERIFY(!content.findStyle(tableStyle + QStringLiteral(".0")));

    // Text style of the cells: the report font at 9 points.
    const XmlNode *span = table->findAll(QStringLiteral("text:span")).value(0);
    const XmlNode *textStyle = content.findStyle(span->attribute(QStringLiteral("text:style-name")));
    QVERIFY(textStyle);
    QCOMPARE(textStyle->elements().value(0)->attribute(QStringLiteral("fo:font-size")), QStringLiteral("9pt"));
    QCOMPARE(textStyle->elements().value(0)->attribute(QStringLiteral("fo:font-family")),
             ReportWriter::Format().font.family());
}

// Follows the four cells of a 2 x 2 table to their border styles, then checks the table's own
// style and the paragraphs in its cells.
void ReportOdtTest::borderedTableCells()
{
    const QString path = m_dir.filePath(QStringLiteral("bordered.odt"));
    ReportWriter::TableContent table;
    table.rows = 2;
    table.columns = 2;
    table.cells = QStringList({"a", "b", "c", "d"});
    XmlNode content;
    QVERIFY(exportTable(path, table, sized(10), content));
    // findAll() lists the outer element first: index 0 is the table made for the report line,
    // index 1 the table placed in it.
    const XmlNode *nested = content.findAll(QStringLiteral("table:table")).value(1);
    QVERIFY(nested);
    const QString n = nested->attribute(QStringLiteral("table:style-name"));
    const QString line = QStringLiteral("0.002cm solid #000000");
    // What differs from cell to cell; top and right borders are the same for all four and are
    // checked without a flag.
    struct Expected
    {
        const char *cell;
        // A left border belongs to the first column and a bottom border to the last row. Elsewhere
        // the neighbour's right or top border draws the shared line, which would come out double
        // if both cells had it.
        bool left, bottom;
    };
    for (const Expected &expected : {Expected{".A.0", true, false}, Expected{".B.0", false, false},
                                     Expected{".A.1", true, true}, Expected{".B.1", false, true}}) {
        const XmlNode *style = content.findStyle(n + QLatin1String(expected.cell));
        QVERIFY2(style, expected.cell);
        const XmlNode *properties = style->elements().value(0);
        QCOMPARE(properties->attribute(QStringLiteral("fo:padding")), QStringLiteral("0.097cm"));
        QCOMPARE(properties->attribute(QStringLiteral("fo:border-top")), line);
        QCOMPARE(properties->attribute(QStringLiteral("fo:border-right")), line);
        QCOMPARE(properties->attributes.contains(QStringLiteral("fo:border-left")), expected.left);
        QCOMPARE(properties->attributes.contains(QStringLiteral("fo:border-bottom")), expected.bottom);
        // This table brings no row heights, so no vertical alignment is written.
        // editorRowHeightsHeld() covers the tables that do.
        QVERIFY(!properties->attributes.contains(QStringLiteral("style:vertical-align")));
    }
    const XmlNode *tableStyle = content.findStyle(n);
    QCOMPARE(tableStyle->elements().value(0)->attribute(QStringLiteral("table:align")), QStringLiteral("left"));
    QCOMPARE(tableStyle->elements().value(0)->attribute(QStringLiteral("style:width")), QStringLiteral("10cm"));
    const QList<const XmlNode *> cells = nested->findAll(QStringLiteral("table:table-cell"));
    QCOMPARE(cells.size(), 4);
    // The cells come row by row, so index 3 is the second column of the second row: letter B, row
    // number 1 counted from 0.
    QCOMPARE(cells.at(3)->attribute(QStringLiteral("table:style-name")), n + QStringLiteral(".B.1"));

    // Body cells: margins 0, left aligned; their lines wrap.
    const XmlNode *paragraph = cells.at(0)->elements().value(0);
    const XmlNode *paragraphStyle = content.findStyle(paragraph->attribute(QStringLiteral("text:style-name")));
    QVERIFY(paragraphStyle);
    // The complete set of properties: one more, such as a line height, would fail the comparison.
    const QMap<QString, QString> expected{{QStringLiteral("fo:text-align"), QStringLiteral("start")},
                                          {QStringLiteral("fo:margin-top"), QStringLiteral("0pt")},
                                          {QStringLiteral("fo:margin-bottom"), QStringLiteral("0pt")},
                                          {QStringLiteral("fo:margin-left"), QStringLiteral("0pt")},
                                          {QStringLiteral("fo:margin-right"), QStringLiteral("0pt")}};
    QCOMPARE(paragraphStyle->elements().value(0)->attributes, expected);
}

// The row counts of the tables put into one report, in that order.
void ReportOdtTest::sameLookTablesKeepTheirBorders_data()
{
    QTest::addColumn<QList<int>>("rowCounts");
    // Row 1 ends the table of two rows but lies inside the one of five. Both orders are tried,
    // since styles made for the first table could be taken over wrongly by the second.
    QTest::newRow("short table first") << QList<int>{2, 5};
    QTest::newRow("long table first") << QList<int>{5, 2};
    // Two tables of the same size and a longer one: equal tables may look alike in full, yet the
    // fourth row of the last needs a bottom line the others do not have.
    QTest::newRow("three alike") << QList<int>{3, 3, 4};
}

// Tables of one width and column split share Qt's table format; each one's
// last row still gets its bottom line and every cell style it names exists.
void ReportOdtTest::sameLookTablesKeepTheirBorders()
{
    QFETCH(QList<int>, rowCounts);
    const QString path = m_dir.filePath(QStringLiteral("alike.odt"));
    {
        OdtExport odt(path);
        odt.writer.newPage();
        for (const int rows : rowCounts) {
            // Each table gets a report line of its own, so there are as many outer tables as inner
            // ones.
            odt.writer.newLine(ReportWriter::LineFormat());
            ReportWriter::TableContent table;
            table.rows = rows;
            table.columns = 2;
            for (int i = 0; i < rows * 2; ++i)
                table.cells << QString::number(i);
            QVERIFY(odt.writer.addTable(table, sized(10)));
        }
        QVERIFY(odt.finish());
    }
    XmlNode content;
    QVERIFY(parseXml(zipEntry(path, QStringLiteral("content.xml")), content));
    QList<const XmlNode *> tables;
    QSet<QString> names;
    for (const XmlNode *table : content.findAll(QStringLiteral("table:table"))) {
        // findAll() counts the element it starts from, so a result of one means an inner table;
        // the line tables give two and are left out.
        if (table->findAll(QStringLiteral("table:table")).size() == 1) // holds no other table
            tables << table;
        // Checked for the outer tables too, since names have to be unique in the whole document.
        QVERIFY2(!names.contains(table->attribute(QStringLiteral("table:name"))), "table names repeat");
        names << table->attribute(QStringLiteral("table:name"));
    }
    // Makes sure that index t below means the same table in both lists.
    QCOMPARE(tables.size(), rowCounts.size());
    for (int t = 0; t < tables.size(); ++t) {
        const QList<const XmlNode *> rows = tables.at(t)->findAll(QStringLiteral("table:table-row"));
        QCOMPARE(rows.size(), rowCounts.at(t));
        for (int r = 0; r < rows.size(); ++r) {
            for (const XmlNode *cell : rows.at(r)->findAll(QStringLiteral("table:table-cell"))) {
                const QString name = cell->attribute(QStringLiteral("table:style-name"));
                const XmlNode *style = content.findStyle(name);
                QVERIFY2(style, qPrintable(QStringLiteral("table %1 row %2: no style %3").arg(t).arg(r).arg(name)));
                const XmlNode *properties = style->elements().value(0);
                QVERIFY(properties->attributes.contains(QStringLiteral("fo:border-top")));
                // For a table of two rows the bottom border must be there at r = 1 and missing at
                // r = 0; the comparison of the two truth values tests both directions.
                QCOMPARE(properties->attributes.contains(QStringLiteral("fo:border-bottom")), r == rows.size() - 1);
            }
        }
    }
}

// A table between two texts in one line: it must fill its cell alone, and the text after it must
// land in the next cell.
void ReportOdtTest::nestedTableFillsItsCell()
{
    const QString path = m_dir.filePath(QStringLiteral("nested.odt"));
    {
        OdtExport odt(path);
        odt.writer.newPage();
        odt.writer.newLine(ReportWriter::LineFormat());
        // The cells are 5, 9 and 3 cm wide and together fill the line's 17 cm.
        odt.writer.addText(text(QStringLiteral("left")), sized(5));
        ReportWriter::TableContent table;
        table.rows = 1;
        table.columns = 3;
        table.title = QStringLiteral("Rules");
        table.cells = QStringList({"x", "y", "z"});
        ReportWriter::Format format = sized(9);
        // The horizontal half of the flag is what becomes table:align "center" in the last check.
        format.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        QVERIFY(odt.writer.addTable(table, format));
        odt.writer.addText(text(QStringLiteral("right")), sized(3));
        QVERIFY(odt.finish());
    }
    XmlNode content;
    QVERIFY(parseXml(zipEntry(path, QStringLiteral("content.xml")), content));
    const XmlNode *line = content.findAll(QStringLiteral("office:text")).value(0)->elements().value(0);
    QCOMPARE(line->name, QStringLiteral("table:table"));
    const XmlNode *row = line->findAll(QStringLiteral("table:table-row")).value(0);
    const QList<const XmlNode *> lineCells = row->elements();
    QCOMPARE(lineCells.size(), 3);
    // The cell holds the table and nothing else; an empty paragraph left before or after it would
    // add to the row's height.
    QCOMPARE(lineCells.at(1)->elements().size(), 1);
    const XmlNode *nested = lineCells.at(1)->elements().first();
    QCOMPARE(nested->name, QStringLiteral("table:table"));
    QCOMPARE(lineCells.at(2)->findAll(QStringLiteral("text:span")).value(0)->inner(), QStringLiteral("right"));

    // Title row: one cell spanning the three columns, bold, 10 points.
    const QList<const XmlNode *> rows = nested->findAll(QStringLiteral("table:table-row"));
    // The title comes on top of the rows the table was given, so rows = 1 makes two.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->elements().size(), 1);
    QCOMPARE(rows.at(0)->elements().first()->attribute(QStringLiteral("table:number-columns-spanned")),
             QStringLiteral("3"));
    QCOMPARE(rows.at(1)->elements().size(), 3);
    const XmlNode *titleSpan = rows.at(0)->findAll(QStringLiteral("text:span")).value(0);
    const XmlNode *titleStyle = content.findStyle(titleSpan->attribute(QStringLiteral("text:style-name")));
    QCOMPARE(titleStyle->elements().value(0)->attribute(QStringLiteral("fo:font-weight")), QStringLiteral("bold"));
    // Bold at the cells' size, as the editor paints the title.
    QCOMPARE(titleStyle->elements().value(0)->attribute(QStringLiteral("fo:font-size")), QStringLiteral("9pt"));
    const XmlNode *nestedStyle = content.findStyle(nested->attribute(QStringLiteral("table:style-name")));
    QCOMPARE(nestedStyle->elements().value(0)->attribute(QStringLiteral("table:align")), QStringLiteral("center"));
}

// A line with a height of its own, with a picture and a text of set line pitch: checks the row's
// least height, the paddings of both cells and the distance of the text's lines.
void ReportOdtTest::lineHeightStyles()
{
    const QString path = m_dir.filePath(QStringLiteral("height.odt"));
    {
        OdtExport odt(path);
        odt.writer.newPage();
        ReportWriter::LineFormat tall;
        // Centimetres, as the least row height of 1.09cm below shows. Setting it is what gives the
        // row a style at all.
        tall.height = 1;
        odt.writer.newLine(tall);
        ReportWriter::ImageContent image;
        image.url = odt.writer.addResource(QSizeF(2, 1), picture());
        odt.writer.addImage(image, sized(4, 1));
        // The editor's 5.3 mm between lines and 0.4 mm margin.
        ReportWriter::TextContent typed = text(QStringLiteral("tall"));
        typed.linePitch = 0.53;
        typed.margin = 0.04;
        odt.writer.addText(typed, sized(5));
        QVERIFY(odt.finish());
    }
    XmlNode content;
    QVERIFY(parseXml(zipEntry(path, QStringLiteral("content.xml")), content));
    const XmlNode *table = content.findAll(QStringLiteral("table:table")).value(0);
    const QString n = table->attribute(QStringLiteral("table:style-name"));
    const XmlNode *row = table->findAll(QStringLiteral("table:table-row")).value(0);
    // The row style is named after the table with just the row number, while the cell styles have
    // a column letter before it.
    QCOMPARE(row->attribute(QStringLiteral("table:style-name")), n + QStringLiteral(".0"));
    const XmlNode *rowStyle = content.findStyle(n + QStringLiteral(".0"));
    QVERIFY(rowStyle);
    QCOMPARE(rowStyle->attribute(QStringLiteral("style:family")), QStringLiteral("table-row"));
    // The line's 1 cm and the editor's 0.9 mm above its cells; the space
    // under them is left to the sheet's end.
    QCOMPARE(rowStyle->elements().value(0)->attribute(QStringLiteral("style:min-row-height")),
             QStringLiteral("1.09cm"));
    // The picture and the text at the row's top, as the editor sets them;
    // the text a margin in from its own 5 cm, not wrapped in the 13 cm its
    // last column has.
    const QList<QStringList> paddings{{QStringLiteral(".A.0"), QStringLiteral("0cm"), QStringLiteral("0cm"),
                                       QStringLiteral("0.09cm")},
                                      {QStringLiteral(".B.0"), QStringLiteral("0.04cm"), QStringLiteral("8.04cm"),
                                       QStringLiteral("0.13cm")}};
    for (const QStringList &cell : paddings) {
        const XmlNode *style = content.findStyle(n + cell.at(0));
        QVERIFY(style);
        QCOMPARE(style->elements().value(0)->attributes,
                 (QMap<QString, QString>{{QStringLiteral("fo:padding-left"), cell.at(1)},
                                         {QStringLiteral("fo:padding-right"), cell.at(2)},
                                         {QStringLiteral("fo:padding-top"), cell.at(3)},
                                         {QStringLiteral("fo:padding-bottom"), QStringLiteral("0cm")},
                                         {QStringLiteral("style:vertical-align"), QStringLiteral("top")}}));
    }
    // Its lines at the editor's distance, not at the row's height.
    const XmlNode *paragraph = nullptr;
    // The paragraph is found by its text, since the picture beside it has a paragraph too.
    for (const XmlNode *candidate : content.findAll(QStringLiteral("text:p"))) {
        if (candidate->inner().contains(QStringLiteral("tall")))
            paragraph = candidate;
    }
    QVERIFY(paragraph);
    const XmlNode *paragraphStyle = content.findStyle(paragraph->attribute(QStringLiteral("text:style-name")));
    QVERIFY(paragraphStyle);
    // This is the linePitch of 0.53 given above; the row's 1 cm must not reach the paragraph.
    QCOMPARE(paragraphStyle->elements().value(0)->attribute(QStringLiteral("fo:line-height")), QStringLiteral("0.53cm"));
}

// A table that brings the editor's row heights keeps them in the office
// suite, which gives a row the largest top and the largest bottom padding of
// its cells together: each row's least height is the editor's, its texts
// centred in it at the document's line height.
void ReportOdtTest::editorRowHeightsHeld()
{
    const QString path = m_dir.filePath(QStringLiteral("rowheights.odt"));
    ReportWriter::TableContent table;
    // Three rows and the title make four, and so rowHeights below has four entries, the title's
    // 0.6 cm first. The two column widths add up to the 5 cm of the cell.
    table.rows = 3;
    table.columns = 2;
    table.title = QStringLiteral("Conditions");
    // The first label wraps over two lines in its 3 cm, its value does not.
    table.cells = QStringList({QStringLiteral("Reflected temperature"), QStringLiteral("28.0"),
                               QStringLiteral("Humidity"), QStringLiteral("35%"), QString(), QStringLiteral("x")});
    table.columnWidths = {3.0, 2.0};
    table.rowHeights = {0.6, 1.3, 0.55, 0.7};
    XmlNode content;
    QVERIFY(exportTable(path, table, sized(5), content));
    const XmlNode *nested = content.findAll(QStringLiteral("table:table")).value(1);
    QVERIFY(nested);
    const QList<const XmlNode *> rows = nested->findAll(QStringLiteral("table:table-row"));
    // The loop below uses r for both lists, so their sizes have to agree first.
    QCOMPARE(rows.size(), table.rowHeights.size());
    // The bottoms are summed and compared, not the single heights: the editor's stand at 0.6, 1.9,
    // 2.45 and 3.15 cm. Errors of rounding that added up from row to row would pass a check of
    // each height but fail here.
    double writtenBottom = 0;
    double editorBottom = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const XmlNode *rowStyle = content.findStyle(rows.at(r)->attribute(QStringLiteral("table:style-name")));
        QVERIFY2(rowStyle, qPrintable(QString::number(r)));
        QString least = rowStyle->elements().value(0)->attribute(QStringLiteral("style:min-row-height"));
        QVERIFY(least.endsWith(QStringLiteral("cm")));
        // Rows come in whole page pixels; each bottom rule stays within half
        // a pixel (0.0132 cm) of the editor's.
        writtenBottom += least.chopped(2).toDouble();
        editorBottom += table.rowHeights.at(r);
        QVERIFY2(std::abs(writtenBottom - editorBottom) < 0.0133,
                 qPrintable(QStringLiteral("row %1: %2 for %3 cm").arg(r).arg(least).arg(table.rowHeights.at(r))));
        for (const XmlNode *cell : rows.at(r)->findAll(QStringLiteral("table:table-cell"))) {
            const XmlNode *cellStyle = content.findStyle(cell->attribute(QStringLiteral("table:style-name")));
            QVERIFY(cellStyle);
            const XmlNode *properties = cellStyle->elements().value(0);
            QCOMPARE(properties->attribute(QStringLiteral("style:vertical-align")), QStringLiteral("middle"));
            // Both paddings have to be zero, or the office suite would add them to the least
            // height and the row would grow past the editor's.
            QCOMPARE(properties->attribute(QStringLiteral("fo:padding-top")), QStringLiteral("0cm"));
            QCOMPARE(properties->attribute(QStringLiteral("fo:padding-bottom")), QStringLiteral("0cm"));
            QVERIFY(properties->attributes.contains(QStringLiteral("fo:border-top")));
            // Every text line as high as the document sets it.
            for (const XmlNode *paragraph : cell->findAll(QStringLiteral("text:p"))) {
                const XmlNode *paragraphStyle = content.findStyle(paragraph->attribute(QStringLiteral("text:style-name")));
                QVERIFY(paragraphStyle);
                const QString line =
                    paragraphStyle->elements().value(0)->attribute(QStringLiteral("fo:line-height"));
                // The lower limit catches a line height that was lost or written as nearly
                // nothing, the upper one a line set as high as more than its row. The 0.001 allows
                // for rounding in the written number.
                QVERIFY2(line.endsWith(QStringLiteral("cm")) && line.chopped(2).toDouble() > 0.2
                             && line.chopped(2).toDouble() < table.rowHeights.at(r) + 0.001,
                         qPrintable(line));
            }
        }
    }
}

// The flags are passed as int, the form TableContent::alignments takes; the second column is the
// word ODF uses for the same place.
void ReportOdtTest::textStandsAsItsAlignmentSays_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("place");
    QTest::newRow("top") << int(Qt::AlignLeft | Qt::AlignTop) << QStringLiteral("top");
    QTest::newRow("middle") << int(Qt::AlignLeft | Qt::AlignVCenter) << QStringLiteral("middle");
    QTest::newRow("foot") << int(Qt::AlignLeft | Qt::AlignBottom) << QStringLiteral("bottom");
}

// In a row held at the editor's height the texts stand where the editor
// sets them: a one-line value beside a wrapped label at the row's top,
// middle or foot, with the editor's text margin on that side only (the
// office suite adds the largest paddings of a row's cells together).
void ReportOdtTest::textStandsAsItsAlignmentSays()
{
    QFETCH(int, alignment);
    QFETCH(QString, place);
    const QString path = m_dir.filePath(QStringLiteral("standing.odt"));
    ReportWriter::TableContent table;
    table.rows = 1;
    table.columns = 2;
    table.title = QStringLiteral("Conditions");
    table.cells = QStringList({QStringLiteral("Reflected temperature"), QStringLiteral("28.0")});
    table.columnWidths = {3.0, 2.0};
    // The title's height, then the row's. At 1.3 cm the row has room to spare around a single
    // line, so the place of the value is visible.
    table.rowHeights = {0.6, 1.3};
    // One entry for the title and one for each of the two cells.
    table.alignments = {alignment, alignment, alignment};
    XmlNode content;
    QVERIFY(exportTable(path, table, sized(5), content));
    const XmlNode *nested = content.findAll(QStringLiteral("table:table")).value(1);
    QVERIFY(nested);
    // Row 0 is the title, so the row with the texts has index 1.
    const XmlNode *row = nested->findAll(QStringLiteral("table:table-row")).value(1);
    QVERIFY(row);
    const QList<const XmlNode *> cells = row->findAll(QStringLiteral("table:table-cell"));
    QCOMPARE(cells.size(), 2);
    for (const XmlNode *cell : cells) {
        const XmlNode *cellStyle = content.findStyle(cell->attribute(QStringLiteral("table:style-name")));
        QVERIFY(cellStyle);
        const XmlNode *properties = cellStyle->elements().value(0);
        QCOMPARE(properties->attribute(QStringLiteral("style:vertical-align")), place);
        // The unit is cut off before the number is read. The checks that follow compare two truth
        // values, so a margin on the wrong side fails just as a missing one does.
        const double top = properties->attribute(QStringLiteral("fo:padding-top")).chopped(2).toDouble();
        const double bottom = properties->attribute(QStringLiteral("fo:padding-bottom")).chopped(2).toDouble();
        // The editor's text margin is 0.4 mm.
        QCOMPARE(top > 0.03 && top < 0.05, place == QStringLiteral("top"));
        QCOMPARE(bottom > 0.03 && bottom < 0.05, place == QStringLiteral("bottom"));
        // The ranges above would let a small padding such as 0.02 pass, but a centred text needs
        // exactly zero on both sides.
        if (place == QStringLiteral("middle"))
            QVERIFY(top == 0 && bottom == 0);
    }
}

// Follows one picture from its frame to the image reference and the graphic style, and checks the
// written size.
void ReportOdtTest::pictureFrames()
{
    const QString path = m_dir.filePath(QStringLiteral("frames.odt"));
    QString name;
    {
        OdtExport odt(path);
        odt.writer.newPage();
        odt.writer.newLine(ReportWriter::LineFormat());
        ReportWriter::ImageContent image;
        image.url = odt.writer.addResource(QSizeF(8, 6), picture());
        // Kept outside the scope, because the checks compare it with the frame's name, the link
        // and the archive member.
        name = image.url.fileName();
        ReportWriter::Format format = sized(8, 6);
        // 0x84 is Qt::AlignHCenter (0x04) together with Qt::AlignVCenter (0x80); the horizontal
        // part shows up as style:horizontal-pos "center".
        format.alignment = 0x84;
        QVERIFY(odt.writer.addImage(image, format));
        QVERIFY(odt.finish());
    }
    XmlNode content;
    QVERIFY(parseXml(zipEntry(path, QStringLiteral("content.xml")), content));
    const XmlNode *frame = content.findAll(QStringLiteral("draw:frame")).value(0);
    QVERIFY(frame);
    // The sizes are whole pixels at 96 to the inch, each 0.75 pt: 8 cm are 302.36, cut to 302,
    // which gives 226.5 pt, and 6 cm are 226.77, cut to 226, which gives 169.5 pt.
    QCOMPARE(frame->attribute(QStringLiteral("svg:width")), QStringLiteral("226.5pt"));
    QCOMPARE(frame->attribute(QStringLiteral("svg:height")), QStringLiteral("169.5pt"));
    // Anchored as a character, the picture moves with its paragraph and so stays in its table
    // cell.
    QCOMPARE(frame->attribute(QStringLiteral("text:anchor-type")), QStringLiteral("as-char"));
    QVERIFY(frame->attribute(QStringLiteral("draw:name")).endsWith(name));
    const XmlNode *image = frame->elements().value(0);
    QCOMPARE(image->name, QStringLiteral("draw:image"));
    QCOMPARE(image->attribute(QStringLiteral("xlink:href")), QStringLiteral("Pictures/") + name);
    const XmlNode *graphic = content.findStyle(frame->attribute(QStringLiteral("draw:style-name")));
    QVERIFY(graphic);
    QCOMPARE(graphic->attribute(QStringLiteral("style:family")), QStringLiteral("graphic"));
    QCOMPARE(graphic->attribute(QStringLiteral("style:parent-style-name")), QStringLiteral("Graphics"));
    QCOMPARE(graphic->elements().value(0)->attribute(QStringLiteral("style:horizontal-pos")), QStringLiteral("center"));
    QCOMPARE(graphic->elements().value(0)->attribute(QStringLiteral("style:horizontal-rel")), QStringLiteral("paragraph"));
    // The picture must be one member of the archive and not be stored a second time when the
    // document that shows it is written.
    QCOMPARE(zipEntryNames(path).count(QStringLiteral("Pictures/") + name), 1);
}

// The empty cell is tried on both sides of the pictures, since whichever paragraph comes first
// could decide the style for the later ones.
void ReportOdtTest::pictureLinesKeepTheirTinyFont_data()
{
    QTest::addColumn<bool>("emptyCellFirst");
    QTest::newRow("empty cell after the pictures") << false;
    QTest::newRow("empty cell before the pictures") << true;
}

// A picture's paragraph keeps the document's tiny font in the office suite,
// which otherwise sets the picture on a line of its default font and makes
// the row a millimetre higher than the editor's. An empty cell of the same
// alignment, such as a row that goes on over sheets prints beside a cell
// done on the sheet before, holds no font of its own and must not take the
// pictures' away.
void ReportOdtTest::pictureLinesKeepTheirTinyFont()
{
    QFETCH(bool, emptyCellFirst);
    const QString path = m_dir.filePath(QStringLiteral("tinyfont.odt"));
    // Declared outside the scope, as the checks look into the laid out document after the writer
    // is gone.
    std::unique_ptr<QTextDocument> document;
    {
        OdtExport odt(path);
        odt.writer.newPage();
        // Adds the rest of a row that goes on from the sheet before: an empty cell 8 cm wide and a
        // text beside it. A QVERIFY that fails in here leaves the lambda, not the test, but is
        // still recorded as a failure.
        auto addEmptyShare = [&odt] {
            ReportWriter::LineFormat share;
            share.startsSheet = true;
            share.continuesRow = true;
            odt.writer.newLine(share);
            ReportWriter::Format empty;
            empty.size = QSizeF(8, 0);
            QVERIFY(odt.writer.addText(ReportWriter::TextContent(), empty));
            QVERIFY(odt.writer.addText(text(QStringLiteral("Ambient temperature")), sized(8)));
        };
        if (emptyCellFirst)
            addEmptyShare();
        odt.writer.newLine(ReportWriter::LineFormat());
        for (int i = 0; i < 2; ++i) {
            ReportWriter::ImageContent image;
            image.url = odt.writer.addResource(QSizeF(8, 6), picture());
            QVERIFY(odt.writer.addImage(image, sized(8, 6)));
        }
        if (!emptyCellFirst)
            addEmptyShare();
        // Taken before finish(), while the writer still has its content. The unique_ptr owns the
        // document from here on.
        document.reset(odt.writer.layoutDocument());
        QVERIFY(odt.finish());
    }
    // The font sizes the document's picture and empty cell paragraphs have
    // of their own.
    QList<double> pictureSizes;
    int emptyCells = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // frameAt() gives the innermost frame at the position, and that is a QTextTable just for
        // blocks inside a cell. This keeps the empty paragraphs between the tables from being
        // counted as empty cells.
        const bool inCell = qobject_cast<QTextTable *>(document->frameAt(block.position())) != nullptr;
        bool holdsPicture = false;
        // A picture is a fragment with an image format within the block, so the fragments have to
        // be searched.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            holdsPicture = holdsPicture || it.fragment().charFormat().isImageFormat();
        if (holdsPicture) {
            // Asks for the property itself, because fontPointSize() returns 0 when none is set and
            // would hide a missing font.
            QVERIFY(block.charFormat().hasProperty(QTextFormat::FontPointSize));
            pictureSizes << block.charFormat().fontPointSize();
        } else if (inCell && block.length() == 1 && !block.charFormat().hasProperty(QTextFormat::FontPointSize)) {
            // A block of length 1 holds nothing but its own end, so this is a cell without text
            // that also has no font size of its own.
            ++emptyCells;
        }
    }
    // Makes sure the layout really has the case under test, two pictures and one empty cell,
    // before the written file is judged by it.
    QCOMPARE(pictureSizes.size(), 2);
    QCOMPARE(emptyCells, 1);

    XmlNode content;
    QVERIFY(parseXml(zipEntry(path, QStringLiteral("content.xml")), content));
    // The size in a paragraph's style, or a null string when the style sets none. A missing style
    // gives a text of its own, so that it cannot pass for "no font size" in the check of the empty
    // cell.
    auto fontSizeOf = [&content](const XmlNode *paragraph) {
        const XmlNode *style = content.findStyle(paragraph->attribute(QStringLiteral("text:style-name")));
        if (!style)
            return QStringLiteral("no style");
        for (const XmlNode *properties : style->elements()) {
            if (properties->name == QLatin1String("style:text-properties"))
                return properties->attribute(QStringLiteral("fo:font-size"));
        }
        return QString();
    };
    // Also the index into pictureSizes: the cells in the XML come in the same order as the blocks
    // in the document.
    int pictures = 0;
    int empties = 0;
    for (const XmlNode *cell : content.findAll(QStringLiteral("table:table-cell"))) {
        for (const XmlNode *paragraph : cell->findAll(QStringLiteral("text:p"))) {
            if (!paragraph->findAll(QStringLiteral("draw:frame")).isEmpty()) {
                // The sizes in the laid out document are scaled, so they are divided by the
                // writer's factor to get the points the file must name.
                const QString expected =
                    QStringLiteral("%1pt").arg(pictureSizes.at(pictures) / QTextOdfWriter::fontPointScale());
                QCOMPARE(fontSizeOf(paragraph), expected);
                ++pictures;
            } else if (paragraph->children.isEmpty()) {
                // The empty cell's paragraph must have a style, yet without a font size; a size
                // here would mean it shares the pictures' style.
                QCOMPARE(fontSizeOf(paragraph), QString());
                ++empties;
            }
        }
    }
    QCOMPARE(pictures, 2);
    QCOMPARE(empties, 1);
}

// When the device refuses to open, both writing and closing must report it, and a warning must
// come out once.
void ReportOdtTest::unwritableDevice()
{
    // A device that is not writable and cannot be opened for writing.
    struct ReadOnly : QBuffer
    {
        // QBuffer would open without complaint, so the override refuses every mode.
        bool open(OpenMode) override { return false; }
    } readOnly;
    Ovrana::ResourceManager resources;
    QTextOdfWriter writer(&resources);
    writer.openPackage(&readOnly);
    QTextDocument document;
    // Has to stand before the call that warns. It also fails the test when the message does not
    // come, so the wording is part of the check.
    QTest::ignoreMessage(QtWarningMsg, "QTextOdfWriter::writeAll: the device can not be opened for writing");
    QVERIFY(!writer.writeAll(&document));
    // Closing after the failed write must not turn the result into a success.
    QVERIFY(!writer.closePackage());
}

// The content's XML writer stops at text its codec cannot encode: the cut
// member fails the whole package.
void ReportOdtTest::contentWriteFails()
{
    QBuffer package;
    QVERIFY(package.open(QIODevice::WriteOnly));
    Ovrana::ResourceManager resources;
    QTextOdfWriter writer(&resources);
    // Latin-1 has the degree sign of the text below but not the euro sign, so the writer gets
    // through part of the paragraph before it meets a character it cannot encode.
    writer.setCodec(QTextCodec::codecForName("ISO-8859-1"));
    writer.openPackage(&package);
    QTextDocument document;
    // The root frame's first block is the report's own empty start.
    document.setPlainText(QStringLiteral("\nBearing 71.5 \u00b0C, repair 40 \u20ac"));
    QVERIFY(!writer.writeAll(&document));
}

// A picture handed over as plain PNG bytes and one prepared for the archive
// land under their names with exactly the bytes given.
void ReportOdtTest::picturesOfBothForms()
{
    // Two colours give two different PNG files, so the comparison at the end would notice if the
    // pictures were swapped.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray plain;
    QBuffer plainBuffer(&plain);
    QVERIFY(plainBuffer.open(QIODevice::WriteOnly) && image.save(&plainBuffer, "PNG"));
    // The first picture is already encoded in `plain`, so the same image can be filled again for
    // the second.
    image.fill(Qt::darkYellow);
    QByteArray prepared;
    QBuffer preparedBuffer(&prepared);
    QVERIFY(preparedBuffer.open(QIODevice::WriteOnly) && image.save(&preparedBuffer, "PNG"));

    const QString path = m_dir.filePath(QStringLiteral("pictures.odt"));
    QFile package(path);
    QVERIFY(package.open(QIODevice::WriteOnly));
    Ovrana::ResourceManager resources;
    QTextOdfWriter writer(&resources);
    // The order counts: the package is opened, takes its pictures, then the document, and is
    // closed last.
    QVERIFY(writer.openPackage(&package));
    // The last part of the URL becomes the member's name, so mem:/Plain.png is expected as
    // Pictures/Plain.png.
    writer.addPicture(QUrl(QStringLiteral("mem:/Plain.png")), plain);
    // This one is prepared for the archive beforehand. Unpacked, it must still give the PNG bytes
    // and not the prepared form.
    writer.addPicture(QUrl(QStringLiteral("mem:/Prepared.png")),
                      Ovrana::ZipWriter::prepare(prepared, Ovrana::ZipWriter::AutoCompress));
    // An empty document is enough, since pictures handed over directly are stored whether or not
    // the text shows them.
    QTextDocument document;
    QVERIFY(writer.writeAll(&document));
    // Completes the archive. The file belongs to the test, which closes it afterwards so that all
    // bytes are on disk when unzip reads it.
    QVERIFY(writer.closePackage());
    package.close();

    const QStringList names = zipEntryNames(path);
    QVERIFY2(names.contains(QStringLiteral("Pictures/Plain.png")), qPrintable(names.join(' ')));
    QVERIFY2(names.contains(QStringLiteral("Pictures/Prepared.png")), qPrintable(names.join(' ')));
    QCOMPARE(zipEntry(path, QStringLiteral("Pictures/Plain.png")), plain);
    QCOMPARE(zipEntry(path, QStringLiteral("Pictures/Prepared.png")), prepared);
}

// A writer dropped before its package was closed writes nothing more to the
// device, which its owner may free at once, while thread A deletes the
// package later.
void ReportOdtTest::packageLeftOpenWritesNothingMore()
{
    // Declared outside the scope so that buffer and bytes outlive the writer; a late write would
    // go into them and be seen.
    QByteArray bytes;
    QBuffer package(&bytes);
    QVERIFY(package.open(QIODevice::WriteOnly));
    {
        // At the end of this scope writer and resources go while the package is still open, which
        // is the case under test: closePackage() is left out on purpose.
        Ovrana::ResourceManager resources;
        QTextOdfWriter writer(&resources);
        QVERIFY(writer.openPackage(&package));
        writer.addPicture(QUrl(QStringLiteral("mem:/Plain.png")), QByteArray(100, 'x'));
    }
    // QByteArray copies on write, so this keeps the state at the end of the scope even if the
    // buffer writes into `bytes` later.
    const QByteArray written = bytes;
    // Without any output before the drop the comparison at the end would prove nothing.
    QVERIFY(!written.isEmpty());

    // Everything posted to thread A before this task has run once it runs.
    QSemaphore drained;
    emit m_env->delayed->signalTaskComing([&drained] { drained.release(); });
    // Waits at most 10 seconds, so a thread that does not answer fails the test instead of hanging
    // it.
    QVERIFY(drained.tryAcquire(1, 10000));
    QCOMPARE(bytes, written);
}

// Gives the program its main(). The .moc include after it is needed because the class with
// Q_OBJECT is defined in a .cpp file, so its generated code has to be compiled in here.
QTEST_MAIN(ReportOdtTest)
#include "tst_report_odt.moc"
