#ifndef APP_MODEL_MATERIALINFOLISTMODEL_MATERIALSORTFILTERPROXYMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_MATERIALSORTFILTERPROXYMODEL_H

#include "app/model/materialInfoListModel/FilterStateData.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"

#include <QDateTime>
#include <QSortFilterProxyModel>

#include <vector>

namespace Ovrana {

class MaterialInfoListModel;

// One display group of the library grid over the library list model: the
// rows of one shoot year, month or day or of one colour tag that pass the
// filter record and the managed mode, in the chosen order.
class MaterialSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit MaterialSortFilterProxyModel(QObject *parent = nullptr);

    // False for a level other than 0, 1 and 2, changing nothing.
    bool setDateGroup(const QDateTime &date, int level, int managedMode, const FilterStateData &filter);
    // The same with the group's date key given directly.
    bool setDateKeyGroup(int dateValue, int level, int managedMode, const FilterStateData &filter);
    bool setColorTagGroup(int tag, int managedMode, const FilterStateData &filter);
    void setFilterState(const FilterStateData &filter);
    void setSort(int sortMode, int order);

    // 0 when the date or tag belongs to this group.
    int compareDate(const QDateTime &date) const;
    int compareColorTag(int tag) const;
    // 2023, 2023/05, 2023/05/17 by level.
    QString displayPath() const;
    QString groupTitle() const { return displayPath(); }
    QString dateValueText() const;
    bool isInDateGroup(const QDateTime &date) const;
    void forwardToSource(int state, const std::vector<int> &ids);

    bool isColorTagGroup() const { return m_groupKind != 0; }
    int dateLevel() const { return m_dateLevel; }
    int dateValue() const { return m_dateValue; }
    int groupColorTag() const { return m_groupColorTag; }
    int managedMode() const { return m_managedMode; }
    int sortMode() const { return m_sortMode; }

    void setSourceModel(QAbstractItemModel *sourceModel) override;
    // The group key of every source row (the date key at this group's level
    // or the colour-tag rank), or null. Given by the group manager only while
    // it regroups the unchanged source, so that each group rejects the rows
    // of other groups without reading them.
    void setRowGroupKeys(const std::vector<int> *keys) { m_rowGroupKeys = keys; }
    // A parked proxy keeps its source and its row mapping but admits no
    // row, until it is made a group again.
    void park();
    bool isParked() const { return m_parked; }

    // Red 0, yellow 1, green 2, anything else 3.
    static int colorTagRank(int tag);
    // Orders file names as a user reads them: the names without their
    // extensions first, so that "a.jpg" comes before its copy "a (2).jpg";
    // locale-aware, negative when `left` comes first.
    static int compareFileNames(const QString &left, const QString &right);
    // The key a row of the list model is grouped by: its colour-tag rank,
    // or its day key cut to the date level; -1 for a row without date.
    static int rowGroupKey(const MaterialInfoListModel &source, int row, bool byColorTag, int dateLevel);
    // The key of this group's own rows.
    int groupKey() const;

signals:
    void signalMaterialCountChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool inGroup(int sourceRow, const QModelIndex &row) const;
    bool passesFilter(const QModelIndex &row) const;
    bool passesDateRange(const QDateTime &shootTime) const;
    bool nameLessThan(const QModelIndex &left, const QModelIndex &right) const;

    int m_groupKind = 0;
    int m_dateLevel = DateFilterDay;
    int m_dateValue = 0;
    int m_groupColorTag = 1;
    FilterStateData m_filter;
    int m_managedMode = 0;
    int m_sortMode = SortByShootTime;
    int m_timeOrder = Qt::DescendingOrder;
    int m_colorTagOrder = Qt::DescendingOrder;
    int m_nameOrder = Qt::DescendingOrder;
    int m_sortRole = 256;
    // The source when it is the library list model, for its day keys.
    const MaterialInfoListModel *m_listSource = nullptr;
    const std::vector<int> *m_rowGroupKeys = nullptr;
    bool m_parked = false;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_MATERIALSORTFILTERPROXYMODEL_H
