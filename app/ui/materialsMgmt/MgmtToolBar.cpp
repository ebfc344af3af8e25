/*
 * Builds a row of buttons with grouping and sorting menus and a colour tag popup, and turns user
 * choices into signals. The constructor creates the buttons and loads the stored arrangement;
 * initToolBar then adds texts, icons, menus and connections, so it has to run before the toolbar
 * is usable. Each menu handler updates the marks, emits a preview signal and saves through
 * UIRecord. The event filter opens the tag popup and positions the menus. Which buttons are
 * visible depends on the collection shown, while enabling them is left to the setters.
 */
#include "app/ui/materialsMgmt/MgmtToolBar.h"

#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "app/ui/materialsMgmt/MgmtToolBarResources.h"
#include "platform/tesselcontrol/CDropDownPushButton.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QSpacerItem>

using TesselControl::CDropDownPushButton;
using TesselControl::CIconPushButton;
using TesselControl::CIconTextPushButton;
using TesselControl::CMenu;

namespace Ovrana {

namespace {

const char *const ButtonImages = ":/Editor/Button/Images/Button/";

QString buttonImage(const char *name)
{
    return QLatin1String(ButtonImages) + QLatin1String(name);
}

// An icon with its own picture for the disabled state.
QIcon iconWithDisabled(const char *normal, const char *disabled)
{
    // The constructor's file serves the normal state; addFile registers the second picture for the
    // disabled state alone, so Qt does not have to derive a greyed one.
    QIcon icon(buttonImage(normal));
    icon.addFile(buttonImage(disabled), QSize(24, 24), QIcon::Disabled);
    return icon;
}

const QString CheckIcon = QStringLiteral(":/Editor/Button/Images/Button/common_check.svg");

// The entry of a menu group that carries that value.
QAction *actionWithData(const QActionGroup *group, int value)
{
    // The groups exist only after the menus are built; a lookup before that finds nothing instead
    // of crashing.
    if (!group)
        return nullptr;
    for (QAction *action : group->actions()) {
        // Matching goes by the integer stored with setData, not by position. An action without
        // data would read as 0 and match value 0, so each entry needs its data set.
        if (action->data().toInt() == value)
            return action;
    }
    return nullptr;
}

// Descending shows b.svg; every other value, including an unexpected stored one, shows a.svg.
QIcon sortIcon(int order)
{
    return QIcon(buttonImage(order == Qt::DescendingOrder ? "b.svg" : "a.svg"));
}

CIconTextPushButton *textButton(QWidget *parent, const char *name)
{
    auto *button = new CIconTextPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(32);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

} // namespace

MgmtToolBar::MgmtToolBar(QWidget *parent)
    : QWidget(parent)
{
    // Runs ahead of setupUi, which already builds icons from the ":/" resource paths.
    initMgmtToolBarResources();
    setupUi();
    // The stored values are taken over without a range check, so later code has to cope with ones
    // that match no menu entry. A group mode of 0 means grouping by time, anything else grouping
    // by tag. Each sort mode has its own remembered direction.
    UIRecord record;
    m_groupMode = record.groupMode();
    m_dateFilterFlag = record.sortTime();
    m_sortMode = record.sortMode();
    m_timeSortOrder = record.sortOrder(SortByShootTime);
    m_colorTagSortOrder = record.sortOrder(SortByColorTag);
    m_nameSortOrder = record.sortOrder(SortByName);
}

MgmtToolBar::~MgmtToolBar() = default;

void MgmtToolBar::keepArrangement() const
{
    // Written when chosen, not at exit: a program that is killed keeps
    // what the user chose.
    UIRecord record;
    record.setGroupMode(m_groupMode);
    record.setSortTime(m_dateFilterFlag);
    // A stored sort mode outside the three known ones has no direction member behind it; sortOrder
    // would just return its default, so nothing is written for it.
    if (m_sortMode >= SortByShootTime && m_sortMode <= SortByName)
        record.setSortOrder(m_sortMode, sortOrder(m_sortMode));
}

void MgmtToolBar::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MgmtToolBar"));
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    buttonWidget_2 = new QWidget(this);
    buttonWidget_2->setObjectName(QStringLiteral("buttonWidget_2"));
    buttonWidget_2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    buttonWidget_2->setMaximumHeight(32);
    // Only this outer row is constructed on the widget. The two inner rows are made without a
    // parent and are taken over by addLayout: actions on the left, view controls on the right.
    auto *horizontalLayout_8 = new QHBoxLayout(buttonWidget_2);
    horizontalLayout_8->setObjectName(QStringLiteral("horizontalLayout_8"));
    horizontalLayout_8->setSpacing(0);
    horizontalLayout_8->setContentsMargins(0, 0, 0, 0);

