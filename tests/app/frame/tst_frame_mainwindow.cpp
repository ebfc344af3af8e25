/*
 * Checks the program's main window from start to quit: tabs, menus, report mode, the count badge,
 * dock layouts, tasks under the cover, the language choice, stored geometry and the will-quit
 * handlers. One window, built and shown in initTestCase, is shared by most tests, so those that
 * switch its tab or mode end on the library tab, MATERIAL_MGMT, where the next test starts. Tests
 * that close a main window build one of their own. Results are read from the window's widgets, the
 * kept log messages and the settings, and the settings carry over from one test to the next.
 */
#include "FrameTestApp.h"

#include "app/TServer.h"
#include "app/frame/CoverPage.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/LanguageChangedHintDialog.h"
#include "app/frame/TabWindow.h"
#include "app/report/editor/ExportReportWidget.h"
#include "platform/tesselcontrol/CMarkTip.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QScreen>
#include <QTabWidget>
#include <QDockWidget>
#include <QSemaphore>
#include <QtTest>

#include <memory>
#include <stdexcept>

using Ovrana::EditorMainFrame;
using Ovrana::TabWindow;

namespace {

// Finds a button by object name at any depth below the window. An unknown name gives null, so a
// button renamed in the window must be renamed in the lists of this file too.
QPushButton *button(const EditorMainFrame &frame, const char *name)
{
    return frame.findChild<QPushButton *>(QLatin1String(name));
}

// Names of the menu buttons that are not hidden, in the order of the list below; the expected
// lists in the tests must keep that order. isHidden looks at the button's own state, so the result
// does not depend on whether the window around it is on screen.
QStringList visibleMenuButtons(const EditorMainFrame &frame)
{
    QStringList shown;
    for (const char *name : {"FilesBtn", "MeasureBtn", "ImageBtn", "ViewBtn", "pContentBtn", "SetBtn", "HelpBtn"}) {
        if (!button(frame, name)->isHidden())
            shown << QLatin1String(name);
    }
    return shown;
}

// Null both for an unknown name and for a tab that is no TabWindow, because qobject_cast passes
// null through.
TabWindow *tab(const EditorMainFrame &frame, const char *name)
{
    return qobject_cast<TabWindow *>(frame.findTabWindow(QLatin1String(name)));
}

} // namespace

// Qt Test makes one object of this class for the whole run, so what initTestCase stores in the
// members is there for every test and every data row.
class FrameMainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the test slots in the order declared here, with initTestCase once before them
    // and cleanup after each test and each data row. A slot that ends in _data fills the table of
    // the test with the same name.
    void initTestCase();
    void cleanup();
    void startUp();
    void menuButtonsFollowVisibleActions();
    void unknownTabsGiveNothing();
    void reportMode();
    void badge_data();
    void badge();
    void dockStates();
    void coverSurvivesThrowingTask();
    void coverRefusesSecondTask();
    void missingManualShowsTip();
    void languageChoice_data();
    void languageChoice();
    void geometryIsSavedAndRestored();
    void storedGeometryFitsTheScreen_data();
    void storedGeometryFitsTheScreen();
    void willQuitHandlers_data();
    void willQuitHandlers();

private:
    // The shared window. After the "exit now" row of languageChoice it holds a handler that
    // refuses to quit, so tests that need a window to close must not use this one.
    std::unique_ptr<EditorMainFrame> m_frame;
    // The geometry right after init, kept because initTestCase then resizes the window; startUp
    // compares it with the screen.
    QRect m_restoredGeometry;
    // The messages logged while the window was built, set aside for startUp before later tests
    // take or add messages.
    QStringList m_startMessages;
};

