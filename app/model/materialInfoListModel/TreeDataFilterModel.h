#ifndef APP_MODEL_MATERIALINFOLISTMODEL_TREEDATAFILTERMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_TREEDATAFILTERMODEL_H

#include <QSortFilterProxyModel>

#include "app/model/materialInfoListModel/LocalEntryOrder.h"

namespace Ovrana {

// The local folder tree over a file-system model: drives and folders only,
// one column, with drive and folder icons. Optical discs and drives whose
// kind cannot be told are left out.
class TreeDataFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TreeDataFilterModel(QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // A folder has children when it holds a sub-folder; files do not count.
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Folders by name (see LocalEntryOrder), whatever order they were read in.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    LocalEntryOrder m_order;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_TREEDATAFILTERMODEL_H