    auto *horizontalLayout_9 = new QHBoxLayout();
    horizontalLayout_9->setObjectName(QStringLiteral("horizontalLayout_9"));
    horizontalLayout_9->setSpacing(8);
    horizontalLayout_9->setSizeConstraint(QLayout::SetMaximumSize);
    ClearnButton = textButton(buttonWidget_2, "ClearnButton");
    ClearnButton->setMinimumWidth(68);
    ClearnButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    LeadButton = textButton(buttonWidget_2, "LeadButton");
    DeleteButton = textButton(buttonWidget_2, "DeleteButton");
    MoreButton = textButton(buttonWidget_2, "MoreButton");
    RefreshButton = textButton(buttonWidget_2, "RefreshButton");
    line = new QFrame(buttonWidget_2);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(1, 24);
    AnalysisButton = textButton(buttonWidget_2, "AnalysisButton");
    // The list order is the left to right order on screen. The casts give the braced list one
    // common element type, which it needs because the entries are of different classes.
    for (QWidget *w : {static_cast<QWidget *>(ClearnButton), static_cast<QWidget *>(LeadButton),
                       static_cast<QWidget *>(DeleteButton), static_cast<QWidget *>(MoreButton),
                       static_cast<QWidget *>(RefreshButton), static_cast<QWidget *>(line),
                       static_cast<QWidget *>(AnalysisButton)})
        horizontalLayout_9->addWidget(w);
    // This expanding spacer and the one opening the right-hand row share the spare width, which
    // keeps the two button sets at opposite edges.
    horizontalLayout_9->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_8->addLayout(horizontalLayout_9);

    auto *horizontalLayout_13 = new QHBoxLayout();
    horizontalLayout_13->setObjectName(QStringLiteral("horizontalLayout_13"));
    horizontalLayout_13->setSpacing(16);
    horizontalLayout_13->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ColorTagBtn = new CIconPushButton(buttonWidget_2);
    ColorTagBtn->setObjectName(QStringLiteral("ColorTagBtn"));
    ColorTagBtn->setFixedSize(32, 32);
    ColorTagBtn->setCheckable(true);
    // Seen without the application style sheet, which draws this button.
    ColorTagBtn->setProperty("m_normalIcon", buttonImage("common_tag.svg"));
    GroupComboBtn = new CDropDownPushButton(buttonWidget_2);
    GroupComboBtn->setObjectName(QStringLiteral("GroupComboBtn"));
    GroupComboBtn->setFixedHeight(32);
    GroupComboBtn->setIcon(QIcon(buttonImage("common_group.svg")));
    SortComboBtn = new CDropDownPushButton(buttonWidget_2);
    SortComboBtn->setObjectName(QStringLiteral("SortComboBtn"));
    SortComboBtn->setFixedHeight(32);
    SortComboBtn->setIcon(QIcon(buttonImage("common_sort.svg")));
    FilterBtn = new CIconPushButton(buttonWidget_2);
    FilterBtn->setObjectName(QStringLiteral("FilterBtn"));
    FilterBtn->setFixedSize(32, 32);
    FilterBtn->setIcon(QIcon(buttonImage("common_fliter.svg")));
    horizontalLayout_13->addWidget(ColorTagBtn);
    horizontalLayout_13->addWidget(GroupComboBtn);
    horizontalLayout_13->addWidget(SortComboBtn);
    horizontalLayout_13->addWidget(FilterBtn);
    horizontalLayout_8->addLayout(horizontalLayout_13);

