/*
 * Builds the parts of the analysis tab and makes the work area their hub: commands from the tool
 * bar, docks and status bar go to it, and its update and reset signals go back out to them. The
 * constructor creates the widgets without parents, initMenus sets them up and connects them, and
 * initDockWidgets hands them to the tab window. Restoring the default layout runs in two steps,
 * because the dock headers' state machines must have stopped first. The batch slots drive one
 * progress widget and end with a summary of what was opened.
 */
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"

#include "app/control/collection/TakedCollection.h"
#include "app/frame/DockHeader.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/MaterialTakedAnalyze/DockWidgetResources.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/DoubleSliderRuler.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/StatusBar.h"
#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/PictureInfoDock.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/util/WindowState.h"

#include <QAction>
#include <QDockWidget>
#include <QIcon>
#include <QMainWindow>

namespace Ovrana {

namespace {

// Compared with the main frame's current tab name at the end of a batch, so the summary appears
// only while this tab is in front.
const QString analysisTabName = QStringLiteral("FILE_ANALYSIS");

// Builds an icon with two pictures: the plain one for the Off state and the "_sel" one for On. The
// paths point into the compiled resources, so initDockWidgetResources must have run before; the
// constructor sees to that.
QIcon dockIcon(const QString &baseName)
{
    const QString path = QStringLiteral(":/Editor/DockWidget/Images/DockWidget/") + baseName;
    QIcon icon;
    icon.addFile(path + QStringLiteral(".svg"), QSize(48, 48), QIcon::Normal, QIcon::Off);
    icon.addFile(path + QStringLiteral("_sel.svg"), QSize(48, 48), QIcon::Normal, QIcon::On);
    return icon;
}

// Prefers the frame that is the parent. A null parent or one of another class falls through to the
// global instance, which callers still test for null.
EditorMainFrame *mainFrameOf(QObject *parent)
{
    if (auto *frame = qobject_cast<EditorMainFrame *>(parent))
        return frame;
    return EditorMainFrame::instance();
}

} // namespace

MateTakedAnlyzWidgetMag::MateTakedAnlyzWidgetMag(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("MateTakedAnlyzWidgetMag"));
    // Comes before the widgets are created, so that pictures from these resources can already be
    // found while the widgets are being built.
    initDockWidgetResources();
    m_workArea = new WorkAreaWidget;
    m_toolBar = new ToolBar(nullptr);
    m_statusBar = new StatusBar;
    m_resultContent = new AnalysisResultDock;
    m_resultDock = new QDockWidget;
    m_paramContent = new ParamSettingDock;
    m_paramDock = new QDockWidget;
    m_pictureContent = new PictureInfoDock;
    m_pictureDock = new QDockWidget;
}

// Deletes the widgets that have no parent. The members are QPointers, so a widget the tab window
// has already destroyed reads as null here instead of dangling.
MateTakedAnlyzWidgetMag::~MateTakedAnlyzWidgetMag()
{
    // What the tab window took over goes with it; only what was never
    // placed is ours to free.
    const QList<QWidget *> components{m_workArea, m_toolBar, m_statusBar, m_resultContent, m_resultDock,
                                      m_paramContent, m_paramDock, m_pictureContent, m_pictureDock};
    // The list holds raw pointers, so its order matters: each content stands before its dock. A
    // content inside a dock has a parent and is skipped, and then goes with the dock if the dock
    // is deleted. With the dock first, the content's entry would already be dangling when it is
    // tested.
    for (QWidget *widget : components) {
        if (widget && !widget->parent())
            delete widget;
    }
}

WorkAreaWidget *MateTakedAnlyzWidgetMag::workArea() const
{
    return m_workArea;
}

ToolBar *MateTakedAnlyzWidgetMag::toolBar() const
{
    return m_toolBar;
}

StatusBar *MateTakedAnlyzWidgetMag::statusBar() const
{
    return m_statusBar;
}

AnalysisResultDock *MateTakedAnlyzWidgetMag::resultDock() const
{
    return m_resultContent;
}

ParamSettingDock *MateTakedAnlyzWidgetMag::paramDock() const
{
    return m_paramContent;
}

