/*
 * Shows one folder of a QFileSystemModel as a picture grid, a details table or an empty page. Both
 * views share one sorting proxy and one selection model, so order and selection carry over when
 * the page changes. setFileSystemModel must come first, since the proxy, the selection and the
 * connections are made there. showFolder then moves both views to a folder, and onDirectoryLoaded
 * picks the right page once its rows have arrived. A deleted folder is noticed through removed
 * rows, a late load report or the folder watch, and each leads to the empty page and a single
 * signalShownFolderGone.
 */
#include "app/ui/materialsMgmt/LocalFileView.h"

#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/model/materialInfoListModel/LocalDetailInfoDelegate.h"
#include "app/model/materialInfoListModel/LocalFilesDelegate.h"
#include "app/ui/materialsMgmt/CustomHeaderView.h"
#include "app/ui/materialsMgmt/LibraryTabResources.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CScrollArea.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"
#include "senv/svc/settings/UIRecord.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace Ovrana {

namespace {

// The column the files are listed by until the user picks another.
constexpr int NameColumn = 0;

} // namespace

LocalFileView::LocalFileView(QWidget *parent)
    : QWidget(parent)
    , pages(new QTabWidget(this))
    , listView(new QListView(this))
    , tableView(new QTableView(this))
{
    // The pictures must be registered before buildEmptyPage loads one of them from the resources.
    initLibraryTabResources();
    showBigPictures = UIRecord().selTabShowMode();
    setupForm();
    // The pages stay hidden until setFileSystemModel puts them in the scroll area; before that
    // they are in no layout and would be drawn over the form.
    pages->hide();
    listView->hide();
    tableView->hide();
}

LocalFileView::~LocalFileView()
{
    // Saves the view kind, which the constructor of the next instance reads back.
    UIRecord().setSelTabShowMode(showBigPictures);
    // The views go before the proxy they show.
    delete listView;
    delete tableView;
    delete proxy;
}

void LocalFileView::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LocalFileView"));
    resize(400, 300);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new TesselControl::CScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("scrollArea_2"));
    scrollArea->setWidget(content);
    gridLayout->addWidget(scrollArea, 0, 0);
    setWindowTitle(QCoreApplication::translate("LocalFileView", "LocalFileView"));
}