// Builds the shared window from known settings and waits until the parts that are made after it is
// shown exist. The settings must be written before init, which reads the stored geometry.
void FrameMainWindowTest::initTestCase()
{
    // Keeping starts before the window is built, or the messages of its first steps would be
    // missing in startUp.
    startKeepingMessages();
    // Both stored layouts are emptied, so that what dockStates later finds there was written in
    // this run and not left by an earlier one.
    Ovrana::AppearanceSetting().setDockState(QByteArray());
    Ovrana::UIRecord().setDockState(QByteArray());
    // On purpose larger than the 800 by 600 test screen, so that the restore has something to fit.
    Ovrana::AppearanceSetting().setMainWindowGeometry(QRect(20, 30, 1200, 700));
    // Drops what was logged up to here; startUp compares the whole list of start messages.
    takeMessages();
    m_frame = std::make_unique<EditorMainFrame>();
    m_frame->init();
    m_restoredGeometry = m_frame->geometry();
    // Wider than the analysis tool bar needs, so the window keeps it; the
    // test screen is smaller than the screens the program runs on.
    m_frame->setGeometry(20, 30, 1200, 700);
    // The analysis window and the report editor may be ready only some time after the window is
    // shown, hence the two waits with a limit. The messages are taken last, since the one for the
    // analysis tab comes after the one that ends init.
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->analysisWindow(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->exportReportWidget() && m_frame->exportReportWidget()->isInitialized(), 60000);
    m_startMessages = takeMessages();
}

// The handlers that tests install hold references to their local lists. An empty handler here
// keeps a later dialog from writing to a list that no longer exists, also when a check failed and
// the test returned early.
void FrameMainWindowTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
}

// Compares the freshly started window with fixed names, sizes and texts, and the start messages
// with their expected order. It runs first, while the library tab is still the one the start
// itself chose.
void FrameMainWindowTest::startUp()
{
    EditorMainFrame &frame = *m_frame;
    QCOMPARE(EditorMainFrame::instance(), &frame);
    QCOMPARE(frame.objectName(), QStringLiteral("EditorMainFrameClass"));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Korvessa"));
    QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
    // The stored window, larger than the screen, came back fitted into it.
    QCOMPARE(m_restoredGeometry, frame.screen()->availableGeometry());

    auto *title = frame.findChild<QFrame *>(QStringLiteral("MainTitle"));
    QCOMPARE(title->height(), 40);
    auto *logo = frame.findChild<QLabel *>(QStringLiteral("pLogoLabel"));
    QCOMPARE(logo->size(), QSize(114, 24));
    QVERIFY(!logo->pixmap(Qt::ReturnByValue).isNull());
    // Paired by index with the names below: an entry added to one list needs its partner at the
    // same place in the other.
    const QStringList texts{"Files", "HfJFGcBWkXoxRVXSW", "Image", "View", "ContentFPJWQHEQ",
                            "SetUpThekMNhqVNpTSQdmusJ", "Help"};
    const char *const names[] = {"FilesBtn", "MeasureBtn", "ImageBtn", "ViewBtn", "pContentBtn", "SetBtn", "HelpBtn"};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(button(frame, names[i])->text(), texts.at(i));
    for (const char *name : {"pMinWinBtn", "pMaxWinBtn", "pCloseWinBtn"})
        QVERIFY(button(frame, name));

    auto *tabs = frame.findChild<QTabWidget *>(QStringLiteral("MainTab"));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabPosition(), QTabWidget::West);
    QCOMPARE(frame.tabWindowAt(0)->objectName(), QStringLiteral("MATERIAL_MGMT"));
    QCOMPARE(frame.tabWindowAt(1)->objectName(), QStringLiteral("FILE_ANALYSIS"));
    QCOMPARE(tabs->tabToolTip(0), QStringLiteral("MaterialManagement"));
    QCOMPARE(tabs->tabToolTip(1), QStringLiteral("MaterialAnalysisFVDWaXdAy"));
    QCOMPARE(frame.currentTabName(), QStringLiteral("MATERIAL_MGMT"));
    QVERIFY(tabs->tabBar()->isVisible());
    QVERIFY(!frame.exportReportWidget()->isVisible());

    const QStringList expected{"[SUCC] EditorMainFrame init begin.", "[SUCC] MgmtStatusBar create finished.",
                               "[SUCC] MaterialsMgmt Tab Finished.", "[SUCC] initTabWindows finished.",
                               "[SUCC] EditorMainFrame init finished.", "[SUCC] FileAnalysisTab Tab Finished."};
    // Only the success lines are compared, so other messages may come between them, but a success
    // line that is missing, new or out of order fails.
    QStringList seen;
    for (const QString &message : qAsConst(m_startMessages)) {
        if (message.startsWith(QLatin1String("[SUCC]")))
            seen << message;
    }
    QCOMPARE(seen, expected);
}