PictureInfoDock *MateTakedAnlyzWidgetMag::pictureDock() const
{
    return m_pictureContent;
}

QAction *MateTakedAnlyzWidgetMag::restoreLayoutAction() const
{
    return m_restoreLayoutAction;
}

ProgressWidget *MateTakedAnlyzWidgetMag::progressWidget() const
{
    return m_progressWidget;
}

QList<QDockWidget *> MateTakedAnlyzWidgetMag::docks() const
{
    return {m_resultDock, m_paramDock, m_pictureDock};
}

// Same order as docks(). The entries are null until initDockWidgets has run, so callers test each
// one.
QList<DockHeader *> MateTakedAnlyzWidgetMag::dockHeaders() const
{
    return {m_resultHeader, m_paramHeader, m_pictureHeader};
}

// To be called once per object: the connections made here are not unique ones, so a second call
// would make each slot run twice per signal.
void MateTakedAnlyzWidgetMag::initMenus(TabWindow *tabWindow)
{
    if (!tabWindow)
        return;
    m_restoreLayoutAction = tabWindow->getAction<TabWindow::ViewMenu>(2);
    // Without this action the rest of the set-up still runs; the default layout just cannot be
    // asked for from the menu.
    if (m_restoreLayoutAction) {
        m_restoreLayoutAction->setVisible(true);
        m_restoreLayoutAction->setEnabled(true);
        m_restoreLayoutAction->setText(tr("RestoreTheDefaultLayoJREpPhi"));
        connect(m_restoreLayoutAction, &QAction::triggered, this, &MateTakedAnlyzWidgetMag::onDefaultLayout);
    }
    m_workArea->init(tabWindow);
    m_toolBar->initMenuActions(tabWindow);
    m_statusBar->initMenuActions(tabWindow);
    // Comes last, so that signals the components send during their own set-up do not yet reach
    // each other.
    connectComponents();
}