// Takes effect once: a null model or a second call is ignored, so the tabs, delegates and
// connections below are never doubled.
void LocalFileView::setFileSystemModel(QFileSystemModel *model)
{
    if (!model || fileSystemModel)
        return;
    fileSystemModel = model;
    proxy = new ListDataFilterModel(this);
    proxy->setSourceModel(model);
    // Both views show the proxy's order: folders first, names as a user
    // reads them, sizes and dates as numbers; kept as rows come and go.
    proxy->sort(NameColumn, Qt::AscendingOrder);
    // A persistent index follows its row when the proxy sorts or rows are inserted, where a plain
    // one would go stale.
    const QPersistentModelIndex rootIndex = proxy->mapFromSource(model->index(model->rootPath()));

    listView->setModel(proxy);
    listView->setRootIndex(rootIndex);
    listView->setItemDelegate(new LocalFilesDelegate(listView));
    listView->setViewMode(QListView::IconMode);
    listView->setResizeMode(QListView::Adjust);
    listView->setMovement(QListView::Static);
    listView->setSpacing(16);
    listView->setLayoutMode(QListView::Batched);
    listView->setContextMenuPolicy(Qt::CustomContextMenu);
    listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listView->setSelectionBehavior(QAbstractItemView::SelectItems);

    tableView->setModel(proxy);
    tableView->setRootIndex(rootIndex);
    header = new CustomHeaderView(tableView);
    tableView->setHorizontalHeader(header);
    // The header turns the order round on the press itself; a clickable
    // header would turn it back on the release.
    header->setSectionsClickable(false);
    header->setSortIndicator(NameColumn, Qt::AscendingOrder);
    // Column 2 is the model's file type; the header texts set below leave it out as well.
    tableView->hideColumn(2);
    tableView->verticalHeader()->setDefaultSectionSize(48);
    tableView->verticalHeader()->hide();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    tableView->setItemDelegate(new LocalDetailInfoDelegate(tableView));
    proxy->setHeaderData(0, Qt::Horizontal, tr("Name"), Qt::DisplayRole);
    proxy->setHeaderData(1, Qt::Horizontal, tr("Size"), Qt::DisplayRole);
    proxy->setHeaderData(3, Qt::Horizontal, tr("TheDateOf"), Qt::DisplayRole);
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableView->setSelectionBehavior(QAbstractItemView::SelectItems);
    tableView->setAlternatingRowColors(false);
    tableView->setShowGrid(false);

    // One selection model serves both views. It replaces the ones setModel gave them, so it must
    // be set after setModel, and it has to be built on the same proxy.
    selectionModel = new QItemSelectionModel(proxy, this);
    listView->setSelectionModel(selectionModel);
    tableView->setSelectionModel(selectionModel);

    buildEmptyPage();

    // The page constants double as tab indexes in the rest of the class, so each page has to land
    // at exactly the position its constant names.
    pages->insertTab(BigPicturesPage, listView, QString());
    pages->insertTab(DetailsPage, tableView, QString());
    pages->insertTab(EmptyPage, emptyView, QString());
    pages->setCurrentIndex(proxy->rowCount(rootIndex) > 0 ? (showBigPictures ? BigPicturesPage : DetailsPage)
                                                          : EmptyPage);
    pages->tabBar()->hide();
    shownRoot = rootIndex;
    shownPath = model->rootPath();
    folderWatch = new QFileSystemWatcher(this);
    connect(folderWatch, &QFileSystemWatcher::directoryChanged, this, &LocalFileView::onShownFolderChanged);
    watchShownFolder(model->rootPath());

    auto *container = new QWidget();
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages);
    // Takes the place of the blank content widget from setupForm, which the scroll area deletes.
    scrollArea->setWidget(container);
    pages->show();

    (new TesselControl::CScrollBarDelegate(listView))->hideScrollBar(Qt::Horizontal);
    (new TesselControl::CScrollBarDelegate(tableView))->hideScrollBar(Qt::Horizontal);

    // Connected last, so setting the sort indicator and the first page above runs none of the
    // handlers.
    makeConnections();
}

void LocalFileView::buildEmptyPage()
{
    emptyView = new QWidget();
    emptyView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The stretches above and below, and on both sides of each row, keep picture and text in the
    // middle at any size.
    auto *layout = new QVBoxLayout(emptyView);
    layout->setSpacing(4);
    layout->addStretch();
    auto *pictureRow = new QHBoxLayout();
    auto *picture = new TesselControl::CLabel(emptyView);
    picture->setPixmap(QPixmap(QStringLiteral(":/Editor/Default/Images/Default/default_picture104.svg")));
    pictureRow->addStretch();
    pictureRow->addWidget(picture);
    pictureRow->addStretch();
    layout->addLayout(pictureRow);
    auto *textRow = new QHBoxLayout();
    auto *text = new TesselControl::CLabel(emptyView);
    text->setText(tr("TheFolderIsEmptyDpaAiDuQu"));
    text->setAlignment(Qt::AlignCenter);
    textRow->addStretch();
    textRow->addWidget(text);
    textRow->addStretch();
    layout->addLayout(textRow);
    layout->addStretch();
}