// Which buttons show, and which menu a button opens, both follow the current tab: ImageBtn appears
// only with the analysis tab and then opens that tab's DisplayMenu. Going back must bring the
// library's set again.
void FrameMainWindowTest::menuButtonsFollowVisibleActions()
{
    EditorMainFrame &frame = *m_frame;
    // The library shows quit, language, preferences and About of its menus,
    // and the grouped view's fold and unfold in the View menu.
    QCOMPARE(visibleMenuButtons(frame), (QStringList{"FilesBtn", "ViewBtn", "SetBtn", "HelpBtn"}));
    TabWindow *library = tab(frame, "MATERIAL_MGMT");
    QCOMPARE(button(frame, "FilesBtn")->menu(), library->getMenu<TabWindow::FileMenu>());
    QCOMPARE(library->getAction<TabWindow::FileMenu>(30)->shortcut(), QKeySequence(QKeySequence::Quit));
    QVERIFY(library->getAction<TabWindow::ConfigMenu>(1)->isVisible());
    QVERIFY(library->getAction<TabWindow::ConfigMenu>(1)->menu());
    // A custom-branded build keeps feedback and the manual hidden.
    QVERIFY(!library->getAction<TabWindow::HelpMenu>(1)->isVisible());
    QVERIFY(!library->getAction<TabWindow::HelpMenu>(2)->isVisible());

    frame.switchToTab(QStringLiteral("FILE_ANALYSIS"));
    QCOMPARE(frame.currentTabName(), QStringLiteral("FILE_ANALYSIS"));
    QCOMPARE(visibleMenuButtons(frame), (QStringList{"FilesBtn", "MeasureBtn", "ImageBtn", "ViewBtn", "SetBtn", "HelpBtn"}));
    QCOMPARE(button(frame, "ImageBtn")->menu(), tab(frame, "FILE_ANALYSIS")->getMenu<TabWindow::DisplayMenu>());
    frame.switchToTab(QStringLiteral("MATERIAL_MGMT"));
    QCOMPARE(visibleMenuButtons(frame), (QStringList{"FilesBtn", "ViewBtn", "SetBtn", "HelpBtn"}));
}

// Unknown names, a null tab and positions outside the two tabs, 7 and -1, must give null or false,
// and a switch to an unknown name must leave the current tab as it is.
void FrameMainWindowTest::unknownTabsGiveNothing()
{
    EditorMainFrame &frame = *m_frame;
    QVERIFY(!frame.findTabWindow(QStringLiteral("NO_SUCH_TAB")));
    QVERIFY(!frame.tabWindowAt(7));
    QVERIFY(!frame.tabWindowAt(-1));
    QVERIFY(!frame.activateTab(nullptr));
    frame.switchToTab(QStringLiteral("NO_SUCH_TAB"));
    QCOMPARE(frame.currentTabName(), QStringLiteral("MATERIAL_MGMT"));
}

