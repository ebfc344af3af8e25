/*
 * Drives the analysis tool bar as a user and the work area would, and reads what it sends back. A
 * test registers a picture, builds the tool bar in a window, passes the picture's id to
 * onUpdateToolBar, then clicks buttons, triggers menu entries or changes the combos and compares
 * recorded signals. No work area is present, so tests report its mode changes themselves or wire
 * the mode signal back into the tool bar. Dialogs and popup menus are answered by handlers, so no
 * test waits for input. Temperature unit, modal log and handlers are global and are reset around
 * each test.
 */
#include "ToolBarFixture.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/DrawPtToolButton.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using Ovrana::PseudoColorMode;
using Ovrana::TabWindow;
using Ovrana::ToolBar;
using namespace toolBarFixture;

namespace {

// Finds a control by object name, which makes those names part of what the tests rely on. An
// unknown name gives null.
QAbstractButton *button(ToolBar &bar, const char *name)
{
    return bar.findChild<QAbstractButton *>(QLatin1String(name));
}

QDoubleSpinBox *edit(ToolBar &bar, const char *name)
{
    return bar.findChild<QDoubleSpinBox *>(QLatin1String(name));
}

TesselControl::CBaseComboBox *combo(ToolBar &bar, const char *name)
{
    return bar.findChild<TesselControl::CBaseComboBox *>(QLatin1String(name));
}

// Takes the first argument of each recorded signal as an int, in order of emission. It serves the
// work mode and the display mode signals alike.
QList<int> modes(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &call : spy)
        values << call.at(0).toInt();
    return values;
}

// The caller has to make sure that emission i exists, usually by comparing the count first.
PseudoColorMode record(const QSignalSpy &spy, int i)
{
    return spy.at(i).at(0).value<PseudoColorMode>();
}

// The refusals shown so far.
int refusals()
{
    int count = 0;
    for (const TesselControl::ModalLogEntry &entry : TesselControl::modalLog())
        count += entry.text == ToolBar::tr("TheNumberOfRulesReachesAnUpperLimit");
    return count;
}

// The tool bar in a window, as the analysis window holds it, set up with a
// tab window and shown.
struct Bar
{
    QWidget window;
    TabWindow tab;
    ToolBar *bar = new ToolBar(&window);

    explicit Bar(bool withTab = true)
    {
        // Called once, before the window is shown. A null tab window is a supported case, with its
        // own test.
        bar->initMenuActions(withTab ? &tab : nullptr);
        window.resize(1491, 50);
        window.show();
    }
    ToolBar &operator*() { return *bar; }
    ToolBar *operator->() { return bar; }
};

} // namespace

// Each slot builds its own pictures and tool bar, so the tests do not depend on their order.
class ToolBarTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void frameAndMenus();
    void withoutTabWindow();
    void workModes_data();
    void workModes();
    void ruleLimit();
    void activeToolClickedAgain();
    void pointToolSingleAndDoubleClick();
    void temperatureDifference_data();
    void temperatureDifference();
    void noRadiometricPicture_data();
    void noRadiometricPicture();
    void refreshOverLimit_data();
    void refreshOverLimit();
    void allButtonsEnabled();
    void paletteMemory();
    void fahrenheitBounds();
    void boundCorrection_data();
    void boundCorrection();
    void hoverPreview();
    void paletteMenu();
    void defaultBounds();
    void displayModes_data();
    void displayModes();
    void inputRange();
    void colourTag();
    void commands();
};

// Runs before each test and each data row. Clearing the log here lets refusals count from zero.
void ToolBarTest::init()
{
    Ovrana::InternationalSetting().setTempUnit(0);
    TesselControl::clearModalLog();
}

// Runs after a failed test too. The unit is a stored setting and would carry over into later
// tests, and the handlers may hold references to locals of the test that has just returned.
void ToolBarTest::cleanup()
{
    Ovrana::InternationalSetting().setTempUnit(0);
    TesselControl::setSuppressedModalHandler({});
    TesselControl::setSuppressedMenuHandler({});
}

