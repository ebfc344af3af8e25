// Whether a file the user named may be written where files already stand:
// the question names the files, each of its answers is given as a user
// gives it (a click on a button, the close button, Escape), and only the
// confirm answer lets the file be replaced.
#include "tests/TipAnswer.h"

#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/util/FileReplacement.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What one question or notice showed.
struct Shown
{
    int model = -1;
    QString text;
    bool cancelShown = false;
    bool closeShown = false;
    QString confirmText;
};

// Shows each message on the screen and answers it as `how` says.
void answerShown(const QString &how, QList<Shown> *shown)
{
    TesselControl::setSuppressedModalHandler([how, shown](QDialog *dialog) {
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        QVERIFY(tip);
        shown->append(Shown{tip->dialogModel(), tip->contentText(), tip->GetCancelBtn()->isVisibleTo(tip),
                            tip->GetCloseBtn()->isVisibleTo(tip), tip->GetConfirmBtn()->text()});
        answerTipOnScreen(tip, how);
    });
}

} // namespace

class FileReplacementTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void answers_data();
    void answers();
    void severalFilesOneQuestion();
    void readOnlyFileIsRefused();
    void folderIsRefusedByName_data();
    void folderIsRefusedByName();
};

void FileReplacementTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    TesselControl::clearModalLog();
}

void FileReplacementTest::answers_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("no file, nothing asked") << false << "cancel" << true;
    QTest::newRow("confirm") << true << "confirm" << true;
    QTest::newRow("cancel button") << true << "cancel" << false;
    QTest::newRow("close button") << true << "close" << false;
    QTest::newRow("escape") << true << "escape" << false;
}

void FileReplacementTest::answers()
{
    QFETCH(bool, exists);
    QFETCH(QString, how);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("victim.jpeg"));
    if (exists)
        QVERIFY(writeBytes(path, "another picture"));
    QList<Shown> shown;
    answerShown(how, &shown);

    QCOMPARE(FileReplacement::allowed(nullptr, {path}), allowed);
    QCOMPARE(shown.size(), exists ? 1 : 0);
    if (!exists)
        return;
    // A question with a way to say no, naming the file it is about.
    QCOMPARE(shown.first().model, int(TesselControl::CModalTipDialog::QuestionModel));
    QVERIFY(shown.first().cancelShown);
    QVERIFY(shown.first().closeShown);
    QCOMPARE(shown.first().text, FileReplacement::questionText({path}));
    QVERIFY(shown.first().text.contains(QStringLiteral("victim.jpeg")));
    QVERIFY(shown.first().text.contains(dir.path().section(QLatin1Char('/'), -1)));
}

// The picture export writes two files: one question names both; files that
// are not there are not named.
void FileReplacementTest::severalFilesOneQuestion()
{
    QTemporaryDir dir;
    const QString thermal = dir.filePath(QStringLiteral("site_IR.jpeg"));
    const QString visible = dir.filePath(QStringLiteral("site_DR.jpeg"));
    const QString absent = dir.filePath(QStringLiteral("other_IR.jpeg"));
    QVERIFY(writeBytes(thermal, "thermal"));
    QVERIFY(writeBytes(visible, "visible"));
    QList<Shown> shown;
    answerShown(QStringLiteral("cancel"), &shown);
    QVERIFY(!FileReplacement::allowed(nullptr, {thermal, absent, visible}));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, FileReplacement::questionText({thermal, visible}));
    QVERIFY(shown.first().text.contains(QStringLiteral("site_IR.jpeg")));
    QVERIFY(shown.first().text.contains(QStringLiteral("site_DR.jpeg")));
    QVERIFY(!shown.first().text.contains(QStringLiteral("other_IR.jpeg")));
}

// A file marked read-only for everybody is not offered for replacing, for
// root either: a notice names it and the answer is no.
void FileReplacementTest::readOnlyFileIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.jpeg"));
    QVERIFY(writeBytes(path, "kept"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QList<Shown> shown;
    answerShown(QStringLiteral("confirm"), &shown);
    QVERIFY(!FileReplacement::allowed(nullptr, {path}));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, FileReplacement::readOnlyText(path));
    QVERIFY(shown.first().text.contains(QStringLiteral("kept.jpeg")));
    QVERIFY(!shown.first().cancelShown);
    // Its one button only closes it: it does not read as the question's.
    QList<Shown> asked;
    answerShown(QStringLiteral("cancel"), &asked);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(!FileReplacement::allowed(nullptr, {path}));
    QCOMPARE(asked.size(), 1);
    QVERIFY(shown.first().confirmText != asked.first().confirmText);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void FileReplacementTest::folderIsRefusedByName_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("confirm") << "confirm";
    QTest::newRow("escape") << "escape";
}

// A folder stands where the thermal picture would go, a file where the
// visible one would: the folder is named and refused, however the notice is
// answered; nothing offers to replace it, and nothing is replaced.
void FileReplacementTest::folderIsRefusedByName()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("site_IR.jpeg"));
    const QString visible = dir.filePath(QStringLiteral("site_DR.jpeg"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/kept")));
    QVERIFY(writeBytes(visible, "visible"));
    QList<Shown> shown;
    answerShown(how, &shown);

    QVERIFY(!FileReplacement::allowed(nullptr, {folder, visible}));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, FileReplacement::folderText(folder));
    QVERIFY(shown.first().text.contains(QStringLiteral("site_IR.jpeg")));
    QVERIFY(shown.first().text != FileReplacement::questionText({folder, visible}));
    QCOMPARE(shown.first().model, int(TesselControl::CModalTipDialog::WarningModel));
    QVERIFY(!shown.first().cancelShown);
    QVERIFY(QFileInfo(folder + QStringLiteral("/kept")).isDir());
}

QTEST_MAIN(FileReplacementTest)
#include "tst_util_filereplacement.moc"
