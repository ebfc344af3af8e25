// Report editor export: the accepted formats, the result tips and the
// "OpenFolder" button, and a target the generator cannot write.
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinShowInFolder.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;
using namespace TesselControl;

namespace {

QString editorText(const char *key)
{
    return QCoreApplication::translate("Ovrana::ExportReportWidget", key);
}

bool logHasTitle(const QString &title)
{
    for (const ModalLogEntry &entry : modalLog()) {
        if (entry.contentTitle == title)
            return true;
    }
    return false;
}

} // namespace

class TestReportEditorExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exportFormat_data();
    void exportFormat();
    void successTipOpensTheFolder();
    void failureTip();
};

void TestReportEditorExport::init()
{
    clearModalLog();
}

void TestReportEditorExport::cleanup()
{
    setSuppressedModalHandler({});
    winplatform::setShowInFolderRecorderForTests({});
}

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
        QVERIFY(tip);
        QPushButton *openFolder = tip->GetNewCustomBtn(0);
        QVERIFY(openFolder);
        buttonText = openFolder->text();
        confirmText = tip->GetConfirmBtn()->text();
        QVERIFY(!tip->GetCancelBtn()->isVisibleTo(tip));
        openFolder->click();
        tip->GetConfirmBtn()->click();
    });

    const QString path = QStringLiteral("/tmp/exported reports/r 1.pdf");
    editor.onGenerateReportFinished(true, path);

    QCOMPARE(modalLog().size(), 1);
    QCOMPARE(modalLog().last().contentTitle, editorText("Succeeded"));
    QCOMPARE(modalLog().last().text, editorText("ExportSuccessful "));
    QCOMPARE(buttonText, editorText("OpenFolder"));
    QCOMPARE(confirmText, editorText("Confirm"));
    // The exported file itself reaches the file manager, path untouched.
    QCOMPARE(shown, QStringList{path});
}

void TestReportEditorExport::failureTip()
{
    ExportReportWidget editor;
    editor.initialize();
    winplatform::setShowInFolderRecorderForTests(
        [](const QString &, const winplatform::ShowInFolderCall &) { QFAIL("nothing to show"); });

    editor.onGenerateReportFinished(false, QString());

    QCOMPARE(modalLog().size(), 1);
    QCOMPARE(modalLog().last().contentTitle, editorText("ExportingFailed"));
    QVERIFY(modalLog().last().text.isEmpty());
}

QTEST_MAIN(TestReportEditorExport)
#include "tst_report_editor_export.moc"