// Checks the state right after construction, before a picture is shown: sizes, start values, the
// order of tools and combo entries, and the entries placed in the tab window's menus.
void ToolBarTest::frameAndMenus()
{
    Bar bar;
    QCOMPARE(bar->size(), QSize(1491, 50));
    QCOMPARE(bar->minimumHeight(), 50);
    QCOMPARE(bar->maximumHeight(), 50);
    QCOMPARE(bar->materialIndex(), -1);
    QCOMPARE(bar->workMode(), 0);
    // 22 is the palette number for none. It stands in the menu but has no entry in the combo.
    QCOMPARE(bar->pseudoColor(), 22);
    QVERIFY(!edit(*bar, "m_pMinTempEdit")->isVisible());
    QVERIFY(!edit(*bar, "m_pMaxTempEdit")->isVisible());
    QVERIFY(!bar->findChild<QFrame *>(QStringLiteral("m_pMaxMinLine"))->isVisible());
    QCOMPARE(button(*bar, "m_pDrawTempDiffRuleBtn")->toolTip(), QStringLiteral("Delta"));
    QCOMPARE(button(*bar, "m_pArrowModeBtn")->toolTip(), ToolBar::tr("RBxVoafXsFOEAhaIFT"));

    // The tool group in its order, every tool 32 high.
    const QList<QAbstractButton *> tools = bar->toolGroup()->buttons();
    const char *const order[] = {"m_pArrowModeBtn",     "m_pDrawPtRuleBtn",        "m_pDrawLineRuleBtn",
                                 "m_pDrawFoldLineRuleBtn", "m_pDrawRectRuleBtn",   "m_pDrawEllipseRuleBtn",
                                 "m_pDrawPolygonRuleBtn", "m_pDrawTempDiffRuleBtn", "m_pDelRuleBtn"};
    QCOMPARE(tools.size(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(tools.at(i)->objectName(), QLatin1String(order[i]));
        QCOMPARE(tools.at(i)->height(), 32);
        QVERIFY(tools.at(i)->width() <= 32);
    }

    // Palette combo: 22 entries in the combo order, display modes 0 to 5.
    TesselControl::CBaseComboBox *palettes = combo(*bar, "m_pPseudoColorCob");
    QCOMPARE(palettes->count(), 22);
    // Row and palette number differ: row 0 holds 19 and row 7 holds 0. Code that selects a palette
    // has to search by item data instead of using the number as a row.
    const int numbers[] = {19, 20, 21, 16, 15, 17, 18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 22; ++i)
        QCOMPARE(palettes->itemData(i).toInt(), numbers[i]);
    QCOMPARE(palettes->itemText(0), ToolBar::tr("HighTemperatureFocusZuWNKiXU"));
    TesselControl::CBaseComboBox *showModes = combo(*bar, "m_pShowModeCob");
    QCOMPARE(showModes->count(), 6);
    QCOMPARE(showModes->itemText(2), ToolBar::tr("TheFusion") + QLatin1Char('2'));

    // The drawing entries stand above Measurement entry 1, in this order.
    QMenu *measurement = bar.tab.getMenu<TabWindow::MeasurementMenu>();
    const QList<QAction *> entries = measurement->actions();
    // The drawing entries are looked for as one unbroken run from the point entry on, so entries
    // of other components may stand before or after them.
    const int first = entries.indexOf(bar->drawAction(2));
    QVERIFY(first >= 0);
    const QList<QAction *> expected = {bar->drawAction(2), bar->drawAction(3), bar->drawAction(4),
                                       bar->drawAction(7), bar->drawAction(5), bar->drawAction(6),
                                       bar->drawAction(8), bar->drawAction(-1),
                                       bar.tab.getAction<TabWindow::MeasurementMenu>(1)};
    QCOMPARE(entries.mid(first, expected.size()), expected);
    QCOMPARE(bar->drawAction(2)->text(), ToolBar::tr("TheCustomPointXxcMEBunXwYHVn "));
    QCOMPARE(bar->drawAction(5)->data().toInt(), 5);
    QCOMPARE(bar->drawAction(6)->data().toInt(), 6);
    // The button's menu holds the same action objects as the Measurement menu, so state and
    // triggers are shared between the two places.
    QCOMPARE(bar->ellipseMenu()->actions(), (QList<QAction *>{bar->drawAction(5), bar->drawAction(6)}));
    QAction *select = bar.tab.getAction<TabWindow::MeasurementMenu>(1);
    QVERIFY(select->isVisible() && select->isCheckable() && select->isChecked());
    QAction *clear = bar.tab.getAction<TabWindow::MeasurementMenu>(4);
    QVERIFY(clear->isVisible() && !clear->isCheckable());

    // File and Display entries, the palette and display-mode submenus.
    for (int id : {16, 17, 18, 28})
        QVERIFY(bar.tab.getAction<TabWindow::FileMenu>(id)->isVisible());
    QAction *paletteEntry = bar.tab.getAction<TabWindow::DisplayMenu>(1);
    QVERIFY(paletteEntry->isVisible() && !paletteEntry->isEnabled());
    // The 22 palettes of the combo and, in front of them, none.
    QCOMPARE(paletteEntry->menu()->actions().size(), 23);
    QCOMPARE(paletteEntry->menu()->actions().first()->data().toInt(), 22);
    QCOMPARE(bar.tab.getAction<TabWindow::DisplayMenu>(4)->menu()->actions().size(), 6);

    // The more menu: matrix export, picture export, adjustment, colours.
    const QList<QAction *> more = {bar.tab.getAction<TabWindow::FileMenu>(19),
                                   bar.tab.getAction<TabWindow::FileMenu>(18),
                                   bar.tab.getAction<TabWindow::DisplayMenu>(5),
                                   bar.tab.getAction<TabWindow::MeasurementMenu>(5)};
    // The order matters beyond looks: the commands test picks the first entry and expects the
    // matrix export.
    QCOMPARE(bar->moreMenu()->actions(), more);
    for (QAction *action : more)
        QVERIFY(action->isVisible() && !action->icon().isNull());
}

// Without a tab window the tool bar must still follow a picture and offer its own drawing actions,
// while the menus it would have filled stay empty.
void ToolBarTest::withoutTabWindow()
{
    Pictures pictures;
    const int id = pictures.add(camera());
    Bar bar(false);
    QSignalSpy spy(bar.bar, &ToolBar::signalWorkModeSelected);
    bar->onUpdateToolBar(id, 0);
    QCOMPARE(bar->materialIndex(), id);
    // The ellipse menu still offers circle and ellipse.
    bar->drawAction(6)->trigger();
    QCOMPARE(modes(spy), QList<int>{6});
    QCOMPARE(bar->moreMenu()->actions().size(), 0);
    // The tab window of the helper was never passed on, so its palette entry has no submenu.
    QVERIFY(!bar.tab.getAction<TabWindow::DisplayMenu>(1)->menu());
}

void ToolBarTest::workModes_data()
{
    QTest::addColumn<QString>("control"); // a button's name, or "action:N" for a drawing entry
    QTest::addColumn<int>("mode");
    QTest::newRow("select") << "m_pArrowModeBtn" << 0;
    QTest::newRow("delete") << "m_pDelRuleBtn" << 1;
    QTest::newRow("point") << "m_pDrawPtRuleBtn" << 2;
    QTest::newRow("line") << "m_pDrawLineRuleBtn" << 3;
    QTest::newRow("polyline") << "m_pDrawFoldLineRuleBtn" << 4;
    QTest::newRow("circle") << "action:5" << 5;
    QTest::newRow("ellipse") << "action:6" << 6;
    QTest::newRow("rectangle") << "m_pDrawRectRuleBtn" << 7;
    QTest::newRow("polygon") << "m_pDrawPolygonRuleBtn" << 8;
    QTest::newRow("point entry") << "action:2" << 2;
    QTest::newRow("line entry") << "action:3" << 3;
    QTest::newRow("polygon entry") << "action:8" << 8;
    // The prefix menu: stands for an entry of the Measurement menu, given by its id there and not
    // by the work mode.
    QTest::newRow("delete entry") << "menu:2" << 1;
    QTest::newRow("circle from the button's menu") << "popup:5" << 5;
    QTest::newRow("ellipse from the button's menu") << "popup:6" << 6;
    // A click in the middle of the button, away from its menu arrow, starts the circle.
    QTest::newRow("circle button") << "m_pDrawEllipseRuleBtn" << 5;
}

// Reaches each work mode by the given route and expects one signal with the mode, no refusal and
// the matching checked tool. The select row shows that clicking select sends 0 even though it is
// the mode at the start.
void ToolBarTest::workModes()
{
    QFETCH(QString, control);
    QFETCH(int, mode);
    Pictures pictures;
    const int id = pictures.add(camera());
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    QSignalSpy spy(bar.bar, &ToolBar::signalWorkModeSelected);
    if (control.startsWith(QLatin1String("action:")))
        bar->drawAction(control.mid(7).toInt())->trigger();
    else if (control.startsWith(QLatin1String("popup:"))) {
        // What follows the prefix is the number: popup:5 cut after 6 characters leaves 5.
        QAction *chosen = bar->drawAction(control.mid(6).toInt());
        // Answers the popup menu with the chosen action, as if the user had picked it, so the
        // click below returns instead of waiting in the menu.
        TesselControl::setSuppressedMenuHandler([chosen](QMenu *) { return chosen; });
        // The menu's arrow in the button's bottom-right corner.
        QAbstractButton *ellipse = button(*bar, "m_pDrawEllipseRuleBtn");
        // The place of the click decides: 3 pixels from the corner hits the arrow, while the
        // default centre would start the circle at once.
        QTest::mouseClick(ellipse, Qt::LeftButton, Qt::NoModifier, QPoint(ellipse->width() - 3, ellipse->height() - 3));
        TesselControl::setSuppressedMenuHandler({});
    } else if (control.startsWith(QLatin1String("menu:")))
        bar.tab.getAction<TabWindow::MeasurementMenu>(control.mid(5).toInt())->trigger();
    else
        QTest::mouseClick(button(*bar, control.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(modes(spy), QList<int>{mode});
    QCOMPARE(refusals(), 0);
    // The chosen tool is the checked one.
    QAbstractButton *checked = bar->toolGroup()->checkedButton();
    // Indexed by work mode. Modes 5 and 6 name the same button because circle and ellipse share
    // it.
    const char *expected[] = {"m_pArrowModeBtn",   "m_pDelRuleBtn",      "m_pDrawPtRuleBtn",
                              "m_pDrawLineRuleBtn", "m_pDrawFoldLineRuleBtn", "m_pDrawEllipseRuleBtn",
                              "m_pDrawEllipseRuleBtn", "m_pDrawRectRuleBtn", "m_pDrawPolygonRuleBtn"};
    QVERIFY(checked);
    QCOMPARE(checked->objectName(), QLatin1String(expected[mode]));
}

// The limit counts rule 0 as well. At 32 rules, 31 of them drawn, one more is allowed; at 33 the
// next drawing tool is refused with a dialog and the tool bar goes back to select.
void ToolBarTest::ruleLimit()
{
    Pictures pictures;
    const int id = pictures.add(camera());
    Ovrana::IRTakedMaterial *picture = pictures.picture(id);
    fillRules(picture, 32); // rule 0 and 31 drawn rules
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    QSignalSpy spy(bar.bar, &ToolBar::signalWorkModeSelected);
    // Start values that a shown dialog overwrites, so the comparisons below also prove that the
    // handler ran.
    int size = -1;
    QWidget *parent = nullptr;
    TesselControl::setSuppressedModalHandler([&size, &parent](QDialog *dialog) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog)) {
            size = tip->dialogSize();
            parent = tip->parentWidget();
        }
    });

    // A tool still starts; the work area inserts the 32nd rule and resets.
    QVERIFY(bar->canAddRule());
    QTest::mouseClick(button(*bar, "m_pDrawRectRuleBtn"), Qt::LeftButton);
    // Plays the part of the work area, which reports the mode it has entered. The signal is not
    // wired back in this test, so each report is made by hand.
    bar->onCenterWorkAreaModeChanged(7);
    // Ids that are already taken are refused, so this call adds just the one missing rule.
    fillRules(picture, 33);
    bar->onResetDrawTool();
    bar->onCenterWorkAreaModeChanged(0);
    QCOMPARE(modes(spy), (QList<int>{7, 0}));
    QCOMPARE(refusals(), 0);

    // The next click is refused and falls back to select.
    QVERIFY(!bar->canAddRule());
    QTest::mouseClick(button(*bar, "m_pDrawLineRuleBtn"), Qt::LeftButton);
    // The refused click sends 0 and not 3: the work area is told to select, and no drawing mode
    // ever starts.
    QCOMPARE(modes(spy), (QList<int>{7, 0, 0}));
    QCOMPARE(refusals(), 1);
    QCOMPARE(size, 0);
    // The dialog belongs to the window around the tool bar, not to the tool bar itself.
    QCOMPARE(parent, &bar.window);
    QCOMPARE(bar->toolGroup()->checkedButton(), button(*bar, "m_pArrowModeBtn"));

    // The ellipse menu refuses alike.
    bar->drawAction(5)->trigger();
    QCOMPARE(modes(spy), (QList<int>{7, 0, 0, 0}));
    QCOMPARE(refusals(), 2);
}

