// A short three-page report written as PDF and as ODT, read back with the
// tools a user's machine has: poppler, unzip, xmllint and the office suite.
#include "app/report/output/ReportWriter.h"

#include "OdtPackage.h"
#include "ReportCells.h"
#include "ReportTestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using Ovrana::ReportWriter;

namespace {

// The page, picture and zip entry counts expected below all follow from this number.
const int kPages = 3;

QImage gradientPicture(int page)
{
    QImage image(640, 480, QImage::Format_RGB32);
    // Red grows with x and is shifted by 60 per page, green grows with y. With page = 1 the pixel
    // (320, 240) gets red 127 + 60 = 187 and green 127. Red wraps at 256; green ends at 254 and
    // needs no modulo.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 255 / 640 + page * 60) % 256, y * 255 / 480, 128));
    }
    return image;
}

// Fills the model of the report: per page a title line, a line with a
// bordered table beside a note, and a line with a picture beside its caption.
QStringList fillReport(ReportWriter &writer, QStringList *pictures)
{
    // Collects the texts the finished PDF must contain; pictures receives the local path behind
    // each picture's address, so that the tests can check that no such file appears.
    QStringList texts;
    for (int page = 0; page < kPages; ++page) {
        // Items go to the page and line opened last, so newPage and newLine come before what they
        // are to hold.
        writer.newPage();

        ReportWriter::LineFormat titleLine;
        titleLine.height = 1.2;
        writer.newLine(titleLine);
        ReportWriter::Format titleFormat = sized(17, 1.2);
        titleFormat.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        titleFormat.font.setPointSize(16);
        titleFormat.font.setBold(true);
        const QString title = QStringLiteral("Inspection page %1").arg(page + 1);
        writer.addText(text(title), titleFormat);
        texts << title;

        writer.newLine(ReportWriter::LineFormat());
        ReportWriter::TableContent table;
        table.title = QStringLiteral("Rule results");
        table.rows = 2;
        table.columns = 3;
        // Six entries for 2 rows of 3 columns, the three headings first.
        table.cells = QStringList({"Rule", "Max", "Min", QStringLiteral("R%1").arg(page + 1), "48.2", "21.7"});
        table.alignments = QList<int>({Qt::AlignHCenter | Qt::AlignVCenter});
        writer.addTable(table, sized(10, 3));
        // Table and note share one line: 10 and 7 wide, together the 17 of the title. Picture and
        // caption fill theirs with 8 and 9.
        writer.addText(text(QStringLiteral("Note%1 hot joint").arg(page + 1)), sized(7, 3));
        // The table's title and 48.2 are the same on each page; the numbered texts are the ones
        // that show a page is missing.
        texts << QStringLiteral("Rule results") << QStringLiteral("48.2") << QStringLiteral("R%1").arg(page + 1)
              << QStringLiteral("Note%1 hot joint").arg(page + 1);

        writer.newLine(ReportWriter::LineFormat());
        ReportWriter::ImageContent image;
        // The address ties the image placed below to the picture handed over here; both get the
        // same size, 8 by 6.
        image.url = writer.addResource(QSizeF(8, 6), gradientPicture(page));
        pictures->append(image.url.toLocalFile());
        ReportWriter::Format pictureFormat = sized(8, 6);
        pictureFormat.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        writer.addImage(image, pictureFormat);
        writer.addText(text(QStringLiteral("Picture%1 caption").arg(page + 1)), sized(9, 6));
        texts << QStringLiteral("Picture%1 caption").arg(page + 1);
    }
    return texts;
}

// Page 1 as a PNG in the build tree's screenshot folder, for a person to look at.
bool renderFirstPage(const QString &pdf, const QString &name)
{
    // The folder lies beside the one named by the environment variable. mkpath also succeeds if it
    // exists already.
    const QString folder = QString::fromLocal8Bit(qgetenv("KORVESSA_BIN_DIR")) + QStringLiteral("/../screenshots");
    if (!QDir().mkpath(folder))
        return false;
    const QString prefix = QDir(folder).filePath(name);
    // The tool writes to a file and prints nothing, so an empty answer is fine and only a null one
    // counts as failure. With -singlefile no page number is added, which makes the file name
    // exactly the prefix plus .png.
    return !runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                 QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix})
                .isNull()
           && QFile::exists(prefix + QStringLiteral(".png"));
}

QString officeProgram()
{
    // The first name found wins; an empty answer makes officeConvertsTheOdt skip.
    for (const QString &name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        if (haveTool(name))
            return name;
    }
    return QString();
}

} // namespace

// The slots run in the order of their declaration, and officeConvertsTheOdt converts the file that
// odtReport leaves at m_odt. The folder belongs to the test object, so the file lasts from one
// slot to the next.
class ReportExportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pdfReport();
    void odtReport();
    void officeConvertsTheOdt();

private:
    // Made in initTestCase and deleted in cleanupTestCase, so one environment serves all the
    // tests.
    ReportTestEnvironment *m_env = nullptr;
    QTemporaryDir m_dir;
    QString m_odt;
};

void ReportExportTest::initTestCase()
{
    m_env = new ReportTestEnvironment;
    m_odt = m_dir.filePath(QStringLiteral("Report.odt"));
}

void ReportExportTest::cleanupTestCase()
{
    delete m_env;
}

