/*
 * Builds the tool bar in two stages and ties it to a tab window's Measurement menu. The
 * constructor makes the widgets, the row, the menus and the groups; initMenuActions, which does
 * its work once, adds tool tips, drawing actions, menu entries and connections. The drawing
 * actions are shared between that menu, the ellipse button's popup and drawAction, which finds
 * them by work mode. The select and delete entries click the matching buttons, so menu and bar
 * take the same path. Without a tab window the Measurement menu is left alone.
 */
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"

#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/DrawPtToolButton.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBarResources.h"
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CPrimaryButton.h"
#include "platform/tesselcontrol/CToolButton.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSpacerItem>
#include <QVariant>

// The frame of the tool bar: its widgets, the drawing actions and the
// Measurement-menu entries it serves.
namespace Ovrana {

namespace {

constexpr int ButtonSide = 32;

// Makes a square button whose icons are handed over as properties, not through setIcon. Setting an
// undeclared property raises no error and just stores a dynamic one, so both names must match what
// the button class reads. The checked icon is given only to a button that can be checked.
TesselControl::CIconPushButton *iconButton(QWidget *parent, const char *objectName, const QString &icon,
                                           bool checkable)
{
    auto *button = new TesselControl::CIconPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(ButtonSide, ButtonSide);
    button->setCheckable(checkable);
    button->setProperty("m_normalIcon", toolBarIcon(icon));
    if (checkable)
        button->setProperty("m_checkedNormalIcon", toolBarCheckedIcon(icon));
    return button;
}

QFrame *separator(QWidget *parent, const char *objectName)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(objectName));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(1, ButtonSide);
    return line;
}

} // namespace

ToolBar::ToolBar(QWidget *parent)
    : QFrame(parent)
{
    initToolBarResources();
    registerAnalysisTypes();
    registerMaterialMetaTypes();
    setObjectName(QStringLiteral("ToolBar"));
    setupUi();
    m_iMateriaIndex = -1;
    m_iWorkMode = 0;
    resetPaletteMemory();
}

ToolBar::~ToolBar() = default;