void ToolBarTest::activeToolClickedAgain()
{
    Pictures pictures;
    const int id = pictures.add(camera());
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    QSignalSpy spy(bar.bar, &ToolBar::signalWorkModeSelected);
    // The tool bar echoes what the work area reports.
    connect(bar.bar, &ToolBar::signalWorkModeSelected, bar.bar, &ToolBar::onCenterWorkAreaModeChanged);

    QTest::mouseClick(button(*bar, "m_pDrawLineRuleBtn"), Qt::LeftButton);
    QTest::mouseClick(button(*bar, "m_pDrawLineRuleBtn"), Qt::LeftButton);
    // The second click on the active tool switches it off, so it sends 0 instead of another 3.
    QCOMPARE(modes(spy), (QList<int>{3, 0}));
    QCOMPARE(bar->toolGroup()->checkedButton(), button(*bar, "m_pArrowModeBtn"));

    // Circle while the ellipse is active leaves it; circle again starts it.
    spy.clear();
    bar->drawAction(6)->trigger();
    bar->drawAction(5)->trigger();
    bar->drawAction(5)->trigger();
    // The ellipse starts with 6. Circle then meets an active tool on the shared button and sends
    // 0, and the next circle starts from select and sends 5.
    QCOMPARE(modes(spy), (QList<int>{6, 0, 5}));
    QCOMPARE(bar->toolGroup()->checkedButton(), button(*bar, "m_pDrawEllipseRuleBtn"));
}

