// The library tab's deferred set-up, its connections, the current collection
// and the page it shows, and the select-all box.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/EmptyMaterialLibView.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/FilterStateWidget.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CMenu.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/task/IdleProcesser.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFrame>
#include <QPointer>
#include <QTabWidget>

namespace Ovrana {

namespace {

// Brings the library tab up in two steps and then keeps its page in step with the chosen
// collection. initPanels builds the column and the view, and finishInit runs later as an idle task
// to show the remembered collection, fill the menus and make the connections. From then on a click
// in the column ends in showCurrentCollection, which hands a collection to the list model; the
// model's change signal sets the view's source and picks the page. Checked pictures take a second
// path, ending in the select-all box, signalSelectedNumChanged and refreshActions. The remembered
// type, name and button id tell a repeated click from a real change.
constexpr int LibraryPage = 0;
constexpr int LocalFilesPage = 1;
constexpr int EmptyLibraryPage = 2;

// The four button ids run without a gap from -2 down to -5. onSystemBtnClicked tests them as a
// range, so a new id has to extend the run and move the bound.
constexpr int AllPicturesId = -2;
constexpr int ManagedId = -3;
constexpr int UnmanagedId = -4;
constexpr int TrashId = -5;
constexpr int UserCollectionType = 5;

} // namespace

// Does only what the first display needs. The remembered type, name and button id are loaded
// before the tool bar and the column are set up, and showCurrentCollection overwrites them once it
// has found a collection.
void MaterialsMgmt::initPanels()
{
    const QString managePath = LocationsSetting().managePath();
    const bool hasLibrary = !managePath.isEmpty();
    CheckAllWidget->setVisible(hasLibrary);
    ToolBarDividerFrame->setVisible(hasLibrary);

    {
        UIRecord record;
        m_curCollectionType = record.collectionType();
        m_curCollectionName = record.customCollectionName();
        m_curSystemButtonId = record.collectionId();
    }
    initToolBarAndFilter(hasLibrary);

    m_collectionColumn = new MgmtTabPreview(this);
    m_collectionColumn->init();
    // The column has to be tab 0: libraryColumnShown and the action refresh recognise it by that
    // index.
    tabWidget->insertTab(0, m_collectionColumn, tr("MaterialManagement"));
    tabWidget->setCurrentIndex(0);

    // Connected here and not in initConnections, because finishInit calls showCurrentCollection
    // before initConnections, and that call relies on this signal to give the view its source.
    connect(m_listModel, &MaterialInfoListModel::signalCurrentCollectionChanged, this,
            &MaterialsMgmt::onCurrentCollectionChanged);

    m_materialView->init();

    // The idle task may run after the widget is gone, so it holds a guarded pointer. The path is
    // captured by value, so finishInit judges the same path that decided hasLibrary above.
    const QPointer<MaterialsMgmt> self(this);
    postIdleTask([self, managePath] {
        if (self)
            self->finishInit(managePath);
    });
}

// The order matters: the collection is shown first and initActionStates follows, so where both set
// an action, the start value stands until the next refresh.
void MaterialsMgmt::finishInit(const QString &managePath)
{
    // The column has no collection of its own for the managed and unmanaged
    // views; resolving them as a choice does keeps a remembered view shown.
    showCurrentCollection();
    initCollectionMenus();
    initAllCollectionMenu();
    initCustomCollectionMenu();
    initViewMenus();
    initViewEmptyAreaMenu();
    initConnections();
    initActionStates();
    showActionsForTab(0);
    // Set before the library checks, so it also holds when a missing path ends the method in the
    // new-library dialog.
    m_initFinished = true;

    if (managePath.isEmpty()) {
        openNewLibraryDialog();
        return;
    }
    QString path = managePath;
    // The folder's name is cut out at the last slash, so backslashes are turned first:
    // D:\Media\Lib becomes D:/Media/Lib and yields Lib.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QDir(path).exists())
        showLibraryFolderMissing(path.section(QLatin1Char('/'), -1), path);
}

// To be called once: the connections are not made unique, so a second call would run the receivers
// twice for a signal.
void MaterialsMgmt::initConnections()
{
    // Read tasks emit from pool threads; the queued arguments need these.
    qRegisterMetaType<Ovrana::MaterialInfo>("MaterialInfo");
    qRegisterMetaType<const Ovrana::Collection *>();
    connect(this, &MaterialsMgmt::signalMaterialAnalyzeFinished, this, &MaterialsMgmt::onMaterialAnalyzeFinished);
    connect(this, &MaterialsMgmt::signalMaterialUpdated, this, &MaterialsMgmt::onReMoveOrignalPath);

    MgmtTabPreview *column = m_collectionColumn;
    connect(column, &MgmtTabPreview::signalMoveToMenuRename, this, [this](const QString &strName) {
        if (m_moveToMenu)
            m_moveToMenu->setTitle(strName);
    });
    connect(column, &MgmtTabPreview::signalPreviewCollection, this, &MaterialsMgmt::showCurrentCollection);
    connect(column, &MgmtTabPreview::signalCusCollectionEmpty, this, [this](bool bTrue) {
        // While the local files tab is shown, this library action is left alone.
        if (libraryColumnShown())
            setFileActionEnabled(DeleteCollectionAction, !bTrue);
    });
    connect(column, &MgmtTabPreview::signalSystemButtonClicked, this, &MaterialsMgmt::onSystemBtnClicked);
    connect(column, &MgmtTabPreview::signalCustomBtnClicked, this, &MaterialsMgmt::onCustomBtnClicked);
    connectToolBarAndFilter();
    connectCollectionCommands();

    connect(m_emptyView, &EmptyMaterialLibView::signalLeadBtnClicked, this, &MaterialsMgmt::onLead);
    connect(m_emptyView, &EmptyMaterialLibView::signalDragMaterialsEnded, this, &MaterialsMgmt::onDragMaterials);

    connect(m_materialView, &ViewWidget::signalDragMaterials, this, &MaterialsMgmt::onDragMaterials);
    connect(m_materialView, &ViewWidget::signalSelctAllCheckBoxChanged, this,
            &MaterialsMgmt::onSetSelectAllCheckBoxState);
    connect(m_materialView, &ViewWidget::signalCountUpdate, this, &MaterialsMgmt::onCurrentCollectionCountChanged);
    // A play without sound is a failure the library tells like its own.
    connect(m_materialView, &ViewWidget::signalVoiceFailed, this,
            [this](const QString &reason) { showMessageTip(this, 1, reason); });

    connect(m_listModel, &MaterialInfoListModel::signalDBClicked, this, &MaterialsMgmt::onDoubleClick);
    connect(m_listModel, &MaterialInfoListModel::signalDeleteClicked, this, &MaterialsMgmt::onDeletematerial);
    connect(m_listModel, &MaterialInfoListModel::signalChecked, this, &MaterialsMgmt::onMaterialsChecked);
    // The select-all box needs no line here, since refreshActions(0) unchecks it when the library
    // column is shown.
    connect(m_listModel, &MaterialInfoListModel::signalUnChecked, this, [this] {
        emit signalSelectedNumChanged(0);
        refreshActions(0);
    });
    connect(m_listModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QVector<int> &roles) {
                onListModelChecksChanged(roles);
            });
    // An empty role list means that anything may have changed, so it passes the check-state filter
    // of onListModelChecksChanged.
    connect(m_listModel, &QAbstractItemModel::modelReset, this, [this] { onListModelChecksChanged({}); });
    // Rows that come and go change what there is to act on (an empty trash
    // has nothing to clear).
    connect(m_listModel, &QAbstractItemModel::rowsInserted, this, [this] { onListModelChecksChanged({}); });
    connect(m_listModel, &QAbstractItemModel::rowsRemoved, this, [this] { onListModelChecksChanged({}); });
    connectPreferencesPath();
}

