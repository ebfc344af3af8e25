/*
 * Turns clicks on the drawing tools into work modes for the canvas and switches the whole tool bar
 * on or off as the current picture changes. A tool click is checked against the picture's type and
 * rule count through lookUp, then leaves as signalWorkModeSelected; the canvas reports back
 * through onCenterWorkAreaModeChanged, and that stored mode decides whether the next click enters
 * or leaves a tool. The update, reset and enable slots share commandWidgets and then correct the
 * difference tool, which depends on the picture type.
 */
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/DrawPtToolButton.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBarResources.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CPrimaryButton.h"
#include "platform/tesselcontrol/CToolButton.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QDoubleSpinBox>

// The drawing tools, the rule limit and the refresh, reset and enable slots
// by which the work area drives the tool bar.
namespace Ovrana {

namespace {

// Rules a picture may hold, the whole-picture rule and difference rules
// included: 32 drawn ones besides the whole-picture rule.
constexpr int MaxRuleCount = 33;
// Counted apart from the total: a difference rule has to pass this limit and MaxRuleCount as well.
constexpr int MaxTempDiffRuleCount = 4;

} // namespace

// Finds the picture for an id and writes its type to *type, which must not be null. The type falls
// back to 1 when there is no manager or no picture, so tests for 2 or 3 fail. If the entry exists
// but is not an IRTakedMaterial, the result is null although *type holds the entry's type, so test
// the pointer too.
IRTakedMaterial *ToolBar::lookUp(int takedId, int *type)
{
    *type = 1;
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures)
        return nullptr;
    const PictureEntry entry = pictures->materialTakedWithType(takedId);
    if (!entry.picture)
        return nullptr;
    *type = entry.pictureType;
    return dynamic_cast<IRTakedMaterial *>(entry.picture);
}

// Asks about the picture in m_iMateriaIndex. With 32 rules one more may be added; with 33 the
// answer is false, as it is for a type other than 2 or 3.
bool ToolBar::canAddRule() const
{
    int type = 1;
    IRTakedMaterial *picture = lookUp(m_iMateriaIndex, &type);
    if (!picture || (type != 2 && type != 3))
        return false;
    return picture->ruleCount() < MaxRuleCount;
}

// Holds for type 3 only: three arithmetic rules leave room for a fourth, four do not. The total
// count is not looked at here, so the caller also asks canAddRule.
bool ToolBar::canAddTempDiffRule() const
{
    int type = 1;
    IRTakedMaterial *picture = lookUp(m_iMateriaIndex, &type);
    return picture && type == 3 && picture->arithmeticRuleCount() < MaxTempDiffRuleCount;
}

// Only tells the user. Leaving the refused tool is up to the caller, which pairs this with
// clickSelect.
void ToolBar::refuseRule()
{
    TesselControl::CModalTipDialog::ShowMessageWarn(tr("TheNumberOfRulesReachesAnUpperLimit"), 0, parentWidget());
}

// Uses click() and not setChecked(), so that onArrowModeSelected runs and mode 0 is announced. Qt
// ignores click() on a disabled button, so this has to be called while the arrow button is
// enabled.
void ToolBar::clickSelect()
{
    ui.m_pArrowModeBtn->click();
}