    gridLayout->addWidget(buttonWidget_2, 0, 0);
    setWindowTitle(QCoreApplication::translate("MgmtToolBar", "MgmtToolBar"));
}

// Second half of the set-up, to be called once after construction. Only the popup guards against a
// repeat; another call would build new menus and double the connections. The stored grouping is
// announced from in here, so a receiver that wants that first signal must be connected beforehand.
void MgmtToolBar::initToolBar()
{
    const struct
    {
        CIconTextPushButton *button;
        QString text;
        QString tip;
        QIcon icon;
    } buttons[] = {
        {ClearnButton, tr("Clear"), tr("Clear"), QIcon(buttonImage("common_empty.svg"))},
        {LeadButton, tr("Import"), tr("TheImportMaterialAWcDQomDmM"),
         QIcon(buttonImage("common_import_details.svg"))},
        {DeleteButton, tr("Delete"), tr("DeleteTheMaterial"),
         iconWithDisabled("common_delete.svg", "common_delete_dis.svg")},
        {MoreButton, tr("More"), tr("More"), iconWithDisabled("common_more_hori.svg", "common_more_hori_dis.svg")},
        {RefreshButton, tr("Refresh"), tr("Refresh"), QIcon(buttonImage("common_reflash.svg"))},
        {AnalysisButton, tr("AnalysisOfTheyOFPbTHG"), tr("AnalysisOfTheyOFPbTHG"),
         iconWithDisabled("common_analysis.svg", "common_analysis_dis.svg")},
    };
    for (const auto &b : buttons) {
        b.button->setText(b.text);
        b.button->setToolTip(b.tip);
        b.button->setIcon(b.icon);
        b.button->setLayoutExpand(true);
    }
    // Both start disabled and stay so until setDeleteEnabled or setAnalysisEnabled is called.
    DeleteButton->setEnabled(false);
    AnalysisButton->setEnabled(false);
    ColorTagBtn->installEventFilter(this);
    ColorTagBtn->setCheckable(true);
    // Hover moves reach the filter only with this set.
    ColorTagBtn->setAttribute(Qt::WA_Hover);

    // The popup and both menus come before initConnections, which connects to the popup's signals.
    // The filter installed above tolerates the short time without a popup, since eventFilter
    // checks the pointer.
    createColorTagPopup();
    initGroupMenu();
    initSortMenu();
    initButtonVisibility();
    initConnections();
}

void MgmtToolBar::createColorTagPopup()
{
    if (m_colorTagPopup)
        return;
    // The button stays the owner, while the Popup flag makes the widget a top-level window, so it
    // is positioned in screen coordinates.
    m_colorTagPopup = new ColorTagOperate(ColorTagBtn);
    m_colorTagPopup->setWindowFlags(Qt::Popup);
    m_colorTagPopup->hide();
    // A popup also closes on a press elsewhere; the button follows it.
    m_colorTagPopup->installEventFilter(this);
}

// Builds the menu with a time submenu of three granularities and a separate tag entry. The tag
// entry is outside the exclusive action group, so the handlers have to clear the other side's
// marks by hand.
void MgmtToolBar::initGroupMenu()
{
    m_groupMenu = new CMenu(GroupComboBtn);
    m_groupMenu->setObjectName(QStringLiteral("GroupMenu"));
    m_timeMenu = new CMenu(m_groupMenu);
    m_timeMenu->setObjectName(QStringLiteral("TimeMenu"));
    m_timeMenu->setTitle(tr("Time"));
    m_timeGroup = new QActionGroup(m_timeMenu);
    m_timeGroup->setExclusive(true);
    const QString texts[] = {tr("Annually"), tr("Monthly"), tr("AccordingToTheDaysbQyWTvmhgD")};
    // The flag doubles as array index and as action data, so the values from DateFilterYear to
    // DateFilterDay have to match the positions in texts. A new granularity needs a text at its
    // own index.
    for (int value = DateFilterYear; value <= DateFilterDay; ++value) {
        QAction *action = m_timeGroup->addAction(texts[value]);
        action->setCheckable(true);
        action->setChecked(false);
        action->setData(value);
        m_timeMenu->addAction(action);
    }
    m_groupMenu->addMenu(m_timeMenu);
    GroupComboBtn->setMenu(m_groupMenu);
    m_groupMenu->installEventFilter(this);
    m_tagAction = new QAction(tr("Tag"), m_groupMenu);
    m_tagAction->setCheckable(true);
    m_tagAction->setChecked(false);
    m_groupMenu->addAction(m_tagAction);
    m_timeMenu->installEventFilter(this);

    // Shows the restored grouping and emits it, so that a connected view starts with the same
    // arrangement as the menu marks.
    if (m_groupMode != 0) {
        m_tagAction->setChecked(true);
        m_tagAction->setIcon(QIcon(CheckIcon));
        emit signalColorTagGroupPreview();
    } else {
        m_timeMenu->setIcon(QIcon(CheckIcon));
        // A stored granularity outside the menu checks nothing and groups
        // nothing.
        if (QAction *action = timeActionOf(m_dateFilterFlag)) {
            action->setChecked(true);
            action->setIcon(QIcon(CheckIcon));
            emit signalTimeGroupPreview(DateFilterFlag(m_dateFilterFlag));
        }
    }
    // Connected after the initial marks. setChecked does not emit triggered in any case, so the
    // handlers run on real activations and restoring the state does not save it again.
    connect(m_timeGroup, &QActionGroup::triggered, this, &MgmtToolBar::onTimeActionTriggered);
    connect(m_tagAction, &QAction::triggered, this, &MgmtToolBar::onTagActionTriggered);
}

// The entries are not checkable. The arrow icon marks the current mode and its direction at once,
// so a single entry carries an icon. Unlike grouping, the restored sorting is not emitted here.
void MgmtToolBar::initSortMenu()
{
    m_sortMenu = new CMenu(SortComboBtn);
    m_sortMenu->setObjectName(QStringLiteral("SortMenu"));
    m_sortGroup = new QActionGroup(m_sortMenu);
    m_sortGroup->setExclusive(true);
    const QString texts[] = {tr("Time"), tr("Tag"), tr("Name")};
    for (int mode = SortByShootTime; mode <= SortByName; ++mode) {
        QAction *action = m_sortGroup->addAction(texts[mode]);
        action->setData(mode);
        if (mode == m_sortMode)
            action->setIcon(sortIcon(sortOrder(mode)));
        m_sortMenu->addAction(action);
    }
    SortComboBtn->setMenu(m_sortMenu);
    m_sortMenu->installEventFilter(this);
    connect(m_sortGroup, &QActionGroup::triggered, this, &MgmtToolBar::onSortActionTriggered);
}

// Picks the initial buttons from the stored collection. Type 3 gets the same set as collection -5:
// clearing is offered, while import, delete, analysis and tagging are hidden. For other types,
// only the import button depends on the id: with -3 or -4 it is hidden, with 7 it is shown.
void MgmtToolBar::initButtonVisibility()
{
    UIRecord record;
    if (record.collectionType() == 3) {
        showSystemCollectionButtons(-5);
        return;
    }
    const int id = record.collectionId();
    DeleteButton->setVisible(true);
    AnalysisButton->setVisible(true);
    ColorTagBtn->setVisible(true);
    ClearnButton->setVisible(false);
    LeadButton->setVisible(id != -3 && id != -4);
}

void MgmtToolBar::initConnections()
{
    connect(LeadButton, &QAbstractButton::clicked, this, &MgmtToolBar::signalMaterialsLeaded);
    connect(DeleteButton, &QAbstractButton::clicked, this, &MgmtToolBar::signalMaterialsDeleted);
    connect(AnalysisButton, &QAbstractButton::clicked, this, &MgmtToolBar::signalMaterialsAnalysis);
    connect(ClearnButton, &QAbstractButton::clicked, this, &MgmtToolBar::signalClearnCollection);
    connect(RefreshButton, &QAbstractButton::clicked, this, &MgmtToolBar::signalRefreshView);
    connect(FilterBtn, &QAbstractButton::clicked, this, &MgmtToolBar::signalFilterStateChanged);
    connect(m_colorTagPopup, &ColorTagOperate::signalColorTagClicked, this, &MgmtToolBar::signalColorTagClicked);
    // The popup can announce its own hiding; the button is released here as well as on the Hide
    // event in eventFilter. Clearing it twice does no harm.
    connect(m_colorTagPopup, &ColorTagOperate::signalColorOperateHide, this,
            [this] { ColorTagBtn->setChecked(false); });
}

void MgmtToolBar::showCustomCollectionButtons()
{
    // The 0 merely stands for an id that is neither -3 nor -4, so the import button is shown.
    setCollectionButtons(true, 0);
}

// Clear and delete exclude each other here. For -5 only the clear button of these five is visible;
// for -3 delete, analysis and tagging are visible but import is not; for -1 import joins them.
// More, refresh and the right-hand menus are left as they are.
void MgmtToolBar::showSystemCollectionButtons(int collectionId)
{
    const bool trash = collectionId == -5;
    DeleteButton->setVisible(!trash);
    AnalysisButton->setVisible(!trash);
    ColorTagBtn->setVisible(!trash);
    ClearnButton->setVisible(trash);
    LeadButton->setVisible(collectionId != -3 && collectionId != -4 && !trash);
}

void MgmtToolBar::setCollectionButtons(bool ordinary, int collectionId)
{
    DeleteButton->setVisible(ordinary);
    AnalysisButton->setVisible(ordinary);
    ColorTagBtn->setVisible(ordinary);
    LeadButton->setVisible(ordinary && collectionId != -3 && collectionId != -4);
    ClearnButton->setVisible(!ordinary);
}

void MgmtToolBar::onControlSystemShow()
{
    showCustomCollectionButtons();
}

void MgmtToolBar::setAnalysisEnabled(bool enabled)
{
    if (AnalysisButton->isEnabled() != enabled)
        AnalysisButton->setEnabled(enabled);
}

void MgmtToolBar::setDeleteEnabled(bool enabled)
{
    if (DeleteButton->isEnabled() != enabled)
        DeleteButton->setEnabled(enabled);
}

void MgmtToolBar::setMoreEnabled(bool enabled)
{
    if (MoreButton->isEnabled() != enabled)
        MoreButton->setEnabled(enabled);
}

void MgmtToolBar::setClearEnabled(bool enabled)
{
    if (ClearnButton->isEnabled() != enabled)
        ClearnButton->setEnabled(enabled);
}

// Null is ignored, so a menu set earlier cannot be removed through this call.
void MgmtToolBar::setMoreMenu(CMenu *menu)
{
    if (menu)
        MoreButton->setMenu(menu);
}

void MgmtToolBar::setFilterFocus(bool focus)
{
    if (focus)
        FilterBtn->setFocus();
    else
        FilterBtn->clearFocus();
}

void MgmtToolBar::showFilterActive()
{
    FilterBtn->setIcon(QIcon(buttonImage("common_fliter_f.svg")));
}

void MgmtToolBar::showFilterIdle()
{
    FilterBtn->setIcon(QIcon(buttonImage("common_fliter.svg")));
}

// The fallback covers a stored mode outside the menu, so callers get a usable direction without
// checking the mode first.
int MgmtToolBar::sortOrder(int mode) const
{
    switch (mode) {
    case SortByShootTime: return m_timeSortOrder;
    case SortByColorTag: return m_colorTagSortOrder;
    case SortByName: return m_nameSortOrder;
    default: return Qt::DescendingOrder;
    }
}

// An unknown mode is dropped without effect, the counterpart of the default returned by sortOrder.
void MgmtToolBar::setSortOrderOf(int mode, int order)
{
    switch (mode) {
    case SortByShootTime: m_timeSortOrder = order; break;
    case SortByColorTag: m_colorTagSortOrder = order; break;
    case SortByName: m_nameSortOrder = order; break;
    default: break;
    }
}

QAction *MgmtToolBar::timeActionOf(int value) const
{
    return actionWithData(m_timeGroup, value);
}

QAction *MgmtToolBar::sortActionOf(int mode) const
{
    return actionWithData(m_sortGroup, mode);
}

void MgmtToolBar::onTimeActionTriggered(QAction *action)
{
    const int value = action->data().toInt();
    // Choosing the current granularity again changes nothing. The test includes the group mode
    // because, coming from tag grouping, the same granularity is a real change: with mode 1 and
    // flag 2 stored, picking 2 has to go on.
    if (m_groupMode == 0 && value == m_dateFilterFlag)
        return;
    // The old entry is cleared before the new one is marked, because both can be the same action
    // when returning from tag grouping. In the reverse order the new mark would be wiped.
    if (QAction *old = timeActionOf(m_dateFilterFlag)) {
        old->setChecked(false);
        old->setIcon(QIcon());
    }
    action->setChecked(true);
    action->setIcon(QIcon(CheckIcon));
    m_timeMenu->setIcon(QIcon(CheckIcon));
    m_tagAction->setChecked(false);
    m_tagAction->setIcon(QIcon());
    // Emitted before the members change: a directly connected slot has to use the argument, as the
    // toolbar's own state still describes the previous grouping. Saving comes last, since
    // keepArrangement writes the members.
    emit signalTimeGroupPreview(DateFilterFlag(value));
    m_groupMode = 0;
    m_dateFilterFlag = value;
    keepArrangement();
}

void MgmtToolBar::onTagActionTriggered()
{
    // Only 1 counts as already chosen here, although initGroupMenu treats every nonzero value as
    // tag grouping. Another stored nonzero value passes through once and is saved as 1.
    if (m_groupMode == 1) {
        // The trigger toggled the check mark; the entry stays chosen.
        m_tagAction->setChecked(true);
        return;
    }
    m_tagAction->setChecked(true);
    m_tagAction->setIcon(QIcon(CheckIcon));
    m_timeMenu->setIcon(QIcon());
    // All time entries are cleared, so this does not depend on which granularity was last marked.
    // m_dateFilterFlag keeps its value and is saved along with the tag mode.
    for (QAction *action : m_timeGroup->actions()) {
        action->setChecked(false);
        action->setIcon(QIcon());
    }
    emit signalColorTagGroupPreview();
    m_groupMode = 1;
    keepArrangement();
}

// Handles both a change of mode and a repeated choice. If names were last sorted descending and
// time is current, choosing the name entry clears the time icon and sorts names ascending;
// choosing it again gives descending. The direction kept for time stays untouched meanwhile.
void MgmtToolBar::onSortActionTriggered(QAction *action)
{
    const int mode = action->data().toInt();
    if (mode != m_sortMode) {
        // There is no old entry when the stored mode was outside the menu, hence the null check.
        if (QAction *old = sortActionOf(m_sortMode))
            old->setIcon(QIcon());
        m_sortMode = mode;
    }
    // Every trigger reverses the direction remembered for that mode.
    const int order = sortOrder(m_sortMode) == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    setSortOrderOf(m_sortMode, order);
    action->setIcon(sortIcon(order));
    emit signalSortPreview(SortMode(m_sortMode), Qt::SortOrder(order));
    keepArrangement();
}

void MgmtToolBar::showColorTagPopup()
{
    ColorTagBtn->setChecked(true);
    // The popup goes 11 pixels below the bottom left corner of the button, in screen coordinates
    // because it is a window of its own.
    const QPoint corner = ColorTagBtn->mapToGlobal(ColorTagBtn->rect().bottomLeft()) + QPoint(0, 11);
    // Placed once shown: before that a window's frame is not known yet.
    m_colorTagPopup->show();
    m_colorTagPopup->move(corner);
}

// Receives events of the tag button, its popup and the three menus. Returning true stops an event
// before the watched object sees it; the remaining cases go to the base class.
bool MgmtToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ColorTagBtn) {
        if (!ColorTagBtn->isEnabled() || !m_colorTagPopup)
            return QWidget::eventFilter(watched, event);
        const bool leftPress = event->type() == QEvent::MouseButtonPress
                               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        // Hovering opens the popup as a left press does. The press is swallowed, so the button
        // never toggles itself by a click; its checked state comes from showColorTagPopup and the
        // hide handling.
        if (event->type() == QEvent::HoverMove || leftPress) {
            showColorTagPopup();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_colorTagPopup && event->type() == QEvent::Hide) {
        ColorTagBtn->setChecked(false);
        return QWidget::eventFilter(watched, event);
    }
    if ((watched == m_groupMenu || watched == m_sortMenu) && event->type() == QEvent::Show) {
        auto *menu = static_cast<QWidget *>(watched);
        QWidget *button = watched == m_groupMenu ? static_cast<QWidget *>(GroupComboBtn)
                                                 : static_cast<QWidget *>(SortComboBtn);
        // Aligns the menu's right edge with its button and keeps the height Qt chose. With the
        // button's right edge at x 900 and a menu 160 wide, the menu moves to x 740.
        const int right = button->mapToGlobal(button->rect().bottomRight()).x();
        menu->move(right - menu->width(), menu->y());
        return true;
    }
    // The time submenu opens on the left of its parent menu, level with its top. With the parent
    // at x 740 and a submenu 120 wide, it starts at x 620, away from the right edge the parent is
    // aligned to.
    if (watched == m_timeMenu && event->type() == QEvent::Show && m_groupMenu) {
        m_timeMenu->move(m_groupMenu->x() - m_timeMenu->width(), m_groupMenu->y());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Ovrana