// A true result also guarantees that m_collectionColumn is set, which callers rely on when they
// use it without a test of their own.
bool MaterialsMgmt::hasSystemButtonGroup() const
{
    return m_collectionColumn && m_collectionColumn->systemButtonGroup;
}

// -1 stands both for a missing group and for a group with no button checked; no system view uses
// that id.
int MaterialsMgmt::checkedSystemButtonId() const
{
    return hasSystemButtonGroup() ? m_collectionColumn->systemButtonGroup->checkedId() : -1;
}

bool MaterialsMgmt::libraryColumnShown() const
{
    return tabWidget && tabWidget->currentIndex() == 0;
}

int MaterialsMgmt::checkedMaterialCount() const
{
    return int(m_listModel->checkedMaterialIds().size());
}

// The selection is dropped before the repeat test, so a second click on the current button still
// clears it. The button id counts as a repeat only while no user collection is current.
void MaterialsMgmt::onSystemBtnClicked(int id)
{
    m_materialView->clearAllSelection();
    if (m_curCollectionType != UserCollectionType && id == m_curSystemButtonId)
        return;
    m_toolBar->showSystemCollectionButtons(id);
    // Only -5 to -2 go on. An id of -1 or -6 ends here, after the tool bar has already been told
    // of it.
    if (id < TrashId || id > AllPicturesId)
        return;
    const bool filtered = id == ManagedId || id == UnmanagedId;
    setFileActionEnabled(ImportAction, id == AllPicturesId);
    setFileActionEnabled(DeleteCollectionAction, false);
    // Set before showCurrentCollection, which gives the view its source again.
    m_materialView->managedFilterView = filtered;
    if (filtered) {
        if (m_moveToMenu)
            m_moveToMenu->setEnabled(false);
        if (m_appendToMenu)
            m_appendToMenu->setEnabled(false);
    }
    setFileActionEnabled(AnalyseAllAction, false);
    // A filter in force stays in the panel and in the view.
    if (!m_filterPanel->filterData().active)
        m_filterPanel->resetFields();
    FilterWidget->hide();
    emit signalSelectedNumChanged(0);
    refreshActions(0);
    showCurrentCollection();
}

