/*
 * Checks the tab window from outside: its menus and their actions, the placing of top, content and
 * bottom widgets, and the docks with their side buttons. The menu and layout tests build a bare
 * TabWindow each, while most dock tests start from AnalysisLikeTab, which has to be started before
 * its docks can be switched. Checking or unchecking a header's buddy button then shows or hides
 * its dock, and the order of the docks is read back from their geometry. Those changes may arrive
 * through the event loop, so the tests wait for them.
 */
#include "app/frame/DockHeader.h"
#include "app/frame/TabWindow.h"

#include <QAction>
#include <QDockWidget>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using Ovrana::DockHeader;
using Ovrana::TabWindow;

namespace {

// Gathers the actions of all six menus. The pointers belong to the tab's menus, so the list is of
// use only while the tab lives.
QList<QAction *> actionsOf(const TabWindow &tab)
{
    QList<QAction *> all;
    for (QMenu *menu : {tab.getMenu<TabWindow::FileMenu>(), tab.getMenu<TabWindow::MeasurementMenu>(),
                        tab.getMenu<TabWindow::DisplayMenu>(), tab.getMenu<TabWindow::ViewMenu>(),
                        tab.getMenu<TabWindow::ConfigMenu>(), tab.getMenu<TabWindow::HelpMenu>()})
        all += menu->actions();
    return all;
}

// A tab window laid out like the analysis tab: work area, tool bar, three
// docks, status bar, shown at a size where the docks stack on the right.
struct AnalysisLikeTab
{
    // The widgets below are created without a parent and handed to this tab in the constructor.
    TabWindow tab;
    QLabel *workArea = new QLabel(QStringLiteral("work area"));
    QDockWidget *docks[3] = {new QDockWidget(QStringLiteral("Results")), new QDockWidget(QStringLiteral("Parameters")),
                             new QDockWidget(QStringLiteral("Information"))};
    // Null until the constructor has added the docks; headers[i] belongs to docks[i] throughout,
    // and the tests use the same index for both.
    DockHeader *headers[3] = {};

    AnalysisLikeTab()
    {
        // Mode 1 makes the inner main window. It has to come before the docks, since
        // addDockWidget() returns null without one.
        tab.setContentWidget(workArea, 1);
        for (int i = 0; i < 3; ++i) {
            docks[i]->setWidget(new QLabel(docks[i]->windowTitle()));
            headers[i] = tab.addDockWidget(docks[i], QIcon(), docks[i]->windowTitle());
        }
        tab.resize(1200, 900);
    }

    // Call once after construction and before touching the docks. The buttons are checked first,
    // then the tab is shown, and the state machines are started only when the window is exposed.
    // Returns false if the window never appears or a header can't start.
    bool start()
    {
        for (DockHeader *header : headers)
            header->buddyButton()->setChecked(true);
        tab.show();
        if (!QTest::qWaitForWindowExposed(&tab))
            return false;
        for (DockHeader *header : headers) {
            if (!header->startStateMachine())
                return false;
        }
        // Lets events queued by the state machines and the layout run, so that a test reads
        // settled positions.
        QCoreApplication::processEvents();
        return true;
    }

    // Indexes of the shown docks from top to bottom.
    QList<int> shownOrder() const
    {
        QList<int> order;
        // Hidden docks are left out, because their geometry says nothing about a place on the
        // screen.
        for (int i = 0; i < 3; ++i) {
            if (docks[i]->isVisible())
                order.append(i);
        }
        // Sorts by the top edge, so the result is what a user sees. With dock 1 moved below the
        // others it is {0, 2, 1}.
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return docks[a]->geometry().top() < docks[b]->geometry().top(); });
        return order;
    }
};

} // namespace

// Each test function builds its own tab window, so no state passes from one to the next and they
// can run in any order.
class FrameTabWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void menusHoldHiddenActions_data();
    void menusHoldHiddenActions();
    void actionTextsAndShortcuts_data();
    void actionTextsAndShortcuts();
    void shortcutsWorkWhileTheTabIsShown_data();
    void shortcutsWorkWhileTheTabIsShown();
    void unknownIdsGiveNull();
    void contentOrder_data();
    void contentOrder();
    void contentTopBottomOnce();
    void docksNeedInnerMainWindow();
    void sideButtonsInAddOrder();
    void dockShownAgainReturnsToListOrder_data();
    void dockShownAgainReturnsToListOrder();
    void fourthDockTurnsReplacementOff();
};

