// The local-files column of the library tab: its set-up, the switch between
// the library and the local files, and the slots that show a folder.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/LocalTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/FileHelpers.h"

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTabWidget>

namespace Ovrana {

namespace {

// Page numbers of tabWidget. The pages of toolBarTabWidget and previewTabWidget are kept in the
// same order, 0 for the library and 1 for the local files, so the three must change together.
constexpr int LibraryColumn = 0;
constexpr int LocalFilesColumn = 1;

// Reads the path through the data role instead of asking the model, so an index from a proxy that
// passes the role on works as well. An invalid index gives an empty string, which the slots below
// treat as nothing to show.
QString pathOf(const QModelIndex &index)
{
    return index.data(QFileSystemModel::FilePathRole).toString();
}

} // namespace

// Builds the local column once. The file system model doubles as the mark that this has happened:
// a second call would add the tabs again and connect each signal twice, and other slots test the
// same pointer before they touch the column.
void MaterialsMgmt::initLocalFileTab()
{
    if (m_fileSystemModel)
        return;
    m_localToolBar = new LocalFileToolBar(this);
    // The position has to equal LocalFilesColumn, because onTabWidgetChanged uses the column
    // number directly as the toolbar page.
    toolBarTabWidget->insertTab(1, m_localToolBar, QString());
    toolBarTabWidget->tabBar()->hide();
    m_localToolBar->setUpBar();

    m_fileSystemModel = new QFileSystemModel(this);
    m_fileSystemModel->setFilter(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoSymLinks | QDir::AllDirs
                                 | QDir::NoDotAndDotDot);
    m_fileSystemModel->setReadOnly(true);
    m_fileSystemModel->setResolveSymlinks(false);
    // Each setRootPath call makes the model start loading that drive in the background. The root
    // path that stays is the start folder set after the loop, so that call must remain last.
    for (const QFileInfo &drive : QDir::drives())
        m_fileSystemModel->setRootPath(drive.filePath());
    m_fileSystemModel->setRootPath(UIRecord().localStartFolder());

    m_localFileView->setFileSystemModel(m_fileSystemModel);
    m_localTree = new LocalTabPreview(this);
    m_localTree->setFileSystemModel(m_fileSystemModel);
    tabWidget->insertTab(LocalFilesColumn, m_localTree, tr("LocalFile"));
    initLocalViewMenus();
    initLocalTreeMenu();
    initLocalPathMenus();

    connect(m_localTree, &LocalTabPreview::signalCurrentIndexClicked, this, &MaterialsMgmt::onLocalTabIndexChanged);
    connect(m_fileSystemModel, &QFileSystemModel::directoryLoaded, this, &MaterialsMgmt::onDirLoadFinised);
    connect(m_localToolBar, &LocalFileToolBar::signalEditingFinished, this, &MaterialsMgmt::onLocalFilePreview);
    connect(m_localToolBar, &LocalFileToolBar::signalPreViewBigPic, m_localFileView, &LocalFileView::onPreViewBigPic);
    connect(m_localToolBar, &LocalFileToolBar::signalPreviewDetailPic, m_localFileView,
            &LocalFileView::onPreviewDetailPic);
    connect(m_localToolBar, &LocalFileToolBar::signalEditPathIsNotExsist, this, &MaterialsMgmt::onEmptyPathInput);
    connect(m_localToolBar, &LocalFileToolBar::signalLocalFileRefresh, this, [this] { refreshView(); });
    // One signal feeds two slots, run in the order they are connected: first the folder, tree and
    // view change, then the toolbar shows the path. onLocalFilePreview leaves the toolbar alone,
    // so the second connection is needed.
    connect(m_localFileView, &LocalFileView::signalItemPathChanged, this, &MaterialsMgmt::onLocalFilePreviewWithIndex);
    connect(m_localFileView, &LocalFileView::signalItemPathChanged, m_localToolBar, &LocalFileToolBar::showIndexPath);
    connect(m_localFileView, &LocalFileView::signalHideCheckedAllBox, this, &MaterialsMgmt::onSetCheckAllWidgetHide);
    connect(m_localFileView, &LocalFileView::signalShownFolderGone, this, &MaterialsMgmt::onLocalFolderGone);
    connect(m_localFileView, &LocalFileView::signalSelNumModified, this, &MaterialsMgmt::onLocalViewSelNumModified);
    // The state arrives as the number of a Qt::CheckState: 0 is unchecked, 1 partially checked, 2
    // checked.
    connect(m_localFileView, &LocalFileView::signalSelectionChanged, this,
            [this](int state) { SelectAllCheckBox->setCheckState(Qt::CheckState(state)); });
    connect(m_localFileView, &LocalFileView::signalSelFolderNumModified, this, [this](bool bShow) {
        QAction *copyPath = m_fileActions.value(CopyPathAction);
        if (copyPath && copyPath->isEnabled() != bShow)
            copyPath->setEnabled(bShow);
    });
}

// Moves the toolbar, preview and actions to the chosen column and clears the selection of the one
// being left, so the actions never work on items that are out of sight.
void MaterialsMgmt::onTabWidgetChanged(int index)
{
    // QTabWidget reports -1 when it has no page left.
    if (index < 0)
        return;
    if (index < toolBarTabWidget->count())
        toolBarTabWidget->setCurrentIndex(index);
    if (SelectAllCheckBox->checkState() != Qt::Unchecked)
        SelectAllCheckBox->setCheckState(Qt::Unchecked);
    if (index == LibraryColumn) {
        // Before the local files exist there is nothing to leave behind.
        if (!m_localFileView || !m_localFileView->itemSelectionModel())
            return;
        if (m_localFileView->itemSelectionModel()->hasSelection()) {
            m_localFileView->deselectAll();
            refreshActions(0);
        }
        previewTabWidget->setCurrentIndex(0);
        showCurrentCollection();
        showActionsForTab(LibraryColumn);
    } else if (index == LocalFilesColumn) {
        if (!m_listModel->checkedMaterialIds().empty()) {
            m_materialView->clearAllSelection();
            refreshActions(0);
        }
        previewTabWidget->setCurrentIndex(1);
        CheckAllWidget->setVisible(m_localFileView->currentPage() == LocalFileView::BigPicturesPage);
        if (FilterWidget->isVisible())
            FilterWidget->hide();
        showActionsForTab(LocalFilesColumn);
    }
}

// The argument means the reverse of its name: true hides the box. While the library is shown the
// signal is ignored; onTabWidgetChanged works out the visibility again from the view's current
// page on the way back.
void MaterialsMgmt::onSetCheckAllWidgetHide(bool bShow)
{
    if (tabWidget->currentIndex() == LocalFilesColumn)
        CheckAllWidget->setVisible(!bShow);
}

void MaterialsMgmt::onLocalViewSelNumModified(int iNum)
{
    emit signalSelectedNumChanged(iNum);
    refreshActions(iNum);
}

// Shared path for a typed folder, a folder opened in the view and the fallback after a folder has
// gone. It brings model, tree and view to the same folder, then drops the selection.
void MaterialsMgmt::onLocalFilePreview(QString strNewPath)
{
    if (!m_fileSystemModel || strNewPath.isEmpty())
        return;
    // Loading runs in the background, so the folder may still be filling when the view shows it;
    // directoryLoaded later brings onDirLoadFinised to refresh the command states.
    m_fileSystemModel->setRootPath(strNewPath);
    const QModelIndex source = m_fileSystemModel->index(strNewPath);
    m_localTree->selectSourceIndex(source);
    m_localFileView->showFolder(source);
    m_localFileView->deselectAll();
}

void MaterialsMgmt::onLocalFilePreviewWithIndex(QModelIndex index)
{
    onLocalFilePreview(pathOf(index));
}

// The tree is the source here, so its selection is not set again as onLocalFilePreview would do;
// the toolbar has to be told instead.
void MaterialsMgmt::onLocalTabIndexChanged(QModelIndex selIndex)
{
    const QString path = pathOf(selIndex);
    if (!m_fileSystemModel || path.isEmpty())
        return;
    m_fileSystemModel->setRootPath(path);
    m_localFileView->showFolder(selIndex);
    m_localToolBar->showIndexPath(selIndex);
    // The tree also reports its folder when rows vanish anywhere in it, and
    // the library may be the column shown then.
    refreshCommandStates();
}

void MaterialsMgmt::onDirLoadFinised(QString)
{
    // Whatever folder came in, the states follow the selection as it is.
    if (tabWidget->currentIndex() == LocalFilesColumn)
        refreshCommandStates();
}

// Falls back to the folder nearestExistingFolder returns for the lost path, while the message
// names the lost path itself, so the user learns why the view moved.
void MaterialsMgmt::onLocalFolderGone(const QString &path)
{
    if (!m_fileSystemModel || !m_localToolBar)
        return;
    const QString shown = nearestExistingFolder(path);
    onLocalFilePreview(shown);
    // The toolbar would otherwise keep showing the lost path, since onLocalFilePreview does not
    // update it.
    m_localToolBar->showIndexPath(m_fileSystemModel->index(shown));
    showMessageTip(this, 2, tr("TheFolder%1NoLongerExists").arg(QDir::toNativeSeparators(path)));
    refreshCommandStates();
}

// Answers signalEditPathIsNotExsist from the toolbar with a message only; the folder on show and
// the tree selection stay as they were.
void MaterialsMgmt::onEmptyPathInput(QString strEmptyPath)
{
    showMessageTip(this, 2, tr("PathDoesNotExistukhSQzcfsa").arg(strEmptyPath));
}

} // namespace Ovrana