void MaterialsMgmt::onCustomBtnClicked()
{
    m_materialView->clearAllSelection();
    Collection *collection = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
    if (!collection)
        return;
    // User collections are told apart by name, as the type is the same for each of them.
    if (m_curCollectionType == UserCollectionType
        && QString::fromStdString(collection->getName()) == m_curCollectionName)
        return;
    m_toolBar->showCustomCollectionButtons();
    setFileActionEnabled(AnalyseAllAction, !collection->isEmpty());
    setFileActionEnabled(ImportAction, true);
    setFileActionEnabled(DeleteCollectionAction, true);
    m_materialView->managedFilterView = false;
    if (!m_filterPanel->filterData().active)
        m_filterPanel->resetFields();
    FilterWidget->hide();
    emit signalSelectedNumChanged(0);
    refreshActions(0);
    refreshCollectionMenus();
    showCurrentCollection();
}

// Turns the checked button into a collection and shows it. An early return leaves the remembered
// type, name and id untouched, so the next click on the same button is not taken for a repeat.
void MaterialsMgmt::showCurrentCollection()
{
    if (!hasSystemButtonGroup())
        return;
    const int checkedId = checkedSystemButtonId();
    Collection *collection = nullptr;
    // Both views work on the manager's whole collection; the narrowing is left to the view kind
    // that onCurrentCollectionChanged passes on.
    if (checkedId == ManagedId || checkedId == UnmanagedId) {
        CollectionManager *manager = findCollectionManager();
        if (!manager)
            return;
        collection = manager->getAllCollection();
    } else {
        collection = m_collectionColumn->currentCollection();
    }
    if (!collection)
        return;
    // Going from all pictures to the managed view can keep the collection and change only the view
    // kind, from 0 to 1. The handler is therefore called directly instead of waiting for a change
    // signal.
    if (m_listModel->currentCollection() == collection)
        onCurrentCollectionChanged(collection);
    else
        m_listModel->setCurrentCollection(collection);
    m_curCollectionType = collection->getType();
    m_curCollectionName = QString::fromStdString(collection->getName());
    m_curSystemButtonId = checkedId;
}

void MaterialsMgmt::onCurrentCollectionChanged(Collection *pNewCollection)
{
    if (!pNewCollection || !hasSystemButtonGroup())
        return;
    const int checkedId = checkedSystemButtonId();
    // The collection alone cannot tell these views apart, so the button decides: -3 gives 1, -4
    // gives 2, anything else 0. The source is set before the refresh because the select-all box is
    // compared with the view's pictures.
    const int viewKind = checkedId == ManagedId ? 1 : checkedId == UnmanagedId ? 2 : 0;
    m_materialView->setSourceModel(m_listModel, viewKind);
    refreshPageState();
}