void LocalFileView::makeConnections()
{
    connect(proxy, &ListDataFilterModel::signalSelectItemChanged, this, &LocalFileView::onUpdateSelectedItem);
    connect(proxy, &ListDataFilterModel::signalSelIntervalItem, this, &LocalFileView::onSelIntervalItem);
    connect(proxy, &ListDataFilterModel::signalSetItemSelectedWithLeftBtn, this,
            &LocalFileView::onLeftBtnClickedItemSeleced);
    connect(proxy, &ListDataFilterModel::signalSetItemSelectedWithRightBtn, this,
            &LocalFileView::onRigntBtnClickedItemSeleced);
    connect(proxy, &ListDataFilterModel::signalItemDBClicked, this, &LocalFileView::onItemDBClicked);
    connect(listView, &QWidget::customContextMenuRequested, this, &LocalFileView::onListViewContextMenu);
    connect(tableView, &QWidget::customContextMenuRequested, this, &LocalFileView::onTableViewContextMenu);
    connect(emptyView, &QWidget::customContextMenuRequested, this, &LocalFileView::onEmptyViewContextMenu);
    connect(fileSystemModel, &QFileSystemModel::directoryLoaded, this, &LocalFileView::onDirectoryLoaded);
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this, &LocalFileView::onSelectionChanged);
    // The header box acts as a command: unchecking clears the selection, and any other state
    // selects the whole folder. onSelectionChanged then writes the resulting state back to the
    // header.
    connect(header, &CustomHeaderView::signalCheckStateChanged, this, [this](Qt::CheckState state) {
        if (state == Qt::Unchecked)
            deselectAll();
        else
            selectAll();
    });
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder order) { proxy->sort(section, order); });
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, &LocalFileView::onRowsRemoved);
}

int LocalFileView::currentPage() const
{
    return pages->currentIndex();
}

QModelIndex LocalFileView::shownFolder() const
{
    return listView->rootIndex();
}

// Gives an invalid index when no model is set or the model does not know the path, so callers need
// only test the result.
QModelIndex LocalFileView::proxyIndexOfPath(const QString &path) const
{
    if (!fileSystemModel || !proxy)
        return QModelIndex();
    return proxy->mapFromSource(fileSystemModel->index(path));
}

bool LocalFileView::isFolder(const QModelIndex &index) const
{
    // The file-system model accepts only its own indexes, hence the mapping from the proxy first.
    return fileSystemModel && proxy && fileSystemModel->isDir(proxy->mapToSource(index));
}

bool LocalFileView::showFolder(const QModelIndex &index)
{
    if (!index.isValid() || !proxy)
        return false;
    // The index may belong to another model, such as a tree's. Only its path is taken, and the row
    // is looked up again in this view's proxy.
    const QString path = index.data(QFileSystemModel::FilePathRole).toString();
    const QModelIndex target = proxyIndexOfPath(path);
    // The tree reports its folder again whenever rows vanish anywhere in it;
    // the folder shown keeps its selection, and an open menu its subject.
    if (target == listView->rootIndex() && target.isValid())
        return true;
    // Has to happen before the root changes, because deselectAll works on the rows of the folder
    // still shown.
    if (selectionModel->hasSelection())
        deselectAll();
    // The separate check-all box is wanted only with big pictures, since the details page has one
    // in its header. It therefore stays hidden for details and for the empty page.
    bool hideBox = true;
    if (target.isValid() && proxy->rowCount(target) > 0) {
        pages->setCurrentIndex(showBigPictures ? BigPicturesPage : DetailsPage);
        hideBox = !showBigPictures;
    } else {
        // Not loaded yet, or nothing to show: the empty page until it loads.
        fileSystemModel->setRootPath(path);
        pages->setCurrentIndex(EmptyPage);
    }
    emit signalHideCheckedAllBox(hideBox);
    listView->setRootIndex(target);
    tableView->setRootIndex(target);
    shownRoot = target;
    shownPath = path;
    watchShownFolder(path);
    return true;
}

void LocalFileView::onDirectoryLoaded(QString qstrPath)
{
    // Recorded for every folder before the test for the one shown, because foldersLoaded and
    // awaitFolders also ask about folders that are not on screen.
    loadedFolders.insert(qstrPath);
    const QModelIndex target = proxyIndexOfPath(qstrPath);
    if (!target.isValid() || target != listView->rootIndex())
        return;
    // The model may report a folder loaded after it was deleted, rows kept.
    if (!QFileInfo(qstrPath).isDir()) {
        fallBackToEmptyPage();
        tellIfShownFolderGone();
        return;
    }
    // Completes what showFolder began: a folder opened before its rows were read is on the empty
    // page until this point.
    if (proxy->rowCount(target) > 0) {
        pages->setCurrentIndex(showBigPictures ? BigPicturesPage : DetailsPage);
        emit signalHideCheckedAllBox(!showBigPictures);
    } else {
        pages->setCurrentIndex(EmptyPage);
        emit signalHideCheckedAllBox(true);
    }
}

