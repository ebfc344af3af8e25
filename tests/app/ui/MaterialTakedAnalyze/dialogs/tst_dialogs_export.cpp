/*
 * Drives the matrix export and picture export dialogs through their widgets and checks what they
 * accept, refuse and ask. Process-wide test hooks stand in for the outside world: one answers the
 * free disk space, one answers modal dialogs, one answers the folder chooser. A test installs the
 * hooks it needs, fills a dialog, clicks confirm, then reads the accepted signal, the last tip
 * text and the modal log. The hooks and logs outlive a test function, so they are reset after each
 * test and each data row.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportPicDialog.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportTempMatrix.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/util/FileChooser.h"
#include "senv/svc/util/FileReplacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;
using TesselControl::CToolTip;

namespace {

// Sets all six flags, because a confirm button disabled for want of a matrix would ignore click()
// and hide the check under test. Callers then vary only the name and folder.
ExportTempMatrix::OptionRecord option(const QString &name, const QString &folder)
{
    ExportTempMatrix::OptionRecord record;
    record.fileName = name;
    record.folderPath = folder;
    record.globalMatrix = record.ruleMatrix = record.tempInfo = record.picInfo = true;
    record.ruleTempInfo = record.ruleTempPicInfo = true;
    return record;
}

// The name must match the object name set in the dialog, since callers use the pointer without a
// null check.
QCheckBox *box(ExportTempMatrix &dialog, const char *name)
{
    return dialog.findChild<QCheckBox *>(QLatin1String(name));
}

// The edit of the dialog the last tip stands over, if any: a refusal's tip
// stands under its field and hides none of the typed name or folder.
QString editUnderTip(const QDialog &dialog)
{
    // The tip position is compared in global coordinates, so each edit's corner is mapped to the
    // screen first. isVisibleTo() is used because these dialogs are not shown: isVisible() would
    // be false for every edit and the helper would find nothing.
    for (const QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
        if (edit->isVisibleTo(&dialog)
            && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(CToolTip::lastPos()))
            return edit->objectName();
    }
    return QString();
}

} // namespace

class DialogsExportTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void flagsAndEnabledStates();
    void nameAndFolderLimits();
    void checkOrder_data();
    void checkOrder();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void folderChooser();
    void picturePathsAndTypes();
    void pictureChecks_data();
    void pictureChecks();
};

// Runs after every test function and every data row, so a row cannot inherit an answer or a log
// entry from the one before.
void DialogsExportTest::cleanup()
{
    winplatform::setFreeBytesAnswerForTests({});
    TesselControl::setSuppressedModalHandler({});
    TesselControl::clearModalLog();
    // The chooser answer in folderChooser() captures a local of that test by reference, so it must
    // be dropped before another test can call it.
    FileChooser::setAnswer({});
    // Rows that expect acceptance compare the last tip text with an empty string, so a refusal's
    // tip must not carry over from an earlier row.
    CToolTip::hideTipImmediately();
}

void DialogsExportTest::flagsAndEnabledStates()
{
    ExportTempMatrix dialog;
    // As high as its rows need.
    QCOMPARE(dialog.width(), 529);
    QCOMPARE(dialog.height(), dialog.sizeHint().height());
    QCOMPARE(dialog.Title(), QStringLiteral("DerivedTemperatureMaCVqxhyJt"));
    // Before any option is set there is nothing to export, so confirm starts disabled.
    QVERIFY(!dialog.GetConfirmBtn()->isEnabled());
    dialog.setExportOption(option(QStringLiteral("a.csv"), QStringLiteral("/tmp/")));
    QVERIFY(dialog.GetConfirmBtn()->isEnabled());
    // Clearing a matrix disables its dependent boxes but keeps their ticks. Confirm stays enabled
    // here because the rule matrix is still selected.
    box(dialog, "globelMatrixCheckBox")->setChecked(false);
    QVERIFY(!box(dialog, "tempInfoCheckBox")->isEnabled());
    QVERIFY(box(dialog, "tempInfoCheckBox")->isChecked());
    QVERIFY(dialog.GetConfirmBtn()->isEnabled());
    // With both matrices off, confirm is disabled even though dependent boxes are still ticked;
    // those alone do not count as something to export.
    box(dialog, "ruleMatrixCheckBox")->setChecked(false);
    QVERIFY(!dialog.GetConfirmBtn()->isEnabled());
    QVERIFY(!box(dialog, "regularPicInfoCheckBox")->isEnabled());
    // setChecked() works on a disabled box too. The record must report each box's tick whether
    // enabled or not: this one comes back false, while the untouched boxes under the cleared
    // matrices still come back true.
    box(dialog, "regularPicInfoCheckBox")->setChecked(false);
    const ExportTempMatrix::OptionRecord record = dialog.getExportOption();
    QCOMPARE(record.globalMatrix, false);
    QCOMPARE(record.ruleMatrix, false);
    QCOMPARE(record.tempInfo, true);
    QCOMPARE(record.picInfo, true);
    QCOMPARE(record.ruleTempInfo, true);
    QCOMPARE(record.ruleTempPicInfo, false);
    // One selected matrix is enough to enable confirm again.
    box(dialog, "ruleMatrixCheckBox")->setChecked(true);
    QVERIFY(dialog.GetConfirmBtn()->isEnabled());
}

void DialogsExportTest::nameAndFolderLimits()
{
    ExportTempMatrix dialog;
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("nameLineEdit"));
    auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("pathLineEdit"));
    QCOMPARE(name->maxLength(), 64);
    // The same 226 limit is applied to a folder picked in the chooser, which folderChooser()
    // checks.
    QCOMPARE(path->maxLength(), 226);
    // The default folder already closes with a forward slash, the form that confirmed and chosen
    // folders are also brought to.
    QVERIFY(path->text().endsWith(QLatin1String("ExportedPics/")));
    QVERIFY(!path->text().contains(QLatin1Char('\\')));
}

void DialogsExportTest::checkOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder"); // "@" stands for the temporary folder
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<QString>("message");

    // 2 to the power 40 bytes, far above the limit, so the space check cannot decide a row that is
    // about something else.
    const quint64 plenty = 1ull << 40;
    // Each refused row breaks one rule and keeps the other inputs valid, so the message shows
    // which check stopped it. An empty message column means the dialog must accept.
    QTest::newRow("blank name") << "   " << "@/" << plenty << "IllegalSpace5OHVM57N";
    QTest::newRow("question mark") << "a?b" << "@/" << plenty
                                   << "A file name can't contain any of the following characters:\\/:*?\"<>|";
    QTest::newRow("empty folder") << "a" << "" << plenty << "TheSavePathCannotBeEriGCTdR";
    QTest::newRow("missing folder") << "a" << "@/missing/" << plenty << "TheFolderWhereTheFilbLZbJdjV";
    // The limit is inclusive at 10000000 bytes: 9999999 is refused and the next row, one byte
    // more, is accepted.
    QTest::newRow("too little space") << "a" << "@/" << quint64(9999999) << "InsufficientDiskSpacevbnDqtcm";
    QTest::newRow("just enough space") << "a" << "@/" << quint64(10000000) << "";
    QTest::newRow("folder without slash") << "a" << "@" << plenty << "";
    // 64 is the name field's maximum length, so this is the longest name that can be typed, and it
    // must pass.
    QTest::newRow("64-character name") << QString(64, QLatin1Char('n')) << "@/" << plenty << "";
}

void DialogsExportTest::checkOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(quint64, freeBytes);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The data rows are built before the temporary folder exists, so its path is put in here. An
    // empty folder has no "@" and stays empty.
    folder.replace(QLatin1Char('@'), dir.path());
    // Returning true reports that the query succeeded; the number then decides. Without this hook
    // the result would depend on the machine's real disk.
    winplatform::setFreeBytesAnswerForTests([freeBytes](const QString &, quint64 *out) {
        *out = freeBytes;
        return true;
    });
    ExportTempMatrix dialog;
    dialog.setExportOption(option(name, folder));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    // The signal count and the tip text are checked together: a refusal must both keep the dialog
    // open and give its reason.
    QCOMPARE(accepted.count(), message.isEmpty() ? 1 : 0);
    QCOMPARE(CToolTip::lastText(), message);
    QCOMPARE(editUnderTip(dialog), QString());
    if (message.isEmpty())
        QVERIFY(dialog.getExportOption().folderPath.endsWith(QLatin1Char('/')));
}

void DialogsExportTest::overwriteQuestion_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("answerConfirm");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("accepted");
    // The file on disk is report.csv while the typed name is "report", so the question appears
    // only if the suffix is added before the dialog looks for an existing file.
    QTest::newRow("existing, confirmed") << "report" << true << 1 << true;
    QTest::newRow("existing, refused") << "report" << false << 1 << false;
    // An upper-case suffix counts as already present: the question must name report.CSV itself,
    // not report.CSV.csv.
    QTest::newRow("existing with suffix") << "report.CSV" << false << 1 << false;
    QTest::newRow("another name") << "other" << false << 0 << true;
}

void DialogsExportTest::overwriteQuestion()
{
    QFETCH(QString, name);
    QFETCH(bool, answerConfirm);
    QFETCH(int, questions);
    QFETCH(bool, accepted);

    QTemporaryDir dir;
    // Creates the file that may be overwritten. A name ending in .CSV is created as typed; any
    // other row gets report.csv, so "other" finds no file in its way.
    QFile existing(dir.filePath(name.endsWith(QLatin1String(".CSV")) ? name : QStringLiteral("report.csv")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *out) {
        *out = 1ull << 40;
        return true;
    });
    const QString target = existing.fileName();
    // Called in place of showing the modal dialog, and must press a button to answer it. A failing
    // check in here returns from the lambda only, so the test function goes on with the question
    // unanswered, though the test is still marked as failed.
    TesselControl::setSuppressedModalHandler([answerConfirm, target](QDialog *shown) {
        auto *question = qobject_cast<TesselControl::CModalTipDialog *>(shown);
        QVERIFY(question);
        QCOMPARE(question->dialogSize(), 0);
        // The matrix export names its question in the title bar, and the
        // file it writes in the text.
        QCOMPARE(question->Title(), QStringLiteral("Caution"));
        QCOMPARE(question->contentTitle(), QString());
        QCOMPARE(question->contentText(), FileReplacement::questionText({target}));
        QVERIFY(question->contentText().contains(QFileInfo(target).fileName()));
        QVERIFY(question->GetCancelBtn()->isVisibleTo(question));
        QVERIFY(question->GetCloseBtn()->isVisibleTo(question));
        (answerConfirm ? question->GetConfirmBtn() : question->GetCancelBtn())->click();
    });
    TesselControl::clearModalLog();
    ExportTempMatrix dialog;
    dialog.setExportOption(option(name, dir.path() + QLatin1Char('/')));
    QSignalSpy acceptedSpy(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    // The number of questions is checked apart from the outcome: "other" must be accepted without
    // one, and a refused question must leave the dialog unaccepted.
    QCOMPARE(TesselControl::modalLog().size(), questions);
    QCOMPARE(acceptedSpy.count(), accepted ? 1 : 0);
}

void DialogsExportTest::folderChooser()
{
    QString answer;
    // Captured by reference so that each step below can change the answer. A null string becomes
    // an empty list, which stands for a cancelled chooser.
    FileChooser::setAnswer([&answer](const FileChooser::Request &) {
        return answer.isNull() ? QStringList() : QStringList{answer};
    });
    ExportTempMatrix dialog;
    dialog.setExportOption(option(QStringLiteral("a"), QStringLiteral("/tmp/")));
    auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("pathLineEdit"));

    // The chooser gives a folder without a closing slash; the dialog must add it to both the
    // record and the field.
    answer = QStringLiteral("/data/pictures");
    dialog.onSelectFilePath();
    QCOMPARE(dialog.getExportOption().folderPath, QStringLiteral("/data/pictures/"));
    QCOMPARE(path->text(), QStringLiteral("/data/pictures/"));

    TesselControl::clearModalLog();
    // A slash plus 226 letters makes 227 characters, one over the field's maximum. The dialog must
    // say so and keep the earlier folder, not store a cut-off path.
    answer = QLatin1Char('/') + QString(226, QLatin1Char('x'));
    dialog.onSelectFilePath();
    QCOMPARE(dialog.getExportOption().folderPath, QStringLiteral("/data/pictures/"));
    QCOMPARE(TesselControl::modalLog().size(), 1);
    QCOMPARE(TesselControl::modalLog().first().text, QStringLiteral("TheFilePathIsTooLong"));

    // Cancelling must leave the folder as it was, not empty it.
    answer = QString();
    dialog.onSelectFilePath();
    QCOMPARE(dialog.getExportOption().folderPath, QStringLiteral("/data/pictures/"));
}

void DialogsExportTest::picturePathsAndTypes()
{
    ExportPicDialog dialog;
    QCOMPARE(dialog.size(), QSize(600, 350));
    // The blanks around the name must not reach the file names: " plan " gives plan_IR.jpeg and
    // plan_DR.jpeg.
    dialog.setPicName(QStringLiteral(" plan "));
    // False leaves a single entry, thermal only; true, further down, offers three. Both paths are
    // still computed, so the chosen type decides what is exported, not whether a path is empty.
    dialog.initPicTypes(false);
    QVERIFY(dialog.getSavePath().endsWith(QLatin1String("ExportedPics/")));
    QCOMPARE(dialog.getThermalPicPath(), dialog.getSavePath() + QStringLiteral("plan_IR.jpeg"));
    QCOMPARE(dialog.getVisiblePicPath(), dialog.getSavePath() + QStringLiteral("plan_DR.jpeg"));
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("picTypeComboBox"));
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), QStringLiteral("OnlyThermalImagesCtKvLGdEfQV"));
    QCOMPARE(types->itemData(0).toInt(), 1);
    QVERIFY(dialog.isExportThermal());
    QVERIFY(!dialog.isExportVisible());
    QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("visiblePicNameLabel"))->isHidden());
    dialog.initPicTypes(true);
    QCOMPARE(types->count(), 3);
    // The last of the three entries exports the visible picture alone.
    types->setCurrentIndex(2);
    QVERIFY(!dialog.isExportThermal());
    QVERIFY(dialog.isExportVisible());
}

void DialogsExportTest::pictureChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("questions");

    const quint64 plenty = 1ull << 40;
    // Unlike the blank name in the next row, an empty name has its own message, so emptiness must
    // be tested on the text as typed, before blanks are stripped.
    QTest::newRow("empty name") << "" << "@/" << plenty << "" << "TheFileNameCannotBeEswZZNxhZ" << 0;
    QTest::newRow("blank name") << "   " << "@/" << plenty << "" << "IllegalSpace5OHVM57N" << 0;
    QTest::newRow("vertical bar") << "a|" << "@/" << plenty << ""
                                  << "A file name can't contain any of the following characters:\\/:*?\"<>|" << 0;
    QTest::newRow("missing folder") << "a" << "@/none/" << plenty << "" << "TheFolderWhereTheFilbLZbJdjV" << 0;
    QTest::newRow("9999999 bytes") << "a" << "@/" << quint64(9999999) << "" << "InsufficientDiskSpacevbnDqtcm" << 0;
    QTest::newRow("typed folder without slash") << "a.b" << "@" << plenty << "" << "" << 0;
    QTest::newRow("thermal file exists") << "a" << "@/" << plenty << "a_IR.jpeg" << "" << 1;
    // Only the thermal picture is written: the visible file is not replaced
    // and so not asked about.
    QTest::newRow("visible file exists") << "a" << "@/" << plenty << "a_DR.jpeg" << "" << 0;
}

void DialogsExportTest::pictureChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(quint64, freeBytes);
    QFETCH(QString, existing);
    QFETCH(QString, message);
    QFETCH(int, questions);

    QTemporaryDir dir;
    folder.replace(QLatin1Char('@'), dir.path());
    if (!existing.isEmpty()) {
        QFile file(dir.filePath(existing));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    winplatform::setFreeBytesAnswerForTests([freeBytes](const QString &, quint64 *out) {
        *out = freeBytes;
        return true;
    });
    const QString existingPath = dir.filePath(existing);
    // Confirms every question, so rows with an existing file must end in acceptance. The path
    // captured here matters only in rows where a question is expected.
    TesselControl::setSuppressedModalHandler([existingPath](QDialog *shown) {
        auto *question = qobject_cast<TesselControl::CModalTipDialog *>(shown);
        QVERIFY(question);
        // The picture export names its question above the text, not in the title bar.
        QCOMPARE(question->contentTitle(), QStringLiteral("Caution"));
        QCOMPARE(question->Title(), QString());
        QCOMPARE(question->contentText(), FileReplacement::questionText({existingPath}));
        QCOMPARE(question->dialogSize(), 0);
        question->GetConfirmBtn()->click();
    });
    TesselControl::clearModalLog();
    ExportPicDialog dialog;
    dialog.setPicName(name);
    dialog.initPicTypes(false);
    // Typed straight into the field, so the closing slash is not supplied by the test or by the
    // folder chooser.
    dialog.findChild<QLineEdit *>(QStringLiteral("savedPathLineEdit"))->setText(folder);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.GetConfirmBtn()->click();
    QCOMPARE(accepted.count(), message.isEmpty() ? 1 : 0);
    QCOMPARE(CToolTip::lastText(), message);
    QCOMPARE(editUnderTip(dialog), QString());
    QCOMPARE(TesselControl::modalLog().size(), questions);
    // A folder without a slash must not be glued to the name: /tmp/x and a.b would give
    // /tmp/xa.b_IR.jpeg, whose parent is /tmp rather than the temporary folder.
    if (message.isEmpty())
        QCOMPARE(QFileInfo(dialog.getThermalPicPath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
}

QTEST_MAIN(DialogsExportTest)
#include "tst_dialogs_export.moc"