void ToolBar::setupUi()
{
    resize(1491, 50);
    // Leaves exact room for the buttons between the row's margins: 9 + 32 + 9 = 50. A change to
    // ButtonSide or the margins has to be followed here.
    setFixedHeight(50);
    ui.horizontalLayout = new QHBoxLayout(this);
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setSpacing(6);
    ui.horizontalLayout->setContentsMargins(9, 9, 9, 9);

    ui.m_pArrowModeBtn = iconButton(this, "m_pArrowModeBtn", QStringLiteral("icon_selecttool"), true);
    ui.line = separator(this, "line");
    // Set up by hand because iconButton creates the plain class. The lines down to the checked
    // icon mirror that helper, so a change there has to be repeated here.
    ui.m_pDrawPtRuleBtn = new DrawPtToolButton(this);
    ui.m_pDrawPtRuleBtn->setObjectName(QStringLiteral("m_pDrawPtRuleBtn"));
    ui.m_pDrawPtRuleBtn->setFixedSize(ButtonSide, ButtonSide);
    ui.m_pDrawPtRuleBtn->setCheckable(true);
    ui.m_pDrawPtRuleBtn->setProperty("m_normalIcon", toolBarIcon(QStringLiteral("icon_dot")));
    ui.m_pDrawPtRuleBtn->setProperty("m_checkedNormalIcon", toolBarCheckedIcon(QStringLiteral("icon_dot")));
    ui.m_pDrawLineRuleBtn = iconButton(this, "m_pDrawLineRuleBtn", QStringLiteral("icon_linetool"), true);
    ui.m_pDrawFoldLineRuleBtn = iconButton(this, "m_pDrawFoldLineRuleBtn", QStringLiteral("icon_foldLine"), true);
    ui.m_pDrawRectRuleBtn = iconButton(this, "m_pDrawRectRuleBtn", QStringLiteral("icon_rectangle"), true);
    // Uses the tool button class because it gets a menu with a delayed popup; its icon is set in
    // initMenuActions.
    ui.m_pDrawEllipseRuleBtn = new TesselControl::CToolButton(this);
    ui.m_pDrawEllipseRuleBtn->setObjectName(QStringLiteral("m_pDrawEllipseRuleBtn"));
    ui.m_pDrawEllipseRuleBtn->setFixedSize(ButtonSide, ButtonSide);
    ui.m_pDrawEllipseRuleBtn->setCheckable(true);
    ui.m_pDrawEllipseRuleBtn->setAutoRaise(true);
    ui.m_pDrawPolygonRuleBtn = iconButton(this, "m_pDrawPolygonRuleBtn", QStringLiteral("icon_polygon"), true);
    ui.m_pDrawTempDiffRuleBtn = iconButton(this, "m_pDrawTempDiffRuleBtn", QStringLiteral("icon_tempDiff"), true);
    ui.line_2 = separator(this, "line_2");
    // Delete is checkable and later joins the exclusive tool group like a drawing tool; clear is a
    // one-time command and stays out of it.
    ui.m_pDelRuleBtn = iconButton(this, "m_pDelRuleBtn", QStringLiteral("icon_delete"), true);
    ui.m_pClearRulesBtn = iconButton(this, "m_pClearRulesBtn", QStringLiteral("icon_deleteall"), false);
    ui.line_3 = separator(this, "line_3");
    ui.m_pTagBtn = iconButton(this, "m_pTagBtn", QStringLiteral("icon_tag"), false);
    ui.m_pTagBtn->setFocusPolicy(Qt::ClickFocus);
    ui.m_pTagBtn->setAttribute(Qt::WA_Hover);
    ui.m_pSetDisplayBtn = iconButton(this, "m_pSetDisplayBtn", QStringLiteral("icon_display"), false);
    ui.line_4 = separator(this, "line_4");
    ui.m_pSaveAsBtn = iconButton(this, "m_pSaveAsBtn", QStringLiteral("icon_saveas"), false);
    ui.m_pSaveBtn = iconButton(this, "m_pSaveBtn", QStringLiteral("icon_save"), false);
    ui.m_pMoreBtn = new TesselControl::CToolButton(this);
    ui.m_pMoreBtn->setObjectName(QStringLiteral("m_pMoreBtn"));
    ui.m_pMoreBtn->setFixedSize(ButtonSide, ButtonSide);
    ui.m_pMoreBtn->setAutoRaise(true);
    ui.m_pMoreBtn->setIcon(toolBarIcon(QStringLiteral("icon_more")));
    ui.m_pMoreBtn->setIconSize(QSize(24, 24));
    // Takes the spare width, which pushes the display controls and the report button to the far
    // end. A spacer is no QObject and has no parent; addItem hands it to the layout, which deletes
    // it.
    ui.horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);

    ui.m_pPseudoColorCob = new TesselControl::CBaseComboBox(this);
    ui.m_pPseudoColorCob->setObjectName(QStringLiteral("m_pPseudoColorCob"));
    ui.m_pPseudoColorCob->setMinimumWidth(168);
    ui.m_pMinTempEdit = new QDoubleSpinBox(this);
    ui.m_pMinTempEdit->setObjectName(QStringLiteral("m_pMinTempEdit"));
    ui.m_pMaxMinLine = new QFrame(this);
    ui.m_pMaxMinLine->setObjectName(QStringLiteral("m_pMaxMinLine"));
    ui.m_pMaxMinLine->setFrameShape(QFrame::HLine);
    ui.m_pMaxMinLine->setFrameShadow(QFrame::Plain);
    ui.m_pMaxMinLine->setFixedSize(8, 1);
    ui.m_pMaxTempEdit = new QDoubleSpinBox(this);
    ui.m_pMaxTempEdit->setObjectName(QStringLiteral("m_pMaxTempEdit"));
    // Sets up both limits alike, so they accept the same values: one decimal, 0 to 50000. A value
    // outside is clamped, so setValue(-5) gives 0.
    for (QDoubleSpinBox *edit : {ui.m_pMinTempEdit, ui.m_pMaxTempEdit}) {
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        edit->setDecimals(1);
        edit->setRange(0, 50000);
        edit->setMinimumWidth(80);
        edit->setFixedHeight(ButtonSide);
    }
    ui.m_pShowModeCob = new TesselControl::CBaseComboBox(this);
    ui.m_pShowModeCob->setObjectName(QStringLiteral("m_pShowModeCob"));
    ui.m_pShowModeCob->setMinimumWidth(128);
    ui.m_pExportReportBtn = new TesselControl::CPrimaryButton(this);
    ui.m_pExportReportBtn->setObjectName(QStringLiteral("m_pExportReportBtn"));
    ui.m_pExportReportBtn->setMinimumWidth(96);
    ui.m_pExportReportBtn->setMaximumWidth(192);
    ui.m_pExportReportBtn->setFixedHeight(ButtonSide);
    ui.m_pExportReportBtn->setText(tr("LFpJCOmYVrLwmbjIjr"));

    QHBoxLayout *row = ui.horizontalLayout;
    row->addWidget(ui.m_pArrowModeBtn);
    row->addWidget(ui.line);
    row->addWidget(ui.m_pDrawPtRuleBtn);
    row->addWidget(ui.m_pDrawLineRuleBtn);
    row->addWidget(ui.m_pDrawFoldLineRuleBtn);
    row->addWidget(ui.m_pDrawRectRuleBtn);
    row->addWidget(ui.m_pDrawEllipseRuleBtn);
    row->addWidget(ui.m_pDrawPolygonRuleBtn);
    row->addWidget(ui.m_pDrawTempDiffRuleBtn);
    row->addWidget(ui.line_2);
    row->addWidget(ui.m_pDelRuleBtn);
    row->addWidget(ui.m_pClearRulesBtn);
    row->addWidget(ui.line_3);
    row->addWidget(ui.m_pTagBtn);
    row->addWidget(ui.m_pSetDisplayBtn);
    row->addWidget(ui.line_4);
    row->addWidget(ui.m_pSaveAsBtn);
    row->addWidget(ui.m_pSaveBtn);
    row->addWidget(ui.m_pMoreBtn);
    row->addItem(ui.horizontalSpacer);
    row->addWidget(ui.m_pPseudoColorCob);
    row->addWidget(ui.m_pMinTempEdit);
    row->addWidget(ui.m_pMaxMinLine);
    row->addWidget(ui.m_pMaxTempEdit);
    row->addWidget(ui.m_pShowModeCob);
    row->addWidget(ui.m_pExportReportBtn);

    m_pEllipseMenu = new TesselControl::CMenu(this);
    m_pEllipseMenu->setObjectName(QStringLiteral("EllipseMenu"));
    // Exclusive, so checking one tool unchecks the one before. initMenuActions adds the buttons
    // without ids, and QButtonGroup then counts down from -2: the arrow button gets -2, the point
    // button -3 and the delete button, added ninth, -10. A new order there changes these ids.
    m_pToolGroup = new QButtonGroup(this);
    m_pToolGroup->setExclusive(true);
    m_pDrawActionGroup = new QActionGroup(this);
    m_pDrawActionGroup->setExclusive(true);
    m_pPseudoColorActions = new QActionGroup(this);
    m_pPseudoColorActions->setExclusive(true);
    m_pShowModeActions = new QActionGroup(this);
    m_pShowModeActions->setExclusive(true);
    m_pMoreMenu = new TesselControl::CMenu(this);
    m_pMoreMenu->setObjectName(QStringLiteral("MoreMenu"));
}

