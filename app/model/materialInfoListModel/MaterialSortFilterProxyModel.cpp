/*
 * Shows one display group of the picture list: the rows sharing a date key or a colour-tag rank,
 * narrowed further by the user's filter and by managed state. The group setters and the filter
 * setter store their criteria first and invalidate once, which makes the base class run
 * filterAcceptsRow over the source rows. Group membership is a comparison of two integers, one
 * from groupKey and one from rowGroupKey, so both must use the same scale. Sorting runs through
 * lessThan, which applies the direction itself, and the order stays the source's until setSort is
 * called.
 */
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"

#include "app/model/materialInfoListModel/FileNameOrder.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "senv/svc/settings/UIRecord.h"

namespace Ovrana {

namespace {

// Name sorting and unknown modes both read the display role, so an unexpected stored mode still
// gives a usable role.
int sortRoleOf(int sortMode)
{
    switch (sortMode) {
    case SortByShootTime: return ShootTimeRole;
    case SortByColorTag: return ColorTagRole;
    default: return Qt::DisplayRole;
    }
}

// An empty part sets no condition and matches even an empty value.
bool containsText(const QString &value, const QString &part)
{
    return part.isEmpty() || value == part || value.contains(part, Qt::CaseInsensitive);
}

} // namespace

MaterialSortFilterProxyModel::MaterialSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    qRegisterMetaType<FilterStateData>("FilterStateData");
    {
        // All three orders are loaded, not just the active mode's, because the name order also
        // settles ties in the other sorts.
        UIRecord record;
        m_groupKind = record.groupMode();
        m_dateLevel = record.sortTime();
        m_sortMode = record.sortMode();
        m_timeOrder = record.sortOrder(SortByShootTime);
        m_colorTagOrder = record.sortOrder(SortByColorTag);
        m_nameOrder = record.sortOrder(SortByName);
    }
    m_sortRole = sortRoleOf(m_sortMode);
    // A changed group or filter also reaches these signals, since invalidateFilter reports rows
    // that enter or leave as inserted or removed.
    connect(this, &QAbstractItemModel::rowsInserted, this, &MaterialSortFilterProxyModel::signalMaterialCountChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &MaterialSortFilterProxyModel::signalMaterialCountChanged);
}

// Turns a tag into its place in the display order: 2, 3 and 4 give 0, 1 and 2, anything else 3.
// Tags without a place of their own therefore share one group.
int MaterialSortFilterProxyModel::colorTagRank(int tag)
{
    switch (tag) {
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    default: return 3;
    }
}

bool MaterialSortFilterProxyModel::setDateGroup(const QDateTime &date, int level, int managedMode,
                                                const FilterStateData &filter)
{
    return setDateKeyGroup(dateKeyAt(date.date(), level), level, managedMode, filter);
}

// The key must have the form of its level: 2024 for a year, 202403 for a month, 20240315 for a
// day. A level out of range returns false and leaves the previous group, filter and parked state
// untouched.
bool MaterialSortFilterProxyModel::setDateKeyGroup(int dateValue, int level, int managedMode,
                                                   const FilterStateData &filter)
{
    if (level < DateFilterYear || level > DateFilterDay)
        return false;
    m_parked = false;
    m_dateValue = dateValue;
    m_dateLevel = level;
    m_groupKind = 0;
    m_managedMode = managedMode;
    m_filter = filter;
    invalidateFilter();
    return true;
}

// The date value and level stay as they were; groupKey ignores them while the group kind is not 0.
bool MaterialSortFilterProxyModel::setColorTagGroup(int tag, int managedMode, const FilterStateData &filter)
{
    m_parked = false;
    m_groupColorTag = tag;
    m_groupKind = 1;
    m_managedMode = managedMode;
    m_filter = filter;
    invalidateFilter();
    return true;
}

// Empties the proxy without forgetting its group. Setting a group ends this; a new filter or sort
// does not.
void MaterialSortFilterProxyModel::park()
{
    m_parked = true;
    invalidateFilter();
}

void MaterialSortFilterProxyModel::setFilterState(const FilterStateData &filter)
{
    m_filter = filter;
    invalidateFilter();
}

