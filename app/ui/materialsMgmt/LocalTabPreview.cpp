/*
 * Shows a file system model as a folder tree and reports the folder picked there through
 * signalCurrentIndexClicked. The constructor makes only the proxy; the layout and the tree appear
 * when setFileSystemModel is first given a model. Left clicks, right clicks on a row and row
 * removals all end in that one signal, carrying an index of the proxy. selectSourceIndex works the
 * other way: it moves the tree to a given folder and hands back the proxy index without emitting
 * the signal.
 */
#include "app/ui/materialsMgmt/LocalTabPreview.h"

#include "app/model/materialInfoListModel/TreeDataFilterModel.h"
#include "app/ui/materialsMgmt/LibraryTabResources.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"
#include "platform/tesselcontrol/CTreeView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace Ovrana {

LocalTabPreview::LocalTabPreview(QWidget *parent)
    : QWidget(parent)
    , proxy(new TreeDataFilterModel(this))
{
    initLibraryTabResources();
}

// QObject deletes its children in the order they were added, and the proxy was added first, so the
// tree has to be deleted here by hand. If no model was ever set, the pointer is null and the
// delete does nothing.
LocalTabPreview::~LocalTabPreview()
{
    // The tree goes before the proxy it shows.
    delete treeView;
}

void LocalTabPreview::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LocalTabPreview"));
    resize(532, 534);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Sets both gaps to 6; the next call then takes the horizontal one back to 0.
    gridLayout->setSpacing(6);
    gridLayout->setHorizontalSpacing(0);
    gridLayout->setContentsMargins(12, 0, 12, 0);
    treeView = new TesselControl::CTreeView(this);
    treeView->setObjectName(QStringLiteral("treeView"));
    treeView->setProperty("m_anglerightPath", QStringLiteral(":/Editor/Arrow/Images/Arrow/common_angle_right_sm.svg"));
    treeView->setProperty("m_anglerightfPath", QStringLiteral(":/Editor/Arrow/Images/Arrow/common_angle_right_sm.svg"));
    treeView->setProperty("m_angledownPath", QStringLiteral(":/Editor/Button/Images/Button/common_angle_down_sm.svg"));
    treeView->setProperty("m_angledownfPath", QStringLiteral(":/Editor/Button/Images/Button/common_angle_down_sm.svg"));
    gridLayout->addWidget(treeView, 0, 0);
    setWindowTitle(QCoreApplication::translate("LocalTabPreview", "LocalTabPreview"));
}

void LocalTabPreview::setFileSystemModel(QFileSystemModel *model)
{
    // Works once: a second pass would build another tree and connect the proxy's signal twice.
    if (!model || fileSystemModel)
        return;
    fileSystemModel = model;
    proxy->setSourceModel(model);
    proxy->sort(0, Qt::AscendingOrder);
    setupForm();
    // setModel gives the view its selection model, so the calls on selectionModel() below must
    // come after it.
    treeView->setModel(proxy);
    treeView->header()->hide();
    treeView->setContextMenuPolicy(Qt::CustomContextMenu);
    const QModelIndex current = proxy->mapFromSource(model->index(model->rootPath()));
    treeView->selectionModel()->setCurrentIndex(current, QItemSelectionModel::Select);
    treeView->scrollTo(current);
    treeView->scrollBarDeleate()->hideScrollBar(Qt::Horizontal);
    treeView->scrollBarDeleate()->hideScrollBar(Qt::Vertical);
    treeView->setTextElideMode(Qt::ElideMiddle);

    connect(treeView, &QAbstractItemView::clicked, this, &LocalTabPreview::onIndexClicked);
    connect(treeView, &QWidget::customContextMenuRequested, this, &LocalTabPreview::onContextMenu);
    // After rows vanish the view shows whatever the tree now has as current.
    connect(proxy, &QAbstractItemModel::rowsRemoved, this,
            [this] { emit signalCurrentIndexClicked(treeView->currentIndex()); });
}

void LocalTabPreview::onIndexClicked(QModelIndex index)
{
    emit signalCurrentIndexClicked(index);
}

void LocalTabPreview::onContextMenu(QPoint pos)
{
    const QModelIndex index = treeView->indexAt(pos);
    if (!index.isValid())
        return;
    // Emitted before the menu opens, so directly connected slots have already handled the folder
    // when exec starts to block.
    emit signalCurrentIndexClicked(index);
    if (contextMenu && treeView->selectionModel()->hasSelection())
        contextMenu->exec(QCursor::pos());
}

QModelIndex LocalTabPreview::selectSourceIndex(const QModelIndex &sourceIndex)
{
    if (!treeView || !treeView->selectionModel())
        return QModelIndex();
    // Invalid when the proxy has no row for the folder.
    const QModelIndex target = proxy->mapFromSource(sourceIndex);
    // Already there: the selection and the scroll position stay as they are.
    if (treeView->currentIndex() == target)
        return target;
    treeView->selectionModel()->setCurrentIndex(treeView->currentIndex(), QItemSelectionModel::Deselect);
    treeView->selectionModel()->setCurrentIndex(target, QItemSelectionModel::Select);
    // Opened from elsewhere: the tree unfolds down to it.
    treeView->scrollTo(target);
    return target;
}

} // namespace Ovrana
