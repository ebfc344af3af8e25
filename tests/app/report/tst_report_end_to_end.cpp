// A report as a new user makes it: one radiometric picture dropped onto the
// analysis tab, handed to the report editor from the tool bar, exported as
// PDF and ODT, and the exported file shown in its folder. The files are
// checked with the tools a user's office would open them with.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include "app/TServer.h"
#include "platform/win/WinShowInFolder.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// Gives -1 when the text has no "Pages:" line, so the callers' `>= 4` checks fail on empty or
// foreign output too. "Pages:   5" gives 5.
int pdfPages(const QString &info)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A4 in points, as pdfinfo prints it.
bool isA4(const QString &info)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    // Within 1.5 points, about half a millimetre, and upright only: a landscape sheet of 841.89 x
    // 595.28 fails on its width.
    return match.hasMatch() && qAbs(match.captured(1).toDouble() - 595.28) < 1.5
           && qAbs(match.captured(2).toDouble() - 841.89) < 1.5;
}

// An empty string means that neither name was found; exportOdt then skips.
QString officeProgram()
{
    for (const QString &name : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        if (haveTool(name))
            return name;
    }
    return QString();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and these depend on it: the hand-over
// builds the one report that both exports write, and the PDF export has to be the first export of
// the run.
class ReportEndToEndTest : public QObject
{
    Q_OBJECT

public:
    explicit ReportEndToEndTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void handOverOpensTheEditor();
    void exportPdf();
    void exportOdt();

private:
    // Exports the open report; the path the success tip's "OpenFolder"
    // handed to the file manager.
    QString exportReport(bool pdf);

    QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
    // Carries choices to the dialog answers (folder, format) and brings back the counts and texts
    // of the dialogs and tips that appeared. The counts run on from one export to the next.
    std::shared_ptr<reportRoad::Answers> m_answers = std::make_shared<reportRoad::Answers>();
    // Every path given to the recorder, in order and never cleared, so a new one shows only as
    // growth.
    QStringList m_shown;
    bool m_reportOpen = false;
};

void ReportEndToEndTest::initTestCase()
{
    winplatform::setShowInFolderRecorderForTests(
        [this](const QString &path, const winplatform::ShowInFolderCall &) { m_shown << path; });
    m_answers->folder = m_folder + QStringLiteral("/exports");
    reportRoad::answerDialogs(m_answers);
    m_frame = reportRoad::startMainWindow();
    QVERIFY(m_frame);
}

void ReportEndToEndTest::cleanupTestCase()
{
    // The recorder's lambda holds `this`, so it has to be taken out before the test object goes.
    TesselControl::setSuppressedModalHandler({});
    winplatform::setShowInFolderRecorderForTests({});
    m_frame.reset();
}

void ReportEndToEndTest::handOverOpensTheEditor()
{
    const QString picture = m_folder + QStringLiteral("/substation_T2.jpg");
    QVERIFY(reportRoad::writeCameraPicture(picture));
    QVERIFY2(reportRoad::dropIntoAnalysis(m_frame.get(), {picture}), "the dropped picture got no card");

    ExportReportWidget *editor = m_frame->exportReportWidget();
    // Hidden before the click, so the visibility check further down shows that the tool bar button
    // opened the editor.
    QVERIFY(!editor->isVisible());
    QVERIFY(reportRoad::clickReportButton(m_frame.get()));
    // The first report asks for its template; the default choice is kept.
    QCOMPARE(m_answers->templateDialogs, 1);
    // One content page for the one picture, plus cover, summary and appendix.
    QVERIFY2(reportRoad::waitForPages(editor, 4), "the report did not get its four pages");
    QVERIFY(editor->isVisible());
    const QList<int> expected{PageListItemType::CoverEntry, PageListItemType::SummaryEntry,
                              PageListItemType::ContentEntry, PageListItemType::AppendixEntry};
    QCOMPARE(reportRoad::entryTypes(editor), expected);
    QVERIFY(editor->reportCollection());
    QCOMPARE(editor->reportCollection()->getMaterialCount(), 1);
    // Reached only when all checks above held, since a failed QVERIFY or QCOMPARE leaves the slot;
    // the export slots skip otherwise.
    m_reportOpen = true;
}

// Returns an empty string when there is no export action, when no tip comes within two minutes, or
// when no folder is shown within five seconds after it. Callers check failureTips before the path,
// so a failed export is reported as such.
QString ReportEndToEndTest::exportReport(bool pdf)
{
    ExportReportWidget *editor = m_frame->exportReportWidget();
    m_answers->pdf = pdf;
    // Taken before the trigger because the counts run on: after the PDF export successTips is
    // already 1, and the ODT export must wait for 2.
    const int tipsBefore = m_answers->successTips;
    const int shownBefore = m_shown.size();
    if (!editor->exportAction())
        return QString();
    editor->exportAction()->trigger();
    if (!reportRoad::waitUntil([&] { return m_answers->successTips > tipsBefore || m_answers->failureTips > 0; },
                               120000))
        return QString();
    reportRoad::waitUntil([&] { return m_shown.size() > shownBefore; }, 5000);
    // Without the size check a second export that showed nothing would return the first one's
    // path.
    return m_shown.size() > shownBefore ? m_shown.last() : QString();
}

void ReportEndToEndTest::exportPdf()
{
    if (!m_reportOpen)
        QSKIP("no report open: the hand-over failed");
    if (!haveTool(QStringLiteral("pdfinfo")) || !haveTool(QStringLiteral("pdftoppm")))
        QSKIP("pdfinfo/pdftoppm are not installed (poppler-utils)");
    const QString target = m_answers->folder + QStringLiteral("/r.pdf");
    const QString shown = exportReport(true);
    QCOMPARE(m_answers->failureTips, 0);
    // Holds only for the first export of the run, as the count is not reset.
    QCOMPARE(m_answers->exportDialogs, 1);
    // The space at the end belongs to the translation key; without it the lookup would miss.
    QCOMPARE(m_answers->successText, ExportReportWidget::tr("ExportSuccessful "));
    QVERIFY(m_answers->successButtons.contains(ExportReportWidget::tr("OpenFolder")));
    // "OpenFolder" shows the exported file itself.
    QCOMPARE(shown, target);
    // QFileInfo gives size 0 for a missing file, so this covers existence as well.
    QVERIFY(QFileInfo(target).size() > 0);

    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {target}));
    QVERIFY2(isA4(info), qPrintable(info));
    const int pages = pdfPages(info);
    QVERIFY2(pages >= 4, qPrintable(info));
    QTemporaryDir rendered;
    // At 20 dots per inch an A4 page is 595 / 72 * 20, about 165 pixels wide, well over the 100
    // asked for below. An image that cannot be read has width 0 and fails there.
    QVERIFY(!runTool(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("20"), target,
                      rendered.path() + QStringLiteral("/page")})
                 .isNull());
    const QFileInfoList images = QDir(rendered.path()).entryInfoList({QStringLiteral("page*.png")}, QDir::Files);
    QCOMPARE(images.size(), pages);
    for (const QFileInfo &image : images)
        QVERIFY2(QImage(image.filePath()).width() > 100, qPrintable(image.fileName()));
}