// In report mode the editor takes the place of the tabs, and FilesBtn and pContentBtn open the
// editor's own menus. Leaving it must give the buttons back the menus of the tab that was current
// before.
void FrameMainWindowTest::reportMode()
{
    EditorMainFrame &frame = *m_frame;
    Ovrana::ExportReportWidget *editor = frame.exportReportWidget();
    auto *tabs = frame.findChild<QTabWidget *>(QStringLiteral("MainTab"));

    frame.setReportMode(true);
    QVERIFY(tabs->isHidden());
    QVERIFY(editor->isVisible());
    QCOMPARE(visibleMenuButtons(frame), (QStringList{"FilesBtn", "pContentBtn", "SetBtn", "HelpBtn"}));
    QCOMPARE(button(frame, "FilesBtn")->menu(), editor->primaryMenu());
    QCOMPARE(button(frame, "pContentBtn")->menu(), editor->secondaryMenu());

    frame.setReportMode(false);
    QVERIFY(editor->isHidden());
    QVERIFY(tabs->isVisible());
    QCOMPARE(visibleMenuButtons(frame), (QStringList{"FilesBtn", "ViewBtn", "SetBtn", "HelpBtn"}));
    QCOMPARE(button(frame, "FilesBtn")->menu(), tab(frame, "MATERIAL_MGMT")->getMenu<TabWindow::FileMenu>());

    // The same round from the second tab: the menus that come back must be those of the analysis
    // tab, not those of the first one.
    frame.switchToTab(QStringLiteral("FILE_ANALYSIS"));
    frame.setReportMode(true);
    frame.setReportMode(false);
    QCOMPARE(visibleMenuButtons(frame), (QStringList{"FilesBtn", "MeasureBtn", "ImageBtn", "ViewBtn", "SetBtn", "HelpBtn"}));
    QCOMPARE(button(frame, "MeasureBtn")->menu(), tab(frame, "FILE_ANALYSIS")->getMenu<TabWindow::MeasurementMenu>());
    frame.switchToTab(QStringLiteral("MATERIAL_MGMT"));
}

// Each row adds its counts one after another and names the text at the end. 3 and 4 give 7; with
// 95 more the sum is 102, and above 99 the badge reads 99+.
void FrameMainWindowTest::badge_data()
{
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QString>("text");

    QTest::newRow("3 and 4") << QStringList{"3", "4"} << "7";
    QTest::newRow("then 95") << QStringList{"3", "4", "95"} << "99+";
    // 99 and 1 make 100, so the text is already 99+ when the last 1 comes; that text is not a
    // number and must still count as full.
    QTest::newRow("99+ is sticky") << QStringList{"99", "1", "1"} << "99+";
    // Text that is no number counts as zero, yet the badge appears and reads 0, while an empty
    // count leaves the badge as it was, hidden or not.
    QTest::newRow("not a number") << QStringList{"abc"} << "0";
    QTest::newRow("number then text") << QStringList{"5", "abc"} << "5";
    QTest::newRow("empty changes nothing") << QStringList{"12", ""} << "12";
    QTest::newRow("only empty") << QStringList{""} << "";
    // 4294967296 is 2 to the power of 32 and would be 0 if cut to 32 bits. The next row does not
    // fit 64 bits either, and must not be taken for text that is no number.
    QTest::newRow("past 32 bits") << QStringList{"4294967296"} << "99+";
    QTest::newRow("past 64 bits") << QStringList{"123456789012345678901234567890"} << "99+";
}

void FrameMainWindowTest::badge()
{
    QFETCH(QStringList, counts);
    QFETCH(QString, text);
    EditorMainFrame &frame = *m_frame;
    // The window is shared by the rows, so each starts from an empty badge; otherwise the counts
    // of the row before would be added in.
    frame.clearAnalysisBadge();
    auto *mark = frame.findChild<TesselControl::CMarkTip *>();
    QVERIFY(mark);
    QVERIFY(mark->isHidden());
    for (const QString &count : counts)
        frame.addAnalysisBadgeCount(count);
    QCOMPARE(frame.analysisBadgeText(), text);
    QCOMPARE(mark->markText(), text);
    QCOMPARE(mark->isHidden(), text.isEmpty());
    QCOMPARE(mark->markColor(), QColor(7, 141, 245, 255));

    // Looking at the analysis tab clears it.
    frame.switchToTab(QStringLiteral("FILE_ANALYSIS"));
    QCOMPARE(frame.analysisBadgeText(), QString());
    QVERIFY(mark->isHidden());
    frame.switchToTab(QStringLiteral("MATERIAL_MGMT"));
}