// The counts add up to the total checked in the test: 30 + 9 + 6 + 4 + 2 + 3 = 54. An action added
// to a menu changes its row and that total.
void FrameTabWindowTest::menusHoldHiddenActions_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("count");
    QTest::newRow("File") << QStringLiteral("FileMenu") << 30;
    QTest::newRow("Measurement") << QStringLiteral("MeasurementMenu") << 9;
    QTest::newRow("Display") << QStringLiteral("DisplayMenu") << 6;
    QTest::newRow("View") << QStringLiteral("ViewMenu") << 4;
    QTest::newRow("Config") << QStringLiteral("ConfigMenu") << 2;
    QTest::newRow("Help") << QStringLiteral("HelpMenu") << 3;
}

void FrameTabWindowTest::menusHoldHiddenActions()
{
    QFETCH(QString, menu);
    QFETCH(int, count);
    TabWindow tab;
    QMenu *found = tab.findMenu(menu.toStdString());
    QVERIFY(found);
    QCOMPARE(found->actions().size(), count);
    // A new tab shows none of its actions; whoever uses one has to make it visible first, as the
    // shortcut test does with Save.
    for (QAction *action : found->actions())
        QVERIFY(!action->isVisible());
    // Counts over getMenu() where the lines above used findMenu(), so both ways of reaching the
    // menus are covered.
    QCOMPARE(actionsOf(tab).size(), 54);
}

void FrameTabWindowTest::actionTextsAndShortcuts_data()
{
    QTest::addColumn<QString>("menu");
    // Ids count from 1 in the order of the menu, so id 16 is the action at index 15. Moving an
    // action in its menu changes its id.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");

    QTest::newRow("File 1") << QStringLiteral("FileMenu") << 1 << QStringLiteral("NewMaterialSetQaqrkuOqbv") << QKeySequence();
    // A standard key stands for the platform's own binding, so the row holds wherever the test
    // runs.
    QTest::newRow("File 2 open") << QStringLiteral("FileMenu") << 2 << QStringLiteral("TheImportMaterialAWcDQomDmM")
                                 << QKeySequence(QKeySequence::Open);
    QTest::newRow("File 16 save") << QStringLiteral("FileMenu") << 16 << QStringLiteral("Save") << QKeySequence(QKeySequence::Save);
    QTest::newRow("File 17 save as") << QStringLiteral("FileMenu") << 17 << QStringLiteral("SaveThePictureAsOnVyMtEt")
                                     << QKeySequence(QKeySequence::SaveAs);
    // Quit's shortcut is the main window's to set.
    QTest::newRow("File 30") << QStringLiteral("FileMenu") << 30 << QStringLiteral("QuitClient") << QKeySequence();
    QTest::newRow("Measurement 9") << QStringLiteral("MeasurementMenu") << 9 << QStringLiteral("TemperatureMeasuremefvffvjoS")
                                   << QKeySequence();
    QTest::newRow("Display 2") << QStringLiteral("DisplayMenu") << 2 << QStringLiteral("AGC") << QKeySequence();
    QTest::newRow("View 1 full screen") << QStringLiteral("ViewMenu") << 1 << QStringLiteral("FullScreen")
                                        << QKeySequence(QKeySequence::FullScreen);
    QTest::newRow("View 4") << QStringLiteral("ViewMenu") << 4 << QStringLiteral("FoldAllhQBjnUhbYo") << QKeySequence();
    QTest::newRow("Config 2") << QStringLiteral("ConfigMenu") << 2 << QStringLiteral("YExzPoCoVjODPokuyw") << QKeySequence();
    QTest::newRow("Help 3") << QStringLiteral("HelpMenu") << 3 << QStringLiteral("About") << QKeySequence();
}

void FrameTabWindowTest::actionTextsAndShortcuts()
{
    QFETCH(QString, menu);
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);

    TabWindow tab;
    QMenu *found = tab.findMenu(menu.toStdString());
    QVERIFY(found);
    // value() gives null for an index outside the list, which the next check reports, where at()
    // would stop the program.
    QAction *action = found->actions().value(id - 1);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    // Without a tool tip of its own a QAction derives one from its text, less mnemonic marks and
    // trailing dots. Equality therefore also needs a text free of those, or a tool tip set to
    // match.
    QCOMPARE(action->toolTip(), text);
    QCOMPARE(action->shortcut(), shortcut);
}

// The shortcut must fire only with both conditions true; the other two rows turn off one of them
// each.
void FrameTabWindowTest::shortcutsWorkWhileTheTabIsShown_data()
{
    QTest::addColumn<bool>("tabShown");
    QTest::addColumn<bool>("actionShown");
    QTest::addColumn<int>("triggers");
    QTest::newRow("shown tab, used action") << true << true << 1;
    QTest::newRow("hidden tab") << false << true << 0;
    QTest::newRow("action nobody uses") << true << false << 0;
}

