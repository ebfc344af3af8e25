// Report editor export: the accepted formats, the result tips and the
// "OpenFolder" button, and a target the generator cannot write.
#include "app/report/editor/ExportDocumentDialog.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/output/ReportGenerator.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinShowInFolder.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/DesktopOpening.h"
#include "tests/DesktopProgramStub.h"
#include "tests/app/report/output/ReportTestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace Ovrana;
using namespace TesselControl;

namespace {

// Looks the key up in the editor's own translation context. With no translator installed,
// translate() hands back the key itself, so comparisons hold in either case as long as the editor
// uses the same key.
QString editorText(const char *key)
{
    return QCoreApplication::translate("Ovrana::ExportReportWidget", key);
}

// Searches the whole log rather than its last entry, so a title counts wherever it came since
// init() emptied the log. The title has to match exactly.
bool logHasTitle(const QString &title)
{
    for (const ModalLogEntry &entry : modalLog()) {
        if (entry.contentTitle == title)
            return true;
    }
    return false;
}

// Answers every suppressed dialog: the export dialog with its own checks,
// everything else with its confirm button.
void answerDialogs(const QString &suffix)
{
    // The suffix is captured by value because the handler stays installed after this function
    // returns, until cleanup() replaces it.
    setSuppressedModalHandler([suffix](QDialog *dialog) {
        if (auto *exportDialog = qobject_cast<ExportDocumentDialog *>(dialog)) {
            // The format list decides the suffix; give its entry another one.
            if (auto *formats = exportDialog->findChild<QComboBox *>(QStringLiteral("pFormatComboBox")))
                formats->setItemData(formats->currentIndex(), suffix, Qt::UserRole + 1);
            // The click has to follow the swap, or the dialog would be accepted with its own
            // suffix. The return below keeps the dialog from being confirmed twice should the
            // second cast match it as well.
            exportDialog->GetConfirmBtn()->click();
            return;
        }
        if (auto *tip = qobject_cast<CBaseDialogWithBottom *>(dialog))
            tip->GetConfirmBtn()->click();
    });
}

} // namespace

// The environment and the idle queue live for the whole run, while the tests that need an editor
// build their own on the stack. The modal log, the dialog handler and the winplatform hooks are
// global state, so init() and cleanup() reset them around every data row.
class TestReportEditorExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void exportFormat_data();
    void exportFormat();
    void suffixThroughTheDialog_data();
    void suffixThroughTheDialog();
    void successTipOpensTheFolder();
    void openFolderThatCannotStart_data();
    void openFolderThatCannotStart();
    void failureTip();
    void unwritableTargetFails_data();
    void unwritableTargetFails();
    void fullDiskKeepsEarlierReport_data();
    void fullDiskKeepsEarlierReport();

private:
    // The pool, thread A and the free-time queue an export runs on.
    ReportTestEnvironment *m_env = nullptr;
    IdleProcesser *m_idle = nullptr;
};

void TestReportEditorExport::initTestCase()
{
    m_env = new ReportTestEnvironment;
    m_idle = new IdleProcesser;
}

void TestReportEditorExport::cleanupTestCase()
{
    // Torn down in the reverse order of creation, so the environment is there for as long as the
    // queue is.
    delete m_idle;
    delete m_env;
}

void TestReportEditorExport::init()
{
    // Without this a "Succeeded" left by an earlier row would satisfy logHasTitle(), and the tests
    // that expect exactly one log entry would count too many.
    clearModalLog();
}

void TestReportEditorExport::cleanup()
{
    // Runs even when a failed check has left the test early. Several handlers capture locals of
    // their test by reference, so one left installed would point into a stack frame that is gone.
    setSuppressedModalHandler({});
    winplatform::setShowInFolderRecorderForTests({});
    winplatform::setFileManagerOnBusAnswerForTests({});
}

// The paths are judged as text and none of the files is made. "/tmp/r.pdf.doc" fails because only
// "doc" counts, and "/tmp/r.pdf/report" fails because its dot belongs to the folder, not to the
// file name.
void TestReportEditorExport::exportFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("pdf") << "/tmp/r.pdf" << true;
    QTest::newRow("PDF in capitals") << "/tmp/r.PDF" << true;
    QTest::newRow("odt") << "/tmp/r.odt" << true;
    QTest::newRow("mixed case odt") << "/tmp/r.OdT" << true;
    QTest::newRow("doc") << "/tmp/r.doc" << false;
    QTest::newRow("last suffix counts") << "/tmp/r.pdf.doc" << false;
    QTest::newRow("no suffix") << "/tmp/r" << false;
    QTest::newRow("suffix only on the folder") << "/tmp/r.pdf/report" << false;
}