// Two layouts are stored: the default in AppearanceSetting, and the user's in UIRecord, written
// when the analysis tab is left. The test changes the docks between two visits and checks that
// only the user's layout follows.
void FrameMainWindowTest::dockStates()
{
    EditorMainFrame &frame = *m_frame;
    frame.switchToTab(QStringLiteral("FILE_ANALYSIS"));
    const QByteArray defaultLayout = Ovrana::AppearanceSetting().dockState();
    QVERIFY(!defaultLayout.isEmpty());
    frame.switchToTab(QStringLiteral("MATERIAL_MGMT"));
    const QByteArray userLayout = Ovrana::UIRecord().dockState();
    QVERIFY(!userLayout.isEmpty());
    QCOMPARE(QFileInfo(Ovrana::UIRecord::filePath()).fileName(), QStringLiteral("UserRecord.ini"));

    // Later entries never overwrite the default; leaving stores the user's.
    frame.switchToTab(QStringLiteral("FILE_ANALYSIS"));
    QMainWindow *inner = tab(frame, "FILE_ANALYSIS")->mainWindow();
    QDockWidget *first = inner->findChildren<QDockWidget *>().value(0);
    QVERIFY(first);
    // removeDockWidget takes the dock out of the layout without deleting it, so the layout stored
    // on leaving must differ and the same dock can be put back at the end.
    inner->removeDockWidget(first);
    frame.switchToTab(QStringLiteral("MATERIAL_MGMT"));
    QCOMPARE(Ovrana::AppearanceSetting().dockState(), defaultLayout);
    QVERIFY(Ovrana::UIRecord().dockState() != userLayout);
    inner->addDockWidget(Qt::RightDockWidgetArea, first);
}

// A task that throws must not take down the program or leave the cover on. The exception ends up
// in the log, and the future finishes without being canceled.
void FrameMainWindowTest::coverSurvivesThrowingTask()
{
    EditorMainFrame &frame = *m_frame;
    takeMessages();
    const QFuture<void> future = frame.runUnderCover([] { throw std::runtime_error("disk gone"); });
    // A refused task gives a canceled future, as coverRefusesSecondTask shows, so this tells that
    // the task was accepted.
    QVERIFY(!future.isCanceled());
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 60000);
    QVERIFY(!future.isCanceled());
    // The text is gathered over several polls, because the log line may arrive after the future
    // has finished.
    QString logged;
    QTRY_VERIFY_WITH_TIMEOUT((logged += takeMessages().join(QLatin1Char('\n'))).contains(QLatin1String("disk gone")),
                             60000);

    // The cover comes off, the pool still works, and progress from inside a
    // task reaches the cover.
    auto *cover = frame.findChild<Ovrana::CoverPage *>();
    QVERIFY(cover);
    QTRY_VERIFY_WITH_TIMEOUT(!cover->isBusy(), 60000);
    // Holds the task open after it has set its progress, so that the value can be polled while the
    // task still runs: 40 set, then 30 added, makes 70.
    QSemaphore release;
    const QFuture<void> next = frame.runUnderCover([&] {
        EditorMainFrame::setCoverProgress(40);
        EditorMainFrame::addCoverProgress(30);
        release.acquire();
    });
    QVERIFY(!next.isCanceled());
    QTRY_COMPARE_WITH_TIMEOUT(next.progressValue(), 70, 60000);
    release.release();
    QTRY_VERIFY_WITH_TIMEOUT(next.isFinished(), 60000);
}

// The first task waits on the semaphore, so the cover is surely busy when the second is handed
// over. The second must come back at once, finished and canceled, and not be queued for later.
void FrameMainWindowTest::coverRefusesSecondTask()
{
    EditorMainFrame &frame = *m_frame;
    QSemaphore release;
    std::atomic<bool> secondRan{false};
    const QFuture<void> first = frame.runUnderCover([&release] { release.acquire(); });
    const QFuture<void> second = frame.runUnderCover([&secondRan] { secondRan = true; });
    QVERIFY(second.isFinished());
    QVERIFY(second.isCanceled());
    release.release();
    QTRY_VERIFY_WITH_TIMEOUT(first.isFinished(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!frame.findChild<Ovrana::CoverPage *>()->isBusy(), 60000);
    // Asked only after the cover is free again, so a task that was merely put off would have had
    // its chance to run.
    QVERIFY(!secondRan);
}

// The tip is noted as its dialog model and text joined by a bar. It is compared without a wait, so
// it must reach the handler before openUserManual returns.
void FrameMainWindowTest::missingManualShowsTip()
{
    QStringList tips;
    TesselControl::setSuppressedModalHandler([&tips](QDialog *dialog) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog))
            tips << QStringLiteral("%1|%2").arg(tip->dialogModel()).arg(tip->contentText());
    });
    m_frame->openUserManual();
    QCOMPARE(tips, QStringList{QStringLiteral("2|OpeningUserManualFaiLoqtGRv")});
}