// The removed rows' parent is ignored and the shown folder itself is tested, so removing one of
// its parent folders is noticed too.
void LocalFileView::onRowsRemoved(const QModelIndex &)
{
    // The folder shown was deleted (or emptied): nothing is left to show.
    if (!shownRoot.isValid() || proxy->rowCount(shownRoot) == 0) {
        fallBackToEmptyPage();
        tellIfShownFolderGone();
    }
}

// Watches one folder at a time. The old watch goes even if the new path is empty or no longer a
// folder, in which case nothing is watched.
void LocalFileView::watchShownFolder(const QString &path)
{
    if (!folderWatch)
        return;
    const QStringList watched = folderWatch->directories();
    if (!watched.isEmpty())
        folderWatch->removePaths(watched);
    if (!path.isEmpty() && QFileInfo(path).isDir())
        folderWatch->addPath(path);
}

// The watch also fires for ordinary changes inside the folder. Those are left to the model; only
// the folder's own disappearance matters here.
void LocalFileView::onShownFolderChanged(const QString &path)
{
    // The file-system model keeps the rows of a folder deleted from under
    // it; the folder's own watch tells.
    if (!QFileInfo(path).isDir()) {
        fallBackToEmptyPage();
        tellIfShownFolderGone();
    }
}

bool LocalFileView::tellIfShownFolderGone()
{
    // An emptied folder is still there and says so; a deleted one is not
    // shown as empty.
    if (shownPath.isEmpty() || QFileInfo(shownPath).isDir())
        return false;
    // The path is cleared before the signal goes out. A second report of the same deletion then
    // finds it empty and stays silent, and a listener that opens another folder does not have its
    // new path overwritten.
    const QString gone = std::exchange(shownPath, QString());
    emit signalShownFolderGone(gone);
    return true;
}

void LocalFileView::fallBackToEmptyPage()
{
    // On the empty page there is nothing to change. That is why callers run tellIfShownFolderGone
    // separately: a folder can vanish while the empty page is already up.
    if (pages->currentIndex() == EmptyPage || !fileSystemModel)
        return;
    deselectAll();
    pages->setCurrentIndex(EmptyPage);
    emit signalHideCheckedAllBox(true);
}

void LocalFileView::onPreViewBigPic()
{
    setShowKind(true);
}

void LocalFileView::onPreviewDetailPic()
{
    setShowKind(false);
}

// The choice is remembered even on the empty page, where it has no visible effect; showFolder and
// onDirectoryLoaded use it when there are rows again.
void LocalFileView::setShowKind(bool bigPictures)
{
    showBigPictures = bigPictures;
    if (pages->currentIndex() == EmptyPage)
        return;
    pages->setCurrentIndex(bigPictures ? BigPicturesPage : DetailsPage);
    emit signalHideCheckedAllBox(!bigPictures);
}

// A selection range must run from top to bottom, so the ends are swapped when needed: from row 7
// to row 3 selects rows 3 to 7. Rows already selected stay selected.
void LocalFileView::selectRows(const QModelIndex &from, const QModelIndex &to)
{
    const QModelIndex top = from.row() <= to.row() ? from : to;
    const QModelIndex bottom = from.row() <= to.row() ? to : from;
    selectionModel->select(QItemSelection(top, bottom), QItemSelectionModel::Select);
}

void LocalFileView::selectAll()
{
    if (!proxy)
        return;
    const QModelIndex root = listView->rootIndex();
    const int rows = proxy->rowCount(root);
    // Only column 0 is selected, so the number of selected indexes equals the number of entries.
    if (rows > 0)
        selectRows(proxy->index(0, 0, root), proxy->index(rows - 1, 0, root));
}