// Each connection made here ends or starts at the work area; the docks and bars do not talk to
// each other directly. A new component therefore needs links to the work area only. Slots of one
// signal run in the order they were connected, so signalUpdate reaches the tool bar first, then
// the result, parameter and picture docks, and the status bar last.
void MateTakedAnlyzWidgetMag::connectComponents()
{
    WorkAreaWidget *area = m_workArea;
    ToolBar *bar = m_toolBar;
    AnalysisResultDock *result = m_resultContent;
    ParamSettingDock *param = m_paramContent;
    PictureInfoDock *picture = m_pictureContent;
    StatusBar *status = m_statusBar;

    connect(bar, &ToolBar::signalWorkModeSelected, area, &WorkAreaWidget::onSetWorkMode);
    connect(bar, &ToolBar::signalExportPic, area, &WorkAreaWidget::onExportPic);
    connect(bar, &ToolBar::signalSaveAs, area, &WorkAreaWidget::onSaveAs);
    connect(bar, &ToolBar::signalSave, area, &WorkAreaWidget::onSave);
    connect(bar, &ToolBar::signalSetTempDiffRule, area, &WorkAreaWidget::onSetTempDiffRule);
    connect(bar, &ToolBar::signalExportTempMatrix, area, &WorkAreaWidget::onExportTempMatrix);
    connect(bar, &ToolBar::signalAdvanceEdit, area, &WorkAreaWidget::onAdvancedEdit);
    connect(bar, &ToolBar::signalColorTagSelected, area, &WorkAreaWidget::onSelectTag);
    connect(bar, &ToolBar::signalPseudoColorChanged, area, &WorkAreaWidget::onPseudoColorChanged);
    connect(bar, &ToolBar::signalShowModeChanged, area, &WorkAreaWidget::onShowModeChanged);
    connect(bar, &ToolBar::signalShowTempChanged, area, &WorkAreaWidget::onShowTempChanged);
    connect(bar, &ToolBar::signalTextShowPosChanged, area, &WorkAreaWidget::onTextShowPosChanged);
    connect(bar, &ToolBar::signalShowHideCenPt, area, &WorkAreaWidget::onShowHidePt);
    connect(bar, &ToolBar::signalClearAllRules, area, &WorkAreaWidget::onClearAllRules);
    connect(bar, &ToolBar::signalSelectColor, area, &WorkAreaWidget::onSelectColor);
    connect(bar, &ToolBar::signalExportReport, area, &WorkAreaWidget::onExportReport);
    connect(bar, &ToolBar::signalSetDisplay, area, &WorkAreaWidget::onSetDisplay);

    // The preferences dialog belongs to the main frame, so the unit changes are linked only when a
    // frame is found.
    if (EditorMainFrame *frame = mainFrameOf(parent())) {
        PreferencesDialog *preferences = frame->preferencesDialog();
        connect(preferences, &PreferencesDialog::signalDistUnitChanged, area, &WorkAreaWidget::onLengthUnitChanged);
        connect(preferences, &PreferencesDialog::signalTempUnitChanged, area, &WorkAreaWidget::onTempUnitChanged);
    }

    connect(area, &WorkAreaWidget::signalUpdate, bar, &ToolBar::onUpdateToolBar);
    connect(area, &WorkAreaWidget::signalReset, bar, &ToolBar::onResetToolBar);
    connect(area, &WorkAreaWidget::signalResetDrawTool, bar, &ToolBar::onResetDrawTool);
    connect(area, &WorkAreaWidget::signalWorkModeChanged, bar, &ToolBar::onCenterWorkAreaModeChanged);
    connect(area, &WorkAreaWidget::signalSetAllBtnEnabled, bar, &ToolBar::onSetAllBtnEnabled);

    // The result dock both follows the work area and steers it: selecting a rule here and in the
    // parameter dock ends in the same slot, onSelectRule.
    connect(area, &WorkAreaWidget::signalUpdate, result, &AnalysisResultDock::onUpdateWidget);
    connect(area, &WorkAreaWidget::signalReset, result, &AnalysisResultDock::onResetWidget);
    connect(area, &WorkAreaWidget::signalUpdateFreqHist, result, &AnalysisResultDock::onUpdateFreqHistogram);
    connect(area, &WorkAreaWidget::signalSetDockEnabled, result, &AnalysisResultDock::onSetEnabled);
    connect(result, &AnalysisResultDock::signalSelectRule, area, &WorkAreaWidget::onSelectRule);
    connect(result, &AnalysisResultDock::signalRefreshOSDShow, area, &WorkAreaWidget::onUpdateWorkWidget);

    connect(area, &WorkAreaWidget::signalUpdate, param, &ParamSettingDock::onUpdateWidget);
    connect(area, &WorkAreaWidget::signalReset, param, &ParamSettingDock::onResetWidget);
    connect(area, &WorkAreaWidget::signalSetDockEnabled, param, &ParamSettingDock::onSetEnabled);
    connect(param, &ParamSettingDock::signalSelectRuleParam, area, &WorkAreaWidget::onSelectRule);
    connect(param, &ParamSettingDock::signalChangeTAParam, area, &WorkAreaWidget::onChangeTAParam);
    connect(param, &ParamSettingDock::signalChangeIAParam, area, &WorkAreaWidget::onChangeIAParam);
    connect(param, &ParamSettingDock::signalShowMessage, area, &WorkAreaWidget::onShowMessage);

    connect(area, &WorkAreaWidget::signalUpdate, picture, &PictureInfoDock::onUpdateWidget);
    connect(area, &WorkAreaWidget::signalReset, picture, &PictureInfoDock::onResetWidget);
    connect(area, &WorkAreaWidget::signalSetDockEnabled, picture, &PictureInfoDock::onSetEnabled);
    connect(area, &WorkAreaWidget::signalColorTagSelected, picture, &PictureInfoDock::onUpdateColorTag);
    connect(picture, &PictureInfoDock::signalShowMessage, area, &WorkAreaWidget::onShowMessage);

    connect(area, &WorkAreaWidget::signalUpdate, status, &StatusBar::onUpdateWidget);
    connect(area, &WorkAreaWidget::signalReset, status, &StatusBar::onResetWidget);
    connect(area, &WorkAreaWidget::signalSetDockEnabled, status, &StatusBar::onSetEnabled);
    // The gain mode comes from the status bar itself, the manual band values from its ruler, which
    // may be missing.
    connect(status, &StatusBar::signalChangeAGCMode, area, &WorkAreaWidget::onChangeAGCMode);
    if (DoubleSliderRuler *ruler = status->ruler())
        connect(ruler, &DoubleSliderRuler::signalSliderValueChanged, area, &WorkAreaWidget::onChangeManualAGCValues);
}