void ToolBarTest::pointToolSingleAndDoubleClick()
{
    Pictures pictures;
    const int id = pictures.add(camera());
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    // The cast is needed for the flag that tells a lasting point tool from a one-shot one.
    auto *point = qobject_cast<Ovrana::DrawPtToolButton *>(button(*bar, "m_pDrawPtRuleBtn"));
    QVERIFY(point);
    QSignalSpy spy(bar.bar, &ToolBar::signalWorkModeSelected);
    connect(bar.bar, &ToolBar::signalWorkModeSelected, bar.bar, &ToolBar::onCenterWorkAreaModeChanged);

    // Single click: one point, then back to select.
    QTest::mouseClick(point, Qt::LeftButton);
    QVERIFY(!point->m_bKeepPointTool);
    // Called as the work area does after a point is placed. A one-shot tool answers with 0.
    bar->onResetDrawTool();
    QCOMPARE(modes(spy), (QList<int>{2, 0}));

    // Double click: press, release, double click, release as a mouse sends it.
    spy.clear();
    const QPoint centre = point->rect().center();
    QTest::mousePress(point, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(point, Qt::LeftButton, {}, centre);
    // The event is built by hand to follow the exact order of a real mouse, where the double click
    // takes the place of the second press.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, centre, point->mapToGlobal(centre), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(point, &dbl);
    QTest::mouseRelease(point, Qt::LeftButton, {}, centre);
    QVERIFY(point->m_bKeepPointTool);
    // The double click must not count as a click on the active tool, which would send 0 and end
    // the mode it is meant to keep.
    QCOMPARE(modes(spy), QList<int>{2});
    bar->onResetDrawTool();
    bar->onResetDrawTool();
    // With the flag set a reset changes nothing, so points can be placed one after another.
    QCOMPARE(modes(spy), QList<int>{2});
    QCOMPARE(bar->toolGroup()->checkedButton(), point);

    // Any other tool click makes it one-shot again.
    QTest::mouseClick(button(*bar, "m_pDrawLineRuleBtn"), Qt::LeftButton);
    QVERIFY(!point->m_bKeepPointTool);
}

// Enabled and opens are separate columns because the limit does not disable the tool: with four
// difference rules it can still be clicked, but it answers with the refusal.
void ToolBarTest::temperatureDifference_data()
{
    QTest::addColumn<bool>("offlinePicture");
    QTest::addColumn<int>("differences");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("opens");
    QTest::newRow("camera") << false << 0 << false << false;
    QTest::newRow("offline with 1") << true << 1 << true << true;
    QTest::newRow("offline with 3") << true << 3 << true << true;
    QTest::newRow("offline with 4") << true << 4 << true << false;
}

void ToolBarTest::temperatureDifference()
{
    QFETCH(bool, offlinePicture);
    QFETCH(int, differences);
    QFETCH(bool, enabled);
    QFETCH(bool, opens);
    Pictures pictures;
    // The two builders return different pointer types, so one side is cast to the common base to
    // give the conditional a single type.
    const int id = pictures.add(offlinePicture ? static_cast<Ovrana::TakedMaterial *>(offline(differences))
                                               : camera());
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    QAbstractButton *delta = button(*bar, "m_pDrawTempDiffRuleBtn");
    QCOMPARE(delta->isEnabled(), enabled);
    QCOMPARE(bar->drawAction(-1)->isEnabled(), enabled);
    // Locking and unlocking must bring back the state that fits the picture. Plain enabling would
    // leave the tool usable on a camera picture.
    bar->onSetAllBtnEnabled(false);
    bar->onSetAllBtnEnabled(true);
    QCOMPARE(delta->isEnabled(), enabled);
    QCOMPARE(bar->drawAction(-1)->isEnabled(), enabled);
    if (!enabled)
        return;

    QSignalSpy opened(bar.bar, &ToolBar::signalSetTempDiffRule);
    QSignalSpy spy(bar.bar, &ToolBar::signalWorkModeSelected);
    bar->drawAction(-1)->trigger();
    // Three difference rules leave room for a fourth, so the signal goes out. With four, the
    // refusal takes its place.
    QCOMPARE(opened.count(), opens ? 1 : 0);
    QCOMPARE(refusals(), opens ? 0 : 1);
    // No work mode of its own: the tool bar is back in select mode.
    QCOMPARE(modes(spy), QList<int>{0});
    QCOMPARE(bar->toolGroup()->checkedButton(), button(*bar, "m_pArrowModeBtn"));
}

void ToolBarTest::noRadiometricPicture_data()
{
    QTest::addColumn<bool>("plain");
    QTest::newRow("plain JPEG") << true;
    QTest::newRow("unknown taked id") << false;
}

void ToolBarTest::noRadiometricPicture()
{
    QFETCH(bool, plain);
    Pictures pictures;
    const int cameraId = pictures.add(camera());
    const int plainId = pictures.add(plainJpeg());
    Bar bar;
    // Shows a camera picture first, so that the controls are on and the switch really has
    // something to turn off.
    bar->onUpdateToolBar(cameraId, 0);
    QCOMPARE(bar->materialIndex(), cameraId);
    QVERIFY(combo(*bar, "m_pPseudoColorCob")->isVisible());
    QVERIFY(bar.tab.getAction<TabWindow::FileMenu>(28)->isEnabled());
    QSignalSpy spy(bar.bar, &ToolBar::signalWorkModeSelected);
    // 999 was never registered. It must have the same effect as a picture without temperatures.
    bar->onUpdateToolBar(plain ? plainId : 999, 0);

    // The id is not kept, even for the plain picture that does exist in the registry.
    QCOMPARE(bar->materialIndex(), -1);
    QCOMPARE(modes(spy), QList<int>{0});
    for (QAbstractButton *tool : bar->toolGroup()->buttons())
        QVERIFY2(!tool->isEnabled(), qPrintable(tool->objectName()));
    for (const char *name : {"m_pClearRulesBtn", "m_pTagBtn", "m_pSetDisplayBtn", "m_pSaveAsBtn", "m_pSaveBtn",
                             "m_pMoreBtn", "m_pExportReportBtn"})
        QVERIFY2(!button(*bar, name)->isEnabled(), name);
    // The combos are hidden as well as disabled, unlike in the temporary lock, where they stay in
    // view.
    for (const char *name : {"m_pPseudoColorCob", "m_pShowModeCob"})
        QVERIFY(!combo(*bar, name)->isVisible() && !combo(*bar, name)->isEnabled());
    QVERIFY(!edit(*bar, "m_pMinTempEdit")->isVisible());
    QVERIFY(!edit(*bar, "m_pMaxTempEdit")->isVisible());
    for (int mode : {2, 3, 4, 5, 6, 7, 8, -1})
        QVERIFY(!bar->drawAction(mode)->isEnabled());
    for (int id : {16, 17, 18, 19, 28})
        QVERIFY(!bar.tab.getAction<TabWindow::FileMenu>(id)->isEnabled());
    for (int id : {1, 2, 4, 5, 8})
        QVERIFY(!bar.tab.getAction<TabWindow::MeasurementMenu>(id)->isEnabled());
    for (int id : {1, 4, 5})
        QVERIFY(!bar.tab.getAction<TabWindow::DisplayMenu>(id)->isEnabled());
    QCOMPARE(bar->pseudoColor(), 22);

    // A second reset emits nothing: the select button is disabled.
    bar->onResetToolBar();
    QCOMPARE(modes(spy), QList<int>{0});
}

void ToolBarTest::refreshOverLimit_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("refused");
    QTest::newRow("kept point tool") << "m_pDrawPtRuleBtn" << 1;
    QTest::newRow("select") << "m_pArrowModeBtn" << 0;
    QTest::newRow("delete") << "m_pDelRuleBtn" << 0;
}