void TestReportEditorExport::exportFormat()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(ExportReportWidget::isExportFormat(path), accepted);
}

void TestReportEditorExport::suffixThroughTheDialog_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("formatTip");
    QTest::newRow("PDF") << ".PDF" << false;
    QTest::newRow("doc") << ".doc" << true;
}

void TestReportEditorExport::suffixThroughTheDialog()
{
    QFETCH(QString, suffix);
    QFETCH(bool, formatTip);

    ExportReportWidget editor;
    editor.initialize();
    editor.onAddBlankPage();
    QVERIFY(editor.entryContainer());
    QCOMPARE(editor.entryContainer()->count(), 1);

    answerDialogs(suffix);
    // The format tip is checked right after this call without waiting, so it has to be in the log
    // by the time the call returns. An accepted format is waited for further down, since the
    // export ends later.
    editor.onExportDocument();

    QCOMPARE(logHasTitle(editorText("InvalidFormatKVIDANEx")), formatTip);
    if (formatTip) {
        // A refused format may mean that the progress widget was never made, hence the null test
        // before isHidden().
        QVERIFY(!editor.progressWidget() || editor.progressWidget()->isHidden());
        return;
    }
    // The export runs: the progress covers the editor until the result tip.
    QTRY_VERIFY_WITH_TIMEOUT(logHasTitle(editorText("Succeeded")) || logHasTitle(editorText("ExportingFailed")),
                             20000);
    // The wait above ends on either title, so a failed export is reported here at once instead of
    // after the full 20 seconds.
    QVERIFY(logHasTitle(editorText("Succeeded")));
    QVERIFY(editor.progressWidget()->isHidden());
}

// Feeds the finished signal's arguments straight to the editor. No export runs and the file need
// not exist; the recorder collects the paths that would be shown.
void TestReportEditorExport::successTipOpensTheFolder()
{
    ExportReportWidget editor;
    editor.initialize();

    QStringList shown;
    winplatform::setShowInFolderRecorderForTests(
        [&shown](const QString &path, const winplatform::ShowInFolderCall &) { shown.append(path); });
    QString buttonText;
    QString confirmText;
    setSuppressedModalHandler([&](QDialog *dialog) {
        auto *tip = qobject_cast<CModalTipDialog *>(dialog);
        // A check that fails inside the lambda returns from the lambda only. The test is marked as
        // failed, but the rest of its body still runs.
        QVERIFY(tip);
        QPushButton *openFolder = tip->GetNewCustomBtn(0);
        QVERIFY(openFolder);
        buttonText = openFolder->text();
        confirmText = tip->GetConfirmBtn()->text();
        // isVisibleTo() tells whether the button would show along with the tip. Plain isVisible()
        // is false for every button of a tip that is not on screen, so it would prove nothing.
        QVERIFY(!tip->GetCancelBtn()->isVisibleTo(tip));
        // Both buttons are clicked, yet the list of shown paths must end with one entry, so
        // confirming must not open the folder a second time.
        openFolder->click();
        tip->GetConfirmBtn()->click();
    });

    const QString path = QStringLiteral("/tmp/exported reports/r 1.pdf");
    editor.onGenerateReportFinished(true, path);

    QCOMPARE(modalLog().size(), 1);
    QCOMPARE(modalLog().last().contentTitle, editorText("Succeeded"));
    // The space at the end belongs to the key; without it the lookup would be for a different
    // text.
    QCOMPARE(modalLog().last().text, editorText("ExportSuccessful "));
    QCOMPARE(buttonText, editorText("OpenFolder"));
    QCOMPARE(confirmText, editorText("Confirm"));
    // The exported file itself reaches the file manager, path untouched.
    QCOMPARE(shown, QStringList{path});
}

void TestReportEditorExport::openFolderThatCannotStart_data()
{
    QTest::addColumn<int>("program");
    QTest::newRow("no program on the search path") << int(DesktopProgramStub::Missing);
    QTest::newRow("the program fails") << int(DesktopProgramStub::Fails);
}

