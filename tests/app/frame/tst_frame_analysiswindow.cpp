/*
 * Drives one fully shown main frame through Qt Test and checks its analysis tab from outside,
 * through accessors, signals and on-screen geometry. The frame is built once in initTestCase, and
 * the pointer to its analysis window is shared by the component, message and layout checks. The
 * wiring and no-tab checks instead build short-lived windows of their own, because the first of
 * these tears connections down. Checks that bring the analysis tab to the front switch back to the
 * MATERIAL_MGMT tab at their end, so the next one starts from there.
 */
#include "FrameTestApp.h"

#include "app/frame/DockHeader.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/report/editor/ProgressWidget.h"
#include "platform/tesselcontrol/CIconTextProgressBar.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/DoubleSliderRuler.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/StatusBar.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/PictureInfoDock.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// Renders at a fixed 48 by 48 so that two icons can be compared pixel by pixel. The state picks
// the unchecked (Off) or checked (On) picture.
QImage iconImage(const QIcon &icon, QIcon::State state)
{
    return icon.pixmap(QSize(48, 48), QIcon::Normal, state).toImage();
}

// Loads the file through QIcon rather than directly into a QImage, so the expected picture is
// scaled and rendered the same way as the one taken from a button by iconImage. Otherwise small
// rendering differences could break the exact comparison.
QImage fileImage(const QString &path)
{
    QIcon icon;
    icon.addFile(path, QSize(48, 48));
    return icon.pixmap(QSize(48, 48)).toImage();
}

} // namespace

// The analysis window inside the real main window: what it builds into the
// analysis tab, how it wires it, the default layout and the parse messages.
class FrameAnalysisWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase first and cleanupTestCase last, and runs the other slots in the
    // order declared here. A slot ending in _data is not a test itself: it supplies the rows for
    // the slot of the same name without that ending.
    void initTestCase();
    void cleanupTestCase();
    void componentsAndDocks();
    void wiring();
    void unplacedWindow();
    void batchMessages_data();
    void batchMessages();
    void defaultLayout();

private:
    // Looks the tab up by its key on each call. The cast gives null when the frame has no such tab
    // or it is of another type.
    TabWindow *analysisTab() const
    {
        return qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    }

    // Owns the frame for the whole run; released in cleanupTestCase, not when the test object is
    // destroyed.
    std::unique_ptr<EditorMainFrame> m_frame;
    // Borrowed from m_frame and set at the end of initTestCase. It must not be used once the frame
    // is reset.
    MateTakedAnlyzWidgetMag *m_window = nullptr;
};

void FrameAnalysisWindowTest::initTestCase()
{
    // The saved dock states are emptied before the frame is constructed, so that no layout left by
    // an earlier run can be picked up. defaultLayout depends on this: the state it later finds
    // stored must come from this run.
    AppearanceSetting().setDockState(QByteArray());
    UIRecord().setDockState(QByteArray());
    AppearanceSetting().setMainWindowGeometry(QRect(0, 0, 1600, 900));
    m_frame = std::make_unique<EditorMainFrame>();
    m_frame->init();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // The analysis window need not exist as soon as the frame is exposed, so this polls for up to
    // ten seconds before the pointer is kept.
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->analysisWindow(), 10000);
    m_window = m_frame->analysisWindow();
}

void FrameAnalysisWindowTest::cleanupTestCase()
{
    m_frame.reset();
}