// Brings the picture over the limit behind the tool bar's back and refreshes. An active drawing
// tool has to be given up, while select and delete add no rule and may stay.
void ToolBarTest::refreshOverLimit()
{
    QFETCH(QString, tool);
    QFETCH(int, refused);
    Pictures pictures;
    const int id = pictures.add(camera());
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    // Clicked while the picture still has room, and before the spy exists, so this click is not
    // among the counted signals.
    QTest::mouseClick(button(*bar, tool.toLatin1().constData()), Qt::LeftButton);
    fillRules(pictures.picture(id), 33);
    QSignalSpy spy(bar.bar, &ToolBar::signalWorkModeSelected);
    bar->onUpdateToolBar(id, 0);
    QCOMPARE(refusals(), refused);
    // One number serves both checks, because a refusal sends exactly one signal, the return to
    // select.
    QCOMPARE(spy.count(), refused);
    if (refused)
        QCOMPARE(bar->toolGroup()->checkedButton(), button(*bar, "m_pArrowModeBtn"));
}

void ToolBarTest::allButtonsEnabled()
{
    Pictures pictures;
    // An offline picture, because a camera picture keeps the difference tool disabled and the
    // check over all tools would fail.
    const int id = pictures.add(offline());
    Bar bar;
    // Entries other components serve (hidden entries stay disabled in Qt).
    for (int id2 : {6, 2})
        bar.tab.getAction<TabWindow::DisplayMenu>(id2)->setVisible(true);
    bar.tab.getAction<TabWindow::FileMenu>(26)->setVisible(true);
    bar.tab.getAction<TabWindow::MeasurementMenu>(9)->setVisible(true);
    bar.tab.getAction<TabWindow::MeasurementMenu>(6)->setVisible(true);
    bar->onUpdateToolBar(id, 0);
    bar->onSetAllBtnEnabled(false);
    for (QAbstractButton *tool : bar->toolGroup()->buttons())
        QVERIFY(!tool->isEnabled());
    QVERIFY(!combo(*bar, "m_pPseudoColorCob")->isEnabled());
    // The lock is temporary, so the combo stays in place and the layout does not jump.
    QVERIFY(combo(*bar, "m_pPseudoColorCob")->isVisible());
    for (int id2 : {26, 16, 28})
        QVERIFY(!bar.tab.getAction<TabWindow::FileMenu>(id2)->isEnabled());
    for (int id2 : {6, 9})
        QVERIFY(!bar.tab.getAction<TabWindow::MeasurementMenu>(id2)->isEnabled());
    QVERIFY(!bar.tab.getAction<TabWindow::DisplayMenu>(2)->isEnabled());
    bar->onSetAllBtnEnabled(true);
    for (QAbstractButton *tool : bar->toolGroup()->buttons())
        QVERIFY(tool->isEnabled());
    QVERIFY(button(*bar, "m_pExportReportBtn")->isEnabled());
    QVERIFY(bar.tab.getAction<TabWindow::DisplayMenu>(6)->isEnabled());
    QVERIFY(bar.tab.getAction<TabWindow::FileMenu>(26)->isEnabled());
    QVERIFY(bar.tab.getAction<TabWindow::MeasurementMenu>(9)->isEnabled());
}