void ReportEndToEndTest::exportOdt()
{
    if (!m_reportOpen)
        QSKIP("no report open: the hand-over failed");
    const QString office = officeProgram();
    // Tools are looked for before the export, so a skip costs no export.
    for (const char *tool : {"unzip", "xmllint", "pdfinfo"}) {
        if (!haveTool(QLatin1String(tool)))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (unzip, libxml2-utils, poppler-utils)").arg(tool)));
    }
    if (office.isEmpty())
        QSKIP("libreoffice is not installed (libreoffice-writer-nogui)");
    const QString target = m_answers->folder + QStringLiteral("/r.odt");
    const QString shown = exportReport(false);
    QCOMPARE(m_answers->failureTips, 0);
    QCOMPARE(shown, target);

    const QString listing = QString::fromUtf8(runTool(QStringLiteral("unzip"), {QStringLiteral("-l"), target}));
    QVERIFY2(listing.contains(QLatin1String("content.xml")), qPrintable(listing));
    QVERIFY2(listing.contains(QRegularExpression(QStringLiteral("Pictures/\\S+\\.(png|jpe?g)"))), qPrintable(listing));
    QTemporaryDir work;
    const QByteArray content = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), target, QStringLiteral("content.xml")});
    QVERIFY(!content.isEmpty());
    const QString contentPath = work.path() + QStringLiteral("/content.xml");
    {
        // The block closes the file, which writes out its buffer before xmllint reads it.
        QFile file(contentPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // xmllint prints nothing for well-formed XML with --noout, so success is an empty result and
    // only a null one counts as failure.
    QVERIFY2(!runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), contentPath}).isNull(),
             "xmllint refused content.xml");

    // The office suite reads the document: a PDF of every page comes back.
    const QString converted = work.path() + QStringLiteral("/converted");
    // A profile of its own under `work` keeps the conversion apart from the user's settings and
    // from an office already running. The output takes the input's base name: r.odt becomes
    // converted/r.pdf.
    const QByteArray officeOut = runTool(office,
                                         {QStringLiteral("--headless"),
                                          QStringLiteral("-env:UserInstallation=")
                                              + QUrl::fromLocalFile(work.path() + QStringLiteral("/office")).toString(),
                                          QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                          QStringLiteral("--outdir"), converted, target},
                                         240000);
    QVERIFY2(!officeOut.isNull(), "the office suite failed to convert r.odt");
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {converted + QStringLiteral("/r.pdf")}));
    // If that PDF is missing, pdfPages gives -1 and the check fails.
    QVERIFY2(pdfPages(info) >= 4, qPrintable(info));
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        // The test object lives only inside the callback, so it is gone before runInFreshHome
        // returns.
        ReportEndToEndTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_report_end_to_end.moc"
