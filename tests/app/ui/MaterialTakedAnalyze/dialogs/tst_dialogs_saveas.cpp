/*
 * Drives SaveAsDialog through its line edits and its confirm button, then checks whether it was
 * accepted, which tip came up and what became of the typed name. Free disk space and the answer to
 * a nested modal dialog come from process-wide hooks, so the tests depend on neither the real
 * volume nor a user where they install one. The hooks outlive a dialog, which is why cleanup()
 * takes them back after every data row.
 */
#include "DialogTestPictures.h"

#include "app/ui/MaterialTakedAnalyze/dialogs/SaveAsDialog.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QValidator>
#include <QtTest>

using namespace Ovrana;
using TesselControl::CToolTip;

class DialogsSaveAsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void checks_data();
    void checks();
    void offlinePictureKeepsExtension_data();
    void offlinePictureKeepsExtension();
    void overwriteRefusedKeepsOpen_data();
    void overwriteRefusedKeepsOpen();
};

void DialogsSaveAsTest::cleanup()
{
    winplatform::setFreeBytesAnswerForTests({});
    TesselControl::setSuppressedModalHandler({});
    CToolTip::hideTipImmediately();
}

void DialogsSaveAsTest::checks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<QString>("tip");
    QTest::newRow("empty") << "" << quint64(1) << "CannotBeEmpty";
    QTest::newRow("blanks") << "   " << quint64(1) << "IllegalSpace5OHVM57N";
    // 10485760 is 10 * 1024 * 1024, so this row lies one byte below the limit and the next exactly
    // on it, which is enough. The two rows above have 1 free byte and still expect a tip about the
    // name, so the name is checked before the space.
    QTest::newRow("too little space") << "a.jpg" << quint64(10485759) << "InsufficientDiskSpacevbnDqtcm";
    QTest::newRow("exactly enough space") << "a.jpg" << quint64(10485760) << "";
}

void DialogsSaveAsTest::checks()
{
    QFETCH(QString, name);
    QFETCH(quint64, freeBytes);
    QFETCH(QString, tip);
    winplatform::setFreeBytesAnswerForTests([freeBytes](const QString &, quint64 *out) {
        *out = freeBytes;
        return true;
    });
    SaveAsDialog dialog(name, QString());
    QCOMPARE(dialog.size(), QSize(480, 252));
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("m_pFileNameEdit"));
    QCOMPARE(field->maxLength(), 64);
    // validate() takes its text by non-const reference, hence the variable. It is called directly
    // because QLineEdit::setText() does not consult the validator.
    QString typed = QStringLiteral("a:b");
    int pos = 0;
    QCOMPARE(field->validator()->validate(typed, pos), QValidator::Invalid);
    QVERIFY(dialog.folder().endsWith(QLatin1String("SaveAs/")));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    QCOMPARE(accepted.count(), tip.isEmpty() ? 1 : 0);
    if (!tip.isEmpty()) {
        // The tip is not up yet when click() returns; it follows from the event loop, so the next
        // line polls for it.
        QVERIFY(CToolTip::lastText().isEmpty());
        QTRY_COMPARE(CToolTip::lastText(), tip);
    }
}

void DialogsSaveAsTest::offlinePictureKeepsExtension_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor");
    // The extension is appended behind the cursor: "abc" becomes "abc.jpg" with the cursor still
    // at 3, so typing goes on before the dot.
    QTest::newRow("offline, no dot") << true << "abc" << "abc.jpg" << 3;
    QTest::newRow("offline, extension typed") << true << "abc.jpg" << "abc.jpg" << 7;
    QTest::newRow("camera picture untouched") << false << " abc " << " abc " << 5;
}

void DialogsSaveAsTest::offlinePictureKeepsExtension()
{
    QFETCH(bool, offline);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, cursor);
    DialogTestPictures fixture(offline ? DialogTestPictures::offline : DialogTestPictures::camera);
    fixture.picture()->setFileName("x.jpg");
    SaveAsDialog dialog(fixture.takedId);
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("m_pFileNameEdit"));
    field->setText(typed);
    QCOMPARE(field->text(), shown);
    QCOMPARE(field->cursorPosition(), cursor);
}

void DialogsSaveAsTest::overwriteRefusedKeepsOpen_data()
{
    QTest::addColumn<QString>("ending"); // after the folder's path
    // Both endings must lead to the same a.jpg; a path joined without a separator would miss the
    // file and ask nothing.
    QTest::newRow("folder with its slash") << QStringLiteral("/");
    QTest::newRow("folder without") << QString();
}

void DialogsSaveAsTest::overwriteRefusedKeepsOpen()
{
    QFETCH(QString, ending);
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("a.jpg")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    int asked = 0;
    // Presses cancel in place of a user and counts the questions asked.
    TesselControl::setSuppressedModalHandler([&asked](QDialog *shown) {
        ++asked;
        qobject_cast<TesselControl::CBaseDialogWithBottom *>(shown)->GetCancelBtn()->click();
    });
    SaveAsDialog dialog(QStringLiteral("a.jpg"), QString());
    dialog.findChild<QLineEdit *>(QStringLiteral("m_pSavePathEdit"))->setText(dir.path() + ending);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    QCOMPARE(asked, 1);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(dialog.fileName(), QStringLiteral("a.jpg"));
}

QTEST_MAIN(DialogsSaveAsTest)
#include "tst_dialogs_saveas.moc"