// Each mode remembers its own direction. An unknown mode keeps the previous role, and lessThan
// then orders by name.
void MaterialSortFilterProxyModel::setSort(int sortMode, int order)
{
    m_sortMode = sortMode;
    switch (sortMode) {
    case SortByShootTime: m_timeOrder = order; break;
    case SortByColorTag: m_colorTagOrder = order; break;
    case SortByName: m_nameOrder = order; break;
    default: break;
    }
    if (sortMode >= SortByShootTime && sortMode <= SortByName)
        m_sortRole = sortRoleOf(sortMode);
    // Sorted once now, then kept sorted as the source changes. Turning
    // dynamic sorting on sorts by itself once the column is set; every
    // extra sort is a layout change that each view lays out again.
    if (sortColumn() == 0 && sortOrder() == Qt::AscendingOrder) {
        // Calling sort with the same column and order would do nothing while dynamic sorting is
        // on, so the new mode would not take effect.
        setDynamicSortFilter(true);
        return;
    }
    if (!dynamicSortFilter())
        setDynamicSortFilter(true);
    // The first call ends here, as a new proxy has no sort column. The order passed is always
    // ascending because lessThan already reverses; passing descending would reverse twice.
    sort(0, Qt::AscendingOrder);
}

// Only the sign and zero carry meaning, not the distance: at month level 202401 - 202312 is 89,
// though the months are adjacent.
int MaterialSortFilterProxyModel::compareDate(const QDateTime &date) const
{
    return m_dateValue - dateKeyAt(date.date(), m_dateLevel);
}

int MaterialSortFilterProxyModel::compareColorTag(int tag) const
{
    return colorTagRank(m_groupColorTag) - colorTagRank(tag);
}

// Relies on a four-digit year: 20240315 becomes 2024/0315, then 2024/03/15. The first slash shifts
// the rest, hence position 7 and not 6.
QString MaterialSortFilterProxyModel::displayPath() const
{
    QString text = dateValueText();
    if (m_dateLevel == DateFilterMonth) {
        text.insert(4, QLatin1Char('/'));
    } else if (m_dateLevel == DateFilterDay) {
        text.insert(4, QLatin1Char('/'));
        text.insert(7, QLatin1Char('/'));
    }
    return text;
}

QString MaterialSortFilterProxyModel::dateValueText() const
{
    return QString::number(m_dateValue);
}

bool MaterialSortFilterProxyModel::isInDateGroup(const QDateTime &date) const
{
    return compareDate(date) == 0;
}

// Passes picture ids, not rows, so no index mapping is needed. Ids not listed keep their state,
// which leaves the ticks of other groups alone.
void MaterialSortFilterProxyModel::forwardToSource(int state, const std::vector<int> &ids)
{
    if (auto *source = qobject_cast<MaterialInfoListModel *>(sourceModel()))
        source->setCheckStates(state, ids);
}

bool MaterialSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source || m_parked)
        return false;
    // Precomputed keys reject most foreign rows before an index is made. A match is still tested
    // by inGroup below, so an outdated key can hide a row but cannot admit a wrong one.
    if (m_rowGroupKeys) {
        if (sourceRow < 0 || std::size_t(sourceRow) >= m_rowGroupKeys->size()
            || (*m_rowGroupKeys)[std::size_t(sourceRow)] != groupKey())
            return false;
    }
    const QModelIndex row = source->index(sourceRow, 0, sourceParent);
    if (!row.isValid())
        return false;

    if (!inGroup(sourceRow, row))
        return false;
    if (m_filter.active && !passesFilter(row))
        return false;

    switch (m_managedMode) {
    case 1: return row.data(ManagedRole).toInt() != 0;
    case 2: return row.data(ManagedRole).toInt() == 0;
    default: return true;
    }
}

void MaterialSortFilterProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    // Null for any other kind of model; grouping and sorting then read the item roles instead. Set
    // before the base call so that filtering started by it can already use the list.
    m_listSource = qobject_cast<const MaterialInfoListModel *>(sourceModel);
    QSortFilterProxyModel::setSourceModel(sourceModel);
}

bool MaterialSortFilterProxyModel::inGroup(int sourceRow, const QModelIndex &row) const
{
    if (m_listSource && m_listSource == sourceModel())
        return rowGroupKey(*m_listSource, sourceRow, m_groupKind != 0, m_dateLevel) == groupKey();
    if (m_groupKind != 0)
        return compareColorTag(row.data(ColorTagRole).toInt()) == 0;
    return compareDate(row.data(ShootTimeRole).toDateTime()) == 0;
}

int MaterialSortFilterProxyModel::rowGroupKey(const MaterialInfoListModel &source, int row, bool byColorTag,
                                              int dateLevel)
{
    // A row without its picture ranks as no tag.
    if (byColorTag)
        return colorTagRank(source.index(row).data(ColorTagRole).toInt());
    // Every group tests every row: the list model's remembered day keys
    // spare a time conversion per row and group.
    const int day = source.dayKeyOfRow(row);
    // Returned before the division, which would turn -1 into 0 and lose the mark for a missing
    // picture.
    if (day < 0)
        return -1;
    switch (dateLevel) {
    case DateFilterYear: return day / 10000;
    case DateFilterMonth: return day / 100;
    default: return day;
    }
}