void ToolBar::initMenuActions(TabWindow *tabWindow)
{
    // A second run would create the drawing actions and connections again. The flag is set before
    // the work, so a nested call returns as well. It also means that a null tab window on the
    // first call is not replaced by a later call.
    if (m_bMenusDone)
        return;
    m_bMenusDone = true;
    m_pTabWindow = tabWindow;

    // 1. Margins, tool tips, hidden bounds, display controls.
    ui.horizontalLayout->setContentsMargins(9, 9, 9, 9);
    ui.m_pArrowModeBtn->setToolTip(tr("RBxVoafXsFOEAhaIFT"));
    ui.m_pDrawPtRuleBtn->setToolTip(tr("TheCustomPointXxcMEBunXwYHVn"));
    ui.m_pDrawLineRuleBtn->setToolTip(tr("LineCMNS82I1"));
    ui.m_pDrawFoldLineRuleBtn->setToolTip(tr("BrokenLineCxbMGmJAhY"));
    ui.m_pDrawRectRuleBtn->setToolTip(tr("Rectangle"));
    ui.m_pDrawEllipseRuleBtn->setToolTip(tr("Ellipse"));
    ui.m_pDrawPolygonRuleBtn->setToolTip(tr("PolygonPoWzHAfyYZuybcKQ"));
    ui.m_pDrawTempDiffRuleBtn->setToolTip(QStringLiteral("Delta"));
    ui.m_pDelRuleBtn->setToolTip(tr("PtgKWJYczWLecpXHRj"));
    ui.m_pClearRulesBtn->setToolTip(tr("ClearRulesDeQkUYcvYe"));
    ui.m_pTagBtn->setToolTip(tr("Tag"));
    ui.m_pSetDisplayBtn->setToolTip(tr("DisplayOverlayConfigsKPWWlab"));
    ui.m_pSaveAsBtn->setToolTip(tr("SaveThePictureAsOnVyMtEt"));
    ui.m_pSaveBtn->setToolTip(tr("Save"));
    ui.m_pMoreBtn->setToolTip(tr("More"));
    initDisplayControls();

    // 2. Drawing actions; 3. the ellipse menu on its button.
    createDrawActions();
    ui.m_pDrawEllipseRuleBtn->setMenu(m_pEllipseMenu);
    // A click starts the tool the button shows; its menu arrow, or holding
    // the button down, opens the menu to choose the other.
    ui.m_pDrawEllipseRuleBtn->setPopupMode(QToolButton::DelayedPopup);
    ui.m_pDrawEllipseRuleBtn->setIconSize(QSize(ButtonSide, ButtonSide));
    ui.m_pDrawEllipseRuleBtn->setIcon(ellipseToolIcon(false));
    // From here on the button's events reach the tool bar's eventFilter before the button itself.
    ui.m_pDrawEllipseRuleBtn->installEventFilter(this);

    // 4. The tool group, in its fixed order.
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(ui.m_pArrowModeBtn), static_cast<QAbstractButton *>(ui.m_pDrawPtRuleBtn),
          static_cast<QAbstractButton *>(ui.m_pDrawLineRuleBtn),
          static_cast<QAbstractButton *>(ui.m_pDrawFoldLineRuleBtn),
          static_cast<QAbstractButton *>(ui.m_pDrawRectRuleBtn),
          static_cast<QAbstractButton *>(ui.m_pDrawEllipseRuleBtn),
          static_cast<QAbstractButton *>(ui.m_pDrawPolygonRuleBtn),
          static_cast<QAbstractButton *>(ui.m_pDrawTempDiffRuleBtn), static_cast<QAbstractButton *>(ui.m_pDelRuleBtn)})
        m_pToolGroup->addButton(button);

    // 5. More menu, tag popup, File and Display entries, Measurement 1, 2, 4.
    initCommandEntries();
    initMeasurementEntries();

    // 6./7. Connections.
    connectTools();
    connectDisplayControls();
}