// Needs the form, the actions, the ellipse menu and the button group to exist already. Running it
// twice would double the connections, and each click would then be handled twice.
void ToolBar::connectTools()
{
    connect(ui.m_pArrowModeBtn, &QAbstractButton::clicked, this, &ToolBar::onArrowModeSelected);
    connect(ui.m_pDrawPtRuleBtn, &QAbstractButton::clicked, this, &ToolBar::onDrawPtRuleSelected);
    connect(ui.m_pDrawLineRuleBtn, &QAbstractButton::clicked, this, &ToolBar::onDrawLineSelected);
    connect(ui.m_pDrawFoldLineRuleBtn, &QAbstractButton::clicked, this, &ToolBar::onDrawFoldLineRuleSelected);
    connect(ui.m_pDrawRectRuleBtn, &QAbstractButton::clicked, this, &ToolBar::onDrawRectSelected);
    connect(ui.m_pDrawPolygonRuleBtn, &QAbstractButton::clicked, this, &ToolBar::onDrawPolygonSelected);
    connect(ui.m_pDrawTempDiffRuleBtn, &QAbstractButton::clicked, this, &ToolBar::onDrawTempDiffRuleSelected);

    // Menu actions click the matching button instead of calling its slot, so the button's checked
    // state and the group's signal follow as if the user had clicked it.
    connect(m_pPointAction, &QAction::triggered, ui.m_pDrawPtRuleBtn, &QAbstractButton::click);
    connect(m_pLineAction, &QAction::triggered, ui.m_pDrawLineRuleBtn, &QAbstractButton::click);
    connect(m_pFoldLineAction, &QAction::triggered, ui.m_pDrawFoldLineRuleBtn, &QAbstractButton::click);
    connect(m_pRectAction, &QAction::triggered, ui.m_pDrawRectRuleBtn, &QAbstractButton::click);
    connect(m_pPolygonAction, &QAction::triggered, ui.m_pDrawPolygonRuleBtn, &QAbstractButton::click);
    connect(m_pTempDiffAction, &QAction::triggered, ui.m_pDrawTempDiffRuleBtn, &QAbstractButton::click);
    // The menu hands over the chosen action, whose data holds the mode; the button carries no mode
    // and repeats the remembered one.
    connect(m_pEllipseMenu, &QMenu::triggered, this, &ToolBar::onDrawElliSelected);
    connect(ui.m_pDrawEllipseRuleBtn, &QAbstractButton::clicked, this, &ToolBar::onDrawElliButtonClicked);

    connect(m_pToolGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &ToolBar::onDrawingToolSelected);
    connect(ui.m_pDelRuleBtn, &QAbstractButton::clicked, this, &ToolBar::onDelRuleSelected);
    connect(ui.m_pClearRulesBtn, &QAbstractButton::clicked, this, &ToolBar::onClearAllRules);
}

// m_iWorkMode is not touched here; it changes when the canvas reports the new mode.
void ToolBar::onArrowModeSelected()
{
    emit signalWorkModeSelected(0);
}

void ToolBar::onDelRuleSelected()
{
    emit signalWorkModeSelected(1);
}

void ToolBar::onClearAllRules()
{
    emit signalClearAllRules();
}

// Shared path of the tools with one fixed mode. For example, mode 3 while m_iWorkMode is 3 goes
// back to the arrow; while it is 0, the rule limit is checked and mode 3 is announced, or the user
// is told and the arrow tool is chosen.
void ToolBar::runDrawTool(int mode, QAbstractButton *button)
{
    // A second click on the active tool leaves it; what counts as active is
    // what the canvas reports, not which button looks checked.
    if (m_iWorkMode == mode) {
        clickSelect();
        return;
    }
    if (canAddRule()) {
        if (button == ui.m_pDrawPtRuleBtn)
            button->setChecked(true);
        emit signalWorkModeSelected(mode);
        return;
    }
    refuseRule();
    clickSelect();
}

void ToolBar::onDrawPtRuleSelected()
{
    runDrawTool(2, ui.m_pDrawPtRuleBtn);
}

void ToolBar::onDrawLineSelected()
{
    runDrawTool(3, ui.m_pDrawLineRuleBtn);
}

void ToolBar::onDrawFoldLineRuleSelected()
{
    runDrawTool(4, ui.m_pDrawFoldLineRuleBtn);
}

void ToolBar::onDrawRectSelected()
{
    runDrawTool(7, ui.m_pDrawRectRuleBtn);
}

void ToolBar::onDrawPolygonSelected()
{
    runDrawTool(8, ui.m_pDrawPolygonRuleBtn);
}

// Modes 5 and 6 share one button, so either of them being active counts as that button's tool
// being active, and the choice leads back to the arrow.
void ToolBar::onDrawElliSelected(QAction *action)
{
    if (!action)
        return;
    // An action without a number in its data gives 0 here and is dropped by the next test.
    const int mode = action->data().toInt();
    if (mode != 5 && mode != 6)
        return;
    if (m_iWorkMode == 5 || m_iWorkMode == 6) {
        clickSelect();
        return;
    }
    if (!canAddRule()) {
        refuseRule();
        clickSelect();
        return;
    }
    // Remembered for the next plain click on the button. This comes after the limit check, so a
    // refused choice changes neither the memory nor the icon.
    m_iEllipseTool = mode;
    ui.m_pDrawEllipseRuleBtn->setIcon(ellipseToolIcon(mode == 6));
    ui.m_pDrawEllipseRuleBtn->setChecked(true);
    emit signalWorkModeSelected(mode);
}