int MaterialSortFilterProxyModel::groupKey() const
{
    return m_groupKind != 0 ? colorTagRank(m_groupColorTag) : m_dateValue;
}

bool MaterialSortFilterProxyModel::passesFilter(const QModelIndex &row) const
{
    // Compares the tag itself, not its rank; 0 sets no condition here, nor for the annotation
    // below.
    if (m_filter.colorTag != 0 && m_filter.colorTag != row.data(ColorTagRole).toInt())
        return false;
    if (m_filter.annotation == 1) {
        if (row.data(AnnotationRole).toInt() != 1
            || !row.data(TextRemarkRole).toString().contains(m_filter.annotationText, Qt::CaseInsensitive))
            return false;
    } else if (m_filter.annotation != 0 && m_filter.annotation != row.data(AnnotationRole).toInt()) {
        return false;
    }
    if (!passesDateRange(row.data(ShootTimeRole).toDateTime()))
        return false;
    if (!containsText(row.data(Qt::DisplayRole).toString(), m_filter.name))
        return false;
    return containsText(row.data(DeviceSerialRole).toString(), m_filter.instrument);
}

// Compares whole days, both ends included: with a start of 10 March 18:00, a picture taken that
// day at 09:00 passes. A start after the end accepts nothing.
bool MaterialSortFilterProxyModel::passesDateRange(const QDateTime &shootTime) const
{
    const bool hasFrom = !m_filter.beginTime.isNull();
    const bool hasTo = !m_filter.endTime.isNull();
    const QDate day = shootTime.date();
    if (!hasFrom && !hasTo)
        return true;
    if (!hasFrom)
        return day.daysTo(m_filter.endTime.date()) >= 0;
    if (!hasTo)
        return m_filter.beginTime.date() <= day;
    const QDate from = m_filter.beginTime.date();
    const QDate to = m_filter.endTime.date();
    if (from > to)
        return false;
    return from <= day && day <= to;
}

// The indexes belong to the source model, so their rows can be passed straight to the list. If
// either row has no picture, the comparison falls back to the roles.
bool MaterialSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    qint64 lt = 0, rt = 0;
    if (m_sortMode == SortByShootTime && m_listSource && m_listSource == sourceModel()
        && m_listSource->shootTimeOfRow(left.row(), lt) && m_listSource->shootTimeOfRow(right.row(), rt)) {
        // The same order as the date-times of the shoot-time role. Equal
        // times need no seconds: those of the no-date value take a local-time
        // lookup each, and a group of pictures without a date is all ties.
        if (lt != rt) {
            const qint64 ls = shootSeconds(lt);
            const qint64 rs = shootSeconds(rt);
            if (ls != rs)
                return m_timeOrder == Qt::DescendingOrder ? ls > rs : ls < rs;
        }
        // Ties follow the name order's own direction: with times descending and names ascending, a
        // and b taken at the same moment still show as a, b.
        return nameLessThan(left, right);
    }
    const QVariant l = left.data(m_sortRole);
    const QVariant r = right.data(m_sortRole);
    switch (m_sortMode) {
    case SortByShootTime: {
        const QDateTime lt = l.toDateTime();
        const QDateTime rt = r.toDateTime();
        if (lt != rt)
            return m_timeOrder == Qt::DescendingOrder ? lt > rt : lt < rt;
        break;
    }
    case SortByColorTag: {
        const int lt = l.toInt();
        const int rt = r.toInt();
        if (lt != rt)
            return m_colorTagOrder == Qt::DescendingOrder ? colorTagRank(lt) > colorTagRank(rt)
                                                          : colorTagRank(lt) < colorTagRank(rt);
        break;
    }
    case SortByName: {
        const QString ln = l.toString();
        const QString rn = r.toString();
        if (ln == rn)
            return false;
        const int compared = compareFileNames(ln, rn);
        return m_nameOrder == Qt::DescendingOrder ? compared > 0 : compared < 0;
    }
    default: break;
    }
    return nameLessThan(left, right);
}

bool MaterialSortFilterProxyModel::nameLessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int compared = compareFileNames(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString());
    return m_nameOrder == Qt::DescendingOrder ? compared > 0 : compared < 0;
}

int MaterialSortFilterProxyModel::compareFileNames(const QString &left, const QString &right)
{
    // The qualified call reaches the namespace function; unqualified, the name would find this
    // member instead.
    return Ovrana::compareFileNames(left, right, [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a, b);
    });
}

} // namespace Ovrana
