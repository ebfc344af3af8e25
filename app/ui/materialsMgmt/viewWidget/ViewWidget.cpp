/*
 * Shows a material list model as a scrolled stack of foldable groups. init() builds the form and
 * must run first; setSourceModel() then has ProxyModelManager split the list into proxies, and
 * refreshGroups() hands proxy i to group widget i, so widgets with a proxy come before those
 * without, which the loops over the groups rely on. bindGroupsNearView() gives list views to the
 * groups near the visible part and runs after scrolling, resizing and regrouping. Selection lives
 * in the models: ids are collected through the proxies and written to the source model.
 */
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"

#include "app/control/collection/Collection.h"
#include "app/control/material/MaterialManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/model/materialInfoListModel/MaterialDelegate.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "app/ui/materialsMgmt/viewWidget/ScrollAreaItemWgt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidgetResources.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CScrollArea.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QMovie>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

const int foldAllAction = 4;
const int unfoldAllAction = 3;
// Used when the scroll bar reaches its end: at most this many groups are added at a time, and the
// scroll range grows by growthPerGroup pixels for each.
const int groupsPerGrowth = 10;
const int growthPerGroup = 200;

// Call-site keys of the deferred tasks, one per view so that two views
// never swallow each other's task.
std::string taskKey(const char *what, const void *view)
{
    // The address tells views apart and the word in front tells a view's own tasks apart, so
    // "countUpdate" and "regroup" do not collide.
    return std::string("ViewWidget.cpp:") + what + ":" + std::to_string(reinterpret_cast<quintptr>(view));
}

} // namespace

ViewWidget::ViewWidget(QWidget *parent)
    : QWidget(parent)
{
    initViewWidgetResources();
    setAttribute(Qt::WA_StyledBackground);
}

ViewWidget::~ViewWidget() = default;

void ViewWidget::buildForm()
{
    setObjectName(QStringLiteral("ViewWidget"));
    resize(972, 684);

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(6);
    m_gridLayout->setHorizontalSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);

    m_scrollArea = new TesselControl::CScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFrameShadow(QFrame::Plain);
    m_scrollArea->setLineWidth(0);
    // Stretches the contained widget to the viewport's width, from which each group works out how
    // many cells fit in a row.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_scrollAreaWidgetContents = new QWidget();
    m_scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_scrollAreaWidgetContents->setGeometry(QRect(0, 0, 972, 638));
    m_scrollArea->setWidget(m_scrollAreaWidgetContents);
    m_gridLayout->addWidget(m_scrollArea, 0, 0, 1, 1);

    m_loadWidget = new QWidget(this);
    m_loadWidget->setObjectName(QStringLiteral("LoadWidget"));
    m_loadWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_loadWidget->setFixedHeight(24);
    m_gridLayout->addWidget(m_loadWidget, 1, 0, 1, 1);

    m_limitWidget = new QWidget(this);
    m_limitWidget->setObjectName(QStringLiteral("LimitWidget"));
    m_gridLayout->addWidget(m_limitWidget, 2, 0, 1, 1);

    setWindowTitle(QCoreApplication::translate("ViewWidget", "ViewWidget"));
}