void FrameAnalysisWindowTest::componentsAndDocks()
{
    TabWindow *tab = analysisTab();
    QVERIFY(tab);
    QCOMPARE(tab->contentWidget(), m_window->workArea());
    QVERIFY(tab->mainWindow());
    QVERIFY(tab->isAncestorOf(m_window->toolBar()));
    QVERIFY(tab->isAncestorOf(m_window->statusBar()));
    // A widget on a tab in the background is not visible, so the tab has to come to the front
    // before the status bar can be checked.
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    QTRY_VERIFY(m_window->statusBar()->isVisible());
    // All positions are mapped into the tab's coordinates, since the bars and the inner main
    // window may have different parents. The tool bar must start above the top edge of the inner
    // window and the status bar below that edge.
    const int contentTop = tab->mainWindow()->mapTo(tab, QPoint()).y();
    QVERIFY(m_window->toolBar()->mapTo(tab, QPoint()).y() < contentTop);
    QVERIFY(m_window->statusBar()->mapTo(tab, QPoint()).y() > contentTop);

    // Compares pointers: the window must hand out the tab's own menu action, not a second one with
    // the same text.
    QAction *restore = tab->getAction<TabWindow::ViewMenu>(2);
    QCOMPARE(m_window->restoreLayoutAction(), restore);
    QVERIFY(restore->isVisible());
    QVERIFY(restore->isEnabled());
    QCOMPARE(restore->text(), MateTakedAnlyzWidgetMag::tr("RestoreTheDefaultLayoJREpPhi"));

    // Docks in the side bar in the order picture, result, parameter.
    struct Expected
    {
        QDockWidget *dock;
        QWidget *content;
        const char *name;
        const char *title;
        const char *icon;
    };
    // docks() is ordered result, parameter, picture, while the table below follows the side bar.
    // Hence the indices 2, 0, 1.
    const QList<QDockWidget *> docks = m_window->docks();
    const Expected expected[] = {
        {docks.at(2), m_window->pictureDock(), "ImageInformationDock", "ImageInformationiSyPLtIhMm", "common_picture"},
        {docks.at(0), m_window->resultDock(), "TemperatureMeasurementDock", "TemperatureMeasuremelqprMMLr",
         "common_information"},
        {docks.at(1), m_window->paramDock(), "ParametersConfigurationDock", "ParametersConfiguration", "common_set"},
    };
    // Starting at -1 lets the first button sit at index 0. It also catches a button that is
    // missing from the layout, because indexOf then returns -1, which is not greater than any
    // previous index.
    int previousIndex = -1;
    for (const Expected &entry : expected) {
        QCOMPARE(entry.dock->objectName(), QLatin1String(entry.name));
        QCOMPARE(entry.dock->widget(), entry.content);
        QCOMPARE(entry.dock->windowTitle(), MateTakedAnlyzWidgetMag::tr(entry.title));
        QCOMPARE(tab->mainWindow()->dockWidgetArea(entry.dock), Qt::RightDockWidgetArea);
        auto *header = qobject_cast<DockHeader *>(entry.dock->titleBarWidget());
        QVERIFY(header);
        QVERIFY(m_window->dockHeaders().contains(header));
        QAbstractButton *side = header->buddyButton();
        QVERIFY(side);
        QCOMPARE(side->toolTip(), entry.dock->windowTitle());
        const QString base = QStringLiteral(":/Editor/DockWidget/Images/DockWidget/") + QLatin1String(entry.icon);
        // Existence is checked before the pictures are compared, because a missing file could give
        // an empty image on both sides, and two empty images are equal.
        QVERIFY(QFile::exists(base + ".svg"));
        QVERIFY(QFile::exists(base + "_sel.svg"));
        // The unchecked button shows the plain picture and the checked one the _sel variant.
        QCOMPARE(iconImage(side->icon(), QIcon::Off), fileImage(base + ".svg"));
        QCOMPARE(iconImage(side->icon(), QIcon::On), fileImage(base + "_sel.svg"));
        const int index = side->parentWidget()->layout()->indexOf(side);
        QVERIFY2(index > previousIndex, entry.name);
        previousIndex = index;
    }
    // The headers are kept in the order result, parameter, picture.
    QCOMPARE(m_window->dockHeaders().at(0)->parent(), docks.at(0));
    // A header's parent is the dock it serves as title bar, so the parent shows which dock each
    // position in the list belongs to.
    QCOMPARE(m_window->dockHeaders().at(1)->parent(), docks.at(1));
    QCOMPARE(m_window->dockHeaders().at(2)->parent(), docks.at(2));
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
}