// A report exported from the editor's command, then "OpenFolder" clicked in
// the success tip on a machine where the program that shows folders is
// missing or fails: the editor says so, naming the report and the program.
void TestReportEditorExport::openFolderThatCannotStart()
{
    QFETCH(int, program);
    // The notice is read as a user reads it, in English.
    QTranslator english;
    // Loaded before the editor is built, so that texts set during construction are English too.
    // The translator is declared before the editor and therefore outlives it; its destructor takes
    // it out of the application again.
    QVERIFY(english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&english);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ExportReportWidget editor;
    editor.initialize();
    editor.onAddBlankPage();
    editor.resize(1000, 700);
    // The editor is really shown because the notices are later filtered by isVisible(), which is
    // false for children of a hidden window.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // With this answer set to false the folder has to be opened through the program that the stub
    // stands for.
    winplatform::setFileManagerOnBusAnswerForTests([] { return false; });
    DesktopProgramStub stub{DesktopProgramStub::Kind(program)};
    QVERIFY(stub.isValid());

    int successTips = 0;
    setSuppressedModalHandler([&](QDialog *dialog) {
        if (auto *exporter = qobject_cast<ExportDocumentDialog *>(dialog)) {
            exporter->findChild<QLineEdit *>(QStringLiteral("pDocNameLineEdit"))->setText(QStringLiteral("site report"));
            exporter->findChild<QLineEdit *>(QStringLiteral("pFilePathLineEdit"))->setText(folder.path());
            exporter->GetConfirmBtn()->click();
            return;
        }
        auto *tip = qobject_cast<CModalTipDialog *>(dialog);
        QVERIFY(tip);
        QCOMPARE(tip->contentTitle(), editorText("Succeeded"));
        ++successTips;
        // QTest::mouseClick() sends mouse events to a place in the window, unlike the click() used
        // in the other tests, so the tip has to be on screen first.
        tip->show();
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        QTest::mouseClick(tip->GetNewCustomBtn(0), Qt::LeftButton);
        QTest::mouseClick(tip->GetConfirmBtn(), Qt::LeftButton);
    });
    editor.exportAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(successTips, 1, 30000);
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    // The suffix comes from whichever format the dialog has selected, so only the name up to the
    // dot is checked.
    QCOMPARE(written.size(), 1);
    QVERIFY2(written.first().startsWith(QStringLiteral("site report.")), qPrintable(written.first()));

    winplatform::ShowInFolderFailure failure;
    failure.program = QStringLiteral("xdg-open");
    // For the missing program this gives started = false and exit code 0; for the failing one
    // started = true and exit code 3, which has to agree with the code the stub exits with.
    failure.started = program == DesktopProgramStub::Fails;
    failure.exitCode = failure.started ? 3 : 0;
    const QString why = DesktopOpening::failureText(folder.filePath(written.first()), true, failure);
    // The expected text comes from the program's own function, so this checks separately that it
    // opens with the report's quoted name.
    QVERIFY2(why.startsWith('"' + written.first() + '"'), qPrintable(why));
    // Evaluated anew on each poll below. It searches the whole top-level window and skips hidden
    // notices, so the comparison demands exactly one visible notice with the expected text.
    const auto notices = [&editor] {
        QStringList texts;
        for (TesselControl::CNomalMessage *notice : editor.window()->findChildren<TesselControl::CNomalMessage *>()) {
            if (notice->isVisible())
                texts << notice->msgText();
        }
        return texts;
    };
    QTRY_COMPARE_WITH_TIMEOUT(notices(), QStringList{why}, 20000);
}