void ViewWidget::init()
{
    buildForm();

    UIRecord record;
    // Starting values from the settings. They take effect with the first ProxyModelManager; later
    // on setupProxyModelManager() reads both back from the existing manager.
    groupMode = record.groupMode();
    dateGranularity = record.sortTime();

    if (EditorMainFrame *frame = EditorMainFrame::instance()) {
        if (auto *tab = qobject_cast<TabWindow *>(frame->findTabWindow(QStringLiteral("MATERIAL_MGMT")))) {
            if (QAction *fold = tab->getAction<TabWindow::ViewMenu>(foldAllAction)) {
                fold->setVisible(true);
                connect(fold, &QAction::triggered, this, &ViewWidget::onFoldAll);
            }
            if (QAction *unfold = tab->getAction<TabWindow::ViewMenu>(unfoldAllAction)) {
                unfold->setVisible(true);
                connect(unfold, &QAction::triggered, this, &ViewWidget::onUnfoldAll);
            }
        }
    }

    groupContainer = new QWidget(this);
    auto *stack = new QVBoxLayout(groupContainer);
    // Groups take the container's width as their own, so side margins here would make them count
    // columns for too wide a list.
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    // The form's placeholder goes; the container takes its place.
    m_scrollArea->setWidget(groupContainer);
    // setWidget() deleted the placeholder, so the pointer must not be kept.
    m_scrollAreaWidgetContents = nullptr;
    m_scrollArea->setScrollBarAlwaysShow(true);
    m_scrollArea->setVerMarginRigth(0);

    loadingMovie = new QMovie(QStringLiteral(":/Editor/Images/loading.gif"), QByteArray(), this);

    auto *loadRow = new QHBoxLayout(m_loadWidget);
    loadRow->setSpacing(7);
    loadRow->setContentsMargins(0, 0, 0, 0);
    loadRow->addStretch();
    auto *movieLabel = new TesselControl::CLabel(m_loadWidget);
    movieLabel->setMovie(loadingMovie);
    loadRow->addWidget(movieLabel);
    auto *loadText = new TesselControl::CLabel(m_loadWidget);
    loadText->setText(tr("InTheLoad"));
    loadRow->addWidget(loadText);
    loadRow->addStretch();
    m_loadWidget->hide();

    auto *limitRow = new QHBoxLayout(m_limitWidget);
    limitRow->setContentsMargins(0, 0, 0, 0);
    limitRow->addStretch();
    auto *limitText = new TesselControl::CLabel(m_limitWidget);
    // An untranslated key has no placeholder to fill.
    const QString limit = tr("OnlyPreviewsAreSuppoASOaVpBI");
    limitText->setText(limit.contains(QLatin1String("%1")) ? limit.arg(0) : limit);
    limitRow->addWidget(limitText);
    limitRow->addStretch();
    m_limitWidget->hide();

    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ViewWidget::onScrollBarValueChanged);
    // Scrolling, resizing and the stack's layout bring other groups into view.
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &ViewWidget::bindGroupsNearView);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ViewWidget::bindGroupsNearView);
    m_scrollArea->viewport()->installEventFilter(this);

    voiceRemarkPopup = new VoiceRemark(this);
    voiceRemarkPopup->setWindowFlags(Qt::Popup);
    voiceRemarkPopup->hide();
    connect(voiceRemarkPopup, &VoiceRemark::signalShowMessage, this,
            [this](int, const QString &reason, bool) { emit signalVoiceFailed(reason); });

    setAcceptDrops(true);
}

void ViewWidget::setSourceModel(MaterialInfoListModel *model, const int &viewKind)
{
    if (model != m_sourceModel) {
        if (m_sourceModel)
            disconnect(m_sourceModel, nullptr, this, nullptr);
        m_sourceModel = model;
        if (model) {
            connect(model, &MaterialInfoListModel::signalRenameFailed, this, &ViewWidget::onRenameFailed);
            connect(model, &MaterialInfoListModel::signalShowTextAnnotation, this,
                    &ViewWidget::onShowTextAnnotation);
            connect(model, &MaterialInfoListModel::signalShowAudioAnnotation, this,
                    &ViewWidget::onShowAudioAnnotation);
            connect(model, &MaterialInfoListModel::signalShowMaterialType, this, &ViewWidget::onShowMaterialType);
            connect(model, &MaterialInfoListModel::signalIconRectMod, this, &ViewWidget::onIconRectMod);
            connect(model, &MaterialInfoListModel::signalHideToolTip, this,
                    []() { TesselControl::CToolTip::hideTipImmediately(); });
            connect(model, &QAbstractItemModel::rowsInserted, this, &ViewWidget::onSourceModelCountChanged);
            connect(model, &QAbstractItemModel::rowsMoved, this, &ViewWidget::onSourceModelCountChanged);
            connect(model, &QAbstractItemModel::rowsRemoved, this, &ViewWidget::onSourceModelCountChanged);
        }
    }
    setupProxyModelManager(m_sourceModel, viewKind);
    refreshGroups();
    // Has to follow the regrouping: the ids to uncheck are read from the proxies that the manager
    // has just set up.
    clearAllSelection();
}

