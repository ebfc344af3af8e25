#ifndef APP_UI_MATERIALSMGMT_LOCALTABPREVIEW_H
#define APP_UI_MATERIALSMGMT_LOCALTABPREVIEW_H

#include <QModelIndex>
#include <QWidget>

class QFileSystemModel;
class QGridLayout;

namespace TesselControl {
class CMenu;
class CTreeView;
} // namespace TesselControl

namespace Ovrana {

class TreeDataFilterModel;

// The folder tree of the local-files page: drives and folders of the
// computer, from which the user picks the folder to show. Every index it
// emits is an index of its own proxy.
class LocalTabPreview : public QWidget
{
    Q_OBJECT

public:
    explicit LocalTabPreview(QWidget *parent = nullptr);
    ~LocalTabPreview() override;

    void setFileSystemModel(QFileSystemModel *model);
    // Makes the folder of a file-system-model index the current and only
    // selected row; returns its proxy index.
    QModelIndex selectSourceIndex(const QModelIndex &sourceIndex);
    void setContextMenu(TesselControl::CMenu *menu) { contextMenu = menu; }

    TesselControl::CTreeView *tree() const { return treeView; }
    TreeDataFilterModel *proxyModel() const { return proxy; }

signals:
    void signalCurrentIndexClicked(QModelIndex index);

public slots:
    void onContextMenu(QPoint pos);
    void onIndexClicked(QModelIndex index);

private:
    void setupForm();

    QGridLayout *gridLayout = nullptr;
    TesselControl::CTreeView *treeView = nullptr;
    QFileSystemModel *fileSystemModel = nullptr;
    TreeDataFilterModel *proxy = nullptr;
    TesselControl::CMenu *contextMenu = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_LOCALTABPREVIEW_H