// Leaves a palette with bounds and comes back to it: the bounds of the picture must return, not
// freshly computed ones.
void ToolBarTest::paletteMemory()
{
    Pictures pictures;
    const int id = pictures.add(highlighted(17, 20, 30));
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    TesselControl::CBaseComboBox *palettes = combo(*bar, "m_pPseudoColorCob");
    QCOMPARE(palettes->currentData().toInt(), 17);
    QCOMPARE(bar->pseudoColor(), 17);
    QCOMPARE(edit(*bar, "m_pMinTempEdit")->value(), 20.0);
    QCOMPARE(edit(*bar, "m_pMaxTempEdit")->value(), 30.0);
    QVERIFY(edit(*bar, "m_pMinTempEdit")->isVisible());
    QVERIFY(bar->findChild<QFrame *>(QStringLiteral("m_pMaxMinLine"))->isVisible());

    QSignalSpy spy(bar.bar, &ToolBar::signalPseudoColorChanged);
    palettes->setCurrentIndex(palettes->findData(3));
    QVERIFY(!edit(*bar, "m_pMinTempEdit")->isVisible());
    palettes->setCurrentIndex(palettes->findData(17));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(record(spy, 0).pseudoColor, 3);
    // A palette without bounds sends zeros, not the values still standing in the hidden fields.
    QCOMPARE(record(spy, 0).maxTemp, 0.0f);
    QCOMPARE(record(spy, 0).minTemp, 0.0f);
    QCOMPARE(record(spy, 1).pseudoColor, 17);
    QCOMPARE(record(spy, 1).maxTemp, 30.0f);
    QCOMPARE(record(spy, 1).minTemp, 20.0f);
    QCOMPARE(edit(*bar, "m_pMinTempEdit")->value(), 20.0);
    QCOMPARE(edit(*bar, "m_pMaxTempEdit")->value(), 30.0);
    // The menu follows the combo.
    QCOMPARE(bar->pseudoColorActionGroup()->checkedAction()->data().toInt(), 17);

    // Showing a picture sends nothing back.
    spy.clear();
    bar->onUpdateToolBar(id, 0);
    // Filling the controls from a picture must stay silent, or showing it would look like a change
    // made by the user.
    QCOMPARE(spy.count(), 0);
    // A reset forgets the bounds.
    bar->onResetToolBar();
    QCOMPARE(bar->pseudoColor(), 22);
}

void ToolBarTest::fahrenheitBounds()
{
    // Set before the tool bar is built and the picture shown, so the field starts out in this
    // unit.
    Ovrana::InternationalSetting().setTempUnit(2);
    Pictures pictures;
    const int id = pictures.add(highlighted(20, 0, 0));
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    QDoubleSpinBox *lower = edit(*bar, "m_pMinTempEdit");
    QVERIFY(lower->isVisible());
    QVERIFY(!edit(*bar, "m_pMaxTempEdit")->isVisible());
    // The picture stores 0 degrees Celsius, and 0 * 1.8 + 32 is shown as 32.0.
    QCOMPARE(lower->text(), QStringLiteral("32.0 ") + Ovrana::temperatureUnitText(2));
    QSignalSpy spy(bar.bar, &ToolBar::signalPseudoColorChanged);
    lower->setFocus();
    QTest::keyClick(lower, Qt::Key_Return);
    QVERIFY(spy.count() >= 1);
    QCOMPARE(record(spy, 0).pseudoColor, 20);
    // The signal carries Celsius again, (32 - 32) / 1.8 = 0. A small tolerance covers the float
    // conversion there and back.
    QVERIFY(qAbs(record(spy, 0).minTemp) < 1e-4f);
}

// The picture starts with bounds 30 and 40, and the test types 50 as the lower one. Two palettes
// raise the upper bound to match; the third lets the bounds cross.
void ToolBarTest::boundCorrection_data()
{
    QTest::addColumn<int>("palette");
    QTest::addColumn<double>("upperAfter");
    QTest::newRow("heat preservation is corrected") << 18 << 50.0;
    QTest::newRow("interval is corrected") << 17 << 50.0;
    QTest::newRow("range focus is not") << 21 << 40.0;
}

void ToolBarTest::boundCorrection()
{
    QFETCH(int, palette);
    QFETCH(double, upperAfter);
    Pictures pictures;
    const int id = pictures.add(highlighted(palette, 30, 40));
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    QSignalSpy spy(bar.bar, &ToolBar::signalPseudoColorChanged);
    QDoubleSpinBox *lower = edit(*bar, "m_pMinTempEdit");
    lower->setFocus();
    // Selects the old number so that the typed digits replace it instead of being inserted.
    lower->selectAll();
    QTest::keyClicks(lower, QStringLiteral("50"));
    QTest::keyClick(lower, Qt::Key_Return);
    // The corrected upper bound travels in the same signal. Setting the second field must not send
    // another one.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(edit(*bar, "m_pMaxTempEdit")->value(), upperAfter);
    QCOMPARE(record(spy, 0).pseudoColor, palette);
    QCOMPARE(record(spy, 0).minTemp, 50.0f);
    // For palette 21 the signal carries a lower bound of 50 above an upper bound of 40, so a
    // receiver has to cope with crossed bounds.
    QCOMPARE(double(record(spy, 0).maxTemp), upperAfter);
}