void ViewWidget::setupProxyModelManager(MaterialInfoListModel *model, const int &viewKind)
{
    if (proxyModelMgr) {
        // Read before the manager may be replaced, so the grouping in use carries over to a new
        // one.
        groupMode = proxyModelMgr->isColorTagGrouping() ? 1 : 0;
        dateGranularity = proxyModelMgr->dateLevel();
        // The manager remembers its source weakly; a deleted list model
        // also calls for a new manager.
        if (proxyModelMgr->sourceModel() != model) {
            proxyModelMgr->deleteLater();
            proxyModelMgr = nullptr;
        }
    }
    if (!proxyModelMgr) {
        proxyModelMgr = new ProxyModelManager(model, this);
        connect(proxyModelMgr, &ProxyModelManager::signalMaterialChanged, this,
                &ViewWidget::onProxyModelMgrChanged);
    }
    // The groups let go of their proxies before the manager regroups, so no group reacts to
    // signals of a proxy on its way out.
    resetGroups();
    if (groupMode == 1)
        proxyModelMgr->rebuildGroups(viewKind);
    else
        proxyModelMgr->applyGrouping(dateGranularity, viewKind);
}

ScrollAreaItemWgt *ViewWidget::addGroup()
{
    // A stretch ends the stack and takes up spare height, which keeps the groups at the top. It is
    // taken out and added again after the new group; otherwise the group would land below it.
    // takeAt() hands over the item, so it is deleted here.
    QLayout *stack = groupContainer->layout();
    for (int i = 0; i < stack->count(); ++i) {
        if (QLayoutItem *item = stack->itemAt(i); item && item->spacerItem()) {
            delete stack->takeAt(i);
            break;
        }
    }
    auto *group = new ScrollAreaItemWgt(groupContainer);
    // A group makes its list view once it comes near the visible part.
    connect(group, &ScrollAreaItemWgt::listViewCreated, this, &ViewWidget::setUpListView);
    group->hide();
    auto *box = static_cast<QVBoxLayout *>(stack);
    box->addWidget(group);
    groups.append(group);
    box->addStretch(0);
    return group;
}

void ViewWidget::setUpListView(MaterialListView *list)
{
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    // Part of the 196 x 184 cell by which MaterialListView computes its height (180 + 16 and 168 +
    // 16), so the two must change together.
    list->setSpacing(16);
    list->setLayoutMode(QListView::Batched);
    // A view does not own its delegate; this one lives as long as the ViewWidget, one for each
    // list view.
    list->setItemDelegate(new MaterialDelegate(this));
    list->setMouseTracking(true);
    list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &ViewWidget::onShowMenu);
    connect(list, &MaterialListView::signalNoItemSelected, this, &ViewWidget::onClearAllSelection);
}

void ViewWidget::refreshGroups()
{
    if (!proxyModelMgr || !groupContainer)
        return;
    const QVector<MaterialSortFilterProxyModel *> &proxies = proxyModelMgr->groups();
    // Each group shown would lay out the whole stack again: once at the end.
    QLayout *stack = groupContainer->layout();
    stack->setEnabled(false);
    // Widgets are added but not removed: with 5 widgets and 3 proxies, the first 3 get a proxy and
    // the other 2 get null, which hides them for later use.
    while (groups.size() < proxies.size())
        addGroup();
    for (int i = 0; i < groups.size(); ++i)
        groups[i]->setProxyModel(i < proxies.size() ? proxies[i] : nullptr);
    stack->setEnabled(true);
    stack->invalidate();
    bindGroupsNearView();
    // Again once the scroll area took the stack's new height.
    QTimer::singleShot(0, this, &ViewWidget::bindGroupsNearView);
}

