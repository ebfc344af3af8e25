// One library picture open in the main window and, beside it, in a second
// window: the program itself in tool mode on the same file (a child process
// of this test, driven through its own widgets). The second window draws a
// point and saves; the main window then draws a rectangle and saves. Its
// save may not silently drop the point: the user is asked by the file's
// name, and No keeps the file as the second window saved it.
#include "FrameTestApp.h"
#include "LibraryAnalysisSession.h"
#include "tests/TipAnswer.h"

#include "app/control/picfile/PictureDataIO.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/FileChooser.h"

#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>

using namespace Ovrana;

namespace {

// Set in the child process: the file it opens in tool mode.
const char *const secondWindowFileVariable = "KORVESSA_TEST_SECOND_WINDOW_FILE";

// The rule names the file holds, sorted.
QStringList ruleNamesInFile(const QString &path)
{
    std::unique_ptr<TakedMaterial> parsed(defaultTakedPictureMakers().parse(path.toStdString()));
    auto *picture = dynamic_cast<IRTakedMaterial *>(parsed.get());
    if (!picture)
        return {QStringLiteral("no picture")};
    QStringList names;
    for (const auto &rule : picture->rules())
        names << QString::fromStdString(rule.second->getSettings().name);
    names.sort();
    return names;
}

// The colour tag name the file's image description holds.
QString descriptionOf(const QString &path)
{
    return QString::fromStdString(imageDescriptionOfFile(path.toStdString()));
}

// What the second window's run says of itself: its test verdicts with the
// lines each failure gives, without the program's messages around them; the
// end of the output when it gave no verdict (it crashed or hung).
QString verdictOf(const QByteArray &output)
{
    const QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'));
    const QStringList verdicts{QStringLiteral("PASS"), QStringLiteral("SKIP"), QStringLiteral("XFAIL"),
                               QStringLiteral("Totals:")};
    const QStringList failures{QStringLiteral("FAIL!"), QStringLiteral("XPASS"), QStringLiteral("QFATAL")};
    const auto startsWithOneOf = [](const QString &line, const QStringList &heads) {
        return std::any_of(heads.begin(), heads.end(), [&line](const QString &head) { return line.startsWith(head); });
    };
    QStringList kept;
    bool inFailure = false;
    for (const QString &line : lines) {
        if (startsWithOneOf(line, failures)) {
            inFailure = true;
            kept << line;
        } else if (inFailure && line.startsWith(QLatin1Char(' '))) {
            kept << line;
        } else {
            inFailure = false;
            if (startsWithOneOf(line, verdicts))
                kept << line;
        }
    }
    const bool gaveVerdict = std::any_of(kept.begin(), kept.end(), [](const QString &line) {
        return line.startsWith(QLatin1String("Totals:")) || line.startsWith(QLatin1String("FAIL!"));
    });
    return (gaveVerdict ? kept : lines.mid(std::max(0, int(lines.size()) - 40))).join(QLatin1Char('\n'));
}

} // namespace

// The second window: the program in tool mode on one file, a point drawn
// and saved with Ctrl+S.
class SecondWindow : public QObject
{
    Q_OBJECT

public:
    explicit SecondWindow(QString file)
        : m_file(std::move(file))
    {
    }

private slots:
    void drawAPointAndSave()
    {
        std::unique_ptr<EditorMainFrame> frame = analysisTab::startMainFrame(QSize(1400, 900));
        QVERIFY(frame);
        WorkAreaWidget *area = frame->analysisWindow()->workArea();
        DiagramScene *scene = area->workWidget()->infraredDiagram()->scene();
        TakedCollection *work = WorkAreaWidget::findWorkCollection();
        QVERIFY(work);
        // The open ends in free time after the picture shows, with a notice;
        // waited for here, that notice cannot come after the save and be
        // taken for the save's.
        QTRY_VERIFY_WITH_TIMEOUT(analysisTab::currentPicture(area) && scene->pictureItem() && !work->isParsing(),
                                 60000);
        IRTakedMaterial *picture = analysisTab::currentPicture(area);
        QCOMPARE(QString::fromStdString(picture->fullPath()), m_file);
        const int rules = int(picture->rules().size());
        QVERIFY(analysisTab::drawRule(area, frame->analysisWindow()->toolBar(), 2,
                                      {analysisTab::pictureAt(area, 0.3, 0.7)}));
        QTRY_COMPARE(int(picture->rules().size()), rules + 1);
        area->closeMessage();
        QVERIFY(analysisTab::pressSave(frame.get()));
        QTRY_COMPARE_WITH_TIMEOUT(area->messageTip() ? area->messageTip()->msgText() : QString(), savedTo(m_file),
                                  20000);
        QVERIFY(!picture->isModified());
    }

private:
    QString m_file;
};

class FrameTwoWindowsSaveTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameTwoWindowsSaveTest(const QString &folder)
        : m_session(folder, QStringLiteral("two-windows-save-side"))
    {
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start({QStringLiteral("Transformer.jpg"), QStringLiteral("Window_frame.jpg")}));
    }
    void init() { QVERIFY(m_session.clear()); }
    void cleanup()
    {
        m_session.answer = {};
        FileChooser::setAnswer({});
    }
    void cleanupTestCase() { m_session.stop(); }
    void mainWindowSavesAfterTheSecond_data();
    void mainWindowSavesAfterTheSecond();
    void ownTagThenSaveAsksNothing_data();
    void ownTagThenSaveAsksNothing();

private:
    WorkAreaWidget *area() const { return m_session.area(); }
    QString messageText() const { return m_session.messageText(); }
    // The rule rows the library holds of the picture, in table order.
    QStringList ruleRows(int id);
    // The colour tag of the picture's library row; -1 when unread.
    int colorRow(int id);
    // The program in tool mode on `file`, a point drawn and saved there.
    void saveInSecondWindow(const QString &file);
    // The colour tag of picture `id` chosen by `road`: the analysis tool bar
    // ("card") or the library tab's, the picture ticked there ("library").
    // Returns once the file holds it.
    void chooseTag(const QString &road, int id, TesselControl::CIconPushButton *ColorTagOperate::*button);
    // Saves by `road`; every question the window asks is answered with
    // `answer` ("confirm" or "cancel") and its text kept in `asked`.
    void saveBy(const QString &road, const QString &answer, QStringList &asked);

    LibraryAnalysisSession m_session;
};

QStringList FrameTwoWindowsSaveTest::ruleRows(int id)
{
    QStringList rows;
    QSqlQuery query(m_session.database());
    query.prepare(QStringLiteral("SELECT rule_name, rule_color, alarm_type FROM material_extend_data "
                                 "WHERE materials_rowid = ? ORDER BY rowid"));
    query.addBindValue(id);
    if (!query.exec())
        return {QStringLiteral("read failed")};
    while (query.next())
        rows << QStringLiteral("%1 %2 %3").arg(query.value(0).toString(), query.value(1).toString(),
                                               query.value(2).toString());
    return rows;
}

int FrameTwoWindowsSaveTest::colorRow(int id)
{
    QSqlQuery query(m_session.database());
    query.prepare(QStringLiteral("SELECT color FROM materials WHERE rowid = ?"));
    query.addBindValue(id);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

void FrameTwoWindowsSaveTest::saveInSecondWindow(const QString &file)
{
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(secondWindowFileVariable), file);
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(second.waitForStarted());
    const bool ended = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 120000);
    if (!ended) {
        second.kill();
        second.waitForFinished();
    }
    const QString how = !ended ? QStringLiteral("was killed after 120 s")
                        : second.exitStatus() != QProcess::NormalExit
                            ? QStringLiteral("crashed")
                            : QStringLiteral("ended with exit code %1").arg(second.exitCode());
    QVERIFY2(ended && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
             qPrintable(QStringLiteral("The second window %1:\n%2").arg(how, verdictOf(second.readAll()))));
}