// The menus pop up from the title bar, away from the window, yet Ctrl+S
// in the window saves while the tab is the one shown.
void FrameTabWindowTest::shortcutsWorkWhileTheTabIsShown()
{
    QFETCH(bool, tabShown);
    QFETCH(bool, actionShown);
    QFETCH(int, triggers);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tab = new TabWindow;
    // Sits beside the tab, not in it. With the focus here the shortcut works only if it reaches
    // beyond the tab's own widgets to the whole window.
    auto *field = new QPushButton(QStringLiteral("focus"));
    layout->addWidget(tab);
    layout->addWidget(field);
    tab->setContentWidget(new QLabel(QStringLiteral("work area")), 0);
    QAction *save = tab->getAction<TabWindow::FileMenu>(16);
    // Actions start hidden, and Qt doesn't trigger the shortcut of a hidden action.
    save->setVisible(actionShown);
    QSignalSpy triggered(save, &QAction::triggered);
    window.show();
    // Comes after window.show(), so the hidden case is a tab out of sight in a window that is
    // open.
    tab->setVisible(tabShown);
    window.activateWindow();
    // Qt matches window shortcuts against the active window, so a key sent earlier could be lost
    // and the rows expecting 0 would pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(triggered.count(), triggers);
}

// Tries both ends of the valid range: 1 and 30 exist in the file menu, while 0 and 31 don't. A
// menu's range is its own, so 4 is already too high for the help menu.
void FrameTabWindowTest::unknownIdsGiveNull()
{
    TabWindow tab;
    QVERIFY(tab.getAction<TabWindow::FileMenu>(1));
    QVERIFY(tab.getAction<TabWindow::FileMenu>(30));
    QVERIFY(!tab.getAction<TabWindow::FileMenu>(0));
    QVERIFY(!tab.getAction<TabWindow::FileMenu>(31));
    QVERIFY(!tab.getAction<TabWindow::HelpMenu>(4));
    QVERIFY(!tab.getAction<TabWindow::ConfigMenu>(-1));
    QVERIFY(!tab.findMenu("NoSuchMenu"));
    QCOMPARE(tab.getAction<TabWindow::ViewMenu>(2)->text(), QStringLiteral("RestoreTheDefaultLayoJREpPhi"));
    // The menu is picked by the template type; even 42 as argument still gives the display menu.
    QCOMPARE(tab.getMenu<TabWindow::DisplayMenu>(42), tab.findMenu("DisplayMenu"));
}

// Covers both modes with the top widget set before and after the content, since the order of the
// calls must not change the order on screen.
void FrameTabWindowTest::contentOrder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("topFirst");
    QTest::newRow("plain, top first") << 0 << true;
    QTest::newRow("plain, content first") << 0 << false;
    QTest::newRow("docks, top first") << 1 << true;
    QTest::newRow("docks, content first") << 1 << false;
}

void FrameTabWindowTest::contentOrder()
{
    QFETCH(int, mode);
    QFETCH(bool, topFirst);
    TabWindow tab;
    auto *top = new QLabel(QStringLiteral("top"));
    auto *content = new QLabel(QStringLiteral("content"));
    auto *bottom = new QLabel(QStringLiteral("bottom"));
    if (topFirst)
        QVERIFY(tab.setTopWidget(top));
    QVERIFY(tab.setContentWidget(content, mode));
    if (!topFirst)
        QVERIFY(tab.setTopWidget(top));
    QVERIFY(tab.setBottomWidget(bottom));

    QCOMPARE(tab.contentWidget(), content);
    // Only mode 1 has an inner main window; in mode 0 mainWindow() stays null.
    QCOMPARE(tab.mainWindow() != nullptr, mode == 1);
    tab.resize(800, 600);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // In mode 1 the content lies inside the inner main window, so its own geometry() would be
    // relative to another parent. mapTo() brings it into the tab's coordinates.
    const int contentTop = content->mapTo(&tab, QPoint(0, 0)).y();
    // QRect::bottom() is the last row inside the widget, so a strict "less than" allows the two to
    // touch but not to share a row.
    QVERIFY(top->geometry().bottom() < contentTop);
    // The mapped point is the first row below the content, hence "at most": content from 30 with
    // height 500 gives 530, and the bottom widget may start right there.
    QVERIFY(content->mapTo(&tab, QPoint(0, content->height())).y() <= bottom->geometry().top());
    if (mode == 1) {
        auto *bar = tab.findChild<QFrame *>(QStringLiteral("DockBar"));
        QVERIFY(bar);
        QCOMPARE(bar->width(), 48);
        // The bar with the dock buttons stands to the right of the main window, so outside the
        // area the docks can use.
        QVERIFY(bar->geometry().left() >= tab.mainWindow()->geometry().right());
    }
}