void MaterialsMgmt::refreshPageState()
{
    if (!libraryColumnShown() || !hasSystemButtonGroup())
        return;
    Collection *collection = m_listModel->currentCollection();
    if (!collection)
        return;
    const int checkedId = checkedSystemButtonId();
    // The trash and the two filtered views keep the grid even with nothing in them. An empty user
    // collection goes to page 2, an empty trash stays on page 0.
    const bool gridPage = !collection->isEmpty() || collection->getId() == TrashId || checkedId == ManagedId
                          || checkedId == UnmanagedId;
    previewTabWidget->setCurrentIndex(gridPage ? LibraryPage : EmptyLibraryPage);
    CheckAllWidget->setVisible(gridPage);
    const int checked = checkedMaterialCount();
    emit signalSelectedNumChanged(checked);
    refreshActions(checked);
    refreshCollectionMenus();
}

void MaterialsMgmt::onCurrentCollectionCountChanged()
{
    refreshPageState();
}

void MaterialsMgmt::onShowMaterialLibEmptyView(bool bTrue)
{
    // With bTrue false, any page other than the empty one counts as done, so the local files page
    // is not turned away.
    if ((previewTabWidget->currentIndex() == EmptyLibraryPage) == bTrue)
        return;
    if (bTrue) {
        CheckAllWidget->hide();
        previewTabWidget->setCurrentIndex(EmptyLibraryPage);
        if (SelectAllCheckBox->checkState() == Qt::Checked)
            SelectAllCheckBox->setCheckState(Qt::Unchecked);
        return;
    }
    CheckAllWidget->show();
    previewTabWidget->setCurrentIndex(LibraryPage);
    showCurrentCollection();
}

void MaterialsMgmt::onMaterialsChecked()
{
    const int checked = checkedMaterialCount();
    // Zero is left to the signalUnChecked receiver.
    if (checked == 0 || !m_materialView)
        return;
    const int shown = int(m_materialView->getAllMaterialIds().size());
    // With 10 pictures in the view, 10 checked give a full box and 3 a partial one.
    SelectAllCheckBox->setCheckState(checked == shown ? Qt::Checked : Qt::PartiallyChecked);
    if (!hasSystemButtonGroup())
        return;
    if (checkedSystemButtonId() != TrashId) {
        m_toolBar->setDeleteEnabled(true);
        m_toolBar->setAnalysisEnabled(true);
    }
    emit signalSelectedNumChanged(checked);
    refreshActions(checked);
}

void MaterialsMgmt::onSetSelectAllCheckBoxState(int state)
{
    SelectAllCheckBox->setCheckState(Qt::CheckState(state));
    // A partial state changes the box only; no count is sent from here.
    if (state == Qt::PartiallyChecked)
        return;
    const int count = state == Qt::Checked ? checkedMaterialCount() : 0;
    emit signalSelectedNumChanged(count);
    refreshActions(count);
}

void MaterialsMgmt::onSelectAllStateChanged()
{
    // Anything but unchecked selects everything, a partial box included.
    const bool none = SelectAllCheckBox->checkState() == Qt::Unchecked;
    if (previewTabWidget->currentIndex() != LibraryPage) {
        if (!m_localFileView)
            return;
        if (none)
            m_localFileView->deselectAll();
        else
            m_localFileView->selectAll();
        return;
    }
    if (none)
        m_materialView->clearAllSelection();
    else
        m_materialView->selectAll();
}

void MaterialsMgmt::onTimeGroupPreview(DateFilterFlag dateFilterFlag)
{
    m_materialView->groupByDate(dateFilterFlag);
}

void MaterialsMgmt::onColorTagGroupPreview()
{
    m_materialView->groupByColorTag();
}

void MaterialsMgmt::onSortPreview(SortMode sortMode, Qt::SortOrder sortOrder)
{
    m_materialView->sortMaterials(sortMode, sortOrder);
}

void MaterialsMgmt::onFilterStatePreview(FilterStateData filterData)
{
    if (filterData.active)
        m_toolBar->showFilterActive();
    else
        m_toolBar->showFilterIdle();
    FilterWidget->hide();
    m_materialView->setFilter(filterData);
}

void MaterialsMgmt::onChangeFilterWidgetShowState()
{
    // isHidden tells whether the panel itself was hidden, so a hidden parent does not upset the
    // toggle.
    const bool show = FilterWidget->isHidden();
    FilterWidget->setVisible(show);
    m_toolBar->setFilterFocus(show);
}

} // namespace Ovrana