// Turns each table row into an action owned by the tool bar and stores it through the row's slot,
// where drawAction and the ellipse menu find it.
void ToolBar::createDrawActions()
{
    struct Entry
    {
        QAction **slot;
        QString text;
        const char *icon;
        // Stored as the action's data. It equals the mode number in drawAction except for the
        // point, which carries 0 here and is mode 2 there.
        int data;
    };
    const Entry entries[] = {
        {&m_pPointAction, tr("TheCustomPointXxcMEBunXwYHVn "), "icon_dot", 0},
        {&m_pLineAction, tr("LineCMNS82I1"), "icon_linetool", 3},
        {&m_pFoldLineAction, tr("BrokenLineCxbMGmJAhY"), "icon_foldLine", 4},
        {&m_pRectAction, tr("Rectangle"), "icon_rectangle", 7},
        {&m_pCircleAction, tr("RounddljcVfQyzJgIZHGN"), "icon_oval", 5},
        {&m_pEllipseAction, tr("Ellipse"), "icon_ellipse", 6},
        {&m_pPolygonAction, tr("PolygonPoWzHAfyYZuybcKQ"), "icon_polygon", 8},
        {&m_pTempDiffAction, QStringLiteral("Delta"), "icon_tempDiff", -1},
    };
    QMenu *measurement = m_pTabWindow ? m_pTabWindow->getMenu<TabWindow::MeasurementMenu>() : nullptr;
    // Each action is inserted before this same entry, so the menu keeps the table's order, point
    // first, then line, with this entry after them all. If the entry is null, insertAction appends
    // instead.
    QAction *before = m_pTabWindow ? m_pTabWindow->getAction<TabWindow::MeasurementMenu>(1) : nullptr;
    for (const Entry &entry : entries) {
        auto *action = new QAction(toolBarIcon(QLatin1String(entry.icon)), entry.text, this);
        action->setToolTip(entry.text);
        action->setData(entry.data);
        // Triggering an action that is not checkable leaves the group's checked entry as it is;
        // the group still reports it through its own triggered signal.
        action->setCheckable(false);
        m_pDrawActionGroup->addAction(action);
        // The ellipse menu needs its two entries even without a tab window.
        if (measurement)
            measurement->insertAction(before, action);
        *entry.slot = action;
    }
    // Has to follow the loop, which fills both members. The same action objects also sit in the
    // Measurement menu, so a changed text or icon shows in both places.
    m_pEllipseMenu->addAction(m_pCircleAction);
    m_pEllipseMenu->addAction(m_pEllipseAction);
}