void ViewWidget::bindGroupsNearView()
{
    if (!groupContainer || !m_scrollArea)
        return;
    // One screen above and below the visible part: scrolling finds the next
    // groups ready. The rest keep their full height without list view.
    // Positions come from the groups' heights, not their geometry: groups
    // the stack has not placed yet all sit at the top.
    const int screen = qMax(m_scrollArea->viewport()->height(), 1);
    const int value = m_scrollArea->verticalScrollBar()->value();
    // With a viewport of 600 at value 1000 the range is 400 to 2200. A group from 0 to 300 is
    // passed over; the next, starting at 304 after a spacing of 4 and 500 high, ends at 804 and is
    // bound.
    const int top = value - screen;
    const int bottom = value + 2 * screen;
    const int spacing = qMax(groupContainer->layout()->spacing(), 0);
    int y = 0;
    for (ScrollAreaItemWgt *group : qAsConst(groups)) {
        if (y > bottom)
            break;
        // isHidden() asks for the group's own flag; isVisible() would be false for every group
        // while the view itself is not on screen. Hidden groups take no room, so y stays.
        if (group->isHidden() || !group->proxyModel())
            continue;
        const int height = group->sizeHint().height();
        if (!group->isListViewBound() && y + height > top)
            group->bindListView();
        y += height + spacing;
    }
}

void ViewWidget::resetGroups()
{
    // With its proxy forgotten, a group takes the full path through setProxyModel() next time and
    // recounts its check state, even if it is given the same proxy again.
    for (ScrollAreaItemWgt *group : qAsConst(groups)) {
        group->hide();
        group->releaseProxy();
        group->setTitleText(QString());
        group->setFoldButtonChecked(true);
    }
}

std::vector<int> ViewWidget::getAllMaterialIds() const
{
    std::vector<int> ids;
    if (!proxyModelMgr)
        return ids;
    // Walks the manager's proxies and not the group widgets, so pictures in groups without a
    // widget yet are included; rows the proxies leave out are not.
    for (MaterialSortFilterProxyModel *proxy : proxyModelMgr->groups()) {
        const int rows = proxy->rowCount();
        for (int row = 0; row < rows; ++row)
            ids.push_back(proxy->index(row, 0).data(MaterialIdRole).toInt());
    }
    return ids;
}

std::vector<int> ViewWidget::getCheckedMaterialIds() const
{
    std::vector<int> ids;
    if (!proxyModelMgr)
        return ids;
    for (MaterialSortFilterProxyModel *proxy : proxyModelMgr->groups()) {
        const int rows = proxy->rowCount();
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = proxy->index(row, 0);
            if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
                ids.push_back(index.data(MaterialIdRole).toInt());
        }
    }
    return ids;
}

void ViewWidget::clearAllSelection()
{
    if (!m_sourceModel)
        return;
    // All ids are written, not just the checked ones. With nothing checked it returns without a
    // signal, so frequent calls, such as one per press on the view, cost no model update.
    const std::vector<int> all = getAllMaterialIds();
    if (all.empty() || getCheckedMaterialIds().empty())
        return;
    m_sourceModel->setCheckStateOfIds(Qt::Unchecked, all);
    emit signalSelctAllCheckBoxChanged(Qt::Unchecked);
}

void ViewWidget::selectAll()
{
    if (!m_sourceModel)
        return;
    const std::vector<int> all = getAllMaterialIds();
    if (all.empty())
        return;
    m_sourceModel->setCheckStateOfIds(Qt::Checked, all);
    emit signalSelctAllCheckBoxChanged(Qt::Checked);
}

void ViewWidget::onClearAllSelection()
{
    clearAllSelection();
}