// Every row of the wiring exists once: removing it succeeds exactly once.
void FrameAnalysisWindowTest::wiring()
{
    // A window of its own is used because the checks below remove its connections for good; doing
    // that to m_window would leave the later tests with a dead window. The tab is declared first
    // so that it outlives the window, as locals are destroyed in reverse order.
    TabWindow tab;
    MateTakedAnlyzWidgetMag window(m_frame.get());
    window.initMenus(&tab);
    WorkAreaWidget *area = window.workArea();
    ToolBar *bar = window.toolBar();
    AnalysisResultDock *result = window.resultDock();
    ParamSettingDock *param = window.paramDock();
    PictureInfoDock *picture = window.pictureDock();
    StatusBar *status = window.statusBar();
    // This dialog belongs to the shared frame. The rows that disconnect it name this window's work
    // area as receiver, so other receivers of its signals keep their connections.
    PreferencesDialog *preferences = m_frame->preferencesDialog();

    // Each row is a deferred call, so nothing is disconnected until the loop below runs it.
    // disconnect returns true only when it actually broke a connection, which turns each row into
    // a check that the connection was there.
    QList<std::function<bool()>> rows{
        [&] { return QObject::disconnect(bar, &ToolBar::signalWorkModeSelected, area, &WorkAreaWidget::onSetWorkMode); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalExportPic, area, &WorkAreaWidget::onExportPic); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalSaveAs, area, &WorkAreaWidget::onSaveAs); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalSave, area, &WorkAreaWidget::onSave); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalSetTempDiffRule, area, &WorkAreaWidget::onSetTempDiffRule); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalExportTempMatrix, area, &WorkAreaWidget::onExportTempMatrix); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalAdvanceEdit, area, &WorkAreaWidget::onAdvancedEdit); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalColorTagSelected, area, &WorkAreaWidget::onSelectTag); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalPseudoColorChanged, area, &WorkAreaWidget::onPseudoColorChanged); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalShowModeChanged, area, &WorkAreaWidget::onShowModeChanged); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalShowTempChanged, area, &WorkAreaWidget::onShowTempChanged); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalTextShowPosChanged, area, &WorkAreaWidget::onTextShowPosChanged); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalShowHideCenPt, area, &WorkAreaWidget::onShowHidePt); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalClearAllRules, area, &WorkAreaWidget::onClearAllRules); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalSelectColor, area, &WorkAreaWidget::onSelectColor); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalExportReport, area, &WorkAreaWidget::onExportReport); },
        [&] { return QObject::disconnect(bar, &ToolBar::signalSetDisplay, area, &WorkAreaWidget::onSetDisplay); },
        [&] { return QObject::disconnect(preferences, &PreferencesDialog::signalDistUnitChanged, area, &WorkAreaWidget::onLengthUnitChanged); },
        [&] { return QObject::disconnect(preferences, &PreferencesDialog::signalTempUnitChanged, area, &WorkAreaWidget::onTempUnitChanged); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalUpdate, bar, &ToolBar::onUpdateToolBar); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalReset, bar, &ToolBar::onResetToolBar); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalResetDrawTool, bar, &ToolBar::onResetDrawTool); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalWorkModeChanged, bar, &ToolBar::onCenterWorkAreaModeChanged); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalSetAllBtnEnabled, bar, &ToolBar::onSetAllBtnEnabled); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalUpdate, result, &AnalysisResultDock::onUpdateWidget); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalReset, result, &AnalysisResultDock::onResetWidget); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalUpdateFreqHist, result, &AnalysisResultDock::onUpdateFreqHistogram); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalSetDockEnabled, result, &AnalysisResultDock::onSetEnabled); },
        [&] { return QObject::disconnect(result, &AnalysisResultDock::signalSelectRule, area, &WorkAreaWidget::onSelectRule); },
        [&] { return QObject::disconnect(result, &AnalysisResultDock::signalRefreshOSDShow, area, &WorkAreaWidget::onUpdateWorkWidget); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalUpdate, param, &ParamSettingDock::onUpdateWidget); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalReset, param, &ParamSettingDock::onResetWidget); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalSetDockEnabled, param, &ParamSettingDock::onSetEnabled); },
        [&] { return QObject::disconnect(param, &ParamSettingDock::signalSelectRuleParam, area, &WorkAreaWidget::onSelectRule); },
        [&] { return QObject::disconnect(param, &ParamSettingDock::signalChangeTAParam, area, &WorkAreaWidget::onChangeTAParam); },
        [&] { return QObject::disconnect(param, &ParamSettingDock::signalChangeIAParam, area, &WorkAreaWidget::onChangeIAParam); },
        [&] { return QObject::disconnect(param, &ParamSettingDock::signalShowMessage, area, &WorkAreaWidget::onShowMessage); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalUpdate, picture, &PictureInfoDock::onUpdateWidget); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalReset, picture, &PictureInfoDock::onResetWidget); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalSetDockEnabled, picture, &PictureInfoDock::onSetEnabled); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalColorTagSelected, picture, &PictureInfoDock::onUpdateColorTag); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalUpdate, status, &StatusBar::onUpdateWidget); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalReset, status, &StatusBar::onResetWidget); },
        [&] { return QObject::disconnect(area, &WorkAreaWidget::signalSetDockEnabled, status, &StatusBar::onSetEnabled); },
        [&] { return QObject::disconnect(status, &StatusBar::signalChangeAGCMode, area, &WorkAreaWidget::onChangeAGCMode); },
        [&] { return QObject::disconnect(status->ruler(), &DoubleSliderRuler::signalSliderValueChanged, area, &WorkAreaWidget::onChangeManualAGCValues); },
    };
    // Guards the table itself: 17 rows from the tool bar, 2 from the preferences, 5 back to the
    // tool bar, 6 for the result dock, 7 for the parameter dock, 4 for the picture dock and 5 for
    // the status bar and its ruler. Change the number together with the rows.
    QCOMPARE(rows.size(), 46);
    for (int row = 0; row < rows.size(); ++row) {
        // Messages count from one, so "row 18 missing" means index 17, the distance unit row that
        // follows the 17 tool bar rows.
        QVERIFY2(rows.at(row)(), qPrintable(QStringLiteral("row %1 missing").arg(row + 1)));
        QVERIFY2(!rows.at(row)(), qPrintable(QStringLiteral("row %1 twice").arg(row + 1)));
    }
    // Nothing else reaches the work area from the tool bar or the docks.
    QVERIFY(!QObject::disconnect(bar, nullptr, area, nullptr));
    // A null signal and null slot match any connection between the two objects. This only works
    // after the loop, which has already removed the listed ones; whatever is still found here is a
    // connection the table does not know.
    QVERIFY(!QObject::disconnect(result, nullptr, area, nullptr));
    QVERIFY(!QObject::disconnect(param, nullptr, area, nullptr));
    QVERIFY(!QObject::disconnect(status, nullptr, area, nullptr));
}

