#ifndef APP_UI_MATERIALSMGMT_LOCALFILEVIEW_H
#define APP_UI_MATERIALSMGMT_LOCALFILEVIEW_H

#include <QItemSelection>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <set>
#include <string>

class QAbstractItemView;
class QFileSystemModel;
class QFileSystemWatcher;
class QGridLayout;
class QItemSelectionModel;
class QListView;
class QTabWidget;
class QTableView;

namespace TesselControl {
class CMenu;
class CScrollArea;
} // namespace TesselControl

namespace Ovrana {

class CustomHeaderView;
class ListDataFilterModel;

// The right-hand pane of the local-files page: one folder of the computer as
// big thumbnails or as a details table (one selection shared by both), or
// an empty page. Every index its slots take or emit is a proxy index of
// column 0.
class LocalFileView : public QWidget
{
    Q_OBJECT

public:
    enum Page { BigPicturesPage = 0, DetailsPage = 1, EmptyPage = 2 };

    explicit LocalFileView(QWidget *parent = nullptr);
    ~LocalFileView() override;

    void setFileSystemModel(QFileSystemModel *model);
    // Shows the folder whose path (QFileSystemModel::FilePathRole) the index
    // of any model carries; false for an invalid index.
    bool showFolder(const QModelIndex &index);
    void selectAll();
    void deselectAll();
    bool selectFiles(bool inSelectedFolders);
    bool selectFilesInFolder(const QModelIndex &folder);
    // A name no file of the folder has: "IMG (2).jpg" and so on; empty when
    // the folder's rows cannot be read.
    std::string makeUniqueFileName(const std::string &name, const QModelIndex &folder);
    // `name`, or the first "stem (k)extension" (k = 2, 3, ...) not taken;
    // the stem ends at the first "." (a name without one is all stem).
    static std::string uniqueNameAmong(const std::string &name, const std::set<std::string> &taken);
    bool folderHasFiles(const QString &path);
    // Has the file model read these folders to the end? Until then a
    // folder's rows tell nothing about what it holds.
    bool foldersLoaded(const QStringList &paths) const;
    // Starts reading the folders the file model has not read yet; a folder
    // no view shows is otherwise never read.
    void readFolders(const QStringList &paths);
    // Reads the folders and waits, at most `timeoutMs`, until all of them are
    // loaded; false when the time ran out.
    bool awaitFolders(const QStringList &paths, int timeoutMs);
    bool reloadThumbnails(const QString &folderPath);
    void setScrollValue(int value);
    void setFilesMenu(TesselControl::CMenu *menu) { filesMenu = menu; }
    void setEmptyAreaMenu(TesselControl::CMenu *menu) { emptyAreaMenu = menu; }
    void setFoldersMenu(TesselControl::CMenu *menu) { foldersMenu = menu; }

    int currentPage() const;
    bool showsBigPictures() const { return showBigPictures; }
    // The folder shown (a proxy index of column 0).
    QModelIndex shownFolder() const;
    ListDataFilterModel *proxyModel() const { return proxy; }
    QItemSelectionModel *itemSelectionModel() const { return selectionModel; }
    QListView *iconList() const { return listView; }
    QTableView *detailsTable() const { return tableView; }
    CustomHeaderView *headerView() const { return header; }
    QWidget *emptyPage() const { return emptyView; }

signals:
    void signalSelectionChanged(int state);
    void signalSelNumModified(int newSelnum);
    void signalItemPathChanged(QModelIndex index);
    void signalSelFolderNumModified(bool bShow);
    void signalHideCheckedAllBox(bool bTrue);
    // The folder shown no longer exists; its owner shows another.
    void signalShownFolderGone(QString path);

public slots:
    void onPreViewBigPic();
    void onPreviewDetailPic();
    void onListViewContextMenu(QPoint pos);
    void onTableViewContextMenu(QPoint pos);
    void onEmptyViewContextMenu(QPoint pos);
    void onUpdateSelectedItem(QModelIndex index);
    void onSelIntervalItem(QModelIndex index);
    void onRigntBtnClickedItemSeleced(QModelIndex index);
    void onLeftBtnClickedItemSeleced(QModelIndex index);
    void onSelectionChanged(QItemSelection selected, QItemSelection deselected);
    void onItemDBClicked(QModelIndex index);
    void onDirectoryLoaded(QString qstrPath);

private:
    void setupForm();
    void buildEmptyPage();
    void makeConnections();
    // The menu for the entries under a right click: null when nothing is
    // selected.
    TesselControl::CMenu *menuForSelection() const;
    void openMenu(TesselControl::CMenu *menu);
    void openContextMenu(QAbstractItemView *view, const QPoint &pos);
    void setShowKind(bool bigPictures);
    QModelIndex proxyIndexOfPath(const QString &path) const;
    bool isFolder(const QModelIndex &index) const;
    void selectRows(const QModelIndex &from, const QModelIndex &to);
    void onRowsRemoved(const QModelIndex &parent);
    void watchShownFolder(const QString &path);
    void onShownFolderChanged(const QString &path);
    void fallBackToEmptyPage();
    // True, after telling, when the folder shown is gone from the disk.
    bool tellIfShownFolderGone();

    QGridLayout *gridLayout = nullptr;
    TesselControl::CScrollArea *scrollArea = nullptr;
    QTabWidget *pages = nullptr;
    QListView *listView = nullptr;
    QTableView *tableView = nullptr;
    QItemSelectionModel *selectionModel = nullptr;
    CustomHeaderView *header = nullptr;
    ListDataFilterModel *proxy = nullptr;
    QFileSystemModel *fileSystemModel = nullptr;
    TesselControl::CMenu *filesMenu = nullptr;
    TesselControl::CMenu *emptyAreaMenu = nullptr;
    TesselControl::CMenu *foldersMenu = nullptr;
    bool showBigPictures = true;
    QWidget *emptyView = nullptr;
    // The folder shown, to notice when it is deleted.
    QPersistentModelIndex shownRoot;
    QString shownPath;
    QFileSystemWatcher *folderWatch = nullptr;
    // Folders the file model reported loaded.
    QSet<QString> loadedFolders;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_LOCALFILEVIEW_H
