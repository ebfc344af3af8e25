/*
 * Decides row by row: the picture type in column 0 is tested first, and only rows that pass reach
 * the base class's pattern match.
 */
#include "app/model/materialInfoListModel/HotpicSelectFilterProxyModel.h"

#include "app/control/material/MaterialEnums.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"

namespace Ovrana {

HotpicSelectFilterProxyModel::HotpicSelectFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool HotpicSelectFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    const QModelIndex row = source->index(sourceRow, 0, sourceParent);
    // A row without a picture type reads as 0 and is judged as the type of that number.
    if (!row.isValid() || row.data(PictureTypeRole).toInt() == MaterialPlainJpeg)
        return false;
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

} // namespace Ovrana