// Without a tab window nothing is set up and nothing breaks.
void FrameAnalysisWindowTest::unplacedWindow()
{
    MateTakedAnlyzWidgetMag window(m_frame.get());
    window.initMenus(nullptr);
    QVERIFY(!window.restoreLayoutAction());
    // With no tab given, initMenus must not have connected the tool bar to the work area either.
    QVERIFY(!QObject::disconnect(window.toolBar(), nullptr, window.workArea(), nullptr));
    window.initDockWidgets(nullptr);
    // A widget that was never shown already counts as hidden, so without this step the check after
    // hideDocks would pass even if that call did nothing.
    for (QDockWidget *dock : window.docks())
        dock->show();
    window.hideDocks();
    for (QDockWidget *dock : window.docks())
        QVERIFY(dock->isHidden());
    window.showDocks();
    // An end and a start with no batch begun before them must be tolerated, and neither may create
    // the progress overlay.
    window.onMaterialsBatchParseEnd(3);
    window.onMaterialParseStart(2);
    QVERIFY(!window.progressWidget());
}

void FrameAnalysisWindowTest::batchMessages_data()
{
    // total is the announced batch size and lastStart the zero-based number of the last picture
    // started, so a batch that ran to its end has lastStart equal to total - 1. A state of -1
    // means that no tip is expected and the text is then ignored.
    QTest::addColumn<bool>("onAnalysisTab");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("lastStart");
    QTest::addColumn<int>("succeeded");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");

    // The expected texts go through the same translation context with a count, so plural forms
    // match in whatever language is loaded.
    const auto opened = [](int count) { return MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, count); };
    const auto failed = [](int count) { return MateTakedAnlyzWidgetMag::tr("PicturesNotOpened", nullptr, count); };
    QTest::newRow("all five") << true << 5 << 4 << 5 << 0 << opened(5);
    // How many opened, and how many did not when they cannot be named.
    QTest::newRow("three of five") << true << 5 << 4 << 3 << 2 << opened(3) + '\n' + failed(2);
    // With nothing opened, the line for opened pictures is left out instead of reporting zero.
    QTest::newRow("none of two") << true << 2 << 1 << 0 << 2 << failed(2);
    QTest::newRow("single picture") << true << 1 << 0 << 1 << 0 << opened(1);
    QTest::newRow("four of five") << true << 5 << 4 << 4 << 2 << opened(4) + '\n' + failed(1);
    // Only pictures 0 to 2 of five are started, so the end arrives before the last step and no tip
    // may appear, even though the success count says five.
    QTest::newRow("not at the last step") << true << 5 << 2 << 5 << -1 << QString();
    // The same complete batch as the first row, but with another tab in front, which must suppress
    // the tip.
    QTest::newRow("library tab") << false << 5 << 4 << 5 << -1 << QString();
}

