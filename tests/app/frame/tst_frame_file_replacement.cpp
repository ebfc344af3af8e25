// The analysis tab of the real main window writing over files that stand
// where the user's name points: Save as with a name typed into the file
// chooser, with or without its suffix, and the picture and matrix exports.
// Every one asks first, naming the file; every way of saying no leaves the
// file as it was, byte for byte.
#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"
#include "tests/TipAnswer.h"

#include "app/control/picfile/MaterialParseFactory.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportPicDialog.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportTempMatrix.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/util/FileChooser.h"
#include "senv/svc/util/FileReplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Ovrana;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Types into a line edit as a user does: what stood there is selected and
// typed over.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// One question about replacing files, as it was shown and answered.
struct Asked
{
    QString text;
    bool cancelShown = false;
};

// Answers the question on the screen as `how` says, noting what it showed.
void answerOnScreen(TesselControl::CModalTipDialog *question, const QString &how, QList<Asked> *asked)
{
    asked->append(Asked{question->contentText(), question->GetCancelBtn()->isVisibleTo(question)});
    answerTipOnScreen(question, how);
}

void addAnswerRows(const QString &prefix, const std::function<void(QTestData &)> &more = {})
{
    for (const char *how : {"confirm", "cancel", "close", "escape"}) {
        QTestData &row = QTest::newRow(qPrintable(prefix + QStringLiteral(", ") + QLatin1String(how)));
        if (more)
            more(row);
        row << QString::fromLatin1(how);
    }
}

} // namespace

class FrameFileReplacementTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void saveAsTypedName_data();
    void saveAsTypedName();
    void exportsAskFirst_data();
    void exportsAskFirst();

private:
    WorkAreaWidget *area() const { return m_frame->analysisWindow()->workArea(); }
    ThumbnailWidget *strip() const { return area()->thumbnailWidget(); }
    TabWindow *tab() const
    {
        return qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    }
    bool openPicture(const QString &path);
    QString messageText() const
    {
        return area()->messageTip() ? area()->messageTip()->msgText() : QString();
    }

    std::unique_ptr<EditorMainFrame> m_frame;
    // Answers the dialogs the tab runs; set by each test.
    std::function<void(QDialog *)> m_answer;
};

bool FrameFileReplacementTest::openPicture(const QString &path)
{
    const int before = strip()->count();
    analysisTab::dropFile(area(), path);
    if (!QTest::qWaitFor([&] { return strip()->count() == before + 1; }, 60000))
        return false;
    FileListItem *item = strip()->itemAt(before);
    item->setSelected(true);
    // Opened once the tab has told so.
    const QString told = MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, 1);
    return QTest::qWaitFor(
        [&] {
            return strip()->currentItem() == item && analysisTab::currentPicture(area()) && messageText() == told;
        },
        60000);
}

void FrameFileReplacementTest::initTestCase()
{
    m_frame = analysisTab::startMainFrame(QSize(1400, 900));
    QVERIFY(m_frame);
    TesselControl::setSuppressedModalHandler([this](QDialog *dialog) {
        if (m_answer)
            m_answer(dialog);
    });
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
}

void FrameFileReplacementTest::init()
{
    while (strip()->count() > 0)
        strip()->removeItem(strip()->itemAt(0));
    QTRY_COMPARE(strip()->count(), 0);
    if (TesselControl::CNomalMessage *tip = area()->messageTip())
        tip->close();
    QTRY_VERIFY(!area()->messageTip());
}

void FrameFileReplacementTest::cleanup()
{
    m_answer = {};
    FileChooser::setAnswer({});
}

void FrameFileReplacementTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

void FrameFileReplacementTest::saveAsTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    // As users type it, the suffix left to the program; and typed whole.
    addAnswerRows(QStringLiteral("victim"), [](QTestData &row) { row << QStringLiteral("victim"); });
    addAnswerRows(QStringLiteral("victim.jpeg"), [](QTestData &row) { row << QStringLiteral("victim.jpeg"); });
}