void ViewWidget::groupByColorTag()
{
    if (groupMode == 1)
        return;
    if (!proxyModelMgr) {
        // Kept for the first list model.
        groupMode = 1;
        return;
    }
    clearAllSelection();
    groupMode = 1;
    resetGroups();
    proxyModelMgr->refreshGroups();
    refreshGroups();
    // Works only after refreshGroups(): setFoldAll() stops at the first group without proxy, and
    // resetGroups() took the proxies from all of them.
    onUnfoldAll();
}

void ViewWidget::groupByDate(DateFilterFlag granularity)
{
    clearAllSelection();
    // Stored ahead of the manager test, so that a choice made before the first list model is used
    // when the manager is made.
    groupMode = 0;
    dateGranularity = granularity;
    if (!proxyModelMgr)
        return;
    resetGroups();
    if (!proxyModelMgr->setGrouping(granularity))
        return;
    refreshGroups();
    onUnfoldAll();
}

void ViewWidget::setFilter(const FilterStateData &data)
{
    if (!proxyModelMgr)
        return;
    // Before the new filter: clearing reaches only rows the proxies show, so a checked picture
    // that the filter then leaves out would stay checked unseen.
    clearAllSelection();
    proxyModelMgr->setFilterForAll(data);
    refreshGroups();
    onUnfoldAll();
}

void ViewWidget::sortMaterials(const SortMode &sortMode, const Qt::SortOrder &order)
{
    if (!proxyModelMgr)
        return;
    proxyModelMgr->setSortForAll(sortMode, order);
    // Groups are reordered only if the sort key is also what they are grouped by. Sorting date
    // groups by shoot time reorders the groups; sorting colour groups by shoot time changes just
    // the order inside each.
    if ((sortMode == SortByShootTime && groupMode == 0) || (sortMode == SortByColorTag && groupMode == 1))
        proxyModelMgr->sortGroups(order == Qt::DescendingOrder);
    refreshGroups();
}

void ViewWidget::setScrollBarValue(int value)
{
    if (m_scrollArea)
        m_scrollArea->verticalScrollBar()->setValue(value);
}

void ViewWidget::editCheckedMaterials()
{
    if (!proxyModelMgr || !groupContainer)
        return;
    // A scroll to the bottom makes the groups a few at a time: the checked
    // pictures may lie in groups not made yet.
    if (groups.size() < proxyModelMgr->groups().size())
        refreshGroups();
    bool scrolled = false;
    for (ScrollAreaItemWgt *group : qAsConst(groups)) {
        MaterialSortFilterProxyModel *proxy = group->proxyModel();
        if (!proxy)
            break;
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const QModelIndex index = proxy->index(row, 0);
            if (index.data(Qt::CheckStateRole).toInt() != Qt::Checked)
                continue;
            // Editors open in the list view; the first one is scrolled to.
            showForEditing(group, index, !scrolled)->edit(index);
            scrolled = true;
        }
    }
}

MaterialListView *ViewWidget::showForEditing(ScrollAreaItemWgt *group, const QModelIndex &index, bool scrollTo)
{
    // A folded list view is hidden and has no usable cell positions, so the group is unfolded and
    // bound first. index must belong to this group's proxy, as the list view is asked for its
    // rectangle.
    group->setFoldButtonChecked(true);
    group->bindListView();
    MaterialListView *list = group->listView();
    // The stack places the group and the list view lays out all its cells
    // now, not on later passes of the event loop: the editor and the scroll
    // need the cell's place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    list->setLayoutMode(QListView::SinglePass);
    list->doItemsLayout();
    // Back to laying out in batches, so that a big group does not hold up the event loop later.
    list->setLayoutMode(QListView::Batched);
    const QRect cell = list->visualRect(index);
    if (scrollTo && cell.isValid()) {
        const QPoint centre = list->viewport()->mapTo(groupContainer, cell.center());
        // The margins are half a cell plus 8 around its centre: a 180 x 168 cell gets 98 and 92,
        // which brings the whole cell and a rim of 8 pixels into view.
        m_scrollArea->ensureVisible(centre.x(), centre.y(), cell.width() / 2 + 8, cell.height() / 2 + 8);
    }
    return list;
}