void FrameAnalysisWindowTest::batchMessages()
{
    QFETCH(bool, onAnalysisTab);
    QFETCH(int, total);
    QFETCH(int, lastStart);
    QFETCH(int, succeeded);
    QFETCH(int, state);
    QFETCH(QString, text);

    m_frame->switchToTab(onAnalysisTab ? QStringLiteral("FILE_ANALYSIS") : QStringLiteral("MATERIAL_MGMT"));
    WorkAreaWidget *area = m_window->workArea();
    // Removes the tip of the previous row, since rows with state -1 check that there is none. This
    // relies on messageTip() returning null once the tip is deleted; deleting null is harmless on
    // the first row.
    delete area->messageTip();

    m_window->onMaterialBatchParseBegin(muint32(total));
    ProgressWidget *progress = m_window->progressWidget();
    QVERIFY(progress);
    QCOMPARE(progress->parentWidget(), area);
    QCOMPARE(progress->total(), total);
    // isVisibleTo asks whether the overlay would show if the work area did. isVisible would fail
    // for the library row, where the whole tab is in the background.
    QVERIFY(progress->isVisibleTo(area));
    // The flag passed to the finish call is true for pictures from number succeeded on. For "three
    // of five" it is false for 0, 1 and 2 and true for 3 and 4.
    for (int number = 0; number <= lastStart; ++number) {
        m_window->onMaterialParseStart(muint32(number));
        m_window->onMaterialParseFinish(muint32(100 + number), number >= succeeded);
    }
    // The bar holds the number of the last picture started, not a count of finished ones: 4 after
    // all five pictures.
    QCOMPARE(progress->progress(), lastStart);
    // Only the success count is passed in. The number that failed has to follow from the total
    // given at the beginning: 5 - 3 = 2.
    m_window->onMaterialsBatchParseEnd(muint32(succeeded));

    QVERIFY(!progress->isVisibleTo(area));
    QCOMPARE(progress->progress(), 0);

    TesselControl::CNomalMessage *tip = area->messageTip();
    if (state < 0) {
        QVERIFY(!tip);
    } else {
        QVERIFY(tip);
        QCOMPARE(tip->state(), state);
        QCOMPARE(tip->msgText(), text);
        QVERIFY(tip->isVisible());
    }
    // The overlay is made once and reused; the next open's bar starts from
    // zero, and the tip of this one goes.
    m_window->onMaterialBatchParseBegin(2);
    // Same pointer as before, so the earlier overlay was not replaced.
    QCOMPARE(m_window->progressWidget(), progress);
    QVERIFY(progress->isVisibleTo(area));
    QCOMPARE(progress->progressBar()->percentage(), 0.0f);
    QCOMPARE(progress->progressBar()->text(), QStringLiteral("0.00%"));
    // Either outcome is accepted: the old tip may be deleted or merely hidden.
    QVERIFY(!area->messageTip() || !area->messageTip()->isVisible());
    // The second batch is never ended, so its overlay is hidden by hand to keep it from covering
    // the work area in the next row.
    progress->resetAndHide();
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
}