void TestReportEditorExport::failureTip()
{
    ExportReportWidget editor;
    editor.initialize();
    winplatform::setShowInFolderRecorderForTests(
        [](const QString &, const winplatform::ShowInFolderCall &) { QFAIL("nothing to show"); });

    // A notice with one button: a cancel beside it would do nothing else.
    bool cancelOffered = true;
    // Both flags start at the opposite of what is expected, so the test fails if no dialog ever
    // reaches the handler.
    bool confirmOffered = false;
    setSuppressedModalHandler([&](QDialog *dialog) {
        auto *tip = qobject_cast<CBaseDialogWithBottom *>(dialog);
        QVERIFY(tip);
        cancelOffered = tip->GetCancelBtn()->isVisibleTo(tip);
        confirmOffered = tip->GetConfirmBtn()->isVisibleTo(tip);
        tip->GetConfirmBtn()->click();
    });
    // No generator has run here, so there is no error text to quote and the plain wording is
    // expected. The tests below cover the wording that carries a reason.
    editor.onGenerateReportFinished(false, QString());

    QVERIFY(!cancelOffered);
    QVERIFY(confirmOffered);
    QCOMPARE(modalLog().size(), 1);
    QCOMPARE(modalLog().last().contentTitle, editorText("ExportingFailed"));
    // Without a reason from the system, the words still say what happened.
    QCOMPARE(modalLog().last().text, editorText("ReportNotWritten"));
}

// A file the writer cannot open: the editor says so, and why.
void TestReportEditorExport::unwritableTargetFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder"); // made before the export
    // In the first row a folder named r.pdf already sits at the target path. In the second the
    // folder column is empty, so nothing is made and "missing" does not exist.
    QTest::newRow("folder in the file's place") << "r.pdf" << "r.pdf";
    QTest::newRow("missing folder") << "missing/r.odt" << "";
}

void TestReportEditorExport::unwritableTargetFails()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ExportReportWidget editor;
    editor.initialize();
    editor.onAddBlankPage();
    QVERIFY(editor.reportGenerator());

    const QString target = dir.filePath(name);
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(dir.filePath(folder)));
    QList<ReportPageItemObj *> pages;
    for (EntryItem *entry : editor.entryContainer()->entryItems())
        pages.append(entry->page());
    // Goes to the generator directly, past the export dialog, so the bad path reaches the writer
    // as it is. The result still comes back through the editor's tip.
    editor.reportGenerator()->generateReport(target, pages);

    QTRY_VERIFY_WITH_TIMEOUT(logHasTitle(editorText("ExportingFailed")), 20000);
    QVERIFY(!logHasTitle(editorText("Succeeded")));
    const QString reason = editor.reportGenerator()->lastError();
    QVERIFY(!reason.isEmpty());
    QCOMPARE(modalLog().last().text, editorText("ReportNotWrittenBecause").arg(reason));
    // Hidden files are listed too, so a leftover temporary file would show up. The folder r.pdf of
    // the first row does not count, as only files are listed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A disk that runs full while the file is written (a file-size limit stands
// in for it): the export fails, says why, and the earlier report stays.
void TestReportEditorExport::fullDiskKeepsEarlierReport_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("pdf") << "r.pdf";
    QTest::newRow("odt") << "r.odt";
}

void TestReportEditorExport::fullDiskKeepsEarlierReport()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(name);
    const QByteArray earlier(3000, 'e');
    {
        // The inner scope closes the file, which flushes it, before the limit is set; its 3000
        // bytes would not fit under a limit of 300.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    ExportReportWidget editor;
    editor.initialize();
    editor.onAddBlankPage();
    QList<ReportPageItemObj *> pages;
    for (EntryItem *entry : editor.entryContainer()->entryItems())
        pages.append(entry->page());

    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit keeps its value, which is what allows the
    // process to raise the soft one again afterwards.
    small.rlim_cur = 300; // less than a page of either format
    // By default this signal ends the process. Once it is ignored, a write past the limit fails
    // with EFBIG instead, so this has to come before the limit is set.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    editor.reportGenerator()->generateReport(target, pages);
    // The outcome is kept in a variable because a QTRY macro would return on a timeout and leave
    // the limit, which holds for the whole process, in force for everything that follows.
    const bool ended = QTest::qWaitFor([] { return logHasTitle(editorText("ExportingFailed")) || logHasTitle(editorText("Succeeded")); }, 20000);
    // The limit is lifted before the signal handling is restored, so at no moment can a write over
    // 300 bytes meet the default action.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    QVERIFY(ended);
    QVERIFY(!logHasTitle(editorText("Succeeded")));
    // The system's own words for the limit, not those of a later step.
    const QString reason = editor.reportGenerator()->lastError();
    QCOMPARE(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(modalLog().last().text, editorText("ReportNotWrittenBecause").arg(reason));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    // The report's own name must be the only entry, hidden files included, so a partly written
    // file beside it would fail the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

QTEST_MAIN(TestReportEditorExport)
#include "tst_report_editor_export.moc"