void ReportExportTest::pdfReport()
{
    for (const char *tool : {"pdfinfo", "pdftoppm", "pdftotext", "pdfimages"}) {
        if (!haveTool(QString::fromLatin1(tool)))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (poppler-utils)").arg(QLatin1String(tool))));
    }
    const QString pdf = m_dir.filePath(QStringLiteral("Report.pdf"));
    QStringList pictures;
    QStringList texts;
    {
        // The writer has a block of its own, so it is gone before the tools open the file.
        ReportWriter writer(pdf);
        // The order matters: write and startPackage come before the first page, writeDocument
        // after the last, and close is told whether the document was written.
        QVERIFY(writer.write());
        writer.startPackage();
        texts = fillReport(writer, &pictures);
        const bool written = writer.writeDocument();
        QVERIFY(written);
        // Nothing may still be queued once writeDocument has returned.
        QCOMPARE(writer.pendingWriteCount(), 0);
        // The print takes the pictures from memory: no file is written.
        for (const QString &picture : pictures)
            QVERIFY2(!QFile::exists(picture), qPrintable(picture));
        QVERIFY(writer.close(written));
    }

    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdf}));
    // pdfinfo adds the paper's name in brackets when it recognises the page size.
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    QCOMPARE(pdfPageCount(pdf), kPages);

    // Every page renders.
    QTemporaryDir pages;
    QVERIFY(!runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"),
                                                  pdf, pages.filePath(QStringLiteral("page"))})
                 .isNull());
    // pdftoppm adds the page number to each name itself, so the pattern leaves that part open.
    QCOMPARE(QDir(pages.path()).entryList({QStringLiteral("page*.png")}).size(), kPages);

    const QString plain = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    for (const QString &expected : texts)
        QVERIFY2(plain.contains(expected), qPrintable(expected));

    // One picture per page, loaded from its file at print time.
    const std::multimap<int, QSize> images = pdfImagesPerPage(pdf);
    // The map holds one entry per picture under its page number, counted from 1, so a picture
    // drawn twice on a page would count as 2.
    for (int page = 1; page <= kPages; ++page)
        QCOMPARE(int(images.count(page)), 1);

    QVERIFY(renderFirstPage(pdf, QStringLiteral("report_pdf_page1")));
}

void ReportExportTest::odtReport()
{
    if (!haveTool(QStringLiteral("unzip")))
        QSKIP("unzip is not installed");
    QStringList pictures;
    {
        ReportWriter writer(m_odt);
        QVERIFY(writer.write());
        writer.startPackage();
        fillReport(writer, &pictures);
        const bool written = writer.writeDocument();
        QVERIFY(written);
        QVERIFY(writer.close(written));
    }
    // Pictures are stored in the order their encodings finish.
    QStringList expectedPictures;
    for (const QString &picture : pictures) {
        // Inside the package a picture keeps the file name of its address, under the Pictures
        // folder.
        expectedPictures << QStringLiteral("Pictures/") + QFileInfo(picture).fileName();
        QVERIFY(!QFile::exists(picture)); // ODT pictures never become files
    }
    const QStringList names = zipEntryNames(m_odt);
    // Five fixed entries and one per picture make 8: three fixed ones in front, the pictures at 3
    // to 5, then the manifest and the content at 6 and 7.
    QCOMPARE(names.size(), 5 + kPages);
    QCOMPARE(names.mid(0, 3), QStringList({"mimetype", "styles.xml", "Pictures/Logo.png"}));
    QCOMPARE(names.mid(3 + kPages), QStringList({"META-INF/manifest.xml", "content.xml"}));
    QStringList storedPictures = names.mid(3, kPages);
    // Sorting both lists takes the order out of the comparison, while a missing or misnamed
    // picture still fails it.
    storedPictures.sort();
    expectedPictures.sort();
    QCOMPARE(storedPictures, expectedPictures);
}

void ReportExportTest::officeConvertsTheOdt()
{
    const QString office = officeProgram();
    if (office.isEmpty())
        QSKIP("libreoffice is not installed (libreoffice-writer-nogui)");
    if (!haveTool(QStringLiteral("pdfimages")) || !QFile::exists(m_odt))
        QSKIP("pdfimages or the ODT of odtReport is missing");

    // With a profile of its own the conversion does not depend on the user's settings, and an
    // office already running cannot take over the request.
    QTemporaryDir profile;
    QTemporaryDir out;
    const QStringList arguments{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                QStringLiteral("--outdir"), out.path(), m_odt};
    QVERIFY(!runTool(office, arguments, 240000).isNull());
    // The office names its output after the source, so Report.odt becomes Report.pdf.
    const QString pdf = out.filePath(QStringLiteral("Report.pdf"));
    QVERIFY(QFile::exists(pdf));

    const int pages = pdfPageCount(pdf);
    // The office lays out the text itself and may run over onto extra pages, so more than three
    // are accepted, but not fewer.
    QVERIFY2(pages >= kPages, qPrintable(QString::number(pages)));
    // The logo is the page background of every page.
    const std::multimap<int, QSize> images = pdfImagesPerPage(pdf);
    // Pages added by the office need the logo too, so the loop goes by the real page count.
    for (int page = 1; page <= pages; ++page) {
        bool logo = false;
        // The report's own picture can be listed under the same page, so every entry is looked at,
        // and the logo is told by its size of 512 by 288 pixels.
        for (auto it = images.lower_bound(page); it != images.upper_bound(page); ++it)
            logo = logo || it->second == QSize(512, 288);
        QVERIFY2(logo, qPrintable(QStringLiteral("no logo on page %1").arg(page)));
    }
    QVERIFY(renderFirstPage(pdf, QStringLiteral("report_odt_page1")));
}

QTEST_MAIN(ReportExportTest)
#include "tst_report_export.moc"