// View 2 puts back the layout stored on the first entry, once, after the
// three headers stopped, and starts them again.
void FrameAnalysisWindowTest::defaultLayout()
{
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    TabWindow *tab = analysisTab();
    QMainWindow *inner = tab->mainWindow();
    // The setting was emptied in initTestCase, so anything found here was written when the
    // analysis tab was entered during this run.
    const QByteArray stored = AppearanceSetting().dockState();
    QVERIFY(!stored.isEmpty());
    const QList<DockHeader *> headers = m_window->dockHeaders();
    // The restore waits for each header to stop, so all of them must be running first for the
    // three stops counted below to happen.
    for (DockHeader *header : headers)
        QTRY_VERIFY(header->isStateMachineRunning());

    QDockWidget *param = m_window->docks().at(1);
    QVERIFY(param->isVisible());
    QVERIFY(!param->isFloating());
    // Moves the parameter dock away from the stored layout, so that its return proves the layout
    // was really applied.
    param->setFloating(true);
    QTRY_VERIFY(param->isFloating());

    int manualStops = 0;
    // Passing this as context lets the connections be removed by receiver at the end. That has to
    // happen before the function returns, because the lambda writes to a local counter.
    for (DockHeader *header : headers)
        connect(header, &DockHeader::manualStoped, this, [&manualStops] { ++manualStops; });
    // Both the stops and the restore may come later through the event loop, so the results are
    // polled for rather than checked at once.
    m_window->restoreLayoutAction()->trigger();
    QTRY_COMPARE(manualStops, 3);
    QTRY_VERIFY(!param->isFloating());
    QCOMPARE(inner->dockWidgetArea(param), Qt::RightDockWidgetArea);
    for (DockHeader *header : headers)
        QTRY_VERIFY(header->isStateMachineRunning());

    // A later stop of one header no longer restores anything.
    param->setFloating(true);
    // The dock must really be floating before the signal is sent, or the check after it would say
    // nothing.
    QTRY_VERIFY(param->isFloating());
    // Emitted by hand to imitate a header stopping outside a restore. If the restore were still
    // attached to the signal, the parameter dock would be docked again.
    emit headers.at(1)->manualStoped();
    // Gives queued slots a chance to run before the dock is checked.
    QCoreApplication::processEvents();
    QVERIFY(param->isFloating());
    // Docks it again so that the shared window is not left with a floating dock.
    param->setFloating(false);
    for (DockHeader *header : headers)
        disconnect(header, &DockHeader::manualStoped, this, nullptr);
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
}

int main(int argc, char *argv[])
{
    // The test object is created inside the callback, so it lives only while runUnderApplication
    // is running it. The result of qExec, the number of failed tests, is handed back as the
    // callback's result.
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        FrameAnalysisWindowTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_analysiswindow.moc"