// Adapts entries that come from the tab window; unlike the drawing actions, they are not created
// here. An entry the window does not return is skipped and the others are still set up.
void ToolBar::initMeasurementEntries()
{
    TabWindow *tab = m_pTabWindow;
    if (!tab)
        return;
    const QSize small(24, 24);
    auto icon = [small](const char *name) { return toolBarIcon(QLatin1String(name), small.width()); };
    if (QAction *select = tab->getAction<TabWindow::MeasurementMenu>(1)) {
        select->setIcon(icon("icon_selecttool"));
        select->setVisible(true);
        select->setCheckable(true);
        // Select starts as the chosen entry. It and delete are checkable members of the exclusive
        // group, so choosing one clears the other.
        select->setChecked(true);
        m_pDrawActionGroup->addAction(select);
        // Going through the button keeps its checked state in step with the menu. The setChecked
        // above emits no triggered signal, and click does nothing while the button is disabled.
        connect(select, &QAction::triggered, ui.m_pArrowModeBtn, &QAbstractButton::click);
    }
    if (QAction *remove = tab->getAction<TabWindow::MeasurementMenu>(2)) {
        remove->setIcon(icon("icon_delete"));
        remove->setVisible(true);
        remove->setCheckable(true);
        m_pDrawActionGroup->addAction(remove);
        connect(remove, &QAction::triggered, ui.m_pDelRuleBtn, &QAbstractButton::click);
    }
    if (QAction *clear = tab->getAction<TabWindow::MeasurementMenu>(4)) {
        clear->setIcon(icon("icon_deleteall"));
        clear->setVisible(true);
        // Not checkable, so clearing does not take the check mark from select or delete.
        clear->setCheckable(false);
        m_pDrawActionGroup->addAction(clear);
        connect(clear, &QAction::triggered, this, &ToolBar::signalClearAllRules);
    }
}

// Maps a work mode to its action, for example 5 to the circle and 6 to the ellipse. Modes without
// a drawing action, such as 0 or 1, give null, so callers have to check the result.
QAction *ToolBar::drawAction(int workMode) const
{
    switch (workMode) {
    case 2: return m_pPointAction;
    case 3: return m_pLineAction;
    case 4: return m_pFoldLineAction;
    case 5: return m_pCircleAction;
    case 6: return m_pEllipseAction;
    case 7: return m_pRectAction;
    case 8: return m_pPolygonAction;
    case -1: return m_pTempDiffAction;
    default: return nullptr;
    }
}

// Prefers the window given to initMenuActions. Without one it asks the main frame at each call and
// stores nothing, so a window that appears later is still found. The result is null without a
// frame or when the tab found is not a TabWindow.
TabWindow *ToolBar::tabWindow() const
{
    if (m_pTabWindow)
        return m_pTabWindow;
    EditorMainFrame *frame = EditorMainFrame::instance();
    return frame ? qobject_cast<TabWindow *>(frame->findTabWindow(QStringLiteral("FILE_ANALYSIS"))) : nullptr;
}

} // namespace Ovrana
