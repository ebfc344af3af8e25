#ifndef APP_MODEL_MATERIALINFOLISTMODEL_HOTPICSELECTFILTERPROXYMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_HOTPICSELECTFILTERPROXYMODEL_H

#include <QSortFilterProxyModel>

namespace Ovrana {

// Keeps the radiometric pictures of the report's picture list (never a
// plain JPEG), then applies the standard filter pattern of the search line.
class HotpicSelectFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit HotpicSelectFilterProxyModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_HOTPICSELECTFILTERPROXYMODEL_H