// If no action belongs to the remembered mode, the null is caught by the first test of
// onDrawElliSelected.
void ToolBar::onDrawElliButtonClicked()
{
    onDrawElliSelected(drawAction(m_iEllipseTool));
}

// A difference rule is requested by a single signal and is not a work mode, so the arrow tool
// follows in both cases. With 10 rules of which 4 are differences, the total would allow it but
// the second limit refuses.
void ToolBar::onDrawTempDiffRuleSelected()
{
    if (canAddRule() && canAddTempDiffRule())
        emit signalSetTempDiffRule();
    else
        refuseRule();
    clickSelect();
}

// Ends the hold that makes onResetDrawTool keep the point tool. The group emits its signal after
// the button's own clicked signal, so the tool's slot has already run.
void ToolBar::onDrawingToolSelected(QAbstractButton *button)
{
    Q_UNUSED(button)
    ui.m_pDrawPtRuleBtn->m_bKeepPointTool = false;
}

// The point tool survives only if its button is checked and the hold flag is set; otherwise the
// arrow tool is chosen.
void ToolBar::onResetDrawTool()
{
    if (m_pToolGroup->checkedButton() == ui.m_pDrawPtRuleBtn && ui.m_pDrawPtRuleBtn->m_bKeepPointTool)
        return;
    clickSelect();
}

// Only stores the mode and emits nothing, so a report from the canvas cannot loop back to it.
void ToolBar::onCenterWorkAreaModeChanged(int workMode)
{
    m_iWorkMode = workMode;
}

// The widgets that update, reset and onSetAllBtnEnabled switch together. The difference button is
// among them, so code that enables the list must set that button again afterwards.
QList<QWidget *> ToolBar::commandWidgets() const
{
    return {ui.m_pArrowModeBtn,       ui.m_pDrawPtRuleBtn,   ui.m_pDrawLineRuleBtn,   ui.m_pDrawFoldLineRuleBtn,
            ui.m_pDrawRectRuleBtn,    ui.m_pDrawEllipseRuleBtn, ui.m_pDrawPolygonRuleBtn, ui.m_pDrawTempDiffRuleBtn,
            ui.m_pDelRuleBtn,         ui.m_pClearRulesBtn,   ui.m_pSetDisplayBtn,     ui.m_pTagBtn,
            ui.m_pSaveAsBtn,          ui.m_pSaveBtn,         ui.m_pMoreBtn,           ui.m_pPseudoColorCob,
            ui.m_pMinTempEdit,        ui.m_pMaxTempEdit,     ui.m_pShowModeCob,       ui.m_pExportReportBtn};
}

// Null entries are skipped, so callers can list actions without testing each one.
void ToolBar::setActionsEnabled(const QList<QAction *> &actions, bool enabled)
{
    for (QAction *action : actions)
        if (action)
            action->setEnabled(enabled);
}

// Makes the picture with id `index` the current one. Without a manager nothing changes; an unknown
// picture or one of a type other than 2 or 3 resets the bar.
void ToolBar::onUpdateToolBar(int index, int iRuleId)
{
    Q_UNUSED(iRuleId)
    if (!findMaterialTakedManager())
        return;
    int type = 1;
    IRTakedMaterial *picture = lookUp(index, &type);
    if (!picture || (type != 2 && type != 3)) {
        onResetToolBar();
        return;
    }

    // Enabled before the clickSelect below, which would have no effect on a disabled arrow button.
    for (QWidget *widget : commandWidgets())
        widget->setEnabled(true);
    ui.m_pPseudoColorCob->show();
    ui.m_pShowModeCob->show();
    m_iMateriaIndex = index;

    QAbstractButton *checked = m_pToolGroup->checkedButton();
    // The counterpart of canAddRule: 32 rules leave the tool alone, 33 end it. The arrow and
    // delete tools add no rules and may stay.
    if (picture->ruleCount() > MaxRuleCount - 1 && checked != ui.m_pArrowModeBtn && checked != ui.m_pDelRuleBtn) {
        clickSelect();
        refuseRule();
    }

    showPictureDisplay(picture);

    if (TabWindow *tab = tabWindow()) {
        using M = TabWindow::MeasurementMenu;
        using F = TabWindow::FileMenu;
        using D = TabWindow::DisplayMenu;
        // File 28 (report) comes back with its button; a reset turned it off.
        setActionsEnabled({tab->getAction<M>(1), m_pPointAction, m_pLineAction, m_pFoldLineAction, m_pRectAction,
                           m_pEllipseAction, m_pCircleAction, m_pPolygonAction, tab->getAction<M>(2),
                           tab->getAction<M>(4), tab->getAction<M>(5), tab->getAction<M>(8), tab->getAction<F>(16),
                           tab->getAction<F>(17), tab->getAction<F>(18), tab->getAction<F>(19), tab->getAction<F>(28),
                           tab->getAction<D>(5), tab->getAction<D>(1), tab->getAction<D>(4)},
                          true);
    }
    // Has to follow the loop above, which enabled the difference button for both types.
    const bool difference = type == 3;
    ui.m_pDrawTempDiffRuleBtn->setEnabled(difference);
    if (m_pTempDiffAction)
        m_pTempDiffAction->setEnabled(difference);
}