// Places the components once. The stored tab window marks them as placed, so a second call returns
// early and does not add the docks again.
void MateTakedAnlyzWidgetMag::initDockWidgets(TabWindow *tabWindow)
{
    if (!tabWindow || m_tabWindow)
        return;
    m_tabWindow = tabWindow;
    tabWindow->setContentWidget(m_workArea, 1);
    tabWindow->setTopWidget(m_toolBar);

    // One row per dock. `header` points at the member that receives the header addDockWidget
    // returns, which lets a single loop fill all three members.
    struct Placement
    {
        QWidget *content;
        QDockWidget *dock;
        QPointer<DockHeader> *header;
        QString title;
        const char *objectName;
        const char *icon;
    };
    // The order here is the order in which the docks are added, picture first; it differs from the
    // order docks() returns.
    const Placement placements[] = {
        {m_pictureContent, m_pictureDock, &m_pictureHeader, tr("ImageInformationiSyPLtIhMm"), "ImageInformationDock",
         "common_picture"},
        {m_resultContent, m_resultDock, &m_resultHeader, tr("TemperatureMeasuremelqprMMLr"),
         "TemperatureMeasurementDock", "common_information"},
        {m_paramContent, m_paramDock, &m_paramHeader, tr("ParametersConfiguration"), "ParametersConfigurationDock",
         "common_set"},
    };
    for (const Placement &placement : placements) {
        const QIcon icon = dockIcon(QLatin1String(placement.icon));
        placement.dock->setWidget(placement.content);
        placement.dock->setWindowTitle(placement.title);
        // QMainWindow finds docks in a saved state by object name, so these names must stay the
        // same for stored layouts to match. The title is translated and cannot serve for this.
        placement.dock->setObjectName(QLatin1String(placement.objectName));
        *placement.header = tabWindow->addDockWidget(placement.dock, icon, placement.title);
    }
    tabWindow->setBottomWidget(m_statusBar);
}

// Stops the headers' state machines before hiding the docks. Null entries are skipped, so the call
// does no harm before the docks are placed.
void MateTakedAnlyzWidgetMag::hideDocks()
{
    for (DockHeader *header : dockHeaders()) {
        if (header)
            header->stopStateMachine();
    }
    for (QDockWidget *dock : docks()) {
        if (dock)
            dock->hide();
    }
}

// Only restarts the state machines; it does not call show() on the docks itself, unlike hideDocks,
// which hides them directly.
void MateTakedAnlyzWidgetMag::showDocks()
{
    for (DockHeader *header : dockHeaders()) {
        if (header)
            header->startStateMachine();
    }
}

// First half of restoring the layout: asks each header to stop and leaves the rest to
// onDefaultLayoutDeal, which runs when a header reports that it has stopped.
void MateTakedAnlyzWidgetMag::onDefaultLayout()
{
    if (!m_tabWindow || !m_tabWindow->mainWindow())
        return;
    for (DockHeader *header : dockHeaders()) {
        if (!header)
            continue;
        header->stopStateMachine();
        // A second click while headers are still stopping must not connect the slot twice, hence
        // the unique connection.
        connect(header, &DockHeader::manualStoped, this, &MateTakedAnlyzWidgetMag::onDefaultLayoutDeal,
                Qt::UniqueConnection);
    }
}

// Second half of restoring the layout, run once per stopped header. With three headers stopping
// one after another, the first two calls return because a machine is still running, and the third
// restores the layout.
void MateTakedAnlyzWidgetMag::onDefaultLayoutDeal()
{
    // Drops the link once it has served. Otherwise a later stop, such as the one in hideDocks,
    // could bring the default layout back unasked.
    if (auto *stopped = qobject_cast<DockHeader *>(sender()))
        disconnect(stopped, &DockHeader::manualStoped, this, &MateTakedAnlyzWidgetMag::onDefaultLayoutDeal);
    for (DockHeader *header : dockHeaders()) {
        if (header && header->isStateMachineRunning())
            return;
    }
    if (!m_tabWindow)
        return;
    if (QMainWindow *inner = m_tabWindow->mainWindow())
        restoreMainWindowState(inner, AppearanceSetting().dockState(), 0);
    // The headers were stopped only for the restore, so they are started again even when there was
    // no inner window to restore.
    for (DockHeader *header : dockHeaders()) {
        if (header)
            header->startStateMachine();
    }
}

