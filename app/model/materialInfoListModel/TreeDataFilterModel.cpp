/*
 * Narrows a QFileSystemModel to a one-column folder tree and gives it its own icons, order and
 * expand marks. Each override that needs file facts casts the source model first. With a source of
 * another type no row is accepted, while sorting and the child test fall back to the base class.
 */
#include "app/model/materialInfoListModel/TreeDataFilterModel.h"

#include "platform/win/WinDriveType.h"

#include <QDirIterator>
#include <QFileSystemModel>
#include <QIcon>

namespace Ovrana {

namespace {

// Kinds of winplatform::driveType.
constexpr int UnknownDrive = 0;
constexpr int RemovableDrive = 2;
constexpr int OpticalDrive = 5;

// Both pictures belong to the Off state and differ only in mode, so the view picks the second one
// when it paints a selected row.
QIcon twoStateIcon(const char *normal, const char *selected)
{
    QIcon icon;
    icon.addFile(QString::fromLatin1(normal), QSize(24, 24), QIcon::Normal, QIcon::Off);
    icon.addFile(QString::fromLatin1(selected), QSize(24, 24), QIcon::Selected, QIcon::Off);
    return icon;
}

} // namespace

TreeDataFilterModel::TreeDataFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

// A file-system model also has size, type and date columns; they are cut off here.
int TreeDataFilterModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TreeDataFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
    if (!files)
        return false;
    const QModelIndex index = files->index(sourceRow, 0, sourceParent);
    // Files leave before the drive query, which then runs for folders at every depth with their
    // full path, not just for drive roots.
    if (!files->isDir(index))
        return false;
    const int type = winplatform::driveType(files->filePath(index));
    return type != UnknownDrive && type != OpticalDrive;
}

QVariant TreeDataFilterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !sourceModel())
        return QVariant();
    if (index.column() != 0 || role != Qt::DecorationRole)
        return QSortFilterProxyModel::data(index, role);
    auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
    if (!files)
        return QVariant();
    // The index belongs to this proxy; the file model only understands its own, so it is mapped
    // before any path is asked for.
    const QModelIndex source = mapToSource(index);
    // A source row without a parent is at the top level and gets a drive icon, the removable one
    // only for that drive kind.
    if (!source.parent().isValid()) {
        if (winplatform::driveType(files->filePath(source)) == RemovableDrive)
            return twoStateIcon(":/Editor/Button/Images/Button/tree_UDesk.svg",
                                ":/Editor/Button/Images/Button/tree_UDesksel.svg");
        return twoStateIcon(":/Editor/Button/Images/Button/tree_Desk.svg",
                            ":/Editor/Button/Images/Button/tree_Desksel.svg");
    }
    if (files->isDir(source))
        return twoStateIcon(":/Editor/Button/Images/Button/tree_folder_f.svg",
                            ":/Editor/Button/Images/Button/tree_folder_f_sel.svg");
    return QSortFilterProxyModel::data(index, role);
}

bool TreeDataFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
    if (!files)
        return QSortFilterProxyModel::lessThan(left, right);
    return m_order.lessThan(*files, left, right, 0);
}

// Looks at the disk itself, since the file model reads a folder only when it is opened. A folder
// holding just files, or just links to folders, gets no expand mark. The invisible root maps to no
// source index and takes the base answer.
bool TreeDataFilterModel::hasChildren(const QModelIndex &parent) const
{
    auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
    const QModelIndex source = mapToSource(parent);
    if (!files || !source.isValid() || !files->isDir(source))
        return QSortFilterProxyModel::hasChildren(parent);
    // Only the first sub-folder is looked for: large folders stay unread.
    QDirIterator subFolders(files->filePath(source), QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    return subFolders.hasNext();
}

} // namespace Ovrana