void ToolBar::onResetToolBar()
{
    m_iMateriaIndex = -1;
    // Must come before the loop below, since a disabled arrow button would ignore the click and
    // mode 0 would not be announced.
    clickSelect();

    for (QWidget *widget : commandWidgets())
        widget->setEnabled(false);
    ui.m_pPseudoColorCob->hide();
    ui.m_pMaxMinLine->hide();
    ui.m_pMinTempEdit->hide();
    ui.m_pMaxTempEdit->hide();
    ui.m_pShowModeCob->hide();

    if (TabWindow *tab = tabWindow()) {
        using M = TabWindow::MeasurementMenu;
        using F = TabWindow::FileMenu;
        using D = TabWindow::DisplayMenu;
        // The actions that onUpdateToolBar enables, plus the difference action, which that slot
        // sets by type. An action added only here would stay off when the next picture arrives.
        setActionsEnabled({tab->getAction<M>(1), m_pPointAction, m_pLineAction, m_pFoldLineAction, m_pRectAction,
                           m_pCircleAction, m_pEllipseAction, m_pPolygonAction, m_pTempDiffAction,
                           tab->getAction<D>(4), tab->getAction<D>(1), tab->getAction<D>(5), tab->getAction<M>(2),
                           tab->getAction<M>(4), tab->getAction<F>(16), tab->getAction<F>(17), tab->getAction<M>(5),
                           tab->getAction<M>(8), tab->getAction<F>(18), tab->getAction<F>(19), tab->getAction<F>(28)},
                          false);
    }
    resetPaletteMemory();
}

// Switches the controls without changing the current picture or hiding anything, unlike a reset.
// The last five actions in its list are not in the list of onUpdateToolBar, so after a disabling
// call they need an enabling call to this slot.
void ToolBar::onSetAllBtnEnabled(bool bEnable)
{
    if (!findMaterialTakedManager())
        return;
    int type = 1;
    lookUp(m_iMateriaIndex, &type);
    // Type 2 keeps the difference tool off even when everything else is enabled.
    const bool difference = bEnable && type != 2;
    for (QWidget *widget : commandWidgets())
        widget->setEnabled(bEnable);
    ui.m_pDrawTempDiffRuleBtn->setEnabled(difference);

    TabWindow *tab = tabWindow();
    if (!tab)
        return;
    using M = TabWindow::MeasurementMenu;
    using F = TabWindow::FileMenu;
    using D = TabWindow::DisplayMenu;
    setActionsEnabled({tab->getAction<M>(1), m_pPointAction, m_pLineAction, m_pFoldLineAction, m_pRectAction,
                       m_pCircleAction, m_pEllipseAction, m_pPolygonAction, tab->getAction<M>(2), tab->getAction<M>(4),
                       tab->getAction<F>(16), tab->getAction<F>(17), tab->getAction<M>(5), tab->getAction<M>(8),
                       tab->getAction<F>(18), tab->getAction<F>(19), tab->getAction<F>(28), tab->getAction<D>(5),
                       tab->getAction<D>(1), tab->getAction<D>(4), tab->getAction<D>(6), tab->getAction<M>(9),
                       tab->getAction<F>(26), tab->getAction<M>(6), tab->getAction<D>(2)},
                      bEnable);
    if (m_pTempDiffAction)
        m_pTempDiffAction->setEnabled(difference);
}

} // namespace Ovrana