void FrameTwoWindowsSaveTest::chooseTag(const QString &road, int id,
                                        TesselControl::CIconPushButton *ColorTagOperate::*button)
{
    const QString file = QString::fromStdString(analysisTab::currentPicture(area())->fullPath());
    const QHash<QString, int> tags{{QStringLiteral("R_Button"), 2},
                                   {QStringLiteral("Y_Button"), 3},
                                   {QStringLiteral("G_Button"), 4}};
    if (road == QLatin1String("card")) {
        ToolBar *bar = m_session.window()->toolBar();
        QTest::mouseClick(bar->findChild<QAbstractButton *>(QStringLiteral("m_pTagBtn")), Qt::LeftButton);
        QAbstractButton *colour = bar->colorTagOperate()->*button;
        const int tag = tags.value(colour->objectName());
        QTest::mouseClick(colour, Qt::LeftButton);
        QTRY_COMPARE(messageText(), WorkAreaWidget::tr("SaveSuccess"));
        QCOMPARE(descriptionOf(file), QString::fromStdString(colorTagName(tag)));
        return;
    }
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    MaterialsMgmt *library = m_session.library();
    library->listModel()->setCheckStates(Qt::Checked, {id});
    MgmtToolBar *bar = library->toolBar();
    ColorTagOperate *popup = bar->colorTagPopup();
    QTest::mousePress(bar->ColorTagBtn, Qt::LeftButton);
    QTRY_VERIFY(popup->isVisible());
    QAbstractButton *colour = popup->*button;
    const int tag = tags.value(colour->objectName());
    QVERIFY(tag > 0);
    QTest::mouseClick(colour, Qt::LeftButton);
    // The chooser stays open until the user leaves it.
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    library->listModel()->setCheckStates(Qt::Unchecked, {id});
    QCOMPARE(int(findMaterialManager()->findMaterial(id)->getColorTag()), tag);
    QTRY_COMPARE_WITH_TIMEOUT(descriptionOf(file), QString::fromStdString(colorTagName(tag)), 20000);
    m_session.frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
}

void FrameTwoWindowsSaveTest::saveBy(const QString &road, const QString &answer, QStringList &asked)
{
    const QString path = QString::fromStdString(analysisTab::currentPicture(area())->fullPath());
    m_session.answer = [&](QDialog *dialog) {
        auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        if (!question)
            return dialog->reject();
        asked << question->contentText();
        // The close question itself is answered Yes: save.
        if (question->contentText() == WorkAreaWidget::tr("DoYouWantToSaveYourCQFFlwqKq"))
            return answerTipOnScreen(question, QStringLiteral("confirm"));
        answerTipOnScreen(question, answer);
    };
    area()->closeMessage();
    if (road == QLatin1String("shortcut")) {
        QVERIFY(m_session.pressSave());
    } else if (road == QLatin1String("close")) {
        m_session.analysisMenus()->getAction<TabWindow::FileMenu>(26)->trigger();
    } else {
        // Save as, its own name typed into the chooser in its own folder.
        FileChooser::setAnswer([path](const FileChooser::Request &request) {
            bool chooserAsked = false;
            return analysisTab::typeInChooser(request, QFileInfo(path).path(), QFileInfo(path).fileName(),
                                              &chooserAsked);
        });
        m_session.analysisMenus()->getAction<TabWindow::FileMenu>(17)->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(area()->messageTip(), 20000);
    m_session.answer = {};
    FileChooser::setAnswer({});
}

void FrameTwoWindowsSaveTest::mainWindowSavesAfterTheSecond_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("tag"); // chosen after the second window saved: "card", "library" or none
    QTest::addColumn<QString>("answer");
    const QString offline = QStringLiteral("Transformer.jpg");
    const QString camera = QStringLiteral("Window_frame.jpg");
    const QString no = QStringLiteral("cancel");
    const QString yes = QStringLiteral("confirm");
    QTest::newRow("offline, Ctrl+S, No") << offline << "shortcut" << "" << no;
    QTest::newRow("offline, Ctrl+S, Yes") << offline << "shortcut" << "" << yes;
    QTest::newRow("camera format, Ctrl+S, No") << camera << "shortcut" << "" << no;
    QTest::newRow("offline, Yes on closing, then No") << offline << "close" << "" << no;
    QTest::newRow("camera format, save as onto its own file, No") << camera << "save as" << "" << no;
    QTest::newRow("offline, colour tag, then Ctrl+S, No") << offline << "shortcut" << "card" << no;
    QTest::newRow("offline, library's colour tag, then Ctrl+S, No") << offline << "shortcut" << "library" << no;
    QTest::newRow("camera format, library's colour tag, then Ctrl+S, Yes")
        << camera << "shortcut" << "library" << yes;
}