void MateTakedAnlyzWidgetMag::onMaterialBatchParseBegin(muint32 iMaterialsCount)
{
    // What the tip says of an earlier open is no news for this one.
    if (m_workArea)
        m_workArea->closeMessage();
    // Made at the first batch and reused by later ones; resetAndHide at the end of each batch
    // prepares it for the next.
    if (!m_progressWidget)
        m_progressWidget = new ProgressWidget(m_workArea);
    m_progressWidget->setTotal(int(iMaterialsCount));
    m_progressWidget->showOverParent();
}

// The number is kept as the progress. The end of the batch adds 1 to it before comparing it with
// the total, so numbers count from 0: the last of 5 pictures is 4.
void MateTakedAnlyzWidgetMag::onMaterialParseStart(muint32 iCurrentMaterialNumb)
{
    if (m_progressWidget)
        m_progressWidget->setProgress(int(iCurrentMaterialNumb));
}

void MateTakedAnlyzWidgetMag::onMaterialParseFinish(muint32 takedID, bool isFailed)
{
    Q_UNUSED(takedID)
    Q_UNUSED(isFailed)
}

// The files that did not open, each named with the reason it has now; the
// bare count when they cannot be told.
QString MateTakedAnlyzWidgetMag::failedOpensText(qint64 failed) const
{
    TakedCollection *work = WorkAreaWidget::findWorkCollection();
    const QString named = work ? UnreadablePictures(work->failedPaths()).message() : QString();
    // The count is passed as tr's plural number, so the translation can choose the right form for
    // one or several pictures.
    return named.isEmpty() ? tr("PicturesNotOpened", nullptr, int(failed)) : named;
}

// Closes the batch: shows a summary if the batch ran to its last picture and this tab is in front,
// then resets the progress widget in either case.
void MateTakedAnlyzWidgetMag::onMaterialsBatchParseEnd(muint32 iSuccessedCount)
{
    // No progress widget means no batch was begun here, so there is no total to report on.
    if (!m_progressWidget)
        return;
    const qint64 total = m_progressWidget->total();
    // Progress counts from 0, so 4 becomes step 5 and matches a total of 5. A batch that stopped
    // at an earlier picture gets no summary.
    const qint64 lastStep = qint64(m_progressWidget->progress()) + 1;
    EditorMainFrame *frame = mainFrameOf(parent());
    if (total == lastStep && frame && frame->currentTabName() == analysisTabName && m_workArea) {
        // How many opened, how many were open already, then which did not.
        TakedCollection *work = WorkAreaWidget::findWorkCollection();
        const int alreadyOpen = work ? work->alreadyOpenCount() : 0;
        // What is neither opened nor already open has failed: of 5 pictures with 3 opened and 1
        // already open, 1 failed. The sum is signed 64 bit, so counts that exceed the total give a
        // negative number instead of wrapping around.
        const qint64 failed = total - qint64(iSuccessedCount) - alreadyOpen;
        QStringList lines;
        // The line is also written when there is nothing else to say, so the message is not left
        // without text. If all pictures were open already, it is left out and only the next line
        // appears.
        if (iSuccessedCount > 0 || (failed <= 0 && alreadyOpen == 0))
            lines << tr("PicturesOpenedForAnalysis", nullptr, int(iSuccessedCount));
        if (alreadyOpen > 0)
            lines << tr("PicturesAlreadyOpen", nullptr, alreadyOpen);
        if (failed > 0)
            lines << failedOpensText(failed);
        // One failure is enough to give the whole message the kind 2 instead of 0, even when other
        // pictures were opened.
        m_workArea->showOpenResult(failed > 0 ? 2 : 0, lines.join(QLatin1Char('\n')));
    }
    m_progressWidget->resetAndHide();
}

} // namespace Ovrana