// Each place can be filled once. Labels meant to be refused get the tab as parent, so that they
// are destroyed with it although no layout takes them; the accepted ones start without a parent.
void FrameTabWindowTest::contentTopBottomOnce()
{
    TabWindow tab;
    QVERIFY(!tab.setContentWidget(nullptr, 0));
    QVERIFY(!tab.setContentWidget(new QLabel(&tab), 2));
    // The refused calls, one with a null widget and one with mode 2, must leave nothing half set
    // up, or the valid call that follows would be refused too.
    QVERIFY(!tab.mainWindow());
    QVERIFY(!tab.contentWidget());
    QVERIFY(tab.setContentWidget(new QLabel, 1));
    QVERIFY(!tab.setContentWidget(new QLabel(&tab), 1));
    QVERIFY(!tab.setContentWidget(new QLabel(&tab), 0));
    QVERIFY(tab.setTopWidget(new QLabel));
    QVERIFY(!tab.setTopWidget(new QLabel(&tab)));
    QVERIFY(tab.setBottomWidget(new QLabel));
    QVERIFY(!tab.setBottomWidget(new QLabel(&tab)));
}

// A dock is refused before there is content and also with plain content of mode 0. The same local
// dock serves both attempts, as a refused one stays with the caller.
void FrameTabWindowTest::docksNeedInnerMainWindow()
{
    TabWindow plain;
    QDockWidget dock;
    QVERIFY(!plain.addDockWidget(&dock, QIcon(), QString()));
    QVERIFY(plain.setContentWidget(new QLabel, 0));
    QVERIFY(!plain.addDockWidget(&dock, QIcon(), QString()));

    TabWindow docked;
    QVERIFY(docked.setContentWidget(new QLabel, 1));
    QVERIFY(!docked.addDockWidget(nullptr, QIcon(), QString()));
    auto *dockWidget = new QDockWidget(QStringLiteral("Results"));
    DockHeader *header = docked.addDockWidget(dockWidget, QIcon(), QStringLiteral("tip"));
    QVERIFY(header);
    // The returned header is the dock's title bar and takes its title from the dock; the text
    // passed to addDockWidget() is used for the button's tool tip instead.
    QCOMPARE(dockWidget->titleBarWidget(), header);
    QCOMPARE(header->title(), QStringLiteral("Results"));
    QCOMPARE(dockWidget->minimumSize(), QSize(288, 80));
    QCOMPARE(dockWidget->allowedAreas(), Qt::RightDockWidgetArea);
    QCOMPARE(docked.mainWindow()->dockWidgetArea(dockWidget), Qt::RightDockWidgetArea);
    QVERIFY(header->buddyButton());
    // start() and the tests below show and hide docks through the button's checked state, which a
    // button that isn't checkable would ignore.
    QVERIFY(header->buddyButton()->isCheckable());
}

void FrameTabWindowTest::sideButtonsInAddOrder()
{
    AnalysisLikeTab form;
    QVERIFY(form.start());
    auto *bar = form.tab.findChild<QFrame *>(QStringLiteral("DockBar"));
    auto *layout = qobject_cast<QVBoxLayout *>(bar->layout());
    // Three buttons and the spacer after them, which is checked at index 3.
    QCOMPARE(layout->count(), 4);
    // One row above the contents, so the first button is held to the same rule as the others: each
    // starts right under the last. With contents from 0 this is -1, and buttons of 48 start at 0,
    // 48 and 96.
    int lastBottom = bar->contentsRect().top() - 1;
    for (int i = 0; i < 3; ++i) {
        auto *button = qobject_cast<QPushButton *>(layout->itemAt(i)->widget());
        QCOMPARE(button, form.headers[i]->buddyButton());
        QCOMPARE(button->toolTip(), form.docks[i]->windowTitle());
        QCOMPARE(button->size(), QSize(48, 48));
        QCOMPARE(button->iconSize(), QSize(48, 48));
        QCOMPARE(button->geometry().top(), lastBottom + 1);
        lastBottom = button->geometry().bottom();
    }
    QVERIFY(layout->itemAt(3)->spacerItem());
}