void FrameTwoWindowsSaveTest::mainWindowSavesAfterTheSecond()
{
    QFETCH(QString, example);
    QFETCH(QString, road);
    QFETCH(QString, tag);
    QFETCH(QString, answer);
    const int id = m_session.id(example);
    const QString file = m_session.libraryFolder() + QLatin1Char('/') + example;
    const QStringList before = ruleNamesInFile(file);

    QVERIFY(m_session.openFromLibrary({id}));
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    QCOMPARE(QString::fromStdString(picture->fullPath()), file);
    const int rules = int(picture->rules().size());

    saveInSecondWindow(file);
    if (QTest::currentTestFailed())
        return;
    const QStringList afterSecond = ruleNamesInFile(file);
    QCOMPARE(afterSecond.size(), before.size() + 1);
    const QString point = (QSet<QString>(afterSecond.begin(), afterSecond.end())
                           - QSet<QString>(before.begin(), before.end()))
                              .values()
                              .value(0);
    QVERIFY2(point.startsWith(QLatin1Char('P')), qPrintable(afterSecond.join(QLatin1Char(' '))));

    if (!tag.isEmpty()) {
        // A tag goes into the file without taking the point out, and does
        // not make the other window's save this window's own.
        const bool green = descriptionOf(file) == QLatin1String("Green");
        chooseTag(tag, id, green ? &ColorTagOperate::Y_Button : &ColorTagOperate::G_Button);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(ruleNamesInFile(file), afterSecond);
        QCOMPARE(descriptionOf(file), green ? QStringLiteral("Yellow") : QStringLiteral("Green"));
    }
    const QByteArray secondMd5 = analysisTab::md5Of(file);
    const QStringList secondRows = ruleRows(id);

    QVERIFY(m_session.draw(7, {{0.55, 0.55}, {0.9, 0.9}}));
    QTRY_COMPARE(int(picture->rules().size()), rules + 1);
    QStringList asked;
    saveBy(road, answer, asked);
    const QString name = QFileInfo(file).fileName();
    const QString question = WorkAreaWidget::tr("TheFile%1WasChangedElsewhereReplaceIt").arg(name);
    QVERIFY2(asked.contains(question), qPrintable(asked.join(QLatin1Char('|'))));
    QCOMPARE(asked.count(question), 1);

    if (answer == QLatin1String("cancel")) {
        QCOMPARE(messageText(), WorkAreaWidget::tr("NotSavedTheFile%1KeepsWhatWasSavedThere").arg(name));
        QCOMPARE(area()->messageTip()->state(), 2);
        QCOMPARE(analysisTab::md5Of(file), secondMd5);
        QCOMPARE(ruleNamesInFile(file), afterSecond);
        QCOMPARE(ruleRows(id), secondRows);
        // Still open, for Save as.
        QCOMPARE(m_session.strip()->count(), 1);
        QVERIFY(picture->isModified());
        // Asked again on the next save: No once does not make the file its own.
        asked.clear();
        saveBy(QStringLiteral("shortcut"), answer, asked);
        QCOMPARE(asked, QStringList{question});
        QCOMPARE(analysisTab::md5Of(file), secondMd5);
    } else {
        // The user chose the main window's picture: its rules, the point gone.
        QCOMPARE(messageText(), savedTo(file));
        const QStringList saved = ruleNamesInFile(file);
        QVERIFY(!saved.contains(point));
        QCOMPARE(saved.size(), rules + 1);
        QCOMPARE(ruleRows(id).size(), rules + 1);
        // Its own save now: the next one asks nothing.
        QVERIFY(m_session.draw(2, {{0.2, 0.2}}));
        asked.clear();
        saveBy(QStringLiteral("shortcut"), answer, asked);
        QCOMPARE(asked, QStringList());
        QCOMPARE(messageText(), savedTo(file));
        QCOMPARE(ruleNamesInFile(file).size(), rules + 2);
    }
}