// Another picture is victim.jpeg; Save picture as, "victim" typed into the
// chooser. The question names victim.jpeg; only confirming replaces it.
void FrameFileReplacementTest::saveAsTypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString opened = temp.filePath(QStringLiteral("site.jpg"));
    QVERIFY(analysisTab::writeOfflinePicture(opened));
    const QString victim = temp.filePath(QStringLiteral("victim.jpeg"));
    const QByteArray other("another picture, not to be lost");
    QVERIFY(writeBytes(victim, other));
    QVERIFY(openPicture(opened));

    bool chooserAsked = false;
    int choosers = 0;
    FileChooser::setAnswer([&](const FileChooser::Request &request) {
        ++choosers;
        return analysisTab::typeInChooser(request, temp.path(), typed, &chooserAsked);
    });
    QList<Asked> asked;
    m_answer = [&](QDialog *dialog) {
        if (auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog))
            answerOnScreen(question, how, &asked);
        else
            dialog->reject();
    };
    const QString shownBefore = messageText();
    const QString cardBefore = strip()->currentItem()->text();
    QTest::mouseClick(m_frame->analysisWindow()->toolBar()->findChild<QAbstractButton *>("m_pSaveAsBtn"),
                      Qt::LeftButton);

    QCOMPARE(choosers, 1);
    // One question, the program's, about the file really written.
    QVERIFY(!chooserAsked);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, FileReplacement::questionText({victim}));
    QVERIFY(asked.first().text.contains(QStringLiteral("victim.jpeg")));
    QVERIFY(asked.first().cancelShown);
    const bool replaced = how == QLatin1String("confirm");
    if (!replaced) {
        QCOMPARE(bytesOf(victim), other);
        // Nothing to tell: the message of the open stays.
        QCOMPARE(messageText(), shownBefore);
        QCOMPARE(strip()->currentItem()->text(), cardBefore);
    } else {
        QTRY_VERIFY(area()->messageTip() && area()->messageTip()->state() == 0);
        QVERIFY(messageText().contains(QDir::toNativeSeparators(victim).toHtmlEscaped()));
        QVERIFY(MaterialParseFactory().parseTakedMaterialRecord(victim.toStdString()).offline);
        QCOMPARE(strip()->currentItem()->text(), QStringLiteral("victim.jpeg"));
    }
    // Nothing else was written into the folder.
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("site.jpg"), QStringLiteral("victim.jpeg")}));
}

void FrameFileReplacementTest::exportsAskFirst_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("how");
    addAnswerRows(QStringLiteral("picture"), [](QTestData &row) { row << QStringLiteral("picture"); });
    addAnswerRows(QStringLiteral("matrix"), [](QTestData &row) { row << QStringLiteral("matrix"); });
}

// The export dialogs filled in and confirmed with the pointer, into a folder
// that holds a file of the name the export writes.
void FrameFileReplacementTest::exportsAskFirst()
{
    QFETCH(QString, road);
    QFETCH(QString, how);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString opened = temp.filePath(QStringLiteral("site.jpg"));
    QVERIFY(analysisTab::writeOfflinePicture(opened));
    QVERIFY(openPicture(opened));
    const QString folder = temp.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    const bool picture = road == QLatin1String("picture");
    const QString target = folder + (picture ? QStringLiteral("/plan_IR.jpeg") : QStringLiteral("/plan.csv"));
    const QByteArray earlier("signed off last spring");
    QVERIFY(writeBytes(target, earlier));

    QList<Asked> asked;
    m_answer = [&](QDialog *dialog) {
        if (auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog)) {
            answerOnScreen(question, how, &asked);
            return;
        }
        auto *base = qobject_cast<TesselControl::CBaseDialogWithBottom *>(dialog);
        QVERIFY(base);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const bool matrix = qobject_cast<ExportTempMatrix *>(dialog);
        typeInto(dialog->findChild<QLineEdit *>(matrix ? "nameLineEdit" : "picFilenameLineEdit"),
                 QStringLiteral("plan"));
        typeInto(dialog->findChild<QLineEdit *>(matrix ? "pathLineEdit" : "savedPathLineEdit"), folder + "/");
        QTest::mouseClick(base->GetConfirmBtn(), Qt::LeftButton);
        // Said no to: the dialog stays for another name, and is closed here.
        if (dialog->isVisible())
            dialog->reject();
    };
    const QString shownBefore = messageText();
    tab()->getAction<TabWindow::FileMenu>(picture ? 18 : 19)->trigger();

    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, FileReplacement::questionText({target}));
    QVERIFY(asked.first().cancelShown);
    if (how != QLatin1String("confirm")) {
        QCOMPARE(bytesOf(target), earlier);
        // Nothing to tell: the message of the open stays.
        QCOMPARE(messageText(), shownBefore);
    } else {
        QTRY_VERIFY(bytesOf(target) != earlier);
        QTRY_VERIFY(area()->messageTip() && area()->messageTip()->state() == 0);
    }
    // No temporary file stays; a no writes nothing at all.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (how != QLatin1String("confirm"))
        QCOMPARE(files, QStringList{QFileInfo(target).fileName()});
    for (const QString &file : files)
        QVERIFY2(file.startsWith(QLatin1String("plan")) && !file.contains(QLatin1Char('~')), qPrintable(file));
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &, int count, char **values) {
        FrameFileReplacementTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_file_replacement.moc"