int ViewWidget::materialCount() const
{
    return proxyModelMgr ? proxyModelMgr->totalRowCount() : 0;
}

bool ViewWidget::isEmpty() const
{
    return !proxyModelMgr || proxyModelMgr->isAllEmpty();
}

void ViewWidget::setFoldAll(bool unfolded)
{
    for (ScrollAreaItemWgt *group : qAsConst(groups)) {
        if (!group->proxyModel())
            break;
        group->setFoldButtonChecked(unfolded);
    }
}

void ViewWidget::onFoldAll()
{
    setFoldAll(false);
}

void ViewWidget::onUnfoldAll()
{
    setFoldAll(true);
}

void ViewWidget::onScrollBarValueChanged(int value)
{
    if (!proxyModelMgr || !m_scrollArea || growing)
        return;
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    const QVector<MaterialSortFilterProxyModel *> &proxies = proxyModelMgr->groups();
    if (value < 0 || value != bar->maximum() || proxies.size() <= groups.size())
        return;
    // setValue() and setMaximum() below emit valueChanged again; the flag keeps those calls from
    // adding more groups.
    growing = true;
    m_loadWidget->show();
    loadingMovie->start();
    const int missing = qMin(int(proxies.size() - groups.size()), groupsPerGrowth);
    const int oldMaximum = bar->maximum();
    const int extended = oldMaximum + growthPerGroup * missing;
    // With an old maximum of 3000 and 10 groups to add, extended is 5000 and the value becomes
    // 3000 * 3000 / 5000 = 1800. That is 60 percent of the old range, the place the old bottom has
    // in the new one. The square is taken in 64 bits, as it overflows int from 46341 on.
    bar->setValue(extended > 0 ? int(qint64(oldMaximum) * oldMaximum / extended) : 0);
    for (int i = 0; i < missing; ++i) {
        ScrollAreaItemWgt *group = addGroup();
        group->setProxyModel(proxies[groups.size() - 1]);
    }
    m_loadWidget->hide();
    loadingMovie->stop();
    // An estimate of 200 pixels a group; the scroll area sets the real range once the stack is
    // laid out.
    bar->setMaximum(extended);
    bar->setValue(extended);
    growing = false;
    bindGroupsNearView();
}

void ViewWidget::onSourceModelCountChanged()
{
    // The task runs later, when the view may be gone, so it holds a QPointer instead of a bare
    // this.
    QPointer<ViewWidget> self(this);
    postTaskWithLocation(taskKey("countUpdate", this), [self]() {
        if (self)
            emit self->signalCountUpdate();
    });
}

void ViewWidget::onProxyModelMgrChanged()
{
    // The proxies are handed out from a later task, outside the manager's own signal; the QPointer
    // covers a view deleted meanwhile.
    QPointer<ViewWidget> self(this);
    postTaskWithLocation(taskKey("regroup", this), [self]() {
        if (self)
            self->refreshGroups();
    });
}

bool ViewWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A window or splitter made larger shows groups that no scroll reached,
    // also when the scroll range stays as it was.
    // Once the stack took the new width and its groups their height: made
    // at once, a group's list view would take the stack's old width.
    if (m_scrollArea && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &ViewWidget::bindGroupsNearView);
    // The result of the base class is returned, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ViewWidget::mousePressEvent(QMouseEvent *)
{
    // Reached when no child widget accepts the press, such as on empty space beside the groups.
    clearAllSelection();
}

// The base class would ignore the event and let it go on to the parent; with an empty body it
// stays accepted and ends here.
void ViewWidget::mouseMoveEvent(QMouseEvent *)
{
}

void ViewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

} // namespace Ovrana