void LocalFileView::deselectAll()
{
    // Leaving early also covers calls made before a model is set, when there is no selection
    // model.
    if (!selectionModel || !selectionModel->hasSelection())
        return;
    const QModelIndex root = listView->rootIndex();
    const int rows = proxy->rowCount(root);
    if (rows > 0)
        selectionModel->select(QItemSelection(proxy->index(0, 0, root), proxy->index(rows - 1, 0, root)),
                               QItemSelectionModel::Deselect);
    // Entries of another folder (left from before a switch) go too.
    if (selectionModel->hasSelection())
        selectionModel->clearSelection();
}

void LocalFileView::onLeftBtnClickedItemSeleced(QModelIndex index)
{
    // The state is read before the clearing, which would otherwise make it false every time.
    // Clicking a selected entry thus leaves nothing selected, and clicking any other leaves just
    // that one.
    const bool wasSelected = selectionModel->isSelected(index);
    selectionModel->clearSelection();
    if (!wasSelected)
        selectionModel->select(index, QItemSelectionModel::Select);
}

void LocalFileView::onRigntBtnClickedItemSeleced(QModelIndex index)
{
    // A right click inside a multiple selection keeps it, so the menu acts on all of it; a click
    // outside selects only the entry hit.
    if (selectionModel->isSelected(index))
        return;
    selectionModel->clearSelection();
    selectionModel->select(index, QItemSelectionModel::Select);
}

void LocalFileView::onUpdateSelectedItem(QModelIndex index)
{
    selectionModel->select(index, QItemSelectionModel::Toggle);
}

// Extends the selection from an anchor to the given row. The anchor is the last entry of
// selectedIndexes or, with nothing selected, the folder's last row: with 10 rows and row 6
// clicked, rows 6 to 9 become selected.
void LocalFileView::onSelIntervalItem(QModelIndex index)
{
    if (!index.isValid())
        return;
    const QModelIndexList selected = selectionModel->selectedIndexes();
    QModelIndex anchor;
    if (!selected.isEmpty()) {
        anchor = selected.last();
    } else {
        const QModelIndex root = listView->rootIndex();
        anchor = proxy->index(proxy->rowCount(root) - 1, 0, root);
    }
    // A range cannot span two parents, so an anchor from another folder gives way to the clicked
    // row, and just that row is selected.
    if (!anchor.isValid() || anchor.parent() != index.parent())
        anchor = index;
    // Both ends are moved to the name column, whichever column was clicked.
    selectRows(anchor.sibling(anchor.row(), 0), index.sibling(index.row(), 0));
}

void LocalFileView::onItemDBClicked(QModelIndex index)
{
    emit signalItemPathChanged(index);
}

void LocalFileView::onSelectionChanged(QItemSelection, QItemSelection)
{
    const QModelIndexList list = selectionModel->selectedIndexes();
    const QModelIndex root = listView->rootIndex();
    const int rows = proxy->rowCount(root);
    // The name column alone cannot give more indexes than there are rows, so a larger list means
    // that other columns or another folder are in it.
    if (!list.isEmpty() && list.size() > rows && rows > 0) {
        // Only the name column stays selected.
        selectionModel->select(QItemSelection(proxy->index(0, 1, root), proxy->index(rows - 1, 3, root)),
                               QItemSelectionModel::Deselect);
    }
    int count = 0;
    int folders = 0;
    for (const QModelIndex &index : list) {
        if (index.column() != 0 || index.parent() != root)
            continue;
        ++count;
        if (isFolder(index))
            ++folders;
    }
    emit signalSelNumModified(count);
    // True for exactly one selected folder and for no selection at all; false for files only or
    // for several folders.
    emit signalSelFolderNumModified(folders == 1 || list.isEmpty());
    // With 10 rows, 0 selected is unchecked, 10 checked and 4 partial. Testing for zero first
    // makes an empty folder unchecked, although its count equals its rows.
    const int state = count == 0 ? Qt::Unchecked : count == rows ? Qt::Checked : Qt::PartiallyChecked;
    header->setCheckState(state);
    emit signalSelectionChanged(state);
}