// `expected` lists the shown docks from top to bottom. It is the order in which they were added,
// less those still hidden, wherever the dock was before it was hidden.
void FrameTabWindowTest::dockShownAgainReturnsToListOrder_data()
{
    QTest::addColumn<int>("movedToBottom"); // a dock the user dragged below the others, or -1
    QTest::addColumn<QList<int>>("hide");
    QTest::addColumn<int>("showAgain");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("middle") << -1 << QList<int>{1} << 1 << QList<int>{0, 1, 2};
    QTest::newRow("first") << -1 << QList<int>{0} << 0 << QList<int>{0, 1, 2};
    QTest::newRow("last") << -1 << QList<int>{2} << 2 << QList<int>{0, 1, 2};
    QTest::newRow("moved middle") << 1 << QList<int>{1} << 1 << QList<int>{0, 1, 2};
    QTest::newRow("moved first") << 0 << QList<int>{0} << 0 << QList<int>{0, 1, 2};
    // Dock 0 was moved to the bottom, then 0 and 1 are hidden, which leaves 2. Shown again, 0 must
    // go above 2 and not back to where it was dragged.
    QTest::newRow("moved first of two hidden") << 0 << QList<int>{0, 1} << 0 << QList<int>{0, 2};
    // Here the dock before it is the only one left: 1 returns below 0 while 2 stays hidden.
    QTest::newRow("moved middle of two hidden") << 1 << QList<int>{1, 2} << 1 << QList<int>{0, 1};
    QTest::newRow("moved middle above last") << 1 << QList<int>{0, 1} << 1 << QList<int>{1, 2};
}

void FrameTabWindowTest::dockShownAgainReturnsToListOrder()
{
    QFETCH(int, movedToBottom);
    QFETCH(QList<int>, hide);
    QFETCH(int, showAgain);
    QFETCH(QList<int>, expected);

    AnalysisLikeTab form;
    QVERIFY(form.start());
    QCOMPARE(form.shownOrder(), (QList<int>{0, 1, 2}));
    if (movedToBottom >= 0) {
        // Stands in for the user's drag: splitDockWidget() puts its second dock below the first.
        // Moving dock 1 under dock 2 turns {0, 1, 2} into {0, 2, 1}.
        form.tab.mainWindow()->splitDockWidget(form.docks[2], form.docks[movedToBottom], Qt::Vertical);
        QTRY_COMPARE(form.shownOrder().last(), movedToBottom);
    }
    for (int index : hide) {
        form.headers[index]->buddyButton()->setChecked(false);
        // Each dock has to be hidden before the next button is touched, so the docks leave in the
        // listed order and the last step starts from a known layout.
        QTRY_VERIFY(form.docks[index]->isHidden());
    }
    form.headers[showAgain]->buddyButton()->setChecked(true);
    QTRY_VERIFY(form.docks[showAgain]->isVisible());
    // Retried, since a dock can be visible before it has reached its final place.
    QTRY_COMPARE(form.shownOrder(), expected);
}

// With a fourth dock in the tab, placeDockBack() must do nothing, while the buttons go on showing
// and hiding docks.
void FrameTabWindowTest::fourthDockTurnsReplacementOff()
{
    AnalysisLikeTab form;
    auto *fourth = new QDockWidget(QStringLiteral("Fourth"));
    DockHeader *fourthHeader = form.tab.addDockWidget(fourth, QIcon(), QStringLiteral("Fourth"));
    QVERIFY(form.start());
    // The fixture knows only its own three headers, so the fourth is checked and started here by
    // hand, again after the window is exposed.
    fourthHeader->buddyButton()->setChecked(true);
    QVERIFY(fourthHeader->startStateMachine());
    QTRY_VERIFY(fourth->isVisible());

    form.headers[0]->buddyButton()->setChecked(false);
    QTRY_VERIFY(form.docks[0]->isHidden());
    const QRect before = form.tab.mainWindow()->geometry();
    // Called directly on a hidden dock, so that its effect is seen apart from what the button
    // does.
    form.tab.placeDockBack(form.docks[0]);
    // Nothing moved: the dock is still hidden and no split happened.
    QVERIFY(form.docks[0]->isHidden());
    QCOMPARE(form.tab.mainWindow()->geometry(), before);
    // The dock can still be brought back by its button; only its visibility is checked, not its
    // position.
    form.headers[0]->buddyButton()->setChecked(true);
    QTRY_VERIFY(form.docks[0]->isVisible());
}

// Supplies main() with a QApplication, which widgets need, and runs the private slots above.
QTEST_MAIN(FrameTabWindowTest)
#include "tst_frame_tabwindow.moc"