// The answer names the button clicked in the hint, or "same" for choosing the running language,
// which shows no hint. After "later" German is stored but English stays checked, as it is still
// the running language; after "close" neither changes.
void FrameMainWindowTest::languageChoice_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("storedLanguage");
    QTest::addColumn<bool>("dialogShown");
    QTest::addColumn<QString>("checked");

    QTest::newRow("running language again") << "same" << int(QLocale::English) << false << "English";
    QTest::newRow("exit later stores it") << "later" << int(QLocale::German) << true << "English";
    QTest::newRow("close stores nothing") << "close" << int(QLocale::English) << true << "English";
    // Exit now quits the way the quit command does: a refusing handler keeps the window.
    QTest::newRow("exit now asks the will-quit handlers") << "now" << int(QLocale::German) << true << "Deutsch";
}

// Chooses a language as the menu does, lets the handler answer the hint, then checks the stored
// language, the checked action and the number of hints.
void FrameMainWindowTest::languageChoice()
{
    QFETCH(QString, answer);
    QFETCH(int, storedLanguage);
    QFETCH(bool, dialogShown);
    QFETCH(QString, checked);

    // Rows before this one may have stored German, so the stored and the running language are set
    // back to English each time.
    Ovrana::InternationalSetting().setLanguage(QLocale::English, QLocale::AnyScript);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QActionGroup *group = qobject_cast<Ovrana::TServer *>(qApp)->languageActionGroup();
    QVERIFY(group);
    // The group is refilled with just two known actions. Deleting an action takes it out of its
    // group, so the list is copied before the loop.
    const QList<QAction *> previous = group->actions();
    qDeleteAll(previous);
    group->setExclusive(true);
    auto *english = new QAction(QStringLiteral("English"), group);
    english->setCheckable(true);
    english->setData(int(QLocale::English));
    english->setChecked(true);
    auto *german = new QAction(QStringLiteral("Deutsch"), group);
    german->setCheckable(true);
    german->setData(int(QLocale::German));

    QStringList shown;
    // Answers the hint by a click on one of its buttons and notes its title and confirm text;
    // other dialogs are left alone.
    TesselControl::setSuppressedModalHandler([&shown, answer](QDialog *dialog) {
        auto *hint = qobject_cast<LanguageChangedHintDialog *>(dialog);
        if (!hint)
            return;
        shown << hint->Title() + QLatin1Char('|') + hint->GetConfirmBtn()->text();
        if (answer == QLatin1String("later"))
            hint->GetCancelBtn()->click();
        else if (answer == QLatin1String("now"))
            hint->GetConfirmBtn()->click();
        else
            hint->GetCloseBtn()->click();
    });
    // Shared, not a local taken by reference: the window keeps the handler after this test has
    // returned, and a later quit would count into it again.
    auto quitAsked = std::make_shared<int>(0);
    if (answer == QLatin1String("now")) {
        // Stays with the shared window: it must refuse every later quit as well.
        m_frame->addWillQuitHandler([quitAsked] {
            ++*quitAsked;
            return false;
        });
    }
    (answer == QLatin1String("same") ? english : german)->trigger();
    QCoreApplication::processEvents();
    if (answer == QLatin1String("now"))
        QTRY_COMPARE_WITH_TIMEOUT(*quitAsked, 1, 60000);
    QVERIFY(m_frame->isVisible());

    // Both tab windows share one handler: one choice, at most one dialog.
    QCOMPARE(shown.size(), dialogShown ? 1 : 0);
    // The hint already speaks the language just chosen, not the running one.
    if (dialogShown)
        QCOMPARE(shown.first(), QStringLiteral("Hinweis|Jetzt beendeny"));
    QCOMPARE(group->checkedAction()->text(), checked);
    QCOMPARE(Ovrana::InternationalSetting().language(), storedLanguage);
}

