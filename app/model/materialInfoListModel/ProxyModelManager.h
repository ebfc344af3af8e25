#ifndef APP_MODEL_MATERIALINFOLISTMODEL_PROXYMODELMANAGER_H
#define APP_MODEL_MATERIALINFOLISTMODEL_PROXYMODELMANAGER_H

#include "app/control/material/MaterialEnums.h"
#include "app/model/materialInfoListModel/FilterStateData.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <ctime>
#include <functional>
#include <vector>

namespace Ovrana {

class MaterialInfoListModel;
class MaterialSortFilterProxyModel;

// Cuts the library list model into display groups, one proxy per shoot
// year, month or day or per colour tag, kept in display order and in step
// with arriving and leaving pictures. Every group gets the same filter and
// sort settings. Regrouping to fewer keys detaches surplus proxies instead
// of deleting them.
class ProxyModelManager : public QObject
{
    Q_OBJECT

public:
    ProxyModelManager(MaterialInfoListModel *source, QObject *parent = nullptr);

    bool applyGrouping(int dateLevel, int managedMode);
    bool setGrouping(int dateLevel);
    bool rebuildGroups(int managedMode);
    bool refreshGroups();
    void setFilterForAll(const FilterStateData &filter);
    void setSortForAll(int sortMode, int order);
    void sortGroups(bool descending);
    int totalRowCount() const;
    bool isAllEmpty() const;
    const QVector<MaterialSortFilterProxyModel *> &groups() const { return m_groups; }
    int currentSortOrder() const;

    int dateLevel() const { return m_dateLevel; }
    bool isColorTagGrouping() const { return m_groupKind != 0; }
    int managedMode() const { return m_managedMode; }
    MaterialInfoListModel *sourceModel() const { return m_source; }
    int sortMode() const { return m_sortMode; }

signals:
    void signalMaterialChanged();

public slots:
    void onMaterialAboutToDeleted(int materilID);
    void onInsertMaterials(int startID, int endID);
    void onMaterialsDateChanged(int nMatrialID, time_t preTime, time_t aftTime);
    void onMaterialColorTagChanged(int nMatrialID, Ovrana::ColorTag oldTag, Ovrana::ColorTag newTag);

private:
    // The group key of every source row, in one pass: the date key at
    // `dateLevel`, or the colour-tag rank when `byColorTag`; -1 for a row
    // without its picture.
    std::vector<int> rowGroupKeys(bool byColorTag, int dateLevel) const;
    // Sets up one group with the row keys lent for its filtering, which
    // then runs at once.
    void filterWithKeys(MaterialSortFilterProxyModel *proxy, const std::vector<int> &keys,
                        const std::function<void()> &setUp);
    MaterialSortFilterProxyModel *newProxy(QObject *parent);
    // Group i ready to be attached: a detached proxy there gives way to a
    // parked one, whose row mapping is reused.
    MaterialSortFilterProxyModel *proxyForGroup(int i);
    // The source set (again), sorted by the current settings.
    void attachSorted(MaterialSortFilterProxyModel *proxy);
    // A group made for one picture is not sorted by itself.
    MaterialSortFilterProxyModel *attachedUnsorted(MaterialSortFilterProxyModel *proxy);
    // Surplus proxies lose their source and stay at the end of the list.
    void detachFrom(int first);
    // True when a group was created.
    bool findOrCreateDateGroup(const QDateTime &shootTime);
    bool findOrCreateColorTagGroup(int tag);
    bool removeEmptyDateGroup(const QDateTime &shootTime);
    bool removeEmptyColorTagGroup(int tag);
    bool removeGroupAt(int index);
    // -1 when the shoot-time (or colour-tag) order is descending, else 1.
    int walkSign(int order) const;

    int m_timeOrder = Qt::DescendingOrder;
    int m_colorTagOrder = Qt::DescendingOrder;
    int m_nameOrder = Qt::DescendingOrder;
    int m_dateLevel = 2;
    int m_groupKind = 0;
    int m_sortMode = SortByShootTime;
    QPointer<MaterialInfoListModel> m_source;
    QVector<MaterialSortFilterProxyModel *> m_groups;
    // Former groups still on the source, out of the list: building a group's
    // row mapping anew touches fresh memory for every source row.
    QVector<MaterialSortFilterProxyModel *> m_parked;
    FilterStateData m_filter;
    int m_managedMode = 0;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_PROXYMODELMANAGER_H