// One file among the selected entries is enough for the files menu; the folders menu needs a
// selection of folders only.
TesselControl::CMenu *LocalFileView::menuForSelection() const
{
    const QModelIndexList selected = selectionModel->selectedIndexes();
    // A right press in the details' name column selects nothing: with no
    // selection there is nothing for a menu to act on.
    if (selected.isEmpty())
        return nullptr;
    for (const QModelIndex &index : selected) {
        if (!isFolder(index))
            return filesMenu;
    }
    return foldersMenu;
}

// Opens at the mouse pointer and blocks until the menu closes. A menu that was never set is
// skipped.
void LocalFileView::openMenu(TesselControl::CMenu *menu)
{
    if (menu)
        menu->exec(QCursor::pos());
}

void LocalFileView::onListViewContextMenu(QPoint pos)
{
    openContextMenu(listView, pos);
}

void LocalFileView::onTableViewContextMenu(QPoint pos)
{
    openContextMenu(tableView, pos);
}

void LocalFileView::openContextMenu(QAbstractItemView *view, const QPoint &pos)
{
    // A click beside the entries drops the selection in both views, as they share it, so the menu
    // for the empty area acts on the folder and not on earlier picks.
    if (!view->indexAt(pos).isValid()) {
        view->selectionModel()->clearSelection();
        openMenu(emptyAreaMenu);
        return;
    }
    openMenu(menuForSelection());
}

void LocalFileView::onEmptyViewContextMenu(QPoint)
{
    openMenu(emptyAreaMenu);
}

// Adds the files of the shown folder or, with inSelectedFolders, those directly inside each
// selected folder. It stops with false at the first folder that gives none to look at, keeping
// what was already added.
bool LocalFileView::selectFiles(bool inSelectedFolders)
{
    if (!proxy)
        return false;
    if (!inSelectedFolders)
        return selectFilesInFolder(listView->rootIndex());
    // This list is a copy, so the files added during the loop do not become part of it.
    const QModelIndexList selected = selectionModel->selectedIndexes();
    for (const QModelIndex &index : selected) {
        if (isFolder(index) && !selectFilesInFolder(index))
            return false;
    }
    return true;
}

// Adds the files of a folder in unbroken runs instead of one by one. With a folder at row 0, files
// at 1 and 2, a folder at 3 and a file at 4, rows 1 to 2 are selected on reaching row 3, and row 4
// after the loop. An empty folder gives false; one holding only subfolders gives true and selects
// nothing.
bool LocalFileView::selectFilesInFolder(const QModelIndex &folder)
{
    if (!proxy)
        return false;
    const int rows = proxy->rowCount(folder);
    if (rows == 0)
        return false;
    QModelIndex first;
    QModelIndex last;
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = proxy->index(row, 0, folder);
        if (!index.isValid())
            return false;
        if (!isFolder(index)) {
            if (!first.isValid())
                first = index;
            last = index;
            continue;
        }
        if (first.isValid())
            selectRows(first, last);
        first = last = QModelIndex();
    }
    if (!first.isValid())
        return true;
    if (!last.isValid())
        return false;
    selectRows(first, last);
    return true;
}

// An empty result means no name could be worked out. Only rows the model has already read are
// compared, so the folder should be loaded first, and the given name must be UTF-8 like the ones
// collected here.
std::string LocalFileView::makeUniqueFileName(const std::string &name, const QModelIndex &folder)
{
    if (!proxy)
        return std::string();
    const QModelIndex shown = proxyIndexOfPath(folder.data(QFileSystemModel::FilePathRole).toString());
    std::set<std::string> taken;
    const int rows = proxy->rowCount(shown);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = proxy->index(row, 0, shown);
        if (!index.isValid())
            return std::string();
        if (!isFolder(index))
            taken.insert(index.data(QFileSystemModel::FileNameRole).toString().toUtf8().toStdString());
    }
    return uniqueNameAmong(name, taken);
}