void ToolBarTest::hoverPreview()
{
    Pictures pictures;
    const int id = pictures.add(camera());
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    TesselControl::CBaseComboBox *palettes = combo(*bar, "m_pPseudoColorCob");
    QCOMPARE(palettes->currentData().toInt(), 3);
    QSignalSpy spy(bar.bar, &ToolBar::signalPseudoColorChanged);
    QAbstractItemView *list = palettes->view();
    // The view's signal is sent by hand in place of moving the mouse. Rows 0, 1 and 2 hold
    // palettes 19, 20 and 21.
    for (int row : {0, 1, 2})
        emit list->entered(list->model()->index(row, 0));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(record(spy, 0).pseudoColor, 19);
    QCOMPARE(record(spy, 1).pseudoColor, 20);
    QCOMPARE(record(spy, 2).pseudoColor, 21);
    // The preview changes the fields as well: the last palette entered, 21, has an upper bound.
    QVERIFY(edit(*bar, "m_pMaxTempEdit")->isVisible());

    QEvent leave(QEvent::Leave);
    // Leaving the list without a choice ends the preview, so the picture's own palette 3 is sent
    // once more to undo what the preview showed.
    QApplication::sendEvent(list, &leave);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(record(spy, 3).pseudoColor, 3);
    QCOMPARE(palettes->currentData().toInt(), 3);
    QVERIFY(!edit(*bar, "m_pMaxTempEdit")->isVisible());
}

void ToolBarTest::paletteMenu()
{
    Pictures pictures;
    const int id = pictures.add(camera());
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    QVERIFY(bar.tab.getAction<TabWindow::DisplayMenu>(1)->isEnabled());
    TesselControl::CBaseComboBox *palettes = combo(*bar, "m_pPseudoColorCob");
    QSignalSpy spy(bar.bar, &ToolBar::signalPseudoColorChanged);
    const QList<QAction *> actions = bar->pseudoColorActionGroup()->actions();

    // "None" has no combo entry: nothing changes.
    actions.first()->trigger();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(palettes->currentData().toInt(), 3);

    // Searched by number, because the position of an action in the group is not its palette
    // number.
    for (QAction *action : actions) {
        if (action->data().toInt() == 12) {
            action->trigger();
            break;
        }
    }
    // The menu works through the combo, yet the change may be sent once and not once for each
    // control.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(record(spy, 0).pseudoColor, 12);
    QCOMPARE(palettes->currentData().toInt(), 12);
}

void ToolBarTest::defaultBounds()
{
    Pictures pictures;
    const int id = pictures.add(camera()); // whole picture 20 .. 60, average 35
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    TesselControl::CBaseComboBox *palettes = combo(*bar, "m_pPseudoColorCob");
    QSignalSpy spy(bar.bar, &ToolBar::signalPseudoColorChanged);
    // The picture stores no bounds for these palettes, so each change has to work out its own from
    // the whole-picture result.
    for (int palette : {17, 18, 15, 16})
        palettes->setCurrentIndex(palettes->findData(palette));
    QCOMPARE(spy.count(), 4);
    // The bounds 30 and 50 lie a quarter of the range, (60 - 20) / 4 = 10, inside the two ends.
    QCOMPARE(record(spy, 0).minTemp, 30.0f);
    QCOMPARE(record(spy, 0).maxTemp, 50.0f);
    QCOMPARE(record(spy, 1).minTemp, 30.0f);
    QCOMPARE(record(spy, 1).maxTemp, 50.0f);
    // Palettes with a single bound start at the average of 35. Palette 15 has it as the lower
    // bound, 16 as the upper, and the unused one is sent as 0.
    QCOMPARE(record(spy, 2).minTemp, 35.0f);
    QCOMPARE(record(spy, 2).maxTemp, 0.0f);
    QCOMPARE(record(spy, 3).minTemp, 0.0f);
    QCOMPARE(record(spy, 3).maxTemp, 35.0f);
}

void ToolBarTest::displayModes_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("emitted"); // -1: nothing sent
    // The list shows what the canvas shows: a picture without a photo is
    // shown thermal, whatever mode it names, and is sent nothing to store.
    QTest::newRow("without visible photo, naming a photo mode") << false << 3 << 0 << -1;
    QTest::newRow("without visible photo, thermal") << false << 0 << 0 << -1;
    QTest::newRow("with visible photo") << true << 3 << 3 << -1;
}

void ToolBarTest::displayModes()
{
    QFETCH(bool, visible);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, emitted);
    Pictures pictures;
    // A first picture in mode 1 moves the list away from thermal, so the second picture has to
    // change it and cannot pass by finding it there already.
    const int first = pictures.add(camera());
    giveVisiblePhoto(pictures.picture(first), true);
    pictures.picture(first)->setDisplayMode(1);
    const int id = pictures.add(camera());
    giveVisiblePhoto(pictures.picture(id), visible);
    pictures.picture(id)->setDisplayMode(stored);
    Bar bar;
    bar->onUpdateToolBar(first, 0);
    TesselControl::CBaseComboBox *showModes = combo(*bar, "m_pShowModeCob");
    QCOMPARE(showModes->currentData().toInt(), 1);
    QSignalSpy spy(bar.bar, &ToolBar::signalShowModeChanged);
    bar->onUpdateToolBar(id, 0);
    QCOMPARE(showModes->currentData().toInt(), shown);
    QCOMPARE(showModes->currentText(), showModes->itemText(shown));
    // Even when the shown mode differs from the stored one, as with 3 shown as 0, nothing is sent.
    QCOMPARE(modes(spy), emitted < 0 ? QList<int>{} : QList<int>{emitted});
    // Entry 0, thermal, is left out of the loop because it needs no photo and stays available.
    for (int entry = 1; entry <= 5; ++entry)
        QCOMPARE(showModes->isItemEnabled(entry), visible);
    for (QAction *action : bar->showModeActionGroup()->actions())
        QCOMPARE(action->isEnabled(), visible || action->data().toInt() == 0);
    QCOMPARE(bar->showModeActionGroup()->checkedAction()->data().toInt(), shown);

    // The menu chooses through the combo.
    if (visible) {
        // The actions stand in mode order, so position 5 is also mode 5.
        bar->showModeActionGroup()->actions().at(5)->trigger();
        QCOMPARE(modes(spy), QList<int>{5});
    }
}