// Closing writes the geometry and restoreWindowGeometry applies it to whatever widget it is given.
// The rectangle ends at 680 by 530, inside the 800 by 600 screen, so fitting does not alter it.
void FrameMainWindowTest::geometryIsSavedAndRestored()
{
    EditorMainFrame frame;
    frame.setGeometry(40, 50, 640, 480);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QVERIFY(frame.close());
    QCOMPARE(Ovrana::AppearanceSetting().mainWindowGeometry(), QRect(40, 50, 640, 480));
    QWidget other;
    frame.restoreWindowGeometry(&other);
    QCOMPARE(other.geometry(), QRect(40, 50, 640, 480));
}

void FrameMainWindowTest::storedGeometryFitsTheScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("expected");

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected rectangles below are worked out for this screen; on another size this check
    // fails before any row is added.
    QCOMPARE(screen, QRect(0, 0, 800, 600));
    QTest::newRow("maximized at a smaller scale") << QRect(0, 0, 2880, 1620) << screen;
    QTest::newRow("from a larger monitor") << QRect(1200, 40, 1600, 900) << screen;
    // The size fits and is kept, and only the position moves: 500 + 640 is past 800, so x becomes
    // 800 - 640 = 160, and y becomes 600 - 480 = 120.
    QTest::newRow("reaching past the right and bottom") << QRect(500, 300, 640, 480) << QRect(160, 120, 640, 480);
    // Only the height is too large: it is cut from 900 to 600, which leaves y no room but 0. The
    // width ends at 600 and fits, so x stays 100.
    QTest::newRow("taller than the screen") << QRect(100, 20, 500, 900) << QRect(100, 0, 500, 600);
    QTest::newRow("inside") << QRect(40, 50, 640, 480) << QRect(40, 50, 640, 480);
}

// A window stored on a larger screen, or at another scale, starts inside
// the screen's available area; one that fits starts where it was.
void FrameMainWindowTest::storedGeometryFitsTheScreen()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, expected);
    Ovrana::AppearanceSetting().setMainWindowGeometry(stored);
    // The start's restore step (the main window of the whole start is
    // checked in startUp).
    QWidget window(nullptr, Qt::FramelessWindowHint);
    m_frame->restoreWindowGeometry(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), expected);
    QVERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
}

// Handlers are asked in turn until one refuses: with true, false, true the third is not reached,
// so two are asked and the window stays. Without handlers nothing objects and it closes.
void FrameMainWindowTest::willQuitHandlers_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("systemClose");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("closes");

    QTest::newRow("true false true") << QList<bool>{true, false, true} << false << 2 << false;
    QTest::newRow("all agree") << QList<bool>{true, true} << false << 2 << true;
    QTest::newRow("none") << QList<bool>{} << false << 0 << true;
    QTest::newRow("system close asks too") << QList<bool>{true, false, true} << true << 2 << false;
    QTest::newRow("system close, all agree") << QList<bool>{true} << true << 1 << true;
}

void FrameMainWindowTest::willQuitHandlers()
{
    QFETCH(QList<bool>, answers);
    QFETCH(bool, systemClose);
    QFETCH(int, asked);
    QFETCH(bool, closes);

    // A window for each row, since a row may close it and its handlers would otherwise still be
    // there in the next.
    EditorMainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    int calls = 0;
    for (bool answer : answers) {
        frame.addWillQuitHandler([&calls, answer] {
            ++calls;
            return answer;
        });
    }
    // The two ways out, a close from the system and the quit command, must give the same answer
    // and ask the handlers alike.
    const bool result = systemClose ? frame.close() : frame.onWillQuitClient();
    QCOMPARE(result, closes);
    QCOMPARE(calls, asked);
    QCOMPARE(frame.isVisible(), !closes);
    // Closing through the handlers asks each once, not again in the close event.
    if (closes && !systemClose)
        QCOMPARE(calls, answers.size());
}

// The test object lives inside the callback, so the shared window is destroyed when the callback
// returns. The result of qExec, zero when all tests passed, is handed on as the exit code.
int main(int argc, char *argv[])
{
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        FrameMainWindowTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_mainwindow.moc"