std::string LocalFileView::uniqueNameAmong(const std::string &name, const std::set<std::string> &taken)
{
    if (!taken.count(name))
        return name;
    // The number goes before the first dot, so a double extension stays whole: with "a.tar.gz"
    // taken, the result is "a (2).tar.gz", or "a (3).tar.gz" if that is taken too. Counting ends
    // because the set of taken names is finite.
    const std::size_t dot = name.find('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    for (int k = 2;; ++k) {
        const std::string candidate = stem + " (" + std::to_string(k) + ")" + extension;
        if (!taken.count(candidate))
            return candidate;
    }
}

// Judges by the rows already read, so a folder not loaded yet counts as having no files;
// awaitFolders can be used beforehand. A missing model shows up as an invalid index.
bool LocalFileView::folderHasFiles(const QString &path)
{
    const QModelIndex folder = proxyIndexOfPath(path);
    if (!folder.isValid())
        return false;
    for (int row = 0; row < proxy->rowCount(folder); ++row) {
        const QModelIndex index = proxy->index(row, 0, folder);
        if (!index.isValid())
            return false;
        if (!isFolder(index))
            return true;
    }
    return false;
}

// The paths are compared as text with those the model reported, so they must be spelled the same
// way. An empty list counts as loaded.
bool LocalFileView::foldersLoaded(const QStringList &paths) const
{
    for (const QString &path : paths) {
        if (!loadedFolders.contains(path))
            return false;
    }
    return true;
}

void LocalFileView::readFolders(const QStringList &paths)
{
    if (!fileSystemModel)
        return;
    for (const QString &path : paths) {
        const QModelIndex folder = fileSystemModel->index(path);
        // fetchMore only starts the reading and returns at once; the result arrives through
        // directoryLoaded. Folders already read, or being read, are passed over.
        if (folder.isValid() && fileSystemModel->canFetchMore(folder))
            fileSystemModel->fetchMore(folder);
    }
}

// Blocks until the folders are read or the time is up, and returns true only if every path was
// known and loaded. With three paths of which one is unknown, it still waits for the other two and
// then returns false.
bool LocalFileView::awaitFolders(const QStringList &paths, int timeoutMs)
{
    if (!fileSystemModel)
        return false;
    readFolders(paths);
    // A path the model does not know is never reported loaded.
    QStringList pending;
    for (const QString &path : paths) {
        if (fileSystemModel->index(path).isValid())
            pending << path;
    }
    if (foldersLoaded(pending))
        return pending.size() == paths.size();
    // The model reads on its own thread; the window keeps painting meanwhile.
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    // onDirectoryLoaded was connected earlier and so runs first, which means loadedFolders already
    // holds the new folder when this test is made. With the local loop as context, the link ends
    // before the captured locals go away.
    connect(fileSystemModel, &QFileSystemModel::directoryLoaded, &wait, [this, &pending, &wait] {
        if (foldersLoaded(pending))
            wait.quit();
    });
    limit.start(timeoutMs);
    // Clicks and keys are held back while waiting, so the user cannot open another folder in the
    // middle of the caller's work.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop ends the same way on success and on timeout, so the folders are checked once more.
    return foldersLoaded(pending) && pending.size() == paths.size();
}

// Asks the proxy for a new thumbnail of each file directly in the folder and leaves subfolders
// out. It returns false without a model or on an invalid row, possibly after some requests have
// been made.
bool LocalFileView::reloadThumbnails(const QString &folderPath)
{
    const QModelIndex folder = proxyIndexOfPath(folderPath);
    if (!proxy)
        return false;
    for (int row = 0; row < proxy->rowCount(folder); ++row) {
        const QModelIndex index = proxy->index(row, 0, folder);
        if (!index.isValid())
            return false;
        if (!isFolder(index))
            proxy->reloadThumbnailAsync(index.data(QFileSystemModel::FilePathRole).toString());
    }
    return true;
}

// The value goes to the view of the current page; on the empty page the table receives it.
void LocalFileView::setScrollValue(int value)
{
    if (pages->currentIndex() != BigPicturesPage)
        tableView->verticalScrollBar()->setValue(value);
    else
        listView->verticalScrollBar()->setValue(value);
}

} // namespace Ovrana