void ToolBarTest::inputRange()
{
    Pictures pictures;
    const int id = pictures.add(highlighted(15, -15, 0));
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    QDoubleSpinBox *lower = edit(*bar, "m_pMinTempEdit");
    QCOMPARE(lower->minimum(), -20.0);
    QCOMPARE(lower->maximum(), 150.0);
    // A QDoubleSpinBox starts with a minimum of 0 and clamps what it is given. Reading back -15
    // therefore shows that the range was set before the value.
    QCOMPARE(lower->value(), -15.0);
    // The tooltip repeats the limits with one decimal, matching the precision of the field.
    QCOMPARE(lower->toolTip(), ToolBar::tr("TheInputRangeIs") + QStringLiteral(": -20.0~150.0"));
    QCOMPARE(lower->suffix(), QStringLiteral(" ") + Ovrana::temperatureUnitText(0));
    QCOMPARE(lower->decimals(), 1);
    QCOMPARE(lower->buttonSymbols(), QAbstractSpinBox::NoButtons);
}

void ToolBarTest::colourTag()
{
    Pictures pictures;
    const int id = pictures.add(camera());
    Bar bar;
    QAbstractButton *tag = button(*bar, "m_pTagBtn");
    Ovrana::ColorTagOperate *popup = bar->colorTagOperate();
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());

    // Over a disabled tag button nothing opens.
    bar->onResetToolBar();
    // Sent directly to the button, so the test does not depend on where the real pointer is. The
    // event lives on the stack and can be sent several times, since sendEvent does not take it
    // over.
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(tag, &enter);
    QVERIFY(!popup->isVisible());

    bar->onUpdateToolBar(id, 0);
    QApplication::sendEvent(tag, &enter);
    QVERIFY(popup->isVisible());
    // The popup is placed in screen coordinates, 4 pixels below the lower left corner of the
    // button.
    QCOMPARE(popup->pos(), bar->mapToGlobal(tag->geometry().bottomLeft() + QPoint(0, 4)));

    // The choice reaches the receiver of the tag signal as the work area's slot would get it.
    QList<Ovrana::ColorTag> chosen;
    connect(bar.bar, &ToolBar::signalColorTagSelected, this,
            [&chosen](Ovrana::ColorTag colorTag) { chosen << colorTag; });
    // A pick ends the choice: the popup closes, the next hover opens it again.
    popup->R_Button->click();
    QVERIFY(!popup->isVisible());
    QApplication::sendEvent(tag, &enter);
    QVERIFY(popup->isVisible());
    popup->N_Button->click();
    QVERIFY(!popup->isVisible());
    // Both picks arrive once and in order, and taking a tag away is reported like setting one.
    QCOMPARE(chosen, (QList<Ovrana::ColorTag>{Ovrana::ColorTagRed, Ovrana::ColorTagNone}));
}

// Triggers the commands from the buttons and from the menu entries and counts the signals. A
// command offered in both places must come out once for each.
void ToolBarTest::commands()
{
    Pictures pictures;
    const int id = pictures.add(camera());
    Bar bar;
    bar->onUpdateToolBar(id, 0);
    QSignalSpy save(bar.bar, &ToolBar::signalSave);
    QSignalSpy saveAs(bar.bar, &ToolBar::signalSaveAs);
    QSignalSpy display(bar.bar, &ToolBar::signalSetDisplay);
    QSignalSpy report(bar.bar, &ToolBar::signalExportReport);
    QSignalSpy picture(bar.bar, &ToolBar::signalExportPic);
    QSignalSpy matrix(bar.bar, &ToolBar::signalExportTempMatrix);
    QSignalSpy adjust(bar.bar, &ToolBar::signalAdvanceEdit);
    QSignalSpy colours(bar.bar, &ToolBar::signalSelectColor);
    QSignalSpy clear(bar.bar, &ToolBar::signalClearAllRules);

    QTest::mouseClick(button(*bar, "m_pSaveBtn"), Qt::LeftButton);
    QTest::mouseClick(button(*bar, "m_pSaveAsBtn"), Qt::LeftButton);
    QTest::mouseClick(button(*bar, "m_pSetDisplayBtn"), Qt::LeftButton);
    QTest::mouseClick(button(*bar, "m_pExportReportBtn"), Qt::LeftButton);
    QTest::mouseClick(button(*bar, "m_pClearRulesBtn"), Qt::LeftButton);
    bar.tab.getAction<TabWindow::FileMenu>(16)->trigger();
    bar.tab.getAction<TabWindow::FileMenu>(17)->trigger();
    bar.tab.getAction<TabWindow::FileMenu>(18)->trigger();
    bar.tab.getAction<TabWindow::FileMenu>(28)->trigger();
    bar.tab.getAction<TabWindow::DisplayMenu>(5)->trigger();
    bar.tab.getAction<TabWindow::MeasurementMenu>(5)->trigger();
    bar.tab.getAction<TabWindow::MeasurementMenu>(4)->trigger();
    // Once from its button and once from the File menu. Commands with a count of 1 below are
    // triggered here from a single place.
    QCOMPARE(save.count(), 2);
    QCOMPARE(saveAs.count(), 2);
    QCOMPARE(display.count(), 1);
    QCOMPARE(report.count(), 2);
    QCOMPARE(picture.count(), 1);
    QCOMPARE(adjust.count(), 1);
    QCOMPARE(colours.count(), 1);
    QCOMPARE(clear.count(), 2);

    // The more button pops its menu up; the choice runs the command.
    TesselControl::setSuppressedMenuHandler([](QMenu *menu) -> QAction * {
        return menu->actions().isEmpty() ? nullptr : menu->actions().first();
    });
    QTest::mouseClick(button(*bar, "m_pMoreBtn"), Qt::LeftButton);
    // The direct triggers above leave out the matrix export, so this one signal can come just from
    // the more menu.
    QCOMPARE(matrix.count(), 1);
}

// Uses the shared runner, as the tests need its server and the application set up before the first
// slot runs.
int main(int argc, char *argv[])
{
    ToolBarTest test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_toolbar.moc"