void FrameTwoWindowsSaveTest::ownTagThenSaveAsksNothing_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("ruleFirst"); // the rule drawn before the tag is chosen, else after
    const QString offline = QStringLiteral("Transformer.jpg");
    const QString camera = QStringLiteral("Window_frame.jpg");
    QTest::newRow("offline, the card's tag") << offline << "card" << false;
    QTest::newRow("camera format, the card's tag") << camera << "card" << false;
    QTest::newRow("offline, a rule, then the library's tag") << offline << "library" << true;
    QTest::newRow("camera format, a rule, then the library's tag") << camera << "library" << true;
    QTest::newRow("offline, the library's tag, then a rule") << offline << "library" << false;
}

// A colour tag this program writes into the file, from the card or from the
// library tab, is no change made elsewhere: the save after it asks nothing,
// and the file holds the tag and the rules.
void FrameTwoWindowsSaveTest::ownTagThenSaveAsksNothing()
{
    QFETCH(QString, example);
    QFETCH(QString, road);
    QFETCH(bool, ruleFirst);
    const int id = m_session.id(example);
    const QString file = m_session.libraryFolder() + QLatin1Char('/') + example;
    QVERIFY(m_session.openFromLibrary({id}));
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    const int rules = int(picture->rules().size());
    std::string texts[2];
    picture->getFileRemarkTexts(texts);
    const bool yellow = texts[0] == "Yellow";
    if (ruleFirst)
        QVERIFY(m_session.draw(2, {{0.4, 0.4}}));
    chooseTag(road, id, yellow ? &ColorTagOperate::R_Button : &ColorTagOperate::Y_Button);
    if (QTest::currentTestFailed())
        return;
    if (!ruleFirst)
        QVERIFY(m_session.draw(2, {{0.4, 0.4}}));
    QTRY_COMPARE(int(picture->rules().size()), rules + 1);
    QVERIFY(picture->isModified());
    QStringList asked;
    saveBy(QStringLiteral("shortcut"), QStringLiteral("cancel"), asked);
    QVERIFY2(asked.isEmpty(), qPrintable(asked.join(QLatin1Char('|'))));
    QCOMPARE(messageText(), savedTo(file));
    QCOMPARE(descriptionOf(file), yellow ? QStringLiteral("Red") : QStringLiteral("Yellow"));
    QCOMPARE(ruleNamesInFile(file).size(), rules + 1);
    QCOMPARE(ruleRows(id).size(), rules + 1);
    QTRY_COMPARE(colorRow(id), yellow ? 2 : 3);
}

int main(int argc, char *argv[])
{
    const QString secondWindowFile = qEnvironmentVariable(secondWindowFileVariable);
    if (!secondWindowFile.isEmpty()) {
        // The child: the program's command line of a tool-mode start.
        const QStringList commandLine{QStringLiteral("Korvessa"), QStringLiteral("-t"), QStringLiteral("-F"),
                                      secondWindowFile};
        return runUnderApplication(argc, argv, commandLine, [&](int count, char **values) {
            SecondWindow window(secondWindowFile);
            return QTest::qExec(&window, count, values);
        });
    }
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameTwoWindowsSaveTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_two_windows_save.moc"
